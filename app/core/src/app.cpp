#include "corvane/app/app.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/app/plugin_nav_aids.hpp"
#include "corvane/app/terrain_tiles.hpp"
#include "corvane/config/aircraft_files.hpp"
#include "corvane/formats/dsf_search.hpp"
#include "corvane/formats/fms_plan.hpp"
#include "corvane/formats/lights_txt.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/net/socket_address.hpp"
#include "airport_data_internal.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// Files and folders under the installation root (the airport and navaid
// files in airport_data_internal.hpp).
constexpr std::string_view kEarthFixPath = "Resources/default data/earth_fix.dat";

// The search around the start airport (the navaids' in
// airport_data_internal.hpp).
constexpr float kFixRangeNm = 25.0f;
constexpr std::size_t kFixMax = 24;

constexpr std::string_view kNoRunwayAtcRunway = "16L";
constexpr std::string_view kTaxiingCallsign = "ASA204";

fs::path working_directory() {
    std::error_code ec;
    fs::path wd = fs::current_path(ec);
    if (ec || wd.empty()) return fs::path(".");
    return wd;
}

bool has_aircraft_folder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "Aircraft", ec);
}

// The flight-plan route the systems window starts with.
FmsRoute initial_route() {
    FmsRoute route;
    route.waypoints.push_back(RouteWaypoint{"SEA", 47.435, -122.31, 3000.0f});
    route.waypoints.push_back(RouteWaypoint{"PAE", 47.92, -122.278, 5000.0f});
    route.active = 0;
    return route;
}

// The scene of the start airport with its terrain tiles; the fallback
// airport's scene, without tiles, when the airport can't be read.
// `fell_back` tells which.
SceneWorld load_start_scene(const fs::path& root, const std::string& icao, spdlog::logger& log, bool& fell_back) {
    auto airport = load_apt_dat(root / kAptDatPath, icao);
    fell_back = !airport;
    if (!airport) {
        log.warn("Airport lookup failed ({}); using fallback runway", airport.error().message());
        return SceneWorld(fallback_airport());
    }

    // The tile under the first runway's first end, then every tile within the
    // margin of the origin that the scene has not handled yet.
    std::optional<DsfTile> first_tile;
    if (!airport->runways.empty()) {
        const AptRunway& r = airport->runways.front();
        if (auto found = load_dsf_tile(root, r.lat_1, r.lon_1)) {
            log.info("Loaded DSF terrain tile {}", found->first.string());
            first_tile = std::move(found->second);
        }
    }
    SceneWorld scene = SceneWorld::build(*airport, std::move(first_tile));
    load_missing_tiles(scene, root, scene.origin_lat, scene.origin_lon);
    log.info("Loaded airport {} ({}) with {} runways, {} taxiways, {} DSF tiles", airport->icao, airport->name,
             airport->runways.size(), airport->pavements.size(), scene.tiles.size());
    return scene;
}

// The aircraft file's stem as text; empty when it is not valid UTF-8.
std::string aircraft_stem(const fs::path& aircraft_path) {
    std::string stem = aircraft_path.stem().string();
    if (!is_valid_utf8(stem)) stem.clear();
    return stem;
}

// The status line at start-up: what was loaded where, after what the user
// must know first (an airport not found, a profile that could not be read).
std::string start_status(const App& app, std::string_view asked_icao) {
    const SceneWorld& scene = app.scene;
    std::string status;
    if (app.scene_is_fallback)
        status = fmt::format("Airport {} not found; using {} ({}) instead. ", asked_icao, scene.icao, scene.name);
    if (app.profile.file_record.state == ProfileFileState::Unreadable)
        status += profile_load_notice(app.profile) + " ";
    status += fmt::format("Loaded {} at {} ({}) — {} aircraft, {} scenery packs", app.aircraft.name, scene.icao,
                          scene.name, app.aircraft_list.size(), app.scenery_packs.size());
    return status;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction helpers
// ---------------------------------------------------------------------------

fs::path resolve_sim_root(const std::optional<fs::path>& zephra_dir, const fs::path& working_dir,
                          const fs::path& default_root) {
    if (zephra_dir) return *zephra_dir;
    if (has_aircraft_folder(working_dir)) return working_dir;
    if (working_dir.has_parent_path()) {
        const fs::path parent = working_dir.parent_path();
        if (parent != working_dir && has_aircraft_folder(parent)) return parent;
    }
    return default_root;
}

AptAirport fallback_airport() {
    AptAirport a;
    a.icao = "CRVN";
    a.name = "Corvane Test Field";
    a.elevation_ft = 400.0f;
    AptRunway r;
    r.ident_1 = "36";
    r.ident_2 = "18";
    r.lat_1 = 47.431;
    r.lon_1 = -122.309;
    r.lat_2 = 47.460;
    r.lon_2 = -122.309;
    r.width_m = 45.0f;
    r.surface = 1;
    a.runways.push_back(std::move(r));
    return a;
}

ControlInputs initial_controls() {
    ControlInputs c;
    c.mixture = 1.0f;
    c.prop_lever = 1.0f;
    c.parking_brake = 0.5f;
    c.elevator_trim = 0.05f;
    c.instrument_brightness = 0.85f;
    c.panel_brightness = 0.85f;
    c.ignition_key = 3;
    c.fuel_tank_selector = 4;
    c.gear_down = true;
    c.fuel_pump = true;
    c.beacon = true;
    c.nav_lights = true;
    c.battery = true;
    c.avionics = true;
    return c;
}

bool launcher_shown_at_start(const Cli& cli) {
    if (cli.quick_start) return false;
    for (const CliCapture& capture : cli.captures)
        if (!capture.launcher_at_start) return false;
    return true;
}

UdpSettings udp_settings_with_allowed_senders(UdpSettings base, std::string_view allowed_senders) {
    auto& log = logger_for("corvane");
    std::string_view rest = allowed_senders;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view entry = trim(rest.substr(0, comma));
        if (!entry.empty()) {
            if (AddressRule::parse(entry))
                base.allowed_senders.emplace_back(entry);
            else
                log.warn("udp_allowed_senders: ignoring '{}' (not an address or prefix)", entry);
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return base;
}

// ---------------------------------------------------------------------------
// App
// ---------------------------------------------------------------------------

App::App()
    : now(AppClock::now),
      controls(initial_controls()),
      atc("", "", ""),
      fms_route(initial_route()),
      failures(default_failures()),
      settings(data_output_channels()),
      airport_browser(builtin_airports()) {
    wingtip_trail.reserve(kWingtipTrailReserve);
    last_frame_time = now();
}

App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

// The phases run in this fixed order, which is also the order of the log
// records and of the plug-in host's inputs.
Result<App> App::create(Cli cli, AppEnv env) {
    auto& log = logger_for("corvane");

    // Installation root, aircraft path and folder.
    const fs::path working_dir = env.working_dir ? *env.working_dir : working_directory();
    const fs::path root = resolve_sim_root(cli.zephra_dir, working_dir, env.default_root);
    const fs::path aircraft_path = cli.aircraft.is_absolute() ? cli.aircraft : root / cli.aircraft;
    const fs::path aircraft_dir = aircraft_path.has_parent_path() ? aircraft_path.parent_path() : root;
    log.info("Zephra dir: {}", root.string());
    log.info("Loading ACF: {}", aircraft_path.string());

    // The aircraft: the only failure that stops start-up.
    auto aircraft = load_acf(aircraft_path);
    if (!aircraft) return fail("Failed to parse .acf aircraft file: " + acf_error_debug(aircraft.error()));

    App app;
    if (env.now) app.now = std::move(env.now);
    app.sim_root = root;
    app.profile_path = corvane::profile_path(root);
    app.aircraft_path = aircraft_path;
    app.aircraft = std::move(*aircraft);
    app.aircraft_extent_m = load_aircraft_extent_m(app.aircraft, aircraft_dir);

    // Start airport and terrain.
    app.scene = load_start_scene(root, cli.airport, log, app.scene_is_fallback);
    const SceneWorld& scene = app.scene;

    // Navigation data; an unreadable file gives an empty list.
    if (auto n = load_navaids_near(root / kEarthNavPath, scene.origin_lat, scene.origin_lon, kNavaidRangeNm,
                                   kNavaidMax))
        app.navaids = std::move(*n);
    if (auto f = load_fixes_near(root / kEarthFixPath, scene.origin_lat, scene.origin_lon, kFixRangeNm, kFixMax))
        app.fixes = std::move(*f);

    // Flight model, on the ground at the runway start point.
    app.flight_model = FlightModel(app.aircraft, root, aircraft_dir);
    const StartPoint start = runway_start_point(scene.runways);
    app.flight_model.place_on_ground(Vec3{start.x, start.y, start.z}, start.heading_rad, 0.0f);

    // Airport ICAO and profile (changed in memory only).
    app.airport_icao = scene.icao;
    app.profile = UserProfile::load(app.profile_path);
    app.profile.zephra_dir = root;
    // The fallback field is no choice of the user's: the profile keeps the
    // airport it names.
    if (!app.scene_is_fallback) app.profile.last_airport = scene.icao;

    // Pack list, scenery library, flight plans.
    app.scenery_packs = read_scenery_packs(root);
    app.scenery_library = build_scenery_library(root);
    app.fms_plans = list_fms_plans(root);

    // Sound definitions; a set that can't be read is left out silently.
    if (const auto snd = find_snd_file(aircraft_dir, aircraft_stem(aircraft_path))) {
        if (auto set = load_snd(*snd)) {
            log.info("Loaded FMOD .snd: {} banks, {} sound attachments, {} GUIDs", set->banks.size(),
                     set->triggers.size(), set->guids.size());
            app.sound_set = std::move(*set);
        }
    }

    // Plug-in host inputs and lists.
    set_plugin_root(root);
    set_plugin_nav_aids(to_plugin_nav_aids(app.navaids));
    set_plugin_position(scene.origin_lat, scene.origin_lon, static_cast<double>(scene.field_elevation_m));
    auto [dataref_names, command_names] = load_dataref_command_lists(root);
    app.plugin_dataref_names = std::move(dataref_names);
    app.plugin_command_names = std::move(command_names);
    app.plugins = list_plugins(root);

    // A fresh dataref store and the aircraft's scripts, which declare
    // their datarefs in it.
    app.datarefs = DatarefMap();
    app.scripts = ZephLuaHost::load(aircraft_dir, app.datarefs);

    // Named lights are only counted.
    const std::size_t light_count = load_named_lights(root).size();
    log.info(
        "Indexed {} virtual scenery assets, {} lights.txt specs, {} ZPHM DataRefs, {} Commands, {} .zph plugins, "
        "{} ZephLua scripts ({} DRs, {} cmds)",
        app.scenery_library.size(), light_count, app.plugin_dataref_names.size(), app.plugin_command_names.size(),
        app.plugins.size(), app.scripts.scripts.size(), app.scripts.declared_dataref_count,
        app.scripts.commands.size());

    // ATC on the first runway's first end.
    const std::string_view atc_runway =
        scene.runways.empty() ? kNoRunwayAtcRunway : std::string_view(scene.runways.front().ident_1);
    app.atc = AtcController(scene.icao, atc_runway, app.profile.callsign);

    // AI traffic, with one aircraft taxiing from the first start location
    // to the first runway when a route connects them.
    app.traffic = AiTraffic();
    if (!scene.start_locations.empty() && !scene.runways.empty()) {
        if (auto route = scene.taxi_route(scene.start_locations.front().position, scene.runways.front().end_1))
            app.traffic.set_taxi_path(kTaxiingCallsign, std::move(route->local_points));
    }

    // Liveries, the profile's last one selected when listed.
    app.liveries = list_liveries(aircraft_dir);
    const auto livery = std::find(app.liveries.begin(), app.liveries.end(), app.profile.last_livery);
    app.livery_index = livery == app.liveries.end() ? 0 : static_cast<std::size_t>(livery - app.liveries.begin());

    // The launcher.
    app.show_launcher = launcher_shown_at_start(cli);

    // Aircraft list; the flown aircraft's entry compared component by component.
    app.aircraft_list = list_aircraft(root);
    const auto entry = std::find_if(app.aircraft_list.begin(), app.aircraft_list.end(),
                                    [&](const AircraftEntry& e) { return e.path == app.aircraft_path; });
    app.aircraft_index =
        entry == app.aircraft_list.end() ? 0 : static_cast<std::size_t>(entry - app.aircraft_list.begin());

    // Status line.
    app.status_text = start_status(app, cli.airport);

    // UI context.
    app.ui_ctx = create_ui_context();

    // The dataref filter, the built-in tables, no QuickFlight tile and
    // no aircraft icons yet: the start values of App().

    // UDP exchange. The program runs on without it; the failure is told.
    app.udp_settings = udp_settings_with_allowed_senders(std::move(env.udp), app.profile.udp_allowed_senders);
    if (auto udp = UdpExchange::open(app.udp_settings))
        app.udp = std::move(*udp);
    else
        log.warn("{}", udp.error().text);

    // Fixed texts and lists (App()), held keys empty, and the time of
    // the last frame is now.
    app.last_frame_time = app.now();

    // Window, surface, renderer, audio, UI input, online client and peer
    // link stay absent.
    return app;
}

}  // namespace corvane
