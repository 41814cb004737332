#pragma once
// Error values shared by every loader and action: a short text that names the
// operation and, where there is one, the file or position.
#include <string>
#include <utility>

#include <tl/expected.hpp>

namespace corvane {

struct Error {
    std::string text;

    Error() = default;
    explicit Error(std::string t) : text(std::move(t)) {}
    const std::string& message() const { return text; }
};

template <class T>
using Result = tl::expected<T, Error>;

// Shorthand for `return fail("...")` inside a function returning Result<T>.
inline tl::unexpected<Error> fail(std::string text) { return tl::unexpected<Error>(Error{std::move(text)}); }

}  // namespace corvane
