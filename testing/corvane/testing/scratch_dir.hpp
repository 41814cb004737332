#pragma once
// Test support shared by every library's tests: a fresh folder under the
// system temp folder for one test, removed at the end, with helpers to lay
// out small file trees.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <unistd.h>

namespace corvane::test {

struct ScratchDir {
    std::filesystem::path path;

    ScratchDir() {
        static std::atomic<unsigned> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               (std::string("corvane_") + (info ? info->test_suite_name() : "test") + "_" +
                (info ? info->name() : "test") + "_" + std::to_string(static_cast<long>(::getpid())) + "_" +
                std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path / rel; }

    // Writes `bytes` to the relative path, creating its folders; returns the full path.
    std::filesystem::path write(const std::filesystem::path& rel, std::string_view bytes = {}) const {
        const auto full = path / rel;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    std::filesystem::path mkdir(const std::filesystem::path& rel) const {
        std::filesystem::create_directories(path / rel);
        return path / rel;
    }
    // The whole file as text ("" when it cannot be read).
    std::string read(const std::filesystem::path& rel) const {
        std::ifstream f(path / rel, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
};

}  // namespace corvane::test
