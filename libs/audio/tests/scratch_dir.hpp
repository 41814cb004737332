#pragma once
// A fresh folder under the system temp folder for one test, removed at the
// end.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <unistd.h>

namespace corvane::test {

struct ScratchDir {
    std::filesystem::path path;

    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               (std::string("corvane_audio_") + info->test_suite_name() + "_" + info->name() + "_" +
                std::to_string(static_cast<long>(::getpid())));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Writes `bytes` to the relative path, creating its folders; returns the full path.
    std::filesystem::path write(const std::filesystem::path& rel, std::string_view bytes = {}) const {
        const auto full = path / rel;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
};

}  // namespace corvane::test
