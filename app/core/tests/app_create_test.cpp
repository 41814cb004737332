// App::create on scratch copies of the demo tree, without sockets (the UDP
// exchange has its own tests in app_udp_test.cpp).
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>
#include <imgui.h>

#include "app_test_support.hpp"
#include "corvane/app/app.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::copy_demo;
using test::create_ok;
using test::demo_cli;
using test::LogCapture;
using test::pure_env;
using test::ScratchDir;

const std::string kTrainerRel = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";
const std::string kWrenRel = "Extra Aircraft/Corvane Designs/Corvane Wren/Corvane_Wren.acf";

bool has_traffic(const App& app, std::string_view callsign) {
    return std::any_of(app.traffic.aircraft.begin(), app.traffic.aircraft.end(),
                       [&](const TrafficAircraft& a) { return a.callsign == callsign && a.taxi_path.size() >= 2; });
}

TEST(AppCreate, DemoTree) {
    ScratchDir dir;
    const fs::path root = copy_demo(dir);
    LogCapture log;
    const App app = create_ok(demo_cli(root));

    EXPECT_EQ(app.status_text, "Loaded Corvane Trainer at KSEA (Corvane Seattle Intl) — 23 aircraft, 2 scenery packs");
    // The pack list names the demo's two packs, each a folder of the tree.
    ASSERT_EQ(app.scenery_packs.size(), 2u);
    for (const SceneryPackEntry& pack : app.scenery_packs) {
        EXPECT_TRUE(pack.enabled) << pack.path;
        EXPECT_TRUE(fs::is_directory(root / pack.path)) << pack.path;
    }

    // The records of construction, in order.
    const std::vector<std::string> want = {
        "info|Zephra dir: " + root.string(),
        "info|Loading ACF: " + (root / kTrainerRel).string(),
        "info|Loaded DSF terrain tile " +
            (root / "Global Scenery/Corvane Demo Terrain/Earth nav data/+40-130/+47-123.dsf").string(),
        "info|Loaded airport KSEA (Corvane Seattle Intl) with 3 runways, 11 taxiways, 1 DSF tiles",
        "info|Loaded FMOD .snd: 2 banks, 7 sound attachments, 9 GUIDs",
        "info|Indexed 6 virtual scenery assets, 10 lights.txt specs, 27 ZPHM DataRefs, 16 Commands, 4 .zph plugins, "
        "1 ZephLua scripts (5 DRs, 1 cmds)",
        // The socket-free environment's bind address.
        "warning|UDP bind failed: invalid socket address: ",
    };
    EXPECT_EQ(log.records(), want);

    // Paths and lists.
    EXPECT_EQ(app.sim_root, root);
    EXPECT_EQ(app.profile_path, root / "corvane/corvane.toml");
    EXPECT_EQ(app.aircraft_path, root / kTrainerRel);
    EXPECT_EQ(app.aircraft.name, "Corvane Trainer");
    EXPECT_EQ(app.liveries, (std::vector<std::string>{"Default", "Club Blue", "Sunset Orange", "Trainer Red"}));
    EXPECT_EQ(app.livery_index, 0u);
    // The trainer, the Wren and the 21 capture aircraft; the trainer's entry is selected.
    ASSERT_EQ(app.aircraft_list.size(), 23u);
    EXPECT_EQ(app.aircraft_list[app.aircraft_index].path, root / kTrainerRel);
    EXPECT_EQ(app.fms_plans.size(), 2u);
    EXPECT_FALSE(app.navaids.empty());
    EXPECT_LE(app.navaids.size(), 12u);
    EXPECT_FALSE(app.fixes.empty());
    EXPECT_LE(app.fixes.size(), 24u);
    EXPECT_TRUE(app.sound_set.has_value());
    EXPECT_EQ(app.airport_icao, "KSEA");
    EXPECT_EQ(app.profile.zephra_dir, root);
    EXPECT_EQ(app.profile.last_airport, "KSEA");
    // The plug-in host got the root and one nav aid per navaid.
    EXPECT_TRUE(plugin_host().with_state([&](const PluginHostState& host) {
        EXPECT_EQ(host.root, root.string() + "/");
        EXPECT_EQ(host.nav_aids.size(), app.navaids.size());
        EXPECT_EQ(host.latitude_deg, app.scene.origin_lat);
    }));

    // The flight model stands 35 m down runway 16L on its heading.
    const SceneRunway& rwy = app.scene.runways.front();
    const Vec3 p = app.flight_model.position;
    EXPECT_NEAR(std::hypot(p.x - rwy.end_1.x, p.z - rwy.end_1.z), 35.0f, 0.01f);
    EXPECT_NEAR(app.flight_model.heading_deg, rwy.heading_rad * 180.0f / 3.14159265f, 0.05f);

    // Controls, panels and radios at their start values.
    const ControlInputs& c = app.controls;
    EXPECT_EQ(c.mixture, 1.0f);
    EXPECT_EQ(c.prop_lever, 1.0f);
    EXPECT_EQ(c.parking_brake, 0.5f);
    EXPECT_EQ(c.elevator_trim, 0.05f);
    EXPECT_EQ(c.instrument_brightness, 0.85f);
    EXPECT_EQ(c.panel_brightness, 0.85f);
    EXPECT_EQ(c.ignition_key, 3);
    EXPECT_EQ(c.fuel_tank_selector, 4);
    EXPECT_TRUE(c.gear_down && c.fuel_pump && c.beacon && c.nav_lights && c.battery && c.avionics);
    EXPECT_EQ(c.throttle, 0.0f);
    EXPECT_FALSE(c.landing_lights || c.strobe_lights || c.taxi_light || c.pitot_heat);
    EXPECT_TRUE(app.switches.strobe_lights);
    EXPECT_FALSE(app.switches.landing_lights);
    EXPECT_EQ(app.autopilot.transponder_code, 1200);
    EXPECT_EQ(app.autopilot.transponder_mode, 3);
    EXPECT_EQ(app.gns.com_active_mhz, 119.90f);
    EXPECT_EQ(app.gns.com_standby_mhz, 121.70f);
    EXPECT_EQ(app.gns.nav_active_mhz, 110.30f);
    EXPECT_EQ(app.gns.nav_standby_mhz, 116.80f);
    EXPECT_EQ(app.gns.map_range_nm, 10.0f);
    EXPECT_TRUE(app.gns.cdi_gps);
    EXPECT_EQ(app.g430_units[0].com_active, 11990);
    EXPECT_EQ(app.g430_units[0].nav_standby, 11680);
    EXPECT_EQ(app.g430_units[0].page, 1);
    EXPECT_EQ(app.g430_units[1].com_standby, 12800);
    EXPECT_EQ(app.g430_units[1].nav_active, 11340);
    EXPECT_EQ(app.g430_units[1].page, 2);
    EXPECT_EQ(app.g430_units[1].prev_page, 2);
    EXPECT_EQ(app.radio_values, (RadioValues{.com1_mhz = 119.90f, .nav1_mhz = 116.80f, .nav1_course_deg = 160.0f}));
    EXPECT_EQ(app.previous_agl_ft, 9999.0f);

    // World and traffic.
    EXPECT_EQ(app.atc.station, "KSEA");
    EXPECT_EQ(app.atc.runway, "16L");
    EXPECT_EQ(app.atc.callsign, "N172SP");
    EXPECT_TRUE(has_traffic(app, "ASA204"));
    ASSERT_EQ(app.fms_route.waypoints().size(), 2u);
    EXPECT_EQ(app.fms_route.waypoints()[1].ident, "PAE");
    EXPECT_EQ(app.fms_route.waypoints()[1].altitude_ft, 5000.0f);

    // The scripts declared their datarefs in the fresh store.
    EXPECT_EQ(app.scripts.scripts.size(), 1u);
    EXPECT_FALSE(app.datarefs.empty());

    // The rest of the start state.
    EXPECT_TRUE(app.show_launcher);
    EXPECT_FALSE(app.udp.has_value());
    EXPECT_EQ(app.last_frame_time, test::kFakeNow);
    EXPECT_EQ(app.message_log, (std::vector<std::string>{"KSEA Tower (119.90): Ready for IFR/VFR clearance."}));
    EXPECT_EQ(app.wingtip_trail.capacity(), kWingtipTrailReserve);
    EXPECT_EQ(app.settings.channels.size(), 10u);
    EXPECT_EQ(app.airport_browser.airports.size(), 6u);
    EXPECT_EQ(app.failures.items.size(), 15u);
    EXPECT_FALSE(app.window || app.surface || app.renderer || app.audio || app.ui_input || app.fsd_client ||
                 app.peer_link || app.qflite_texture);

    // The UI context writes nothing to disk and has its fonts ready: every
    // face at every size, the body face the default (the UI pass sets the
    // palette).
    ASSERT_TRUE(app.ui_ctx);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(app.ui_ctx.get());
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
    EXPECT_EQ(static_cast<std::size_t>(ImGui::GetIO().Fonts->Fonts.Size), 3 * ui_font_sizes().size());
    ASSERT_NE(ImGui::GetIO().FontDefault, nullptr);
    EXPECT_EQ(ImGui::GetIO().FontDefault, ui_font(UiFace::Sans, kUiBodyPt));
    EXPECT_EQ(ImGui::GetIO().FontDefault->FontSize, kUiBodyPt);
    ImGui::SetCurrentContext(previous);
}

TEST(AppCreate, RootSearch) {
    ScratchDir dir;
    const fs::path tree = dir / "tree";
    fs::create_directories(tree / "Aircraft");
    fs::create_directories(tree / "one" / "two");
    const fs::path fallback = dir / "default";
    struct Case {
        std::optional<fs::path> option;
        fs::path working_dir;
        fs::path want;
    };
    const Case cases[] = {
        {dir / "missing", tree, dir / "missing"},  // the option is used unchecked
        {std::nullopt, tree, tree},                // the working directory holds "Aircraft"
        {std::nullopt, tree / "one", tree},        // one level below: the parent
        {std::nullopt, tree / "one" / "two", fallback},
        {std::nullopt, fs::path("/"), fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve_sim_root(c.option, c.working_dir, fallback), c.want) << c.working_dir;

    // A missing root is kept; the aircraft read then stops start-up.
    {
        LogCapture log;
        auto app = App::create(demo_cli(dir / "missing"), pure_env());
        ASSERT_FALSE(app);
        EXPECT_EQ(app.error().text,
                  "Failed to parse .acf aircraft file: Io(Os { code: 2, kind: NotFound, message: \"No such file or "
                  "directory\" })");
        EXPECT_EQ(log.starting_with("info|Zephra dir: "),
                  std::vector<std::string>{"info|Zephra dir: " + (dir / "missing").string()});
    }

    // Without the option the search starts in the environment's directory.
    const fs::path demo = copy_demo(dir);
    AppEnv env = pure_env();
    env.working_dir = demo / "Output";
    EXPECT_EQ(create_ok(Cli{}, std::move(env)).sim_root, demo);
    env = pure_env();
    env.working_dir = demo / "Output" / "FMS plans";
    env.default_root = demo;
    EXPECT_EQ(create_ok(Cli{}, std::move(env)).sim_root, demo);
}

// The profile's form of the aircraft flown: relative to the root, whatever
// mix of relative and absolute paths, trailing slash or "..", names them; a
// file out of the root (a folder beside it whose name the root's begins)
// keeps its whole path.
TEST(AppCreate, ProfileAircraftTextIsRelativeToTheRoot) {
    struct Case {
        fs::path aircraft, root;
        std::string want;
    };
    const fs::path cwd = fs::current_path();
    const Case cases[] = {
        {"/z/demo/Aircraft/Baron B58/Baron_58.acf", "/z/demo", "Aircraft/Baron B58/Baron_58.acf"},
        {"/z/demo/Aircraft/Baron B58/Baron_58.acf", "/z/demo/", "Aircraft/Baron B58/Baron_58.acf"},
        {"demo/Aircraft/Heavy/b738.acf", "demo", "Aircraft/Heavy/b738.acf"},
        {cwd / "demo/Aircraft/Heavy/b738.acf", "demo", "Aircraft/Heavy/b738.acf"},
        {"/z/demo/Aircraft/Heavy/../GA/./c172.acf", "/z/demo", "Aircraft/GA/c172.acf"},
        {"/z/demo2/Aircraft/Wren/Wren.acf", "/z/demo", "/z/demo2/Aircraft/Wren/Wren.acf"},
        {"/elsewhere/Wren/Wren.acf", "/z/demo", "/elsewhere/Wren/Wren.acf"},
    };
    for (const Case& c : cases) EXPECT_EQ(profile_aircraft_text(c.aircraft, c.root), c.want) << c.aircraft;
}

void append(const fs::path& file, std::string_view text) { std::ofstream(file, std::ios::app | std::ios::binary) << text; }

TEST(AppCreate, StartTable) {
    ScratchDir dir;
    const fs::path root = copy_demo(dir);

    // Unknown airport: the fallback field, no tiles, no airport record.
    {
        LogCapture log;
        Cli cli = demo_cli(root);
        cli.airport = "ZZZZ";
        const App app = create_ok(std::move(cli));
        EXPECT_EQ(log.starting_with("warning|Airport"),
                  std::vector<std::string>{
                      "warning|Airport lookup failed (airport 'ZZZZ' not found in apt.dat); using fallback runway"});
        EXPECT_TRUE(log.starting_with("info|Loaded airport").empty());
        EXPECT_TRUE(log.starting_with("info|Loaded DSF").empty());
        EXPECT_EQ(app.airport_icao, "CRVN");
        EXPECT_EQ(app.scene.name, "Corvane Test Field");
        EXPECT_TRUE(app.scene.tiles.empty());
        EXPECT_TRUE(app.scene.handled_tiles.empty());
        EXPECT_EQ(app.atc.runway, "36");
        EXPECT_EQ(app.status_text, "Airport ZZZZ not found; using CRVN (Corvane Test Field) instead. "
                                   "Loaded Corvane Trainer at CRVN (Corvane Test Field) — 23 aircraft, 2 scenery packs");
    }

    // No tile under the first runway: the neighbour east of it is still
    // loaded, and both searches are recorded.
    {
        const fs::path tiles = root / "Global Scenery/Corvane Demo Terrain/Earth nav data/+40-130";
        fs::copy_file(tiles / "+47-123.dsf", tiles / "+47-122.dsf");
        fs::remove(tiles / "+47-123.dsf");
        LogCapture log;
        const App app = create_ok(demo_cli(root));
        EXPECT_TRUE(log.starting_with("info|Loaded DSF").empty());
        EXPECT_EQ(log.starting_with("info|Loaded airport"),
                  std::vector<std::string>{
                      "info|Loaded airport KSEA (Corvane Seattle Intl) with 3 runways, 11 taxiways, 1 DSF tiles"});
        EXPECT_EQ(app.scene.tiles.count(TileKey{47, -122}), 1u);
        EXPECT_EQ(app.scene.handled_tiles.size(), 2u);
        fs::copy_file(tiles / "+47-122.dsf", tiles / "+47-123.dsf");
        fs::remove(tiles / "+47-122.dsf");
    }

    // An airport without runways: refused, the fallback field instead (its
    // runway for ATC and the aircraft), no taxiing aircraft.
    append(root / "Resources/default scenery/default apt dat/Earth nav data/apt.dat",
           "\n1 100 0 0 NORW No Runway Field\n"
           "1300 47.45 -122.30 90.0 gate props Gate 1\n"
           "1201 47.45 -122.30 both 1 a\n1201 47.451 -122.30 both 2 b\n1202 1 2 twoway taxiway A\n99\n");
    {
        Cli cli = demo_cli(root);
        cli.airport = "NORW";
        const App app = create_ok(std::move(cli));
        EXPECT_EQ(app.airport_icao, "CRVN");
        EXPECT_TRUE(app.status_text.starts_with("NORW has no land runway to start on; using CRVN")) << app.status_text;
        EXPECT_EQ(app.atc.runway, "36");
        EXPECT_NEAR(app.flight_model.position.z, -35.0f, 0.5f);
        EXPECT_FALSE(has_traffic(app, "ASA204"));
    }

    // An aircraft outside the root keeps its path, its folder gives the
    // liveries, and being unlisted it selects entry 0.
    const fs::path outside = dir / "elsewhere" / "Wren";
    fs::create_directories(outside / "liveries" / "Blue");
    fs::copy_file(root / kWrenRel, outside / "Corvane_Wren.acf");
    {
        Cli cli = demo_cli(root);
        cli.aircraft = outside / "Corvane_Wren.acf";
        const App app = create_ok(std::move(cli));
        EXPECT_EQ(app.aircraft_path, outside / "Corvane_Wren.acf");
        EXPECT_EQ(app.liveries, (std::vector<std::string>{"Default", "Blue"}));
        EXPECT_EQ(app.aircraft_index, 0u);
        EXPECT_FALSE(app.sound_set.has_value());
    }
    // A listed aircraft selects its own entry; quick-start keeps the launcher closed.
    {
        Cli cli = demo_cli(root);
        cli.aircraft = kWrenRel;
        cli.quick_start = true;
        const App app = create_ok(std::move(cli));
        EXPECT_EQ(app.aircraft_list[app.aircraft_index].path, root / kWrenRel);
        EXPECT_FALSE(app.show_launcher);
    }

    // The profile's last livery is selected when listed, "Default" otherwise.
    for (const auto& [livery, want] : {std::pair<std::string, std::size_t>{"Sunset Orange", 2u},
                                       {"sunset orange", 0u}, {"Nope", 0u}}) {
        UserProfile profile;
        profile.last_livery = livery;
        ASSERT_TRUE(profile.save(profile_path(root)));
        EXPECT_EQ(create_ok(demo_cli(root)).livery_index, want) << livery;
    }
}

TEST(AppCreate, LauncherAtStart) {
    const auto with = [](auto&& set) {
        Cli cli;
        set(cli);
        return launcher_shown_at_start(cli);
    };
    // Which modes keep the launcher: the capture modes' tests, per option.
    const CliCapture closing{"capture-closing", "out", false};
    const CliCapture keeping{"capture-keeping", "out", true};
    EXPECT_TRUE(with([](Cli&) {}));
    EXPECT_FALSE(with([](Cli& c) { c.quick_start = true; }));
    EXPECT_FALSE(with([&](Cli& c) { c.captures = {closing}; }));
    EXPECT_TRUE(with([&](Cli& c) { c.captures = {keeping}; }));
    EXPECT_FALSE(with([&](Cli& c) { c.captures = {keeping, closing}; }));
    EXPECT_FALSE(with([&](Cli& c) { c.captures = {keeping}, c.quick_start = true; }));
}

TEST(AppCreate, MalformedInputs) {
    ScratchDir dir;
    const fs::path root = copy_demo(dir);

    // An aircraft file without its header lines.
    {
        Cli cli = demo_cli(root);
        cli.aircraft = dir.write("bad.acf", "not an aircraft");
        auto app = App::create(std::move(cli), pure_env());
        ASSERT_FALSE(app);
        EXPECT_EQ(app.error().text, "Failed to parse .acf aircraft file: InvalidFormat");
    }

    // A profile of bytes that are not text gives the defaults; an apt.dat
    // whose rows are not UTF-8 still gives its airport; missing navigation
    // files give empty lists.
    dir.write("demo/corvane/corvane.toml", std::string("\xff\xfe") + '\0' +
                                               "[[[\n= = =\nquick_look_3 = 1,2\ntime_of_day_hours = nan\n\x80\x81");
    const fs::path apt = root / "Resources/default scenery/default apt dat/Earth nav data/apt.dat";
    std::string text = dir.read("demo/Resources/default scenery/default apt dat/Earth nav data/apt.dat");
    const std::string header = "1 433 1 0 KSEA Corvane Seattle Intl";
    ASSERT_NE(text.find(header), std::string::npos);
    text.replace(text.find(header), header.size(), "1 433 1 0 KSEA Corvane S\xe9\x61ttle Intl\n19 \xff\xfe junk");
    dir.write("demo/Resources/default scenery/default apt dat/Earth nav data/apt.dat", text);
    fs::remove(root / "Resources/default data/earth_nav.dat");
    fs::remove(root / "Resources/default data/earth_fix.dat");

    const App app = create_ok(demo_cli(root));
    EXPECT_EQ(app.profile.callsign, "N172SP");
    EXPECT_EQ(app.profile.time_of_day_hours, 10.5f);
    EXPECT_EQ(app.profile.quick_looks[3], QuickLook{});
    EXPECT_EQ(app.airport_icao, "KSEA");
    EXPECT_EQ(app.scene.name, "Corvane S\xef\xbf\xbd\x61ttle Intl");
    EXPECT_EQ(app.scene.runways.size(), 3u);
    EXPECT_TRUE(app.nav_stations.empty());
    EXPECT_TRUE(app.navaids.empty());
    EXPECT_TRUE(app.fixes.empty());
    EXPECT_TRUE(plugin_host().with_state([](const PluginHostState& host) { EXPECT_TRUE(host.nav_aids.empty()); }));
}

TEST(AppCreate, UdpAllowedSendersFromProfile) {
    LogCapture log;
    const UdpSettings base;
    const std::vector<std::string> loopback = base.allowed_senders;
    struct Case {
        std::string_view line;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"", {}},
        {" , ", {}},
        {"192.168.1.0/24", {"192.168.1.0/24"}},
        {" 192.168.1.20 ,fd00::/8,", {"192.168.1.20", "fd00::/8"}},
        {"tablet.local, 10.0.0.0/33, 10.0.0.7", {"10.0.0.7"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> want = loopback;
        want.insert(want.end(), c.added.begin(), c.added.end());
        const UdpSettings s = udp_settings_with_allowed_senders(base, c.line);
        EXPECT_EQ(s.allowed_senders, want) << c.line;
        EXPECT_EQ(s.bind_address, base.bind_address);
    }
    EXPECT_EQ(log.starting_with("warning|"),
              (std::vector<std::string>{
                  "warning|udp_allowed_senders: ignoring 'tablet.local' (not an address or prefix)",
                  "warning|udp_allowed_senders: ignoring '10.0.0.0/33' (not an address or prefix)"}));
}

}  // namespace
}  // namespace corvane
