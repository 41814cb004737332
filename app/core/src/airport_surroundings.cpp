/*
 * Turns a parsed airport into a world with terrain and moves the App to it. Start-up asks
 * no_start_reason first, builds the scene with load_airport_scene and hands it to
 * settle_at_airport, which stores it in the App and derives navaids, fixes, ATC, traffic and the
 * default route from it before putting the aircraft on the runway. The plug-in host is told the
 * new nav aids and position on the way. Navigation data that can't be read leaves empty lists
 * instead of stopping the move.
 */
#include "corvane/app/airport_surroundings.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/app/plugin_nav_aids.hpp"
#include "corvane/app/terrain_tiles.hpp"
#include "corvane/formats/dsf_search.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/render/world/scenery.hpp"
#include "corvane/zphm/plugin_host.hpp"
#include "airport_data_internal.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

constexpr float kRouteBaseStepFt = 1000.0f;
// Before the first frame: no height above ground yet (App's start value).
constexpr float kNoPreviousAglFt = 9999.0f;

bool route_holds(const FmsRoute& route, std::string_view ident) {
    return std::any_of(route.waypoints().begin(), route.waypoints().end(),
                       [&](const RouteWaypoint& w) { return w.ident == ident; });
}

// The aircraft on the first runway, at rest, with nothing kept of the
// flight before: recorder, replay, trail and the memories of the last
// frame's height and ground contact.
void start_on_first_runway(App& app) {
    reset_to_runway(app);
    app.flight_model.recorder.clear();
    app.replay_playing = false;
    app.replay_cursor = 0;
    app.wingtip_trail.clear();
    app.was_on_ground = true;
    app.previous_agl_ft = kNoPreviousAglFt;
}

}  // namespace

// The runways decide before the kind does: a heliport or seaplane base that lists a land runway is
// accepted. The kind only picks the wording of the refusal.
std::optional<std::string> no_start_reason(const AptAirport& airport) {
    if (!airport.runways.empty()) return std::nullopt;
    switch (airport.kind) {
    case AptAirportKind::Heliport: return fmt::format("{} is a heliport: no land runway to start on", airport.icao);
    case AptAirportKind::SeaplaneBase:
        return fmt::format("{} is a seaplane base: no land runway to start on", airport.icao);
    case AptAirportKind::Land: break;
    }
    return fmt::format("{} has no land runway to start on", airport.icao);
}

AirportScene load_airport_scene(const AptAirport& airport, const fs::path& sim_root) {
    auto& log = logger_for("corvane");
    std::optional<DsfTile> first_tile;
    if (!airport.runways.empty()) {
        const AptRunway& r = airport.runways.front();
        // The tile under the first runway's first end is looked up before the scene exists,
        // because SceneWorld::build takes it. Without one the scene is still built, and
        // runway_tile tells the caller so.
        if (auto found = load_dsf_tile(sim_root, r.lat_1, r.lon_1)) {
            log.info("Loaded DSF terrain tile {}", found->first.string());
            first_tile = std::move(found->second);
        }
    }
    AirportScene out;
    out.runway_tile = first_tile.has_value();
    out.scene = SceneWorld::build(airport, std::move(first_tile));
    load_missing_tiles(out.scene, sim_root, out.scene.origin_lat, out.scene.origin_lon);
    log.info("Loaded airport {} ({}) with {} runways, {} taxiways, {} DSF tiles", airport.icao, airport.name,
             airport.runways.size(), airport.pavements.size(), out.scene.tiles.size());
    return out;
}

AtcController airport_atc(const SceneWorld& scene, std::string_view callsign) {
    const std::string_view runway =
        scene.runways.empty() ? kNoRunwayAtcRunway : std::string_view(scene.runways.front().ident_1);
    return AtcController(scene.icao, runway, callsign);
}

// The taxiing aircraft gets a path only when the scene has a start location and a runway and
// taxi_route finds a way between the first of each; otherwise the traffic keeps just its
// callsigns.
AiTraffic airport_traffic(const SceneWorld& scene) {
    const TrafficCallsigns& callsigns = traffic_callsigns_for(scene.icao, scene.origin_lat, scene.origin_lon);
    AiTraffic traffic(callsigns);
    if (!scene.start_locations.empty() && !scene.runways.empty()) {
        if (auto route = scene.taxi_route(scene.start_locations.front().position, scene.runways.front().end_1))
            traffic.set_taxi_path(callsigns.taxiing, std::move(route->local_points));
    }
    return traffic;
}

FmsRoute default_route(const SceneWorld& scene, std::span<const Navaid> navaids) {
    // The field's elevation in whole thousands of feet, none below sea level.
    const float field_ft = scene.field_elevation_m * kFeetPerMetre;
    // A field at 1,700 ft gives 1 and so a base of 1,000 ft; one at -200 ft floors to -1 and is
    // raised to 0. A height that isn't finite also counts as 0.
    const float thousands = std::isfinite(field_ft) ? std::max(std::floor(field_ft / kRouteBaseStepFt), 0.0f) : 0.0f;
    const float base_ft = thousands * kRouteBaseStepFt;
    FmsRoute route;
    for (const Navaid& n : navaids) {
        if (route.waypoints().size() == kDefaultRouteLegs) break;
        if (n.kind != NavaidKind::Vor || route_holds(route, n.ident)) continue;
        // Indexed by the legs added so far, not by the position in navaids, so a skipped NDB or
        // repeated ident uses up no height. The size test above keeps the index below
        // kDefaultRouteLegs.
        const float height_ft = kDefaultRouteLegHeightsFt[route.waypoints().size()];
        route.add(RouteWaypoint{n.ident, n.lat, n.lon, base_ft + height_ft});
    }
    route.active = 0;
    return route;
}

// Takes the first VOR of the list, so the list must be ordered nearest first. The pointer refers
// into the caller's storage and lasts only as long as that does; null when there is no VOR.
const Navaid* nearest_vor(std::span<const Navaid> navaids) {
    const auto vor = std::find_if(navaids.begin(), navaids.end(), [](const Navaid& n) { return n.kind == NavaidKind::Vor; });
    return vor == navaids.end() ? nullptr : &*vor;
}

void settle_at_airport(App& app, SceneWorld scene) {
    app.scene = std::move(scene);
    const SceneWorld& s = app.scene;

    // One scan keeps every navaid in range; the lists take the nearest.
    auto in_range = load_navaids_near(app.sim_root / kEarthNavPath, s.origin_lat, s.origin_lon, kNavaidRangeNm,
                                      std::numeric_limits<std::size_t>::max());
    app.nav_stations = in_range ? std::move(*in_range) : std::vector<Navaid>{};
    // With 30 stations in range the list shows 12, with 5 it shows all 5.
    const std::size_t listed = std::min(app.nav_stations.size(), kNavaidMax);
    app.navaids.assign(app.nav_stations.begin(), app.nav_stations.begin() + static_cast<std::ptrdiff_t>(listed));
    auto fixes = load_fixes_near(app.sim_root / kEarthFixPath, s.origin_lat, s.origin_lon, kFixRangeNm, kFixMax);
    app.fixes = fixes ? std::move(*fixes) : std::vector<Fix>{};
    set_plugin_nav_aids(to_plugin_nav_aids(app.navaids));
    set_plugin_position(s.origin_lat, s.origin_lon, static_cast<double>(s.field_elevation_m));

    app.atc = airport_atc(s, app.profile.callsign);
    // The traffic object is replaced as a whole, so the on/off setting is carried across by hand.
    const bool traffic_on = app.traffic.enabled;
    app.traffic = airport_traffic(s);
    app.traffic.enabled = traffic_on;
    // Built from all stations in range rather than the short list, whose 12 places nearer navaids
    // of other kinds could fill. A route of the user's own survives the move.
    if (!app.route_is_users) app.fms_route = default_route(s, app.nav_stations);

    app.airport_icao = s.icao;
    // The fallback field is no choice of the user's: the profile keeps the
    // airport it names.
    if (!app.scene_is_fallback) app.profile.last_airport = s.icao;
    start_on_first_runway(app);

    // App::create settles the start airport while there is no renderer yet, so this part is
    // skipped then.
    if (app.renderer) {
        app.renderer->build_airport_world(s, app.sim_root);
        app.scenery_object_count =
            app.renderer->load_scenery(s, app.sim_root, app.scenery_library, kSceneryRadiusM, kSceneryInstanceLimit);
        app.renderer->set_route_ribbon({});
    }
}

}  // namespace corvane
