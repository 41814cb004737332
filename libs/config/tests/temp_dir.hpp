#pragma once
// A fresh empty folder for one test, removed with everything in it at the end.
#include <filesystem>
#include <string>
#include <string_view>

#include "corvane/testing/scratch_dir.hpp"

namespace corvane::test {

using TempDir = ScratchDir;

// Writes `text` to `p`, creating its folder.
void write_text(const std::filesystem::path& p, std::string_view text);
// The whole file as text ("" when it cannot be read).
std::string read_text(const std::filesystem::path& p);

}  // namespace corvane::test
