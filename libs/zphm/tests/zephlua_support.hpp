#pragma once
// Small helpers for the script host tests: a script built from text, and a
// temporary folder tree removed at the end of the test.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/zphm/zephlua.hpp"

namespace corvane::test {

// A host holding one script loaded from `text`.
inline ZephLuaHost host_from(std::string_view text, DatarefMap& store) {
    ZephLuaHost host;
    load_zephlua_script(host, "test.lua", text, store);
    return host;
}

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("corvane-zephlua-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `text` to `relative` under the folder, creating parent folders.
    void write(const std::filesystem::path& relative, std::string_view text) const {
        const std::filesystem::path p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

}  // namespace corvane::test
