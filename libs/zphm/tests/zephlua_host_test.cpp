// The script host's life cycle: loading an aircraft, per-frame callbacks and
// command handlers.
#include <string>

#include <gtest/gtest.h>

#include "corvane/zphm/zephlua.hpp"
#include "zephlua_support.hpp"

namespace corvane {
namespace {

// Loads scripts into a ZephLuaHost, runs frames and commands on it, and reads the outcome from the
// DatarefMap, the host's fields and the result of run_command. Scripts come either from real
// files, written under this relative path below a temporary aircraft folder and read by
// ZephLuaHost::load, or as text through load_zephlua_script. Script variables bound to datarefs
// carry values out to the store, so a test can follow the order and effect of callbacks there.
// Loading has to come first, since update and run_command work on the scripts and commands it
// registered.
const std::filesystem::path kHostScripts = std::filesystem::path("plugins") / "zephlua" / "scripts";

// Stops at the first fixed name found, so a false result means that none of them is in the store.
bool any_fixed_dataref(const DatarefMap& store) {
    for (const std::string_view name : zephlua_fixed_datarefs())
        if (store.contains(name)) return true;
    return false;
}

TEST(ZephLuaHost, AircraftWithoutScripts) {
    test::TempDir aircraft;
    DatarefMap store;
    ZephLuaHost host = ZephLuaHost::load(aircraft.path, store);
    EXPECT_TRUE(host.scripts.empty());
    host.update(0.02f, store);
    // With no script to start, the update leaves the flag down instead of marking the start as
    // done.
    EXPECT_FALSE(host.flight_start_done);
    EXPECT_FALSE(host.run_command("corvane/anything", store));
    EXPECT_TRUE(store.empty());
}

TEST(ZephLuaHost, FixedDatarefsOnlyWhenDatarefsAreDeclared) {
    test::TempDir commands_only;
    commands_only.write(kHostScripts / "cmd.lua", "create_command(\"test/cmd\", \"c\", handler)\nfunction handler()\nend\n");
    DatarefMap store;
    ZephLuaHost host = ZephLuaHost::load(commands_only.path, store);
    EXPECT_EQ(host.commands.size(), 1u);
    EXPECT_FALSE(any_fixed_dataref(store));

    // A second folder and store, so that nothing left by the first load can satisfy the checks
    // below. One declaration is enough to set all nine fixed datarefs.
    test::TempDir declares;
    declares.write(kHostScripts / "d.lua", "local v = find_dataref(\"test/v\")\n");
    DatarefMap store2;
    ZephLuaHost host2 = ZephLuaHost::load(declares.path, store2);
    EXPECT_EQ(host2.declared_dataref_count, 1u);
    ASSERT_EQ(zephlua_fixed_datarefs().size(), 9u);
    for (const std::string_view name : zephlua_fixed_datarefs()) EXPECT_EQ(store2.get(name), 1.0f) << name;
}

TEST(ZephLuaHost, CallbackOrderPerScript) {
    // Each callback appends its digit to "test/log".
    const auto script = [](int start, int before, int after) {
        // The text defines after_physics ahead of before_physics, so the order seen in the log
        // comes from the host and not from the order of definition.
        return "local log = find_dataref(\"test/log\")\n" +
               std::string("function flight_start()\n  log = log * 10 + ") + std::to_string(start) +
               "\nend\nfunction after_physics()\n  log = log * 10 + " + std::to_string(after) +
               "\nend\nfunction before_physics()\n  log = log * 10 + " + std::to_string(before) + "\nend\n";
    };
    test::TempDir aircraft;
    aircraft.write(kHostScripts / "1.lua", script(5, 1, 2));
    aircraft.write(kHostScripts / "2.lua", script(6, 3, 4));
    DatarefMap store;
    ZephLuaHost host = ZephLuaHost::load(aircraft.path, store);
    ASSERT_EQ(host.scripts.size(), 2u);

    host.update(0.02f, store);
    EXPECT_TRUE(host.flight_start_done);
    // Both flight_start functions run first (5, then 56), then script 1 runs before and after
    // (561, 5612), then script 2 does (56123, 561234). A script finishes both physics callbacks
    // before the next one begins.
    EXPECT_EQ(store.get("test/log"), 561234.0f);
    // Without the reset the second frame would reach 5612341234, more digits than a float holds
    // exactly.
    store.set("test/log", 0.0f);
    host.update(0.02f, store);  // flight_start runs only once
    EXPECT_EQ(store.get("test/log"), 1234.0f);
}

TEST(ZephLuaHost, SimPeriodInCallbacksAndHandlers) {
    DatarefMap store;
    ZephLuaHost host = test::host_from(R"(
local seen = create_dataref("test/seen")
create_command("test/cmd", "c", on_cmd)
function before_physics()
  seen = SIM_PERIOD
end
function on_cmd()
  seen = SIM_PERIOD + phase
end
)",
                                       store);
    host.update(0.037f, store);
    EXPECT_EQ(store.get("test/seen"), 0.037f);
    EXPECT_TRUE(host.run_command("test/cmd", store));
    // The sum is 1/60 as a float, not 0.037: a command run between frames does not take over the
    // period of the last update.
    EXPECT_EQ(store.get("test/seen"), 0.016666668f);
}

TEST(ZephLuaHost, CommandRouting) {
    DatarefMap store;
    ZephLuaHost host;
    // Both scripts go into one host, and a.lua must be loaded first: the order decides who owns
    // "test/shared".
    load_zephlua_script(host, "a.lua", R"(
local out = find_dataref("test/out")
create_command("test/shared", "s", from_a)
create_command("test/foreign", "f", defined_in_b)
create_command("test/inline", "i", function() end)
function from_a()
  out = 1
end
)",
                        store);
    load_zephlua_script(host, "b.lua", R"(
local out = find_dataref("test/out")
create_command("test/shared", "s", from_b)
function from_b()
  out = 2
end
function defined_in_b()
  out = 3
end
)",
                        store);
    EXPECT_TRUE(host.run_command("test/shared", store));  // the later registration wins
    EXPECT_EQ(store.get("test/out"), 2.0f);
    EXPECT_FALSE(host.run_command("test/foreign", store));  // handler lives in another script
    // An inline function has no name, so the command is registered but has no handler to call.
    EXPECT_FALSE(host.run_command("test/inline", store));
    EXPECT_FALSE(host.run_command("test/SHARED", store));
    EXPECT_FALSE(host.run_command("test/unknown", store));
    // Still 2 from the shared command: a 3 would mean that the handler in b.lua had been called
    // for a.lua's registration.
    EXPECT_EQ(store.get("test/out"), 2.0f);
}

TEST(ZephLuaHost, LocalsPersistBetweenFrames) {
    DatarefMap store;
    ZephLuaHost host = test::host_from(R"(
local frames = create_dataref("test/frames")
count = 0
function after_physics()
  count = count + 1
  frames = count
end
)",
                                       store);
    // The top-level "count = 0" is applied at load only. Were it applied again in each frame, the
    // result would be 1 and not 5.
    for (int i = 0; i < 5; ++i) host.update(0.02f, store);
    EXPECT_EQ(store.get("test/frames"), 5.0f);
}

TEST(ZephLuaHost, DemoTrainerScript) {
    // This test reads the demo aircraft itself, so the script and dataref counts below must follow
    // changes to that script.
    const std::filesystem::path aircraft = std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft" /
                                           "General Aviation" / "Cessna 172SP";
    DatarefMap store;
    ZephLuaHost host = ZephLuaHost::load(aircraft, store);
    ASSERT_EQ(host.scripts.size(), 1u);
    EXPECT_EQ(host.declared_dataref_count, 5u);
    EXPECT_EQ(store.get("sim/graphics/view/hide_yoke"), 1.0f);

    // Flaps out above the limit light the warning; slowing down clears it.
    store.set("sim/cockpit2/controls/flap_ratio", 0.5f);
    store.set("sim/flightmodel/position/indicated_airspeed", 100.0f);
    host.update(0.05f, store);
    EXPECT_EQ(store.get("corvane/trainer/flap_overspeed_warn"), 1.0f);
    store.set("sim/flightmodel/position/indicated_airspeed", 70.0f);
    host.update(0.05f, store);
    EXPECT_EQ(store.get("corvane/trainer/flap_overspeed_warn"), 0.0f);

    // The beacon command switches the beacon on; the lamp flashes once a second.
    EXPECT_EQ(store.get("corvane/trainer/beacon_lamp"), 0.0f);
    ASSERT_TRUE(host.run_command("corvane/trainer/beacon_toggle", store));
    EXPECT_EQ(store.get("corvane/trainer/beacon_switch"), 1.0f);
    // Counts lit frames: 40 steps of 0.05 make two seconds and thus about two flashes. The bounds
    // of 2 and 6 allow one to three lit frames per flash.
    int lit = 0;
    for (int i = 0; i < 40; ++i) {  // two seconds
        host.update(0.05f, store);
        lit += store.get("corvane/trainer/beacon_lamp") > 0.5f ? 1 : 0;
    }
    EXPECT_GE(lit, 2);
    EXPECT_LE(lit, 6);
    ASSERT_TRUE(host.run_command("corvane/trainer/beacon_toggle", store));
    // The lamp is read after one more frame, in which the script can act on the switch being off.
    host.update(0.05f, store);
    EXPECT_EQ(store.get("corvane/trainer/beacon_switch"), 0.0f);
    EXPECT_EQ(store.get("corvane/trainer/beacon_lamp"), 0.0f);
}

}  // namespace
}  // namespace corvane
