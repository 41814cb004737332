#pragma once
// What an airport brings to the flight: its scene with the terrain around
// it, the navaids and fixes near it, the ATC controller on its first runway,
// the AI traffic around it, the default route from it and the aircraft on
// its first runway. One function, settle_at_airport, makes all of it from
// the airport's scene, at start and at every move to another airport, so a
// move leaves nothing of the previous airport behind but what the user
// loaded (a route or plan of their own) and their settings (the traffic
// switch). Moving back to an airport gives what starting there gives.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "corvane/app/app.hpp"
#include "corvane/fdm/ai_traffic.hpp"
#include "corvane/fdm/atc.hpp"
#include "corvane/fdm/route_guidance.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/navaids.hpp"

namespace corvane {

// The ATC runway of an airport without runways.
inline constexpr std::string_view kNoRunwayAtcRunway = "16L";
// The default route's legs: the nearest VORs, at these heights above the
// field's elevation rounded down to a thousand feet (so 3,000 and 5,000 ft
// at a field below 1,000 ft).
inline constexpr std::size_t kDefaultRouteLegs = 2;
inline constexpr float kDefaultRouteLegHeightsFt[kDefaultRouteLegs] = {3000.0f, 5000.0f};

// Why no flight can start at `airport`, or none when one can. A start needs
// a land runway (the aircraft is put on the first one, and the scene's
// origin and terrain are taken there): without one the aircraft would stand
// at a place of no relation to the field, under or over its ground. The
// reason names the field as apt.dat writes it and what it is: "WY08 is a
// heliport: no land runway to start on", "… is a seaplane base: …", or, for
// a land airport, "… has no land runway to start on". Every road to an
// airport (the command line, a move, a snapshot) refuses such a field as
// one apt.dat does not hold, with this reason.
std::optional<std::string> no_start_reason(const AptAirport& airport);

// An airport's scene with its terrain: the tile under the first runway's
// first end, then every tile within kTileMarginDeg of the origin. Logs
// "Loaded DSF terrain tile {}" for the first tile found and "Loaded airport
// {} ({}) with {} runways, {} taxiways, {} DSF tiles".
struct AirportScene {
    SceneWorld scene;
    bool runway_tile = false;  // a tile lay under the first runway's first end
};
AirportScene load_airport_scene(const AptAirport& airport, const std::filesystem::path& sim_root);

// The controller of the scene's airport: its ICAO as station, its first
// runway's first designator (kNoRunwayAtcRunway without one).
AtcController airport_atc(const SceneWorld& scene, std::string_view callsign);

// The six circles with the callsigns of the airport's region, and the
// region's airliner taxiing from the first start location to the first
// runway's first end when the taxi network joins them.
AiTraffic airport_traffic(const SceneWorld& scene);

// The route from the airport: its nearest VORs among `navaids` (nearest
// first), up to kDefaultRouteLegs of them, at kDefaultRouteLegHeightsFt;
// empty when no VOR is near. The first waypoint is active.
FmsRoute default_route(const SceneWorld& scene, std::span<const Navaid> navaids);

// The nearest VOR of an airport's navaids (nearest first; the App's
// nav_stations): the station the NAV1 hint suggests and the heading display
// names. None without a VOR.
const Navaid* nearest_vor(std::span<const Navaid> navaids);

// Makes `scene` the App's airport and rebuilds everything that belongs to
// it, in this order: the scene; every navaid within 30 nm of its origin
// (the NAV receivers' stations) with the nearest 12 of them as the navaid
// list, and the fixes (25 nm, at most 24), an unreadable file giving none;
// the plug-in host's nav aids (the list) and position; ATC with the
// profile's callsign; the traffic (its on/off switch kept); the default
// route from the VORs in range unless the route is the user's
// (`App::route_is_users`); the ICAO field, and the
// profile's last airport unless the scene is the fallback field; the
// aircraft at the runway start point (throttle 0, parking brake 0.5), the
// recorder emptied and replay left, the wingtip trail and the touchdown and
// GPWS memories cleared; with a renderer, its airport world, scenery and an
// empty taxi ribbon.
void settle_at_airport(App& app, SceneWorld scene);

}  // namespace corvane
