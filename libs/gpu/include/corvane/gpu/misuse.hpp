#pragma once
// The misuse check of the GPU layer, the image code and the cockpit panel's
// raster. Always on: misuse that GL or a copy loop would turn into undefined
// behaviour (a read past a buffer, a call without a context) must not pass
// silently in release builds either.
#include <cstdio>
#include <cstdlib>

namespace corvane::gl::detail {

// Prints "corvane: <what>" to standard error and aborts.
[[noreturn]] inline void misuse(const char* what) {
    std::fprintf(stderr, "corvane: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace corvane::gl::detail

#define CORVANE_GL_EXPECT(cond, what)                     \
    do {                                                  \
        if (!(cond)) ::corvane::gl::detail::misuse(what); \
    } while (0)
