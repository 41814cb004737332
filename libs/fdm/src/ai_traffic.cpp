/*
 * Moves simple traffic through the scene without flight dynamics and warns the own aircraft about
 * whatever comes close. An aircraft circles at constant height and speed until it has a path of at
 * least two points, then it drives that path as an endless loop. The constructor fills the shared
 * list with circling aircraft named after a region, and set_taxi_path converts one of them or
 * appends another. update rewrites the poses that tcas_advisory later reads, so an advisory is as
 * fresh as the last update. Clearing `enabled` freezes the poses and silences advisories.
 */
#include "corvane/fdm/ai_traffic.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fdm_math.hpp"

namespace corvane {

namespace {

constexpr float kTaxiSpeedMps = 8.5f;
constexpr float kPathPointReachedM = 4.0f;
// Turn rate is taken as if no circle were tighter than this.
constexpr float kMinTurnRadiusM = 200.0f;
// Half of the 12° bank of the circling aircraft.
constexpr float kSinHalfBank = 0.10452846f;
constexpr float kCosHalfBank = 0.9945219f;

// The resolution limits lie inside the traffic limits, so tcas_advisory can discard by the traffic
// limits first without losing a resolution case.
constexpr float kTaRangeNm = 3.0f;
constexpr float kTaHeightFt = 1200.0f;
constexpr float kRaRangeNm = 1.2f;
constexpr float kRaHeightFt = 500.0f;
// No resolution advisory below this height above the ground.
constexpr float kRaInhibitBelowFt = 1000.0f;

// One circle of the built-in traffic; the callsigns come with the region.
struct BuiltInCircle {
    float center_x, center_z, radius, altitude, speed, angle;
    std::uint8_t kind;
};

// Metres, metres per second and radians. The row index also picks the callsign from `circling`, so
// a new row needs a callsign in every region's set.
constexpr BuiltInCircle kBuiltIn[] = {
    {400.0f, -1800.0f, 2400.0f, 420.0f, 82.0f, 0.2f, 1},
    {-600.0f, 1200.0f, 3200.0f, 680.0f, 92.0f, 1.5f, 1},
    {1200.0f, 400.0f, 4200.0f, 1100.0f, 115.0f, 2.9f, 1},
    {-1100.0f, -900.0f, 2800.0f, 520.0f, 88.0f, 4.1f, 1},
    {200.0f, 300.0f, 1500.0f, 260.0f, 48.0f, 0.9f, 0},
    {800.0f, -1400.0f, 5000.0f, 1450.0f, 128.0f, 5.2f, 1},
};

// Callsigns by region, the airlines and registrations usual there.
constexpr TrafficCallsigns kNorthAmerica{{"UAL412", "ASA108", "DAL291", "SWA744", "N518SP", "FDX88"}, "ASA204"};
constexpr TrafficCallsigns kBritishIsles{{"BAW412", "EZY108", "VIR291", "SHT744", "GBSPX", "DHK88"}, "BAW204"};
constexpr TrafficCallsigns kEurope{{"DLH412", "AFR108", "KLM291", "SAS744", "DEKSP", "BCS88"}, "DLH204"};
constexpr TrafficCallsigns kElsewhere{{"UAE412", "QTR108", "SIA291", "CPA744", "VHSPX", "FDX88"}, "UAE204"};

// A latitude and longitude box of a region, degrees.
struct RegionBox {
    double south, north, west, east;
    const TrafficCallsigns* callsigns;
    // The edges count as inside. West must not exceed east, so a box across the 180° meridian has
    // to be split in two.
    bool holds(double lat, double lon) const { return lat >= south && lat <= north && lon >= west && lon <= east; }
};

// Tried in order: the British Isles lie inside Europe's box.
constexpr RegionBox kRegionBoxes[] = {
    {49.8, 61.0, -11.0, 1.8, &kBritishIsles},
    {34.0, 72.0, -25.0, 45.0, &kEurope},
    {14.0, 75.0, -170.0, -50.0, &kNorthAmerica},
};

bool is_icao_code(std::string_view code) {
    return code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Needs a non-empty code, which is_icao_code ensures for the caller. The two-letter test has to
// come before the switch: EGLL would otherwise match 'E' and get the European set.
const TrafficCallsigns& callsigns_of_icao_region(std::string_view icao) {
    const std::string_view two = icao.substr(0, 2);
    if (two == "EG" || two == "EI") return kBritishIsles;
    switch (icao.front()) {
    case 'E':
    case 'L': return kEurope;
    case 'K':
    case 'C':
    case 'P': return kNorthAmerica;
    default: return kElsewhere;
    }
}

// Position on the circle at `angle`, heading along it with a 12° bank.
void set_circle_pose(TrafficAircraft& a) {
    const float sa = std::sin(a.angle);
    const float ca = std::cos(a.angle);
    a.position = {a.circle_center_x + a.circle_radius * ca, a.altitude, a.circle_center_z + a.circle_radius * sa};
    // Motion along the circle is (-sa, ca) in x and z, a right turn seen from above. The half
    // angle is what the quaternion needs, negated because a positive turn about y swings the nose
    // to the left.
    const float h = -0.5f * std::atan2(-sa, -ca);
    const float s = std::sin(h);
    const float c = std::cos(h);
    // The product of the yaw (0, s, 0, c) and a roll of -12° about the body's z axis, which lowers
    // the right wing into the turn.
    a.orientation = {-kSinHalfBank * s, kCosHalfBank * s, -kSinHalfBank * c, kCosHalfBank * c};
}

void drive_path(TrafficAircraft& a, float dt_s) {
    const std::size_t n = a.taxi_path.size();
    const Vec3& target = a.taxi_path[a.next_point % n];
    const float dx = target.x - a.position.x;
    const float dz = target.z - a.position.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // A step that reaches a point only selects the next one, and the aircraft moves again on the
    // following update. This also keeps the divisions by `d` below away from zero.
    if (d < kPathPointReachedM) {
        a.next_point = (a.next_point + 1) % n;
        return;
    }
    const float travel = a.speed_mps * dt_s;
    // Capped at the remaining distance so that a long time step cannot overshoot the point. Height
    // is left alone and stays that of the path's first point.
    const float step = std::isnan(d) ? travel : std::min(travel, d);
    const float ux = dx / d;
    const float uz = dz / d;
    a.position.x += step * ux;
    a.position.z += step * uz;
    const float h = -0.5f * std::atan2(ux, -uz);
    a.orientation = {0.0f, std::sin(h), 0.0f, std::cos(h)};
}

}  // namespace

// A well-formed code wins over the coordinates. Anything else, such as lower case or a code with a
// digit, falls through to the boxes, and NaN coordinates match none of them.
const TrafficCallsigns& traffic_callsigns_for(std::string_view icao, double lat_deg, double lon_deg) {
    if (is_icao_code(icao)) return callsigns_of_icao_region(icao);
    for (const RegionBox& r : kRegionBoxes)
        if (r.holds(lat_deg, lon_deg)) return *r.callsigns;
    return kElsewhere;
}

AiTraffic::AiTraffic() : AiTraffic(kNorthAmerica) {}

AiTraffic::AiTraffic(const TrafficCallsigns& callsigns) {
    aircraft.reserve(std::size(kBuiltIn));
    for (std::size_t i = 0; i < std::size(kBuiltIn); ++i) {
        const BuiltInCircle& b = kBuiltIn[i];
        TrafficAircraft a;
        a.callsign = callsigns.circling[i];
        a.speed_mps = b.speed;
        a.circle_center_x = b.center_x;
        a.circle_center_z = b.center_z;
        a.circle_radius = b.radius;
        a.altitude = b.altitude;
        a.angle = b.angle;
        a.kind = b.kind;
        set_circle_pose(a);
        aircraft.push_back(std::move(a));
    }
}

void AiTraffic::update(float dt_s) {
    if (!enabled) return;
    for (TrafficAircraft& a : aircraft) {
        if (a.taxi_path.size() < 2) {
            // For the first built-in circle 82 / 2400 gives 0.034 rad/s, about 184 s a lap.
            // Wrapping keeps the angle small, so float precision does not fade over a long
            // session.
            a.angle = std::fmod(a.angle + a.speed_mps / std::max(a.circle_radius, kMinTurnRadiusM) * dt_s, kTwoPi);
            set_circle_pose(a);
        } else {
            drive_path(a, dt_s);
        }
    }
}

void AiTraffic::set_taxi_path(std::string_view callsign, std::vector<Vec3> path) {
    if (path.size() < 2) return;
    const auto it =
        std::find_if(aircraft.begin(), aircraft.end(), [&](const TrafficAircraft& a) { return a.callsign == callsign; });
    if (it != aircraft.end()) {
        // Read the first point before the path is moved from. The aircraft jumps there, so its
        // first target is point 1.
        it->position = path.front();
        it->taxi_path = std::move(path);
        it->next_point = 1;
        it->speed_mps = kTaxiSpeedMps;
        return;
    }
    TrafficAircraft a;
    a.callsign = callsign;
    a.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    a.position = path.front();
    a.taxi_path = std::move(path);
    a.next_point = 1;
    a.speed_mps = kTaxiSpeedMps;
    // The circle values are only placeholders, since update ignores them while the path has two or
    // more points.
    a.circle_center_x = 0.0f;
    a.circle_center_z = 0.0f;
    a.circle_radius = 1500.0f;
    a.altitude = 0.0f;
    a.angle = 0.0f;
    a.kind = 1;
    aircraft.push_back(std::move(a));
}

std::optional<TcasAdvisory> AiTraffic::tcas_advisory(const TcasOwnAircraft& own_aircraft) const {
    if (!enabled) return std::nullopt;
    const Vec3& own = own_aircraft.position;
    // Too near the ground to be told to climb or descend (NaN counts as near).
    const bool ra_inhibited =
        own_aircraft.on_ground || !(own_aircraft.height_agl_m / kMetresPerFoot >= kRaInhibitBelowFt);
    const TrafficAircraft* best = nullptr;
    float best_distance_nm = 0.0f;
    float best_altitude_ft = 0.0f;
    bool best_resolution = false;
    for (const TrafficAircraft& a : aircraft) {
        if (a.on_ground()) continue;
        const float alt_ft = (a.position.y - own.y) / kMetresPerFoot;
        const float dx = a.position.x - own.x;
        const float dz = a.position.z - own.z;
        const float dist_nm = std::sqrt(dx * dx + dz * dz) / kMetresPerNauticalMile;
        // Written as a negated test so that a NaN distance or height skips the aircraft.
        if (!(std::fabs(alt_ft) < kTaHeightFt && dist_nm < kTaRangeNm)) continue;
        const bool resolution = !ra_inhibited && dist_nm < kRaRangeNm && std::fabs(alt_ft) < kRaHeightFt;
        // A resolution advisory always outranks a traffic advisory; within
        // one class the strictly nearer intruder wins.
        const bool better = best == nullptr || (resolution && !best_resolution) ||
                            (resolution == best_resolution && dist_nm < best_distance_nm);
        if (!better) continue;
        best = &a;
        best_distance_nm = dist_nm;
        best_altitude_ft = alt_ft;
        best_resolution = resolution;
    }
    if (best == nullptr) return std::nullopt;
    TcasAdvisory out;
    out.callsign = best->callsign;
    if (!best_resolution) {
        out.message = "TRAFFIC! TRAFFIC!";
    } else {
        // The height difference is intruder minus own: a lower intruder means climb, a higher or
        // level one means descend.
        out.message = best_altitude_ft < 0.0f ? "CLIMB! CLIMB!" : "DESCEND! DESCEND!";
    }
    out.distance_nm = best_distance_nm;
    out.altitude_difference_ft = best_altitude_ft;
    out.resolution = best_resolution;
    return out;
}

}  // namespace corvane
