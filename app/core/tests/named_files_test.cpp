// Files the program finds by name, in the data tree or the user's folders,
// that are no plain files or are too large: a pipe (which would block a
// plain open until a writer comes), a link to a device that never ends, a
// folder, and a file far past its kind's limit (sparse, so a reader that
// read past the limit would fill the memory). Each is refused at once with
// an error that names it, and its caller keeps its fallback.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "corvane/config/scenery_packs.hpp"
#include "corvane/config/situation.hpp"
#include "corvane/config/user_profile.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/afl.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/lights_txt.hpp"
#include "corvane/formats/scenery_library.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/zphm/zephlua.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

enum class Bad { Pipe, DeviceLink, Folder, Oversize };

constexpr Bad kBadKinds[] = {Bad::Pipe, Bad::DeviceLink, Bad::Folder, Bad::Oversize};

const char* bad_name(Bad b) {
    switch (b) {
    case Bad::Pipe: return "pipe";
    case Bad::DeviceLink: return "link to /dev/zero";
    case Bad::Folder: return "folder";
    case Bad::Oversize: return "oversize file";
    }
    return "?";
}

// Puts the bad thing at `path` (its folders made first).
void make_bad(const fs::path& path, Bad bad, std::size_t limit) {
    fs::create_directories(path.parent_path());
    switch (bad) {
    case Bad::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; break;
    case Bad::DeviceLink: fs::create_symlink("/dev/zero", path); break;
    case Bad::Folder: fs::create_directory(path); break;
    case Bad::Oversize: {
        // A thousand times the limit, without the disk space: a file read
        // whole would not fit the memory.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("I\n", f);
        std::fclose(f);
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(limit) * 1000), 0);
        break;
    }
    }
}

std::string expected_error(const fs::path& path, Bad bad, std::size_t limit) {
    if (bad == Bad::Oversize) return fmt::format("{}: larger than {} MiB", path.string(), limit / kMiB);
    return fmt::format("{}: not a regular file", path.string());
}

struct NamedFile {
    const char* what;
    fs::path rel;  // under the scratch root
    std::size_t limit;
    // Runs the file's caller over the scratch root and checks its fallback.
    // Returns the text the caller
    // passes on to the user ("" when its fallback shows none), which must
    // quote the read's error.
    std::function<std::string(const fs::path& root, const fs::path& file)> caller;
};

const fs::path kProfileRel = "corvane/corvane.toml";
const fs::path kAircraftRel = "Aircraft/Test/test.acf";

const NamedFile kNamedFiles[] = {
    {"profile", kProfileRel, kProfileFileMaxBytes,
     [](const fs::path&, const fs::path& file) {
         // The defaults, and a notice that says why.
         const UserProfile p = UserProfile::load(file);
         EXPECT_EQ(p.file_record.state, ProfileFileState::Unreadable);
         UserProfile defaults;
         EXPECT_EQ(p.callsign, defaults.callsign);
         EXPECT_EQ(p.last_airport, defaults.last_airport);
         EXPECT_NE(profile_load_notice(p).find(p.file_record.read_error), std::string::npos);
         return p.file_record.read_error;
     }},
    {"profile's backup copy", kProfileRel, kProfileFileMaxBytes,
     [](const fs::path&, const fs::path& file) {
         // The first save keeps the old file first; it can't, so nothing is
         // written and the file stays what it was.
         UserProfile p;
         p.file_record.state = ProfileFileState::Missing;
         const auto before = fs::symlink_status(file).type();
         const auto saved = p.save(file);
         EXPECT_FALSE(saved);
         EXPECT_EQ(fs::symlink_status(file).type(), before);
         EXPECT_FALSE(fs::exists(profile_backup_path(file)));
         return saved ? std::string() : saved.error().text;
     }},
    {"situation", "corvane/corvane.sit", kSituationFileMaxBytes,
     [](const fs::path&, const fs::path& file) {
         const auto s = Situation::load(file);
         EXPECT_FALSE(s);
         return s ? std::string() : s.error().text;
     }},
    {"scenery list", "Custom Scenery/scenery_packs.ini", kSceneryListMaxBytes,
     [](const fs::path& root, const fs::path&) {
         EXPECT_TRUE(read_scenery_packs(root).empty());
         return std::string();
     }},
    {"aircraft", kAircraftRel, kAcfFileMaxBytes,
     [](const fs::path&, const fs::path& file) {
         const auto a = load_acf(file);
         EXPECT_FALSE(a);
         if (a) return std::string();
         EXPECT_EQ(a.error().kind, ErrorKind::Io);
         EXPECT_TRUE(a.error().text.starts_with("failed to read .acf file: ")) << a.error().text;
         return a.error().text;
     }},
    {"library.txt", "Custom Scenery/Bad Pack/library.txt", kLibraryFileMaxBytes,
     [](const fs::path& root, const fs::path&) {
         // The pack adds nothing; the good pack beside it still counts.
         const SceneryLibrary lib = build_scenery_library(root);
         EXPECT_EQ(lib.size(), 1u);
         EXPECT_NE(lib.find(library_key("good/thing.obj")), nullptr);
         return std::string();
     }},
    {"airfoil", "Aircraft/Test/airfoils/wing.afl", kAirfoilFileMaxBytes,
     [](const fs::path&, const fs::path& file) {
         const auto t = load_afl(file);
         EXPECT_FALSE(t);
         return t ? std::string() : t.error().text;
     }},
    {"lights file", "Resources/bitmaps/world/lites/lights.txt", kLightsFileMaxBytes,
     [](const fs::path& root, const fs::path&) {
         EXPECT_TRUE(load_named_lights(root).empty());
         return std::string();
     }},
    {"ZephLua script", "Aircraft/Test/plugins/zephlua/scripts/bad.lua", kScriptFileMaxBytes,
     [](const fs::path& root, const fs::path&) {
         // The script is skipped; the good one beside it loads.
         DatarefMap store;
         const ZephLuaHost host = ZephLuaHost::load(root / "Aircraft/Test", store);
         EXPECT_EQ(host.scripts.size(), 1u);
         return std::string();
     }},
};

TEST(NamedFiles, NoPlainFileOrOneTooLargeIsRefusedAndItsCallerFallsBack) {
    for (const NamedFile& named : kNamedFiles) {
        for (const Bad bad : kBadKinds) {
            SCOPED_TRACE(fmt::format("{} as a {}", named.what, bad_name(bad)));
            test::ScratchDir dir;
            // A good neighbour where the caller reads more than one file.
            dir.write("Custom Scenery/Good Pack/library.txt", "A\n800\nLIBRARY\nEXPORT good/thing.obj thing.obj\n");
            dir.write("Custom Scenery/Good Pack/thing.obj", "A\n800\nOBJ\n");
            dir.write("Aircraft/Test/plugins/zephlua/scripts/good.lua", "-- nothing\n");
            const fs::path file = dir / named.rel;
            make_bad(file, bad, named.limit);
            if (::testing::Test::HasFatalFailure()) return;

            const std::string want = expected_error(file, bad, named.limit);
            const auto read = read_file_text(file, named.limit);
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().text, want);
            const std::string shown = named.caller(dir.path, file);
            if (!shown.empty()) {
                EXPECT_NE(shown.find(want), std::string::npos) << shown;
            }
        }
    }
}

}  // namespace
}  // namespace corvane
