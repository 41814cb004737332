// Fuzz target for the DSF tile reader: any bytes must parse or fail cleanly,
// and the parsed tile must answer height lookups. Inputs that carry the 7z
// signature go through the archive path, under the readers' unpack cap.
#include <cstddef>
#include <cstdint>
#include <span>

#include "corvane/formats/dsf.hpp"

namespace {

void exercise(const corvane::DsfTile& t) {
    (void)t.height_at(t.south + 0.5, t.west + 0.5);
    (void)t.height_at(t.north + 1.0, t.east + 1.0);
    (void)t.height_at(t.south, t.west);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    if (const auto tile = corvane::parse_dsf(bytes, corvane::kDsfMaxEmittedPoints, corvane::kDsfMaxUnpackedBytes))
        exercise(*tile);
    return 0;
}
