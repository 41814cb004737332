#pragma once
// Error values shared by every loader and action: a kind the caller can act
// on and a short text that names the operation and, where there is one, the
// file or position. The text is what the user is shown.
#include <cstdint>
#include <string>
#include <utility>

#include <tl/expected.hpp>

namespace corvane {

// A kind exists only where a caller acts on it; every other failure is
// `Other` and is told apart by its text alone.
enum class ErrorKind : std::uint8_t {
    Other,          // a failure no caller tells apart from the rest
    Io,             // a file could not be opened or read; `os_code` says why. The user
                    // profile treats ENOENT/ENOTDIR as "no file yet"; the aircraft
                    // reader's debug text names the cause
    NotFound,       // the thing asked for is not there: an airport missing from apt.dat, an
                    // aircraft file missing from the tree. A capture that needs the
                    // aircraft ends quietly on it
    InvalidFormat,  // the file is there but lacks a structure its format requires (aircraft
                    // file); the aircraft reader's debug text names it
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
