#pragma once
// Small helpers for the script host tests: a script built from text, and a
// temporary folder tree removed at the end of the test.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "corvane/testing/scratch_dir.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/zphm/zephlua.hpp"
#include "zephlua_internal.hpp"

namespace corvane::test {

// A host holding one script loaded from `text`.
inline ZephLuaHost host_from(std::string_view text, DatarefMap& store) {
    ZephLuaHost host;
    load_zephlua_script(host, "test.lua", text, store);
    return host;
}

using TempDir = ScratchDir;

}  // namespace corvane::test
