/*
 * Tests how the library.txt files of a scenery tree become one lookup from virtual library paths
 * to real files, and how requests are answered from it. Before each fixture test a fresh tree of
 * custom and default packs is written, whose packs define the same paths, name missing files and
 * hold malformed lines. The tests build the library from the tree's root, then hand it to
 * resolve_asset_path with or without a pack folder to search first, so precedence shows in which
 * file comes back. The last test takes the same steps on the demo tree.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/scenery_library.hpp"
#include "corvane/testing/scratch_dir.hpp"

using namespace corvane;
namespace fs = std::filesystem;

TEST(SceneryLibrary, KeysAndNormalisation) {
    struct Case {
        std::string in, key, normalized;
    };
    // Both forms turn backslashes and colons into slashes, but only the key is trimmed and
    // lower-cased. The second case therefore keeps its leading blanks and trailing tab in the
    // normalised path and loses them in the key.
    const std::vector<Case> cases = {
        {"lib/Trees/Fir.FOR", "lib/trees/fir.for", "lib/Trees/Fir.FOR"},
        {"  lib\\a:b/c.obj \t", "lib/a/b/c.obj", "  lib/a/b/c.obj \t"},
        {"Ünï/ABC", "Ünï/abc", "Ünï/ABC"},  // only ASCII letters change case
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(library_key(c.in), c.key) << c.in;
        EXPECT_EQ(normalize_library_path(c.in), c.normalized) << c.in;
    }
}

class SceneryLibraryTree : public ::testing::Test {
protected:
    // Must stay declared before custom, whose initialiser reads dir.path: members are initialised
    // in declaration order.
    test::ScratchDir dir;
    fs::path custom = dir.path / "Custom Scenery";

    void SetUp() override {
        // Six of these lines define a path. The others fail on a comment sign, a lower-case
        // keyword, a keyword that is no export, or a missing real path: after "0.5 lib/short.obj"
        // nothing is left to name the file.
        dir.write("Custom Scenery/Alpha Pack/library.txt",
                  "A\n800\nLIBRARY\n\n"
                  "# EXPORT lib/commented.obj objects/r.obj\n"
                  "EXPORT lib/tree.for objects/a_tree.for\n"
                  "EXPORT lib/missing.obj objects/not_here.obj\n"
                  "EXPORT_RATIO 0.5 lib/ratio.obj objects/r.obj\n"
                  "EXPORT_RATIO 0.5 lib/short.obj\n"
                  "EXPORT lib/half.obj\n"
                  "export lib/lower.obj objects/r.obj\n"
                  "REGION_DEFINE all\n"
                  "EXPORT_EXTEND lib\\Back\\Slash.obj objects\\r.obj trailing words\n"
                  "EXPORT_BACKUP lib/backup.obj objects:r.obj\r\n"
                  "EXPORT_EXCLUDE lib/exclude.obj objects/r.obj\n");
        dir.write("Custom Scenery/Alpha Pack/objects/a_tree.for");
        dir.write("Custom Scenery/Alpha Pack/objects/r.obj");
        // The folder differs from "Alpha Pack" in case alone, so the tree needs a case-sensitive
        // file system; elsewhere this write would replace the first pack's library. LIB/TREE.FOR
        // folds to the same key as lib/tree.for and competes with it.
        dir.write("Custom Scenery/alpha pack/library.txt", "EXPORT LIB/TREE.FOR objects/b_tree.for\n");
        dir.write("Custom Scenery/alpha pack/objects/b_tree.for");
        dir.write("Custom Scenery/alpha pack/lib/ratio.obj");  // pack-local file shadowing a library path
        dir.write("Custom Scenery/Beta/library.txt", "EXPORT lib/missing.obj m.obj\n");
        dir.write("Custom Scenery/Beta/m.obj");
        // The byte FF is not valid UTF-8. It costs the pack its whole library: lib/b.obj on the
        // next line is well formed, its file exists, and it still must not resolve.
        dir.write("Custom Scenery/Broken/library.txt", "EXPORT lib/broken\xff.obj b.obj\nEXPORT lib/b.obj b.obj\n");
        dir.write("Custom Scenery/Broken/b.obj");
        dir.write("Custom Scenery/Empty/readme.txt", "no library here");
        dir.write("Custom Scenery/scenery_packs.ini", "SCENERY\n");  // a file, not a pack
        dir.write("Resources/default scenery/1000 default/library.txt",
                  "EXPORT lib/tree.for d_tree.for\nEXPORT lib/default_only.obj d.obj\n");
        dir.write("Resources/default scenery/1000 default/d_tree.for");
        dir.write("Resources/default scenery/1000 default/d.obj");
    }
};

TEST_F(SceneryLibraryTree, PrecedenceAndLineKinds) {
    const SceneryLibrary lib = build_scenery_library(dir.path);
    auto resolved = [&](std::string_view p) { return resolve_asset_path(lib, p, std::nullopt); };

    // Custom packs before default packs; "Alpha Pack" sorts before "alpha pack".
    EXPECT_EQ(resolved("lib/tree.for"), custom / "Alpha Pack/objects/a_tree.for");
    // A definition with a missing file is passed over; the next pack's is taken.
    EXPECT_EQ(resolved("lib/missing.obj"), custom / "Beta/m.obj");
    EXPECT_EQ(resolved("lib/default_only.obj"), dir.path / "Resources/default scenery/1000 default/d.obj");
    // Every EXPORT kind; the real path's separators are normalised too.
    EXPECT_EQ(resolved("lib/ratio.obj"), custom / "Alpha Pack/objects/r.obj");
    // Request and definition meet in the key lib/back/slash.obj, and the words after the real path
    // are ignored.
    EXPECT_EQ(resolved("LIB/BACK/SLASH.OBJ"), custom / "Alpha Pack/objects/r.obj");
    EXPECT_EQ(resolved("lib:backup.obj"), custom / "Alpha Pack/objects/r.obj");
    EXPECT_EQ(resolved("lib\\exclude.obj"), custom / "Alpha Pack/objects/r.obj");
    // Lines that define nothing.
    for (const char* none : {"lib/short.obj", "lib/half.obj", "lib/lower.obj", "lib/commented.obj", "lib/b.obj",
                             "0.5", "lib/unknown.obj"})
        EXPECT_EQ(resolved(none), std::nullopt) << none;
    // Six keys come from Alpha Pack's lines and lib/default_only.obj is the seventh; the repeated
    // definitions of lib/tree.for and lib/missing.obj add no entries.
    EXPECT_EQ(lib.size(), 7u);
}

TEST_F(SceneryLibraryTree, PackFileBeatsTheLibrary) {
    const SceneryLibrary lib = build_scenery_library(dir.path);
    const fs::path lower = custom / "alpha pack";
    EXPECT_EQ(resolve_asset_path(lib, "lib/ratio.obj", lower), lower / "lib/ratio.obj");
    // Separators are normalised before the pack folder is searched, not just for the library
    // lookup.
    EXPECT_EQ(resolve_asset_path(lib, "lib:ratio.obj", lower), lower / "lib/ratio.obj");
    // Not in the pack: the library answers.
    EXPECT_EQ(resolve_asset_path(lib, "lib/tree.for", lower), custom / "Alpha Pack/objects/a_tree.for");
    EXPECT_EQ(resolve_asset_path(lib, "objects/b_tree.for", lower), lower / "objects/b_tree.for");
    // This path is no library key, so without the pack folder nothing can answer it.
    EXPECT_EQ(resolve_asset_path(lib, "objects/b_tree.for", std::nullopt), std::nullopt);
}

TEST_F(SceneryLibraryTree, SubdirectoriesAndMissingRoots) {
    std::vector<std::string> names;
    for (const fs::path& p : list_subdirectories(custom)) names.push_back(p.filename().string());
    // The order is by byte value, capitals first, and scenery_packs.ini is left out because it is
    // a file.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha Pack", "Beta", "Broken", "Empty", "alpha pack"}));
    EXPECT_TRUE(list_subdirectories(dir.path / "nowhere").empty());
    EXPECT_TRUE(build_scenery_library(dir.path / "nowhere").empty());

    // A pack linked into the scenery folder is still a pack.
    const fs::path outside = dir.mkdir("elsewhere/Linked");
    dir.write("elsewhere/Linked/library.txt", "EXPORT lib/linked.obj l.obj\n");
    dir.write("elsewhere/Linked/l.obj");
    // Linked after the listing check above, which expects exactly five names.
    fs::create_directory_symlink(outside, custom / "Linked");
    const SceneryLibrary lib = build_scenery_library(dir.path);
    // The result goes through the link's own path, not through its target under "elsewhere".
    EXPECT_EQ(resolve_asset_path(lib, "lib/linked.obj", std::nullopt), custom / "Linked/l.obj");
}

TEST(SceneryLibrary, DemoTreeResolvesItsForest) {
    const fs::path root = CORVANE_DEMO_DIR;
    const SceneryLibrary lib = build_scenery_library(root);
    EXPECT_GE(lib.size(), 2u);
    const auto forest = resolve_asset_path(lib, "corvane/forests/broad_cld_wet.for", std::nullopt);
    ASSERT_TRUE(forest.has_value());
    EXPECT_TRUE(fs::is_regular_file(*forest));
}
