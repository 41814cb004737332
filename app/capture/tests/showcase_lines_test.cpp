#include "corvane/capture/showcase_lines.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace corvane {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void expect_vec(const Vec3& got, const Vec3& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

float seg_length(const DebugLine& l) { return length(l.end - l.start); }

// A turned aircraft (1.2 rad about +y) for the counts; geometry checks use
// the identity rotation.
const Quat kTurned{0.0f, std::sin(0.6f), 0.0f, std::cos(0.6f)};

TEST(ShowcaseLines, FixedCountsWhateverTheNumbers) {
    struct Case {
        std::string name;
        std::function<void(std::vector<DebugLine>&, float)> build;
        std::size_t count;
    };
    const std::vector<RibbonPoint> ribbon(5, RibbonPoint{{1, 2, 3}, {0, 0, 1}});
    const Case cases[] = {
        {"oil rig", [](auto& l, float x) { push_oil_rig_lights(l, x); }, 42},
        {"sling", [](auto& l, float x) { push_sling_load(l, {x, 50, 0}, {0, x, 0}); }, 5},
        {"bolt", [](auto& l, float x) { push_lightning_bolt(l, {x, 900, 0}, x, 7); }, 37},
        {"ribbon", [&](auto& l, float) { push_flight_path_ribbon(l, ribbon, 5); }, 16},
        {"hose", [](auto& l, float x) { push_refueling_hose(l, {x, 3000, 0}, kTurned); }, 28},
        {"vortices", [](auto& l, float x) { push_wingtip_vortices(l, {0, 100, 0}, kTurned, x, 80, x); }, 72},
        {"thermal", [](auto& l, float x) { push_thermal_column(l, {0, x, 0}, 600, 120, x); }, 164},
        {"blades", [](auto& l, float x) { push_blade_element_vectors(l, {0, 100, 0}, kTurned, x, x, x); }, 45},
        {"hose, zero rotation", [](auto& l, float x) { push_refueling_hose(l, {0, x, 0}, Quat{0, 0, 0, 0}); }, 28},
    };
    for (const Case& k : cases) {
        for (const float x : {12.0f, 5.0f, 20.0f, 0.0f, -3.0f, kNaN, kInf, -kInf}) {
            SCOPED_TRACE(k.name + " " + std::to_string(x));
            std::vector<DebugLine> lines{{}};
            k.build(lines, x);
            EXPECT_EQ(lines.size(), k.count + 1);
        }
    }
}

TEST(OilRigLights, CrossSizeByHour) {
    struct Case {
        float hour;
        float half;
    };
    const Case cases[] = {{12.0f, 0.65f}, {7.5f, 0.65f}, {17.5f, 0.65f}, {5.0f, 1.15f}, {20.0f, 1.15f}, {kNaN, 1.15f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hour);
        std::vector<DebugLine> lines;
        push_oil_rig_lights(lines, k.hour);
        ASSERT_EQ(lines.size(), 42u);
        // First: the x arm of the cross at (−4638, 27.8, −461); then its y arm.
        expect_vec(lines[0].start, {-4638.0f - k.half, 27.8f, -461.0f});
        expect_vec(lines[1].end, {-4638.0f, 27.8f + k.half, -461.0f});
        EXPECT_EQ(lines[0].color, (Rgba{0.14f, 1.0f, 0.36f, 1.0f}));
        // Last: the y arm of the derrick light, always 1.8.
        expect_vec(lines[41].start, {-4650.0f, 67.2f, -454.0f});
        EXPECT_EQ(lines[41].color, (Rgba{1.0f, 0.14f, 0.12f, 1.0f}));
    }
}

TEST(WinchCable, SagAndCursor) {
    struct Case {
        float apart_m;
        std::size_t count;
        float mid_sag;
    };
    const Case cases[] = {{1.9f, 0, 0.0f}, {10.0f, 18, 0.5f}, {100.0f, 18, 4.5f}, {1000.0f, 18, 14.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.apart_m);
        const Vec3 from{5.0f, 10.0f, 0.0f};
        const Vec3 to{5.0f + k.apart_m, 10.0f, 0.0f};
        Vec3 cursor = from;
        std::vector<DebugLine> lines;
        push_winch_cable(lines, cursor, to);
        ASSERT_EQ(lines.size(), k.count);
        if (k.count == 0) {
            EXPECT_EQ(cursor, from);
            continue;
        }
        expect_vec(cursor, to);
        EXPECT_EQ(lines.front().start, from);
        expect_vec(lines.back().end, to);
        // The ninth point lies half way, lowest.
        EXPECT_NEAR(lines[8].end.y, 10.0f - k.mid_sag, 1e-3f);
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].start, lines[i - 1].end);
    }
}

TEST(SlingLoad, CableThenFourSlings) {
    std::vector<DebugLine> lines;
    push_sling_load(lines, {0.0f, 50.0f, 0.0f}, {0.0f, 20.0f, 0.0f});
    ASSERT_EQ(lines.size(), 5u);
    expect_vec(lines[0].start, {0.0f, 48.6f, 0.0f});
    expect_vec(lines[0].end, {0.0f, 21.2f, 0.0f});
    expect_vec(lines[1].start, {0.0f, 22.8f, 0.0f});
    expect_vec(lines[1].end, {-1.2f, 21.15f, -1.2f});
    expect_vec(lines[4].end, {-1.2f, 21.15f, 1.2f});
}

TEST(LightningBolt, RepeatableAndEndsStraightDown) {
    const Vec3 top{100.0f, 900.0f, -50.0f};
    std::vector<DebugLine> a;
    std::vector<DebugLine> b;
    std::vector<DebugLine> other;
    push_lightning_bolt(a, top, 20.0f, 1234u);
    push_lightning_bolt(b, top, 20.0f, 1234u);
    push_lightning_bolt(other, top, 20.0f, 1235u);
    ASSERT_EQ(a.size(), 37u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].start, b[i].start) << i;
        EXPECT_EQ(a[i].end, b[i].end) << i;
    }
    EXPECT_NE(a[0].end, other[0].end);
    EXPECT_EQ(a[0].start, top);
    // Main segments are lines 0, 2, 4 … except after the forks (j = 4, 7,
    // 10 add three lines each): the 14th main segment is the third-from-last
    // pair's first line.
    const DebugLine& last = a[a.size() - 2];
    EXPECT_EQ(last.start.x, last.end.x);
    EXPECT_EQ(last.start.z, last.end.z);
    EXPECT_FLOAT_EQ(last.end.y, 20.0f);
    // The main path steps down evenly: 880 / 14 per step.
    EXPECT_NEAR(a[0].end.y, 900.0f - 880.0f / 14.0f, 1e-3f);
    // Its wander stays within 42 m per step; forks drop 48 m per segment.
    EXPECT_LE(std::fabs(a[0].end.x - top.x), 42.0f);
    const DebugLine& fork = a[8];  // after j = 4's two lines (6, 7)
    EXPECT_NEAR(fork.start.y - fork.end.y, 48.0f, 1e-3f);
    EXPECT_NEAR(fork.end.x - fork.start.x, 52.0f, 1e-3f);  // even j: +x
}

TEST(FlightPathRibbon, CountNeverPassesThePoints) {
    const std::vector<RibbonPoint> pts{{{0, 0, 0}, {0, 0, 2}}, {{10, 0, 0}, {0, 0, 3}}, {{20, 0, 0}, {0, 0, 2}}};
    struct Case {
        std::size_t points;
        std::size_t n;
        std::size_t count;
    };
    const Case cases[] = {{1, 1, 0}, {3, 0, 0}, {2, 2, 4}, {3, 3, 8}, {3, 2, 4}, {2, 50, 4}, {3, SIZE_MAX, 8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.points << " points, n " << k.n);
        std::vector<DebugLine> lines;
        push_flight_path_ribbon(lines, std::span(pts).first(k.points), k.n);
        ASSERT_EQ(lines.size(), k.count);
        if (k.count == 0) continue;
        expect_vec(lines[0].end, {10, 0, 0});
        expect_vec(lines[1].start, {0, 0, -2});
        expect_vec(lines[2].end, {10, 0, 3});
        expect_vec(lines[3].start, {0, 0, -2});  // rung of point 0
        expect_vec(lines[3].end, {0, 0, 2});
        expect_vec(lines.back().end, k.count == 8 ? Vec3{10, 0, 3} : Vec3{0, 0, 2});
    }
}

TEST(IlsGates, GatesAlongTheApproach) {
    struct Case {
        Vec3 dir;
        std::size_t n;
        std::size_t count;
    };
    const Case cases[] = {
        {{0, 1, 0}, 3, 0},    {{1, 0, 0}, 0, 0},   {{kNaN, 0, 1}, 3, 0},
        {{kInf, 0, 0}, 3, 0}, {{0, 0, -1}, 4, 20}, {{0, 5, -20}, 1, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.dir.x << "," << k.dir.y << "," << k.dir.z << " n " << k.n);
        std::vector<DebugLine> lines;
        push_ils_gates(lines, {0.0f, 10.0f, 0.0f}, k.dir, k.n);
        ASSERT_EQ(lines.size(), k.count);
        if (k.count == 0) continue;
        // Approach towards −z: gate 1 stands 220 m out at +z, 25.53 m above
        // the threshold, 29 m half-wide and 16.8 m half-high.
        const Vec3 c{0.0f, 10.0f + 25.5297f, 220.0f};
        expect_vec(lines[0].start, c + Vec3{-29.0f, -16.8f, 0.0f});
        expect_vec(lines[0].end, c + Vec3{29.0f, -16.8f, 0.0f});
        expect_vec(lines[2].end, c + Vec3{-29.0f, 16.8f, 0.0f});
        expect_vec(lines[4].start, c - Vec3{0.0f, 16.8f, 0.0f});
        expect_vec(lines[4].end, c - Vec3{0.0f, 22.8f, 0.0f});
        EXPECT_EQ(lines[0].color, (Rgba{0.2f, 0.88f, 1.0f, 0.92f}));
        if (k.n >= 2) {
            EXPECT_EQ(lines[5].color, (Rgba{0.14f, 0.96f, 0.56f, 0.92f}));
        }
    }
}

TEST(RefuelingHose, HoseAndDrogueBehindTheTanker) {
    std::vector<DebugLine> lines;
    push_refueling_hose(lines, {0.0f, 3000.0f, 0.0f}, Quat{});
    ASSERT_EQ(lines.size(), 28u);
    // Identity: forward −z, so the hose trails towards +z.
    expect_vec(lines[0].start, {0.0f, 2998.8f, 10.0f});
    expect_vec(lines[11].end, {0.0f, 2994.2f, 26.0f});
    // Mid hose sags 1.4 m below the straight line.
    expect_vec(lines[5].end, {0.0f, 3000.0f - 3.5f - 1.4f, 18.0f});
    // Drogue: spoke 0 from the hose end to the rim at +x, 1.4 m further back.
    expect_vec(lines[12].start, lines[11].end);
    expect_vec(lines[12].end, {0.85f, 2994.2f, 27.4f});
    // The last rim segment closes the ring.
    expect_vec(lines[27].end, lines[12].end);
    EXPECT_EQ(lines[12].color, (Rgba{1.0f, 0.42f, 0.08f, 1.0f}));
    EXPECT_EQ(lines[27].color, (Rgba{0.96f, 0.97f, 0.99f, 1.0f}));
}

TEST(WingtipVortices, TipsAndTrails) {
    struct Case {
        float span_m;
        float tip_m;
    };
    const Case cases[] = {{4.0f, 3.0f}, {11.0f, 5.5f}, {0.0f, 3.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.span_m);
        std::vector<DebugLine> lines;
        push_wingtip_vortices(lines, {0.0f, 100.0f, 0.0f}, Quat{}, k.span_m, 90.0f, 0.0f);
        ASSERT_EQ(lines.size(), 72u);
        // At t = 0 both trails start 0.22 m right of their tip.
        expect_vec(lines[0].start, {-k.tip_m + 0.22f, 100.0f, 0.0f});
        expect_vec(lines[36].start, {k.tip_m + 0.22f, 100.0f, 0.0f});
        // Each ends 90 m back and 3.8 m lower, about its tip.
        EXPECT_NEAR(lines[35].end.z, 90.0f, 1e-3f);
        EXPECT_NEAR(lines[71].end.z, 90.0f, 1e-3f);
        // Left sinks by −X sin θ, right by +X sin θ: mirror images in height.
        EXPECT_NEAR(lines[35].end.y - 100.0f + 3.8f, -(lines[71].end.y - 100.0f + 3.8f), 1e-3f);
        EXPECT_EQ(lines[0].color[0], 1.0f);
        EXPECT_NEAR(lines[35].color[3], 0.35f * 0.92f, 1e-5f);
        EXPECT_EQ(lines[36].color[0], 0.2f);
    }
}

TEST(ThermalColumn, RingsAndSpirals) {
    std::vector<DebugLine> lines;
    push_thermal_column(lines, {0.0f, 50.0f, 0.0f}, 600.0f, 100.0f, 0.0f);
    ASSERT_EQ(lines.size(), 164u);
    // Ring 0 at the base, radius 0.78 ρ, dimmest; ring 3 at mid height.
    expect_vec(lines[0].start, {78.0f, 50.0f, 0.0f});
    EXPECT_NEAR(lines[0].color[3], 0.3f * 0.82f, 1e-5f);
    EXPECT_NEAR(lines[54].start.y, 350.0f, 1e-2f);
    EXPECT_NEAR(lines[54].color[3], 0.82f, 1e-5f);
    expect_vec(lines[17].end, lines[0].start);  // the ring closes
    // Spirals: start at 0.55 ρ on opposite sides, reach the top at 0.9 ρ.
    expect_vec(lines[108].start, {55.0f, 50.0f, 0.0f});
    expect_vec(lines[136].start, {-55.0f, 50.0f, 0.0f}, 1e-2f);
    EXPECT_NEAR(lines[163].end.y, 650.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(lines[163].end.x, lines[163].end.z), 90.0f, 1e-2f);
}

TEST(BladeElementVectors, LiftDragAndTail) {
    struct Case {
        float lift_scale;
        float drag_scale;
        float root_lift;  // station 1 of the left wing
        float tip_drag;   // station 10 of the right wing
        float tail_lift;
    };
    const float o1 = 1.0f / 10.5f;
    const float o10 = 10.0f / 10.5f;
    const Case cases[] = {
        {0.0f, 0.0f, 0.4f, 0.25f, 0.3f},
        {1.0f, 1.0f, std::sqrt(1.0f - o1 * o1) * 2.8f, (0.55f * o10 + 0.45f) * 1.35f, 1.2f},
        {100.0f, 100.0f, 9.5f, 6.0f, 4.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lift_scale);
        std::vector<DebugLine> lines;
        push_blade_element_vectors(lines, {0.0f, 100.0f, 0.0f}, Quat{}, 20.0f, k.lift_scale, k.drag_scale);
        ASSERT_EQ(lines.size(), 45u);
        expect_vec(lines[0].start, {-10.0f, 100.0f, 0.0f});
        expect_vec(lines[1].start, {-10.0f * o1, 100.0f, 0.0f});
        EXPECT_NEAR(seg_length(lines[1]), k.root_lift, 1e-4f);
        EXPECT_NEAR(seg_length(lines[40]), k.tip_drag, 1e-4f);
        EXPECT_GT(lines[40].end.z, lines[40].start.z);  // drag points back
        EXPECT_NEAR(seg_length(lines[44]), k.tail_lift, 1e-4f);
        // Tail lines: 0.62 h back, 0.35 up, the last 10/11 of 0.3 h right.
        expect_vec(lines[44].start, {10.0f / 11.0f * 3.0f, 100.35f, 6.2f});
    }
}

}  // namespace
}  // namespace corvane
