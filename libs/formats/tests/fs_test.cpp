#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "corvane/formats/fs.hpp"
#include "corvane/testing/log_capture.hpp"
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

TEST(Fs, AssetPathsStayInsideTheRoot) {
    const fs::path root = "/zephra";
    const fs::path base = "/zephra/Aircraft/Test";
    // Lexically inside the root, but the system reads only up to the NUL:
    // "/etc/passwd".
    static constexpr char kNulName[] = "../../../etc/passwd\0/../../zephra/Aircraft/Test/x";
    const struct {
        std::string name;
        std::optional<fs::path> want;
    } cases[] = {
        {"objects/body.obj", "/zephra/Aircraft/Test/objects/body.obj"},
        {"./objects//body.obj", "/zephra/Aircraft/Test/objects/body.obj"},
        {"../Shared/tex.png", "/zephra/Aircraft/Shared/tex.png"},      // ".." inside the root
        {"../../Resources/x.png", "/zephra/Resources/x.png"},
        {"../../../x.png", std::nullopt},                              // one level above the root
        {"a/../../../../etc/passwd", std::nullopt},
        {"../../../zephra/x.png", "/zephra/x.png"},                    // out and back in: lexically inside
        {"../../../zephra2/x.png", std::nullopt},                      // a sibling sharing the prefix
        {"/etc/x.obj", std::nullopt},                                  // absolute
        {std::string(kNulName, sizeof kNulName - 1), std::nullopt},
        {"", "/zephra/Aircraft/Test/"},
    };
    for (const auto& c : cases) EXPECT_EQ(confine_asset_path(root, base, c.name), c.want) << c.name;

    // A base outside the root confines nothing; a trailing separator on the
    // root changes nothing; relative paths are judged from the working folder.
    EXPECT_EQ(confine_asset_path(root, "/elsewhere", "x.png"), std::nullopt);
    EXPECT_EQ(confine_asset_path("/zephra/", base, "x.png"), fs::path("/zephra/Aircraft/Test/x.png"));
    EXPECT_EQ(confine_asset_path("demo", "demo/Aircraft", "../x.png"), fs::path("demo/x.png"));
    EXPECT_EQ(confine_asset_path("demo", "demo/Aircraft", "../../x.png"), std::nullopt);
}

TEST(Fs, AssetPathsDoNotFollowLinksOutOfTheRoot) {
    // root/Aircraft/A with its own files, and beside the root a folder the
    // data tree must not reach.
    TempDir t;
    const fs::path root = t.path / "root";
    const fs::path aircraft = root / "Aircraft/A";
    const fs::path outside = t.path / "private";
    fs::create_directories(aircraft / "objects");
    fs::create_directories(root / "Shared");
    fs::create_directories(outside);
    std::ofstream(outside / "secret.png") << "x";
    std::ofstream(root / "Shared/paint.png") << "x";
    fs::create_symlink(outside / "secret.png", aircraft / "file_out.png");
    fs::create_directory_symlink(outside, aircraft / "folder_out");
    fs::create_symlink(root / "Shared/paint.png", aircraft / "file_in.png");
    fs::create_directory_symlink(root / "Shared", aircraft / "folder_in");

    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"file_out.png", false},           // a file link leading out
        {"folder_out/secret.png", false},  // through a folder link leading out
        {"folder_out/missing.png", false}, // a name that does not exist yet, in it
        {"file_in.png", true},             // links that stay inside still load
        {"folder_in/paint.png", true},
        {"objects/missing.png", true},     // no file yet, no link on the way
    };
    for (const auto& c : cases) {
        const auto path = confine_asset_path(root, aircraft, c.name);
        EXPECT_EQ(path.has_value(), c.found) << c.name;
        if (path) {
            EXPECT_EQ(*path, aircraft / c.name) << c.name;
        }
    }

    // A root reached through a link of its own is judged by where it leads.
    fs::create_directory_symlink(root, t.path / "root_link");
    EXPECT_TRUE(confine_asset_path(t.path / "root_link", t.path / "root_link/Aircraft/A", "file_in.png"));
    EXPECT_FALSE(confine_asset_path(t.path / "root_link", t.path / "root_link/Aircraft/A", "file_out.png"));
}

TEST(Fs, AnAssetFileFoundByNameIsReadOrRefusedAndNamed) {
    // What can stand where a data file names an asset: the finder returns
    // only a regular file inside the root, passes over the rest, and names
    // each refused thing once, with the reason. Nothing there is no refusal.
    TempDir t;
    const fs::path root = t.path / "root";
    const fs::path aircraft = root / "Aircraft/A";
    fs::create_directories(aircraft / "folder.png");
    std::ofstream(aircraft / "paint.png") << "x";
    std::ofstream(t.path / "secret.png") << "x";
    ASSERT_EQ(::mkfifo((aircraft / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", aircraft / "zero.png");
    fs::create_symlink(t.path / "secret.png", aircraft / "out.png");
    fs::create_symlink(aircraft / "paint.png", aircraft / "in.png");
    fs::create_symlink(aircraft / "nowhere.png", aircraft / "dangling.png");

    const struct {
        const char* name;
        bool found;
        const char* why;  // the warning after "<path>: "; none for no refusal
    } cases[] = {
        {"paint.png", true, nullptr},
        {"in.png", true, nullptr},
        {"missing.png", false, nullptr},
        {"dangling.png", false, nullptr},
        {"paint.png/below.png", false, nullptr},  // through a file: no such file
        {"folder.png", false, "not a regular file"},
        {"pipe.png", false, "not a regular file"},
        {"zero.png", false, "not a regular file"},
        {"out.png", false, "outside the installation folder"},
        {"../../../secret.png", false, "outside the installation folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log("corvane");
        for (int twice = 0; twice < 2; ++twice) {
            const auto path = find_asset_file(root, aircraft, c.name);
            EXPECT_EQ(path.has_value(), c.found);
            if (path) {
                EXPECT_EQ(*path, aircraft / c.name);
            }
        }
        std::vector<std::string> want;
        if (c.why) want.push_back(fmt::format("{}: {}", (aircraft / c.name).lexically_normal().string(), c.why));
        EXPECT_EQ(log.messages(), want);
        // The bare test agrees on what is no regular file.
        if (c.why && std::string_view(c.why) == "not a regular file") {
            EXPECT_FALSE(is_file_to_read(aircraft / c.name));
        }
    }
    EXPECT_TRUE(is_file_to_read(aircraft / "paint.png"));
}

TEST(Fs, AtomicWriteReplacesWholeAndCreatesFolders) {
    TempDir t;
    const fs::path p = t.path / "deep/er/file.txt";
    ASSERT_TRUE(write_file_atomic(p, std::string_view("first")));
    ASSERT_TRUE(write_file_atomic(p, std::string_view("second")));
    EXPECT_EQ(*read_file_text(p, kMiB), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(p.parent_path()), fs::directory_iterator()), 1);
    // A target that is a folder cannot be replaced: the failure is reported.
    fs::create_directories(t.path / "dir");
    EXPECT_FALSE(write_file_atomic(t.path / "dir", std::string_view("x")));
    EXPECT_EQ(std::distance(fs::directory_iterator(t.path), fs::directory_iterator()), 2);
}

namespace {

std::size_t count_entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(Fs, AtomicWriteSweepsOnlyStaleTemporariesOfItsTarget) {
    TempDir t;
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {".file.txt.tmp123-4", true},
        {".file.txt.tmp1-0", true},
        {".file.txt.tmp123-", false},
        {".file.txt.tmp-4", false},
        {".file.txt.tmp12x-4", false},
        {".file.txt.tmp123-4.bak", false},
        {"file.txt.tmp123-4", false},
        {".other.txt.tmp123-4", false},
        {".file.txt", false},
    };
    for (const Case& c : cases) t.write(c.name, "x");
    // A temporary file a live writer still holds (its lock) stays.
    const fs::path held = t.write(".file.txt.tmp999-1", "x");
    const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // A link named like ours is not ours: neither it nor its target goes.
    const fs::path victim = t.write("victim", "keep");
    fs::create_symlink(victim, t.path / ".file.txt.tmp5-5");

    ASSERT_TRUE(write_file_atomic(t.path / "file.txt", std::string_view("new")));
    for (const Case& c : cases) EXPECT_EQ(!fs::exists(t.path / c.name), c.removed) << c.name;
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::is_symlink(t.path / ".file.txt.tmp5-5"));
    EXPECT_EQ(t.read("victim"), "keep");
    EXPECT_EQ(t.read("file.txt"), "new");
    ::close(fd);
}

TEST(Fs, SaveKilledAtAnyPointLeavesAWholeFileAndTheNextSaveSweeps) {
    TempDir t;
    const fs::path target = t.path / "profile.toml";
    constexpr std::size_t kSize = 64 * 1024;
    ASSERT_TRUE(write_file_atomic(target, std::string(kSize, 'a')));
    std::uint64_t rng = 0x2545F4914F6CDD1DULL;
    std::size_t most_left = 0;
    for (int round = 0; round < 24; ++round) {
        rng ^= rng << 13;
        rng ^= rng >> 7;
        rng ^= rng << 17;
        const char fill = static_cast<char>('b' + round % 20);
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {  // saves for ever, saying when each one starts, until killed
            const std::string content(kSize, fill);
            for (;;) {
                (void)!::write(started[1], "s", 1);
                (void)write_file_atomic(target, content);
            }
        }
        // Kill at a random moment of the first to third save.
        for (std::uint64_t k = 0; k < 1 + rng % 3; ++k) {
            char c = 0;
            ASSERT_EQ(::read(started[0], &c, 1), 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds((rng >> 8) % 2000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(started[0]);
        ::close(started[1]);
        // Always one whole save's content, never a part or a mix.
        const std::string now = t.read("profile.toml");
        ASSERT_EQ(now.size(), kSize) << "round " << round;
        ASSERT_EQ(now.find_first_not_of(now[0]), std::string::npos) << "round " << round;
        most_left = std::max(most_left, count_entries(t.path) - 1);
    }
    EXPECT_GT(most_left, 0u) << "no kill landed inside a save";
    ASSERT_TRUE(write_file_atomic(target, std::string_view("final")));
    EXPECT_EQ(count_entries(t.path), 1u);
    EXPECT_EQ(t.read("profile.toml"), "final");
}
