// Navaid and fix readers on arbitrary bytes, read as both files, around a
// fixed position and with a range that takes in the whole globe.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvane/formats/navaids.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const float range : {30.0f, 20000.0f}) {
        (void)corvane::parse_navaids_near(text, 47.449, -122.309, range, 12);
        (void)corvane::parse_fixes_near(text, 47.449, -122.309, range, 24);
    }
    (void)corvane::parse_fixes_near(text, 89.9, 179.9, 100.0f, 5);
    return 0;
}
