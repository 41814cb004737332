#pragma once
// Error values shared by every loader and action: a kind the caller can act
// on and a short text that names the operation and, where there is one, the
// file or position. The text is what the user is shown.
#include <cstdint>
#include <string>
#include <utility>

#include <tl/expected.hpp>

namespace corvane {

enum class ErrorKind : std::uint8_t {
    Other,          // a failure without a kind of its own
    Io,             // a file could not be opened or read
    NotFound,       // the file holds no record of the requested name (apt.dat)
    InvalidFormat,  // a structure the format requires is missing (aircraft file)
    Archive,        // a 7z archive could not be opened or unpacked (DSF)
    NotDsf,         // the bytes are not a DSF tile
};

struct Error {
    ErrorKind kind = ErrorKind::Other;
    std::string text;
    // The operating system's error number behind an Io error; 0 otherwise.
    int os_code = 0;

    Error() = default;
    explicit Error(std::string t) : text(std::move(t)) {}
    Error(ErrorKind k, std::string t, int os = 0) : kind(k), text(std::move(t)), os_code(os) {}
    const std::string& message() const { return text; }
};

template <class T>
using Result = tl::expected<T, Error>;

// Shorthand for `return fail("...")` inside a function returning Result<T>.
inline tl::unexpected<Error> fail(std::string text) { return tl::unexpected<Error>(Error{std::move(text)}); }
inline tl::unexpected<Error> fail(ErrorKind kind, std::string text, int os_code = 0) {
    return tl::unexpected<Error>(Error{kind, std::move(text), os_code});
}

}  // namespace corvane
