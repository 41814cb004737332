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

constexpr float kTaRangeNm = 3.0f;
constexpr float kTaHeightFt = 1200.0f;
constexpr float kRaRangeNm = 1.2f;
constexpr float kRaHeightFt = 500.0f;

struct BuiltIn {
    const char* callsign;
    float center_x, center_z, radius, altitude, speed, angle;
    std::uint8_t kind;
};

constexpr BuiltIn kBuiltIn[] = {
    {"UAL412", 400.0f, -1800.0f, 2400.0f, 420.0f, 82.0f, 0.2f, 1},
    {"ASA108", -600.0f, 1200.0f, 3200.0f, 680.0f, 92.0f, 1.5f, 1},
    {"DAL291", 1200.0f, 400.0f, 4200.0f, 1100.0f, 115.0f, 2.9f, 1},
    {"SWA744", -1100.0f, -900.0f, 2800.0f, 520.0f, 88.0f, 4.1f, 1},
    {"N518SP", 200.0f, 300.0f, 1500.0f, 260.0f, 48.0f, 0.9f, 0},
    {"FDX88", 800.0f, -1400.0f, 5000.0f, 1450.0f, 128.0f, 5.2f, 1},
};

// Position on the circle at `angle`, heading along it with a 12° bank.
void set_circle_pose(TrafficAircraft& a) {
    const float sa = std::sin(a.angle);
    const float ca = std::cos(a.angle);
    a.position = {a.circle_center_x + a.circle_radius * ca, a.altitude, a.circle_center_z + a.circle_radius * sa};
    const float h = -0.5f * std::atan2(-sa, -ca);
    const float s = std::sin(h);
    const float c = std::cos(h);
    a.orientation = {-kSinHalfBank * s, kCosHalfBank * s, -kSinHalfBank * c, kCosHalfBank * c};
}

void drive_path(TrafficAircraft& a, float dt_s) {
    const std::size_t n = a.taxi_path.size();
    const Vec3& target = a.taxi_path[a.next_point % n];
    const float dx = target.x - a.position.x;
    const float dz = target.z - a.position.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d < kPathPointReachedM) {
        a.next_point = (a.next_point + 1) % n;
        return;
    }
    const float travel = a.speed_mps * dt_s;
    const float step = std::isnan(d) ? travel : std::min(travel, d);
    const float ux = dx / d;
    const float uz = dz / d;
    a.position.x += step * ux;
    a.position.z += step * uz;
    const float h = -0.5f * std::atan2(ux, -uz);
    a.orientation = {0.0f, std::sin(h), 0.0f, std::cos(h)};
}

}  // namespace

AiTraffic::AiTraffic() {
    aircraft.reserve(std::size(kBuiltIn));
    for (const BuiltIn& b : kBuiltIn) {
        TrafficAircraft a;
        a.callsign = b.callsign;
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
    a.circle_center_x = 0.0f;
    a.circle_center_z = 0.0f;
    a.circle_radius = 1500.0f;
    a.altitude = 0.0f;
    a.angle = 0.0f;
    a.kind = 1;
    aircraft.push_back(std::move(a));
}

std::optional<TcasAdvisory> AiTraffic::tcas_advisory(const Vec3& own) const {
    if (!enabled) return std::nullopt;
    const TrafficAircraft* best = nullptr;
    float best_distance_nm = 0.0f;
    float best_altitude_ft = 0.0f;
    bool best_resolution = false;
    for (const TrafficAircraft& a : aircraft) {
        const float alt_ft = (a.position.y - own.y) / kMetresPerFoot;
        const float dx = a.position.x - own.x;
        const float dz = a.position.z - own.z;
        const float dist_nm = std::sqrt(dx * dx + dz * dz) / kMetresPerNauticalMile;
        if (!(std::fabs(alt_ft) < kTaHeightFt && dist_nm < kTaRangeNm)) continue;
        const bool resolution = dist_nm < kRaRangeNm && std::fabs(alt_ft) < kRaHeightFt;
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
        out.message = best_altitude_ft < 0.0f ? "CLIMB! CLIMB!" : "DESCEND! DESCEND!";
    }
    out.distance_nm = best_distance_nm;
    out.altitude_difference_ft = best_altitude_ft;
    out.resolution = best_resolution;
    return out;
}

}  // namespace corvane
