#include "corvane/render/world/world_lights.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/units.hpp"
#include "overlay_math.hpp"

namespace corvane {

using overlay::distance;
using overlay::frac;
using overlay::horizontal_distance;

namespace {

// Inclusive day windows by hour.
bool in_window(float hour, float from, float to) { return from <= hour && hour <= to; }
constexpr float kApproachDayFrom = 7.5f;
constexpr float kApproachDayTo = 17.5f;
constexpr float kSweepDayFrom = 7.2f;
constexpr float kSweepDayTo = 17.8f;
constexpr float kRunwayDayFrom = 7.0f;
constexpr float kRunwayDayTo = 18.0f;

// Shared light colours.
constexpr Rgba kWarmWhite{1.0f, 0.98f, 0.9f, 1.0f};
constexpr Rgba kSignalRed{1.0f, 0.14f, 0.12f, 1.0f};
constexpr Rgba kSignalAmber{1.0f, 0.72f, 0.1f, 1.0f};
constexpr Rgba kLampAmber{1.0f, 0.72f, 0.26f, 1.0f};
constexpr Rgba kTailRed{1.0f, 0.12f, 0.1f, 1.0f};

}  // namespace

bool is_beacon_daytime(float hour) { return in_window(hour, kSweepDayFrom, kSweepDayTo); }

// ---------------------------------------------------------------------------
// Light stars
// ---------------------------------------------------------------------------

void push_light_star(std::vector<DebugLine>& lines, const Vec3& p, float half_size_m, const Rgba& color) {
    const float s = half_size_m;
    lines.push_back({p - Vec3{s, 0.0f, 0.0f}, p + Vec3{s, 0.0f, 0.0f}, color});
    lines.push_back({p - Vec3{0.0f, s, 0.0f}, p + Vec3{0.0f, s, 0.0f}, color});
    lines.push_back({p - Vec3{0.0f, 0.0f, s}, p + Vec3{0.0f, 0.0f, s}, color});
}

void push_light_star_scaled(const Vec3& eye, std::vector<DebugLine>& lines, const Vec3& p, float base_size_m,
                            const Rgba& color) {
    const float d = distance(p, eye);
    const float b = base_size_m * std::clamp(d / 180.0f, 0.14f, 1.0f);
    push_light_star(lines, p, b, color);
    const float k = 0.72f * b;
    lines.push_back({p + Vec3{-k, -k, 0.0f}, p + Vec3{k, k, 0.0f}, color});
    lines.push_back({p + Vec3{-k, k, 0.0f}, p + Vec3{k, -k, 0.0f}, color});
}

// ---------------------------------------------------------------------------
// Rain and snow
// ---------------------------------------------------------------------------

void push_rain_streaks(std::vector<DebugLine>& lines, const Vec3& eye, const Vec3& forward, float precipitation,
                       float air_temp_c, float t_s) {
    constexpr float kMinPrecipitation = 0.08f;
    constexpr float kMaxStreaks = 180.0f;
    if (precipitation < kMinPrecipitation) return;
    // NaN precipitation gives no streaks (the cast maps NaN to 0).
    const std::int32_t n = saturating_cast<std::int32_t>(std::floor(std::min(precipitation, 1.0f) * kMaxStreaks));

    // Style.
    const bool snow = air_temp_c < 1.0f;
    const Vec3 streak = snow ? Vec3{0.08f, -0.22f, 0.08f} : forward * -1.35f + Vec3{0.0f, -1.65f, 0.0f};
    const Rgba color = snow ? Rgba{0.95f, 0.97f, 1.0f, 0.78f} : Rgba{0.74f, 0.84f, 0.96f, 0.55f};
    const float speed = snow ? 4.0f : 24.0f;

    // Heads: a fixed horizontal place per streak around the eye (x − floor(x)
    // keeps the box centred), the height cycling with time.
    const float rise = 0.06f * speed * t_s;
    for (std::int32_t i = 0; i < n; ++i) {
        const float f = static_cast<float>(i);
        const float sx = std::sin(12.9898f * f) * 43758.547f;
        const float sz = std::sin(37.719f * f) * 29113.31f;
        const float hx = sx - std::floor(sx);
        const float hz = sz - std::floor(sz);
        const float hy = frac(78.233f * f + rise);
        const Vec3 start = eye + Vec3{(hx - 0.5f) * 44.0f, (hy - 0.5f) * 24.0f, (hz - 0.5f) * 44.0f};
        lines.push_back({start, start + streak, color});
    }
}

// ---------------------------------------------------------------------------
// Beacon sweep and obstruction lights
// ---------------------------------------------------------------------------

void push_beacon_sweep(std::vector<DebugLine>& lines, const SceneWorld& world, float hour, float t_s) {
    if (is_beacon_daytime(hour)) return;

    constexpr std::size_t kMaxBeacons = 4;
    constexpr float kBeamLength = 260.0f;
    constexpr float kRaise = 22.0f;
    constexpr Rgba kBeamWhite{1.0f, 0.98f, 0.9f, 0.85f};
    constexpr Rgba kBeamGreen{0.16f, 1.0f, 0.36f, 0.85f};

    // Heading of the beams: one turn every 5 s.
    const float theta = 1.2566f * t_s;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float m = 1.0f / std::sqrt(c * c + s * s + 0.0081f);

    std::array<Vec3, kMaxBeacons> beacons{};
    std::size_t count = 0;
    for (const SceneBeacon& b : world.beacons) {
        if (count == kMaxBeacons) break;
        beacons[count++] = b.position + Vec3{0.0f, kRaise, 0.0f};
    }
    if (count == 0) beacons[count++] = Vec3{260.0f, 26.0f, 0.0f};

    for (std::size_t n = 0; n < count; ++n) {
        const Vec3& b = beacons[n];
        for (int i = -2; i <= 2; ++i) {
            const float o = 0.022f * static_cast<float>(i);
            const Vec3 d1 = normalize_or_zero({m * (c - o * s), 0.09f * m, m * (s + o * c)});
            lines.push_back({b, b + d1 * kBeamLength, kBeamWhite});
            const Vec3 d2 = normalize_or_zero({-m * (c - o * s), 0.09f * m, -m * (s + o * c)});
            lines.push_back({b, b + d2 * kBeamLength, kBeamGreen});
        }
        lines.push_back({b - Vec3{0.0f, 2.0f, 0.0f}, b + Vec3{0.0f, 2.0f, 0.0f}, kBeamWhite});
    }

    // Obstruction lights on the masts around the field, pulsing.
    static constexpr std::array<Vec3, 6> kObstructions{{
        {280.0f, 58.0f, 40.0f},
        {920.0f, 72.0f, -420.0f},
        {1140.0f, 88.0f, 180.0f},
        {1380.0f, 96.0f, -180.0f},
        {1560.0f, 84.0f, 520.0f},
        {-620.0f, 65.0f, -340.0f},
    }};
    const float e = std::sin(2.5f * t_s);
    if (e > -0.15f) {
        const float half = 1.6f + 1.4f * std::max(e, 0.0f);
        for (const Vec3& p : kObstructions) push_light_star(lines, p, half, {1.0f, 0.12f, 0.1f, 1.0f});
    }
}

// ---------------------------------------------------------------------------
// Carrier
// ---------------------------------------------------------------------------

void push_carrier_lights(std::vector<DebugLine>& lines, const Vec3& eye, float hour, float sea_level_y_m) {
    // The lights' heights below are above the waterline.
    const float sea = sea_level_y_m;
    const bool day = in_window(hour, kApproachDayFrom, kApproachDayTo);
    const float size = day ? 0.85f : 1.4f;

    // Datum lights, three on each side of the ball.
    constexpr Rgba kDatumGreen{0.12f, 1.0f, 0.32f, 1.0f};
    for (const float x : {-4437.6f, -4436.2f, -4434.8f, -4429.2f, -4427.8f, -4426.4f}) {
        push_light_star(lines, {x, sea + 24.2f, 190.0f}, 1.1f * size, kDatumGreen);
    }

    // Glide-slope ball: its offset follows the eye's angle above the deck
    // reference, 3.5° centred.
    const float h = eye.y - (sea + 20.0f);
    const float r = horizontal_distance(eye, {-4400.0f, 0.0f, 280.0f});
    const float angle_deg = std::atan(std::max(h, 0.0f) / std::max(r, 25.0f)) * kDegreesPerRadian;
    const float g = std::clamp(angle_deg - 3.5f, -1.8f, 1.8f);
    push_light_star(lines, {-4432.0f, sea + 24.2f + 2.2f * g, 190.0f}, 1.8f * size, g < -0.9f ? kSignalRed : kSignalAmber);

    if (day) return;

    // Deck edge (red), far edge (white) and centre (amber) rows.
    for (int w = -8; w <= 8; ++w) {
        const float z = 200.0f + 18.0f * static_cast<float>(w);
        push_light_star(lines, {-4430.0f, sea + 20.7f, z}, 1.19f, kSignalRed);
        push_light_star(lines, {-4370.0f, sea + 20.7f, z}, 1.19f, kWarmWhite);
        push_light_star(lines, {-4404.0f, sea + 20.5f, z}, 0.98f, kSignalAmber);
    }
    // Drop lights down the stern.
    for (const float y : {20.0f, 17.2f, 14.4f, 11.6f, 8.8f}) {
        push_light_star(lines, {-4404.0f, sea + y, 352.0f}, 1.33f, kWarmWhite);
    }
}

// ---------------------------------------------------------------------------
// Road lights
// ---------------------------------------------------------------------------

void push_road_lights(std::vector<DebugLine>& lines, std::span<const RoadSegment> segments, const Vec3& eye,
                      float hour, float t_s) {
    if (segments.empty() || is_beacon_daytime(hour)) return;

    constexpr float kMaxDistance = 4500.0f;
    constexpr Vec3 kLampRaise{0.0f, 7.5f, 0.0f};
    constexpr Vec3 kCarRaise{0.0f, 1.1f, 0.0f};
    constexpr float kLampSide = 8.0f;
    constexpr float kLaneSide = 4.0f;
    constexpr float kHalfCar = 2.2f;

    for (std::size_t e = 0; e < segments.size(); ++e) {
        const Vec3& a = segments[e].start;
        const Vec3& b = segments[e].end;
        const float d = distance(eye, (a + b) * 0.5f);
        if (d > kMaxDistance) continue;

        const Vec3 dir = b - a;
        const Vec3 u = dir / std::max(length(dir), 1.0f);
        const Vec3 right{-u.z, 0.0f, u.x};
        const float fe = static_cast<float>(e);

        // Street lamps alternate sides.
        const float side = (e % 2 == 0) ? kLampSide : -kLampSide;
        push_light_star(lines, a + right * side + kLampRaise, std::clamp(d / 320.0f, 0.75f, 2.6f), kLampAmber);

        const float head = std::clamp(d / 360.0f, 0.65f, 2.2f);
        const float tail = 0.9f * head;

        // Car A drives from a to b, car B from b to a, each on its right.
        const float fa = frac(0.37f * fe + 0.22f * t_s);
        const Vec3 car_a = a + dir * fa + right * kLaneSide + kCarRaise;
        push_light_star(lines, car_a + u * kHalfCar, head, kWarmWhite);
        push_light_star(lines, car_a - u * kHalfCar, tail, kTailRed);

        const float wb = std::clamp(1.0f - frac(0.53f * fe + 0.19f * t_s), 0.0f, 1.0f);
        const Vec3 car_b = a + dir * wb - right * kLaneSide + kCarRaise;
        push_light_star(lines, car_b - u * kHalfCar, head, kWarmWhite);
        push_light_star(lines, car_b + u * kHalfCar, tail, kTailRed);
    }
}

// ---------------------------------------------------------------------------
// Runway lights
// ---------------------------------------------------------------------------

namespace {

// A runway's axes: u along it from end 1 to end 2 (shorter than 1 when the
// ends are under 100 m apart), right and left across it.
struct RunwayAxes {
    Vec3 e1;
    Vec3 e2;
    float width_m = 0.0f;
    float length_m = 0.0f;  // horizontal end distance, at least 100
    Vec3 u;
    Vec3 right;
    Vec3 left;
};

RunwayAxes runway_axes(const SceneRunway& r) {
    RunwayAxes a;
    a.e1 = r.end_1;
    a.e2 = r.end_2;
    a.width_m = r.width_m;
    a.length_m = std::max(horizontal_distance(r.end_2, r.end_1), 100.0f);
    a.u = {(r.end_2.x - r.end_1.x) / a.length_m, 0.0f, (r.end_2.z - r.end_1.z) / a.length_m};
    a.right = {-a.u.z, 0.0f, a.u.x};
    a.left = {a.u.z, 0.0f, -a.u.x};
    return a;
}

constexpr Rgba kThresholdGreen{0.12f, 1.0f, 0.36f, 1.0f};
constexpr Rgba kFlasherWhite{0.92f, 0.97f, 1.0f, 1.0f};
constexpr Rgba kRunwayWhite{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Rgba kRunwayAmber{1.0f, 0.76f, 0.14f, 1.0f};
constexpr Rgba kRunwayRed{1.0f, 0.14f, 0.14f, 1.0f};
constexpr Rgba kRunwayGreen{0.15f, 1.0f, 0.35f, 1.0f};
constexpr Rgba kTaxiBlue{0.18f, 0.52f, 1.0f, 1.0f};

}  // namespace

void push_approach_lights(std::vector<DebugLine>& lines, const SceneWorld& world, const Vec3& eye, float hour,
                          float t_s) {
    if (in_window(hour, kApproachDayFrom, kApproachDayTo)) return;

    constexpr std::size_t kLitRunways = 2;
    constexpr std::int32_t kBars = 24;
    constexpr float kBarSpacing = 30.0f;

    // A light star sized by its distance from the eye.
    const auto light = [&](const Vec3& p, float factor, const Rgba& color) {
        push_light_star(lines, p, std::clamp(distance(p, eye) / 220.0f, 0.28f, 1.85f) * factor, color);
    };

    // The flasher runs from the outermost bar in towards the threshold twice
    // a second (NaN time: bar 24).
    const std::int32_t k = kBars - saturating_cast<std::int32_t>(frac(2.0f * t_s) * static_cast<float>(kBars));

    const std::size_t n = std::min(world.runways.size(), kLitRunways);
    for (std::size_t r = 0; r < n; ++r) {
        const RunwayAxes a = runway_axes(world.runways[r]);

        // Threshold bar.
        for (int j = -5; j <= 5; ++j) {
            light(a.e1 + a.right * (static_cast<float>(j) * (a.width_m / 10.0f)) + Vec3{0.0f, 0.7f, 0.0f}, 1.35f,
                  kThresholdGreen);
        }

        // Bars outwards from the threshold, away from end 2.
        for (std::int32_t i = 1; i <= kBars; ++i) {
            const Vec3 p = a.e1 - a.u * (kBarSpacing * static_cast<float>(i)) + Vec3{0.0f, 0.9f, 0.0f};
            for (int j = -2; j <= 2; ++j) light(p + a.right * (1.4f * static_cast<float>(j)), 1.15f, kWarmWhite);
            if (i <= 10) {
                for (const float c : {-12.0f, -13.6f, -15.2f, 12.0f, 13.6f, 15.2f}) {
                    light(p + a.right * c, 1.25f, kSignalRed);
                }
            }
            if (i == 10) {
                for (int j = -8; j <= 8; ++j) light(p + a.right * (2.2f * static_cast<float>(j)), 1.3f, kWarmWhite);
            }
            const std::int32_t off = i - k;
            if (off >= -1 && off <= 1) light(p + Vec3{0.0f, 0.4f, 0.0f}, off == 0 ? 3.4f : 2.0f, kFlasherWhite);
        }
    }
}

void push_papi_lights(std::vector<DebugLine>& lines, const SceneWorld& world, const Vec3& eye, float hour) {
    const bool day = in_window(hour, kRunwayDayFrom, kRunwayDayTo);
    const float a_size = day ? 0.85f : 1.35f;
    const float b_size = day ? 1.4f : 2.2f;

    const auto light = [&](const Vec3& p, float size, const Rgba& color) {
        push_light_star_scaled(eye, lines, p, size, color);
    };

    // Edge-light stations are 60 m apart; no runway is near this many
    // stations long, so a runway with absurd or non-finite ends cannot make
    // the walk run away.
    constexpr std::int32_t kMaxEdgeStations = 1000;
    constexpr std::array<float, 4> kPapiSettingsDeg{3.5f, 3.17f, 2.83f, 2.5f};

    for (const SceneRunway& runway : world.runways) {
        const RunwayAxes a = runway_axes(runway);
        const float h = a.width_m / 2.0f + 1.5f;

        // PAPI units left of the runway 300 m past the threshold, unit 0
        // nearest; each turns white once the eye is above its setting.
        const Vec3 base = a.e1 + a.u * 300.0f;
        std::array<Vec3, 4> units{};
        for (std::size_t k = 0; k < units.size(); ++k) {
            units[k] = base + a.left * (h + 14.0f + 6.5f * static_cast<float>(k)) + Vec3{0.0f, 1.1f, 0.0f};
        }
        const float alpha_deg = std::atan(std::max(eye.y - units[0].y, 0.0f) /
                                          std::max(horizontal_distance(eye, units[0]), 10.0f)) *
                                kDegreesPerRadian;
        for (std::size_t k = 0; k < units.size(); ++k) {
            light(units[k], b_size, alpha_deg > kPapiSettingsDeg[k] ? kRunwayWhite : kRunwayRed);
        }

        if (day) continue;

        // Edge and centreline lights; amber edges over the last 600 m, red
        // centreline over the last 300 m.
        const float len = a.length_m;
        for (std::int32_t station = 0; station < kMaxEdgeStations; ++station) {
            const float j = 60.0f * static_cast<float>(station);
            if (!(j <= len)) break;
            const Vec3 p = a.e1 + a.u * j + Vec3{0.0f, 0.65f, 0.0f};
            const Rgba& edge = j > len - 600.0f ? kRunwayAmber : kRunwayWhite;
            light(p + a.left * h, a_size, edge);
            light(p - a.left * h, a_size, edge);
            if (30.0f < j && j < len - 30.0f) {
                light(p - Vec3{0.0f, 0.35f, 0.0f}, 0.65f * a_size, j > len - 300.0f ? kRunwayRed : kRunwayWhite);
            }
        }

        // Threshold (green) and end (red) bars.
        for (int i = -4; i <= 4; ++i) {
            const Vec3 across = a.right * (0.12f * a.width_m * static_cast<float>(i)) + Vec3{0.0f, 0.7f, 0.0f};
            light(a.e1 + across, 1.15f * a_size, kRunwayGreen);
            light(a.e2 + across, 1.15f * a_size, kRunwayRed);
        }

        // Approach row every 50 m, a crossbar at the sixth, red wings on the
        // first three.
        for (int i = 1; i <= 9; ++i) {
            const Vec3 q = a.e1 - a.u * (50.0f * static_cast<float>(i)) + Vec3{0.0f, 1.2f, 0.0f};
            const float o = i == 6 ? 18.0f : 4.5f;
            light(q + a.left * o, 1.25f * a_size, kRunwayWhite);
            light(q, 1.25f * a_size, kRunwayWhite);
            light(q - a.left * o, 1.25f * a_size, kRunwayWhite);
            if (i <= 3) {
                light(q + a.left * 11.0f, 1.1f * a_size, kRunwayRed);
                light(q - a.left * 11.0f, 1.1f * a_size, kRunwayRed);
            }
        }
    }

    if (day) return;

    // Blue lights along the pavement outlines, one whenever the walk has gone
    // 38 m from the last light (or the outline's first point).
    constexpr std::int32_t kMaxBlueLights = 260;
    constexpr float kBlueSpacing = 38.0f;
    std::int32_t count = 0;
    for (const ScenePavement& pavement : world.pavements) {
        if (pavement.points.size() < 3) continue;
        Vec3 ref = pavement.points.front();
        for (const Vec3& p : pavement.points) {
            if (!(distance(p, ref) >= kBlueSpacing)) continue;
            light(p + Vec3{0.0f, 0.55f, 0.0f}, 0.72f * a_size, kTaxiBlue);
            ref = p;
            if (++count >= kMaxBlueLights) return;
        }
    }
}

}  // namespace corvane
