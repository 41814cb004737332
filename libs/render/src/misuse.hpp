#pragma once
// The layer's misuse check. Always on: misuse that GL or a copy loop would
// turn into undefined behaviour (a read past a buffer, a call without a
// context) must not pass silently in release builds either.

namespace corvane::gl::detail {

// Prints "corvane: <what>" to standard error and aborts.
[[noreturn]] void misuse(const char* what);

}  // namespace corvane::gl::detail

#define CORVANE_GL_EXPECT(cond, what)                     \
    do {                                                  \
        if (!(cond)) ::corvane::gl::detail::misuse(what); \
    } while (0)
