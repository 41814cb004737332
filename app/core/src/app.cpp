#include "corvane/app/app.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/app/airport_surroundings.hpp"
#include "corvane/app/radio_datarefs.hpp"
#include "corvane/config/aircraft_files.hpp"
#include "corvane/formats/fms_plan.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/formats/lights_txt.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/net/socket_address.hpp"
#include "airport_data_internal.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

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

// The route of an App with nothing loaded yet; App::create gives it the
// start airport's (default_route).
FmsRoute initial_route() {
    FmsRoute route;
    route.add(RouteWaypoint{"SEA", 47.435, -122.31, 3000.0f});
    route.add(RouteWaypoint{"PAE", 47.92, -122.278, 5000.0f});
    route.active = 0;
    return route;
}

// The scene of the start airport with its terrain tiles; the fallback
// airport's scene, without tiles, when the airport can't be read or has no
// land runway to start on. `fallback_reason` then says why, for the status
// line: "Airport {} not found", or the field's no_start_reason.
SceneWorld load_start_scene(const fs::path& root, const std::string& icao, spdlog::logger& log,
                            std::optional<std::string>& fallback_reason) {
    auto airport = load_apt_dat(root / kAptDatPath, icao);
    std::optional<std::string> refused = airport ? no_start_reason(*airport) : std::nullopt;
    if (!airport || refused) {
        log.warn("Airport lookup failed ({}); using fallback runway", refused ? *refused : airport.error().message());
        fallback_reason = refused ? std::move(*refused) : fmt::format("Airport {} not found", icao);
        return SceneWorld(fallback_airport());
    }
    return load_airport_scene(*airport, root).scene;
}

// The aircraft file's stem as text; empty when it is not valid UTF-8.
std::string aircraft_stem(const fs::path& aircraft_path) {
    std::string stem = aircraft_path.stem().string();
    if (!is_valid_utf8(stem)) stem.clear();
    return stem;
}

// The status line at start-up: what was loaded where, after what the user
// must know first (why the start airport gave way to the fallback field, a
// profile that could not be read or held lines that could not be used).
std::string start_status(const App& app, const std::optional<std::string>& fallback_reason) {
    const SceneWorld& scene = app.scene;
    std::string status;
    if (fallback_reason) status = fmt::format("{}; using {} ({}) instead. ", *fallback_reason, scene.icao, scene.name);
    if (const std::string notice = profile_load_notice(app.profile); !notice.empty()) status += notice + " ";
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

std::string profile_aircraft_text(const fs::path& aircraft_path, const fs::path& sim_root) {
    // Both made absolute first: the root may be given relative ("demo")
    // and the aircraft absolute, or the other way round.
    const auto absolute = [](const fs::path& p) { return absolute_normal(p).value_or(p.lexically_normal()); };
    const fs::path file = absolute(aircraft_path);
    const fs::path relative = file.lexically_relative(absolute(sim_root));
    if (relative.empty() || *relative.begin() == "..") return file.generic_string();
    return relative.generic_string();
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
// records.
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
    std::optional<std::string> fallback_reason;
    SceneWorld scene = load_start_scene(root, cli.airport, log, fallback_reason);
    app.scene_is_fallback = fallback_reason.has_value();

    // The flight model, and the profile (changed in memory only).
    app.flight_model = FlightModel(app.aircraft, root, aircraft_dir);
    app.profile = UserProfile::load(app.profile_path);
    app.profile.zephra_dir = root;
    app.profile.last_aircraft = profile_aircraft_text(aircraft_path, root);

    // Everything the airport brings: navigation data, the plug-in host's nav
    // aids and position, ATC, traffic, the default route, the aircraft on the
    // first runway; the same at every move to another airport.
    settle_at_airport(app, std::move(scene));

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

    // Plug-in host root and lists (its nav aids and position came with the
    // airport).
    set_plugin_root(root);
    auto [dataref_names, command_names] = load_dataref_command_lists(root);
    app.plugin_dataref_names = std::move(dataref_names);
    app.plugin_command_names = std::move(command_names);
    app.plugins = list_plugins(root);

    // A fresh dataref store with the radios' frequencies, and the aircraft's
    // scripts, which declare their datarefs in it.
    app.datarefs = DatarefMap();
    publish_start_radios(app);
    app.scripts = ZephLuaHost::load(aircraft_dir, app.datarefs);

    // Named lights are only counted.
    const std::size_t light_count = load_named_lights(root).size();
    log.info(
        "Indexed {} virtual scenery assets, {} lights.txt specs, {} ZPHM DataRefs, {} Commands, {} .zph plugins, "
        "{} ZephLua scripts ({} DRs, {} cmds)",
        app.scenery_library.size(), light_count, app.plugin_dataref_names.size(), app.plugin_command_names.size(),
        app.plugins.size(), app.scripts.scripts.size(), app.scripts.declared_dataref_count,
        app.scripts.commands.size());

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
    app.status_text = start_status(app, fallback_reason);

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
