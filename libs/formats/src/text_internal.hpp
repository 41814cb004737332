#pragma once
// The vector pass of the line scan in each of its forms, so the tests can
// hold them to one another (the scan itself picks one per processor).
#include <cstddef>
#include <cstdint>

#include "corvane/formats/text.hpp"

namespace corvane {

using LineBreakFinder = std::size_t (*)(const char* d, std::size_t n, std::size_t readable, const LineScan& scan,
                                        std::uint16_t* at);

// One byte at a time: the reference, and the pass on processors without the
// vector forms.
std::size_t find_line_breaks_portable(const char* d, std::size_t n, std::size_t readable, const LineScan& scan,
                                      std::uint16_t* at);
// The vector forms this build and this processor can run, widest last
// (SSE2, then AVX2 on x86-64); none elsewhere.
std::size_t vector_line_break_finders(LineBreakFinder* out, std::size_t capacity);

}  // namespace corvane
