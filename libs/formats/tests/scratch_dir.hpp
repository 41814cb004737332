#pragma once
// A fresh folder under the system temp folder for one test, removed at the
// end, with helpers to lay out small file trees.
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
               (std::string("corvane_") + info->test_suite_name() + "_" + info->name() + "_" +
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

    // Writes `text` to the relative path, creating its folders; returns the full path.
    std::filesystem::path write(const std::filesystem::path& rel, std::string_view text = {}) const {
        const auto full = path / rel;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
        return full;
    }
    std::filesystem::path mkdir(const std::filesystem::path& rel) const {
        std::filesystem::create_directories(path / rel);
        return path / rel;
    }
};

}  // namespace corvane::test
