#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "corvane/formats/fs.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/formats/text.hpp"

using namespace corvane;
namespace fs = std::filesystem;

using TempDir = corvane::test::ScratchDir;

TEST(Fs, ListingIsSortedAndWalkSkipsSymlinkedFolders) {
    TempDir t;
    fs::create_directories(t.path / "b/inner");
    fs::create_directories(t.path / "a");
    std::ofstream(t.path / "c.txt") << "x";
    std::ofstream(t.path / "b/inner/f.txt") << "x";
    fs::create_directory_symlink(t.path, t.path / "b/loop");  // a loop back to the top

    std::vector<std::string> names;
    for (const auto& e : list_dir_sorted(t.path)) names.push_back(e.path.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c.txt"}));

    std::vector<std::string> walked;
    walk_tree(t.path, [&](const DirEntry& e) {
        walked.push_back(e.path.lexically_relative(t.path).string());
        return true;
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"a", "b", "b/inner", "b/inner/f.txt", "b/loop", "c.txt"}));
    EXPECT_TRUE(list_dir_sorted(t.path / "missing").empty());
    EXPECT_EQ(find_child_ci(t.path, "C.TXT"), t.path / "c.txt");
}

TEST(Fs, AtomicWriteReplacesWholeAndCreatesFolders) {
    TempDir t;
    const fs::path p = t.path / "deep/er/file.txt";
    ASSERT_TRUE(write_file_atomic(p, std::string_view("first")));
    ASSERT_TRUE(write_file_atomic(p, std::string_view("second")));
    EXPECT_EQ(*read_file_text(p), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(p.parent_path()), fs::directory_iterator()), 1);
    // A target that is a folder cannot be replaced: the failure is reported.
    fs::create_directories(t.path / "dir");
    EXPECT_FALSE(write_file_atomic(t.path / "dir", std::string_view("x")));
    EXPECT_EQ(std::distance(fs::directory_iterator(t.path), fs::directory_iterator()), 2);
}
