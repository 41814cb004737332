/*
 * Turns scene state into coloured line segments for showcase views: an offshore platform, cables,
 * lightning, approach guides and effects around an aircraft. The functions append to the caller's
 * vector and leave what is already in it, so several can fill one list in turn. Curves are cut
 * into a fixed number of straight steps, each starting where the last one ended. Nothing is
 * remembered between calls: animation comes from the time passed in, the bolt's shape from its
 * seed, and a cable run continues through the cursor that the caller holds.
 */
#include "corvane/capture/showcase_lines.hpp"

#include "showcase_math.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace corvane {

namespace {

// Fractional part keeping the sign of x: x − trunc(x), in −1 .. 1.
float frac(float x) { return x - std::trunc(x); }

float distance(const Vec3& a, const Vec3& b) { return length(a - b); }

// Point a fraction l of the way from a to b, written l·b + (1 − l)·a.
Vec3 blend(const Vec3& a, const Vec3& b, float l) { return b * l + a * (1.0f - l); }


// The body axes of rotation q in world axes, as rotated (not renormalised).
struct BodyAxes {
    Vec3 right;
    Vec3 up;
    Vec3 back;
};

// Forward is the negative of `back`: a body looks along its own −z, as the refuelling hose also
// assumes.
BodyAxes body_axes(const Quat& q) {
    return {rotate(q, {1.0f, 0.0f, 0.0f}), rotate(q, {0.0f, 1.0f, 0.0f}), rotate(q, {0.0f, 0.0f, 1.0f})};
}

// The generator of the lightning bolt: a 32-bit linear congruential sequence
// whose draws lie in −1 .. 1.
class BoltRandom {
public:
    // The seed is stepped once here and again in draw(), so the first draw comes from the second
    // state after the seed.
    explicit BoltRandom(std::uint32_t seed) : state_(next(seed)) {}
    float draw() {
        state_ = next(state_);
        // The upper 16 bits are used because the low bits of such a sequence repeat after short
        // periods. 0 gives −1, 32768 gives 0 and 65535 gives just under 1.
        return static_cast<float>(state_ >> 16) / 32768.0f - 1.0f;
    }

private:
    // Unsigned overflow wraps, which supplies the modulus 2^32 without a division.
    static std::uint32_t next(std::uint32_t s) { return s * 1664525u + 1013904223u; }
    std::uint32_t state_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Offshore platform
// ---------------------------------------------------------------------------

void push_oil_rig_lights(std::vector<DebugLine>& lines, float hour) {
    // Half-length of the deck crosses: smaller from 7.5 to 17.5 inclusive, larger at other hours.
    // The hour is compared as given, not wrapped to a day.
    const float f = (7.5f <= hour && hour <= 17.5f) ? 0.65f : 1.15f;
    // A cross: one segment along x, one along y.
    const auto cross = [&lines](const Vec3& p, float half, const Rgba& color) {
        lines.push_back({p - Vec3{half, 0.0f, 0.0f}, p + Vec3{half, 0.0f, 0.0f}, color});
        lines.push_back({p - Vec3{0.0f, half, 0.0f}, p + Vec3{0.0f, half, 0.0f}, color});
    };
    constexpr Rgba kDeckGreen{0.14f, 1.0f, 0.36f, 1.0f};
    // The offsets run −10, −5, 0, 5, 10 along the four sides of a square centred on x −4628, z
    // −450. The sides lie 11 from the centre, so the corners stay unmarked and no cross is drawn
    // twice.
    for (int c = -2; c <= 2; ++c) {
        const float o = 5.0f * static_cast<float>(c);
        cross({-4628.0f + o, 27.8f, -461.0f}, f, kDeckGreen);
        cross({-4628.0f + o, 27.8f, -439.0f}, f, kDeckGreen);
        cross({-4639.0f, 27.8f, -450.0f + o}, f, kDeckGreen);
        cross({-4617.0f, 27.8f, -450.0f + o}, f, kDeckGreen);
    }
    // One red cross high above the deck, the same size at any hour.
    cross({-4650.0f, 69.0f, -454.0f}, 1.8f, {1.0f, 0.14f, 0.12f, 1.0f});
}

// ---------------------------------------------------------------------------
// Cables
// ---------------------------------------------------------------------------

void push_winch_cable(std::vector<DebugLine>& lines, Vec3& cursor, const Vec3& target) {
    const float d = distance(target, cursor);
    // A target closer than 2 draws nothing and leaves the cursor where it was, so the next call
    // measures from the old point.
    if (d < 2.0f) return;
    // Sag is 4.5 % of the distance within limits: 100 gives 4.5, 10 is raised to 0.5 and 400 is
    // held at 14.
    const float sag = std::clamp(0.045f * d, 0.5f, 14.0f);
    constexpr int kSteps = 18;
    // A copy, because the loop moves `cursor` while the curve must keep its original start.
    const Vec3 from = cursor;
    for (int j = 1; j <= kSteps; ++j) {
        const float l = static_cast<float>(j) / static_cast<float>(kSteps);
        // 4·l·(1 − l) is 0 at both ends and 1 in the middle, so step 9 of 18 hangs by the full sag
        // and the last step lands on the target.
        const Vec3 p = blend(from, target, l) - Vec3{0.0f, 4.0f * l * (1.0f - l) * sag, 0.0f};
        lines.push_back({cursor, p, {0.95f, 0.88f, 0.35f, 0.92f}});
        // After the loop the caller's cursor is at the target, ready for the next stretch of
        // cable.
        cursor = p;
    }
}

// Draws the hoist line to just above the load, then four slings from a common apex to the corners
// of a square 2.4 wide. The offsets are in world axes, so the load does not turn with its carrier.
void push_sling_load(std::vector<DebugLine>& lines, const Vec3& hook, const Vec3& load) {
    lines.push_back({hook - Vec3{0.0f, 1.4f, 0.0f}, load + Vec3{0.0f, 1.2f, 0.0f}, {0.22f, 0.24f, 0.26f, 1.0f}});
    const Vec3 apex = load + Vec3{0.0f, 2.8f, 0.0f};
    constexpr Rgba kSling{0.95f, 0.78f, 0.14f, 1.0f};
    for (const Vec3& corner : {Vec3{-1.2f, 1.15f, -1.2f}, Vec3{1.2f, 1.15f, -1.2f}, Vec3{1.2f, 1.15f, 1.2f},
                               Vec3{-1.2f, 1.15f, 1.2f}}) {
        lines.push_back({apex, load + corner, kSling});
    }
}

// ---------------------------------------------------------------------------
// Lightning
// ---------------------------------------------------------------------------

void push_lightning_bolt(std::vector<DebugLine>& lines, const Vec3& top, float ground_y, std::uint32_t seed) {
    constexpr int kSteps = 14;
    constexpr Rgba kCore{0.96f, 0.98f, 1.0f, 1.0f};
    constexpr Rgba kGlow{0.58f, 0.72f, 1.0f, 0.92f};
    constexpr Vec3 kGlowOffset{3.2f, 0.0f, 2.2f};

    BoltRandom rng(seed);
    // Negative when the ground is below the top. Heights are taken from `top` as v · drop rather
    // than summed, so the last step comes out at ground_y.
    const float drop = ground_y - top.y;
    Vec3 p = top;
    for (int j = 1; j <= kSteps; ++j) {
        // Main path: wander shrinks with height lost and ends straight down.
        const float v = static_cast<float>(j) / static_cast<float>(kSteps);
        // Largest sideways step: 40.95 at j = 1, 28.35 at j = 13, then 0, which puts the last
        // point straight below the one before.
        const float wander = j == kSteps ? 0.0f : 42.0f * (1.0f - 0.35f * v);
        // The draws are taken in a fixed order, x before z, so a seed gives the same bolt each
        // time. Adding or removing a draw changes everything after it.
        const float rx = rng.draw();
        const float rz = rng.draw();
        const Vec3 q{p.x + rx * wander, top.y + v * drop, p.z + rz * wander};
        lines.push_back({p, q, kCore});
        lines.push_back({p + kGlowOffset, q + kGlowOffset, kGlow});

        // Forks, alternating sides.
        if (j == 4 || j == 7 || j == 10) {
            // Steps 4 and 10 fork towards +x, step 7 towards −x. A fork falls 144 and reaches 198
            // sideways over its three segments; its three draws move it in z.
            const float sigma = j % 2 == 0 ? 1.0f : -1.0f;
            const float r1 = rng.draw();
            const float r2 = rng.draw();
            const float r3 = rng.draw();
            const Vec3 f1 = q + Vec3{52.0f * sigma, -48.0f, 28.0f * r1};
            const Vec3 f2 = f1 + Vec3{66.0f * sigma, -48.0f, 28.0f * r2};
            const Vec3 f3 = f2 + Vec3{80.0f * sigma, -48.0f, 28.0f * r3};
            lines.push_back({q, f1, kGlow});
            lines.push_back({f1, f2, kGlow});
            lines.push_back({f2, f3, kGlow});
        }
        p = q;
    }
}

// ---------------------------------------------------------------------------
// Flight path ribbon and ILS gates
// ---------------------------------------------------------------------------

void push_flight_path_ribbon(std::vector<DebugLine>& lines, std::span<const RibbonPoint> points, std::size_t count) {
    // `count` may exceed the span and is cut to it. Fewer than two points make no segment.
    const std::size_t n = std::min(count, points.size());
    if (n < 2) return;
    constexpr Rgba kCentre{0.96f, 0.24f, 0.82f, 0.92f};
    constexpr Rgba kEdge{0.16f, 0.88f, 1.0f, 0.88f};
    constexpr Rgba kRung{0.62f, 0.45f, 0.98f, 0.55f};
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const RibbonPoint& a = points[k];
        const RibbonPoint& b = points[k + 1];
        lines.push_back({a.position, b.position, kCentre});
        lines.push_back({a.position - a.side, b.position - b.side, kEdge});
        lines.push_back({a.position + a.side, b.position + b.side, kEdge});
        // The rung is drawn at the start of each stretch, so the last point has none: n points
        // give 4·(n − 1) lines.
        lines.push_back({a.position - a.side, a.position + a.side, kRung});
    }
}

void push_ils_gates(std::vector<DebugLine>& lines, const Vec3& threshold, const Vec3& approach_dir,
                    std::size_t count) {
    // The approach direction is flattened first, so its slope does not affect the gates. A
    // direction with no horizontal part leaves no heading to place them on, and the next test
    // returns.
    const Vec3 n = normalize_or_zero({approach_dir.x, 0.0f, approach_dir.z});
    if (count == 0 || n.x * n.x + n.z * n.z < 0.01f) return;
    constexpr Rgba kStem{0.98f, 0.84f, 0.22f, 0.9f};
    for (std::size_t i = 1; i <= count; ++i) {
        const float fi = static_cast<float>(i);
        // Counting from 1 keeps a gate off the threshold itself; the others lie farther out
        // against the approach direction, raised to the glide path height there.
        const float out = kIlsGateSpacingM * fi;
        const Vec3 c = threshold - Vec3{n.x, 0.0f, n.z} * out + Vec3{0.0f, ils_glide_path_height_m(out), 0.0f};
        // Half-width vector, horizontal and at right angles to the approach. Gates grow outwards:
        // the first is 29 by 16.8 in half-size, the fifth 41 by 24.
        const Vec3 s = Vec3{n.z, 0.0f, -n.x} * (26.0f + 3.0f * fi);
        const Vec3 v{0.0f, 15.0f + 1.8f * fi, 0.0f};
        const Rgba color = i % 2 == 1 ? Rgba{0.2f, 0.88f, 1.0f, 0.92f} : Rgba{0.14f, 0.96f, 0.56f, 0.92f};
        lines.push_back({c + s - v, c - s - v, color});
        lines.push_back({c - s - v, c - s + v, color});
        lines.push_back({c - s + v, c + s + v, color});
        lines.push_back({c + s + v, c + s - v, color});
        lines.push_back({c - v, c - v - Vec3{0.0f, 6.0f, 0.0f}, kStem});
    }
}

// ---------------------------------------------------------------------------
// Aircraft effects
// ---------------------------------------------------------------------------

void push_refueling_hose(std::vector<DebugLine>& lines, const Vec3& position, const Quat& q) {
    const Vec3 f = normalize_or_zero(rotate(q, {0.0f, 0.0f, -1.0f}));
    const Vec3 u = normalize_or_zero(rotate(q, {0.0f, 1.0f, 0.0f}));
    const Vec3 r = normalize_or_zero(rotate(q, {1.0f, 0.0f, 0.0f}));

    // Hose: a sagging curve from under the tail back to the drogue.
    const Vec3 start = position - f * 10.0f - u * 1.2f;
    const Vec3 end = position - f * 26.0f - u * 5.8f;
    constexpr int kHoseSteps = 12;
    Vec3 prev = start;
    for (int j = 1; j <= kHoseSteps; ++j) {
        const float l = static_cast<float>(j) / static_cast<float>(kHoseSteps);
        // The sag follows the aircraft's own down axis, not the world's, so the hose banks with
        // it. It peaks at 1.4 halfway.
        const Vec3 p = blend(start, end, l) - u * (1.4f * 4.0f * l * (1.0f - l));
        lines.push_back({prev, p, {0.22f, 0.24f, 0.26f, 1.0f}});
        prev = p;
    }

    // Drogue: spokes from the hose end to a rim behind it.
    constexpr int kSpokes = 8;
    // The rim sits 1.4 behind the hose end, which makes the spokes a cone.
    const Vec3 centre = end - f * 1.4f;
    std::array<Vec3, kSpokes> rim{};
    for (int k = 0; k < kSpokes; ++k) {
        const float angle = kTwoPi * static_cast<float>(k) / static_cast<float>(kSpokes);
        rim[static_cast<std::size_t>(k)] = centre + (u * std::sin(angle) + r * std::cos(angle)) * 0.85f;
    }
    for (std::size_t k = 0; k < rim.size(); ++k) {
        const Rgba color = k % 2 == 0 ? Rgba{1.0f, 0.42f, 0.08f, 1.0f} : Rgba{0.96f, 0.97f, 0.99f, 1.0f};
        lines.push_back({end, rim[k], color});
        // The modulo joins the last rim point to the first. With an even number of spokes the two
        // colours alternate all the way round.
        lines.push_back({rim[k], rim[(k + 1) % rim.size()], color});
    }
}

void push_wingtip_vortices(std::vector<DebugLine>& lines, const Vec3& position, const Quat& q, float wingspan_m,
                           float trail_length_m, float t_s) {
    const BodyAxes ax = body_axes(q);
    const float phase = 8.0f * t_s;
    // Half the span, at least 3, so that a small or zero wingspan still keeps the trails apart.
    const float h = std::max(wingspan_m / 2.0f, 3.0f);
    constexpr int kSteps = 36;

    // One trail; `sense` +1 for the right tip, −1 for the left, which turns
    // the other way.
    const auto trail = [&](const Vec3& tip, float sense, float red, float green, float blue) {
        const auto point = [&](float s) {
            // `s` runs from 0 at the tip to 1 at the trail's end. The radius widens from 0.22 to
            // 1.67 while theta makes about 3.5 turns; subtracting the phase makes the spiral turn
            // with time.
            const float radius = 1.45f * s + 0.22f;
            const float theta = 22.0f * s - phase;
            // `sense` flips just the vertical part of the circle, which reverses the turn. The s²
            // term sinks both trails alike, by 3.8 at the end.
            const float up = sense * radius * std::sin(theta) - 3.8f * s * s;
            return tip + ax.right * (radius * std::cos(theta)) + ax.up * up + ax.back * (trail_length_m * s);
        };
        Vec3 prev = point(0.0f);
        for (int k = 1; k <= kSteps; ++k) {
            const float s = static_cast<float>(k) / static_cast<float>(kSteps);
            const Vec3 p = point(s);
            const float alpha = std::clamp(1.0f - 0.65f * s, 0.2f, 1.0f) * 0.92f;
            lines.push_back({prev, p, {red, green, blue, alpha}});
            prev = p;
        }
    };
    trail(position - ax.right * h, -1.0f, 1.0f, 0.34f, 0.24f);
    trail(position + ax.right * h, 1.0f, 0.2f, 0.88f, 1.0f);
}

void push_thermal_column(std::vector<DebugLine>& lines, const Vec3& base, float height_m, float radius_m, float t_s) {
    // Rings rising through the column, wrapping from the top to the base.
    constexpr int kRings = 6;
    constexpr int kRingSegments = 18;
    for (int n = 0; n < kRings; ++n) {
        // Height fraction of the ring, for t_s of 0 or more. Ring 5 at t_s = 2 has 0.833 + 0.28 =
        // 1.113 and wraps to 0.113; a full climb takes about 7.1 s.
        const float u = frac(static_cast<float>(n) / static_cast<float>(kRings) + 0.14f * t_s);
        const float y = base.y + u * height_m;
        // Brightest at mid-height (0.82) and faintest at both ends (0.246), which softens the jump
        // from top to base.
        const float alpha = std::clamp(1.0f - 1.4f * std::fabs(u - 0.5f), 0.3f, 1.0f) * 0.82f;
        const float r = (0.35f * u + 0.78f) * radius_m;
        const auto at = [&](int k) {
            const float angle = kTwoPi * static_cast<float>(k) / static_cast<float>(kRingSegments);
            return Vec3{base.x + r * std::cos(angle), y, base.z + r * std::sin(angle)};
        };
        for (int k = 0; k < kRingSegments; ++k) lines.push_back({at(k), at(k + 1), {1.0f, 0.78f, 0.22f, alpha}});
    }

    // Two spirals half a turn apart, widening upwards.
    constexpr int kSpiralSteps = 28;
    const float w = 1.6f * t_s;
    for (const float offset : {0.0f, std::numbers::pi_v<float>}) {
        // This is the loop's formula at j = 0; the two must change together or the first segment
        // starts off the spiral.
        Vec3 prev{base.x + 0.55f * radius_m * std::cos(w + offset), base.y,
                  base.z + 0.55f * radius_m * std::sin(w + offset)};
        for (int m = 1; m <= kSpiralSteps; ++m) {
            const float j = static_cast<float>(m) / static_cast<float>(kSpiralSteps);
            const float a = 14.0f * j + w + offset;
            const float r = (0.35f * j + 0.55f) * radius_m;
            const Vec3 p{base.x + r * std::cos(a), base.y + j * height_m, base.z + r * std::sin(a)};
            lines.push_back({prev, p, {1.0f, 0.56f, 0.16f, 0.9f}});
            prev = p;
        }
    }
}

void push_blade_element_vectors(std::vector<DebugLine>& lines, const Vec3& position, const Quat& q,
                                float wingspan_m, float lift_scale, float drag_scale) {
    const BodyAxes ax = body_axes(q);
    const float h = std::max(wingspan_m / 2.0f, 3.0f);
    lines.push_back({position - ax.right * h, position + ax.right * h, {0.22f, 0.88f, 1.0f, 0.85f}});

    // Ten stations per wing, left wing first.
    constexpr int kStations = 10;
    for (const float side : {-1.0f, 1.0f}) {
        for (int n = 1; n <= kStations; ++n) {
            // Dividing by 10.5 puts the stations from 0.095 to 0.952 of the half span, clear of
            // both the centre and the tip.
            const float o = static_cast<float>(n) / 10.5f;
            const Vec3 s = position + ax.right * (side * o * h);
            // Lift follows an ellipse, strongest at the root: at scale 1 it is about 2.79 at the
            // first station and 0.85 at the last. The lower limit keeps a visible upward arrow
            // even at scale 0.
            const float lift = std::clamp(std::sqrt(std::max(1.0f - o * o, 0.08f)) * 2.8f * lift_scale, 0.4f, 9.5f);
            // Drag grows outwards instead, from about 0.68 to 1.31 at scale 1.
            const float drag = std::clamp((0.55f * o + 0.45f) * 1.35f * drag_scale, 0.25f, 6.0f);
            lines.push_back({s, s + ax.up * lift, {0.16f, 0.98f, 0.44f, 0.96f}});
            lines.push_back({s, s + ax.back * drag, {1.0f, 0.24f, 0.22f, 0.96f}});
        }
    }

    // Tail surface lift.
    const Vec3 tail = position + ax.back * (0.62f * h) + ax.up * 0.35f;
    const float span = 0.3f * h;
    const float lift = std::clamp(1.2f * lift_scale, 0.3f, 4.0f);
    // Two stations on each side of the tail, at 5/11 and 10/11 of its half span. They share one
    // length, set by lift_scale alone.
    for (const float c : {-5.0f / 11.0f, -10.0f / 11.0f, 5.0f / 11.0f, 10.0f / 11.0f}) {
        const Vec3 p = tail + ax.right * (c * span);
        lines.push_back({p, p + ax.up * lift, {0.98f, 0.84f, 0.2f, 0.92f}});
    }
}

}  // namespace corvane
