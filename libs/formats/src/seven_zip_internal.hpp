#pragma once
// 7z archives in memory: DSF tiles may be shipped packed in one.
#include <cstddef>
#include <span>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

// Whether the bytes begin with the 7z signature (37 7A BC AF 27 1C).
bool has_7z_signature(std::span<const std::byte> bytes);

// The content of the first entry of a 7z archive that is not a folder,
// decompressed whole. Failures carry libarchive's text,
// "7z entry larger than the unpack limit" for an entry that declares or
// inflates to more than `max_bytes`, and "7z entry longer than it declares"
// for one whose stream runs past its declared size. No buffer ever grows
// past the declared size (or `max_bytes` without one).
Result<std::vector<std::byte>> unpack_first_7z_file(std::span<const std::byte> bytes,
                                                    std::size_t max_bytes);

}  // namespace corvane
