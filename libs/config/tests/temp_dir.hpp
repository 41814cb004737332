#pragma once
// A fresh empty folder for one test, removed with everything in it at the end.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace corvane::test {

struct TempDir {
    std::filesystem::path path;

    TempDir() {
        static std::atomic<unsigned> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("corvane_config_" + std::string(info ? info->name() : "test") + "_" + std::to_string(::getpid()) + "_" +
                std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// Writes `text` to `p`, creating its folder.
void write_text(const std::filesystem::path& p, std::string_view text);
// The whole file as text ("" when it cannot be read).
std::string read_text(const std::filesystem::path& p);

}  // namespace corvane::test
