// The registry name lists and the aircraft bridge scan.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "corvane/testing/scratch_dir.hpp"
#include "corvane/zphm/name_lists.hpp"
#include "corvane/zphm/zephlua.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;
// The path is relative, so operator/ can append it to an aircraft folder or a scratch folder. An
// absolute path on the right side would replace the folder on its left.
const fs::path kScripts = fs::path("plugins") / "zephlua" / "scripts";

// Counts the names from zephlua_fixed_datarefs() that the store holds at exactly 1.0. A name
// present with another value is not counted, so the result shows both that names were added and
// what they were set to.
std::size_t fixed_datarefs_set(const DatarefMap& store) {
    std::size_t n = 0;
    for (const std::string_view name : zephlua_fixed_datarefs())
        if (store.contains(name) && store.get(name) == 1.0f) ++n;
    return n;
}

// The rows pin the rule: leading white space is skipped, the name runs to the next white space,
// and it is kept if it starts with lower-case "sim/". In the "lone CR" row the CR ends the name
// but not the line, so "sim/b" counts as a further column and is dropped.
TEST(NameLists, RegistryLines) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"header, blanks, columns, other prefixes",
         "2 registry version\n\nsim/a/b\tfloat\ty\tratio\ncorvane/x/y float\n# sim/commented\nsim/c/d\n",
         {"sim/a/b", "sim/c/d"}},
        {"indented with blanks and tabs", "   sim/a\n\t\tsim/b int\n", {"sim/a", "sim/b"}},
        {"CRLF and a last line without a break", "sim/a\r\nsim/b\r\nsim/c", {"sim/a", "sim/b", "sim/c"}},
        {"Unicode white space", "\xE3\x80\x80sim/a\xC2\xA0int\nsim/b\xE2\x80\x83x\n", {"sim/a", "sim/b"}},
        {"invalid UTF-8", "sim/a\xFF" "b int\n", {"sim/a\xEF\xBF\xBD" "b"}},
        {"duplicates kept, bare prefix, case", "sim/a\nsim/a\nsim/\nSIM/x\n", {"sim/a", "sim/a", "sim/"}},
        {"a lone CR is no line break", "sim/a\rsim/b\n", {"sim/a"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_name_list(c.text), c.names) << c.what;
}

TEST(NameLists, RegistryFiles) {
    test::ScratchDir root;
    EXPECT_TRUE(load_dataref_command_lists(root.path).datarefs.empty());  // no folder at all

    // A pipe named like a list must not block, a folder must not fail.
    root.mkdir("Resources/plugins/Commands.txt");
    // Opening a pipe for reading waits for a writer, and none comes here, so a loader that opened
    // it would hang the test. mkfifo creates no parent folders and relies on the mkdir above for
    // Resources/plugins.
    ASSERT_EQ(::mkfifo((root / "Resources/plugins/DataRefs.txt").c_str(), 0600), 0);
    const NameLists odd = load_dataref_command_lists(root.path);
    EXPECT_TRUE(odd.datarefs.empty());
    EXPECT_TRUE(odd.commands.empty());

    const NameLists demo = load_dataref_command_lists(CORVANE_DEMO_DIR);
    // These sizes and end names are tied to the demo's list files and their line order, so a
    // change to those lists has to be matched here.
    EXPECT_EQ(demo.datarefs.size(), 27u);
    EXPECT_EQ(demo.commands.size(), 16u);
    EXPECT_EQ(demo.datarefs.front(), "sim/cockpit2/controls/flap_ratio");
    EXPECT_EQ(demo.datarefs.back(), "sim/flightmodel2/wing/flap1_deg");
    EXPECT_EQ(demo.commands.front(), "sim/lights/beacon_lights_toggle");
}

TEST(NameLists, BridgeListLines) {
    DatarefMap store;
    BridgeCounts counts;
    // Prefixes other than "sim/" are accepted here, but the first word must contain a slash:
    // "noslash has/slash" is dropped although its second word has one. That leaves vendor/a,
    // vendor/b and sim/d, which makes 3.
    scan_bridge_dataref_list("vendor/a float\n  vendor/b\n#vendor/c\nnoslash has/slash\n\r\nsim/d\xE2\x80\x80x\n", store,
                             counts);
    scan_bridge_command_list("vendor/cmd Do it\n# vendor/no\nplain word/later\n", counts);
    EXPECT_EQ(counts, (BridgeCounts{3, 1}));
    EXPECT_EQ(store.size(), 3u);
    for (const char* name : {"vendor/a", "vendor/b", "sim/d"}) EXPECT_TRUE(store.contains(name)) << name;

    // Counts add up over calls. vendor/s and vendor/commented raise the datarefs from 3 to 5,
    // while the name without a slash and the empty name add nothing. The command calls in this
    // text raise the commands from 1 to 2.
    scan_lua_declaration_text(
        "local v = create_dataref(\"vendor/s\", \"number\")\n"
        "-- create_dataref(\"vendor/commented\", \"number\")\n"
        "x = find_dataref(\"vendor/found\")\n"
        "create_dataref(\"noslash\", \"number\")\n"
        "create_dataref(\"\", \"number\") create_command(\"vendor/also\", \"\", f)\n"
        "create_command(\"vendor/cmd\", \"Do it\", handler)\n"
        "replace_command(\"vendor/replaced\", handler)\n",
        store, counts);
    EXPECT_EQ(counts, (BridgeCounts{5, 2}));
    // The scan matches text and does not parse Lua, so a declaration behind "--" still counts.
    EXPECT_TRUE(store.contains("vendor/commented"));
    EXPECT_FALSE(store.contains("vendor/found"));
}

TEST(NameLists, BridgeScanOfAnAircraftFolder) {
    test::ScratchDir aircraft;
    aircraft.write("DataRefs.txt", "vendor/shared float\nvendor/only_list\n");
    aircraft.write("Extra_DATAREFS.TXT", "vendor/extra\n");
    aircraft.write("vendor_commands.txt", "vendor/c1\nvendor/c2\n");
    aircraft.write("notes.txt", "vendor/ignored\n");
    aircraft.write("sub/DataRefs.txt", "vendor/in_subfolder\n");  // only the folder itself is read
    // The literal is split because "d" is a hex digit and would otherwise be read as part of the
    // \xFF escape. The ending fits a list file, yet a file name that is not valid UTF-8 is passed
    // over.
    aircraft.write("bad\xFF" "datarefs.txt", "vendor/bad_name\n");
    aircraft.mkdir("folder_datarefs.txt");
    ASSERT_EQ(::mkfifo((aircraft / "pipe_commands.txt").c_str(), 0600), 0);
    aircraft.write(kScripts / "a.lua", "local s = create_dataref(\"vendor/shared\", \"number\")\n");
    // Unlike the lists, scripts are also searched for in subfolders, and the extension matches in
    // either case.
    aircraft.write(kScripts / "deeper/b.LUA", "create_command(\"vendor/c3\", \"\", f)\n");
    aircraft.write(kScripts / "c.lua.txt", "create_dataref(\"vendor/not_a_script\", \"number\")\n");
    // The link points back to a folder above itself. A walk that followed it would meet a.lua and
    // b.LUA again and push the counts past 4 and 3.
    fs::create_directory_symlink(aircraft / kScripts, aircraft / kScripts / "deeper" / "loop");

    DatarefMap store;
    // A value other than 0 is stored first, so the 0.0 expected below can only come from the scan
    // resetting a name that already exists.
    store.set("vendor/shared", 5.0f);
    const BridgeCounts counts = scan_aircraft_bridge(aircraft.path, store);
    // "vendor/shared" is counted twice, once from the list and once from the script.
    EXPECT_EQ(counts, (BridgeCounts{4, 3}));
    EXPECT_EQ(store.get("vendor/shared"), 0.0f);
    for (const char* name : {"vendor/in_subfolder", "vendor/bad_name", "vendor/ignored", "vendor/not_a_script"})
        EXPECT_FALSE(store.contains(name)) << name;
    EXPECT_EQ(fixed_datarefs_set(store), 9u);
}

TEST(NameLists, BridgeScanWithoutDatarefsSetsNoFixedDatarefs) {
    test::ScratchDir empty;
    DatarefMap store;
    EXPECT_EQ(scan_aircraft_bridge(empty.path, store), (BridgeCounts{0, 0}));
    EXPECT_EQ(scan_aircraft_bridge(empty / "missing", store), (BridgeCounts{0, 0}));
    EXPECT_TRUE(store.empty());

    test::ScratchDir commands_only;
    commands_only.write("Commands.txt", "vendor/a\nvendor/b\n");
    commands_only.write(kScripts / "c.lua", "create_command(\"vendor/c\", \"\", f)\n");
    // Two commands from the list and one from the script make 3. Commands alone do not bring in
    // the fixed datarefs, so the store stays empty.
    EXPECT_EQ(scan_aircraft_bridge(commands_only.path, store), (BridgeCounts{0, 3}));
    EXPECT_TRUE(store.empty());
}

TEST(NameLists, BridgeScanOfTheDemoTrainer) {
    DatarefMap store;
    const BridgeCounts counts =
        scan_aircraft_bridge(fs::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP", store);
    EXPECT_EQ(counts, (BridgeCounts{3, 1}));
    EXPECT_EQ(store.get("corvane/trainer/beacon_lamp"), 0.0f);
    EXPECT_TRUE(store.contains("corvane/trainer/beacon_lamp"));
    EXPECT_EQ(fixed_datarefs_set(store), 9u);
}

}  // namespace
}  // namespace corvane
