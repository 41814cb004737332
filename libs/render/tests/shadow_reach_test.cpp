// Where the shadow maps can hold a caster, without the GPU: footprints and
// the rectangles they meet, the far cascade seen along the near cascade's
// slab axis, the frame's cuts along it, and the pieces of a caster's mesh.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/camera.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/shadow_reach.hpp"

namespace corvane {
namespace {

constexpr Vec3 kReachCentre{120.0f, 1.1f, -340.0f};

CameraUniform reach_chase_uniform(float hour) {
    CameraInputs in;
    in.aircraft_position = kReachCentre;
    in.eye = kReachCentre + Vec3{0.0f, 8.0f, 29.0f};
    in.target = kReachCentre;
    in.hour = hour;
    in.surface_width = 320;
    in.surface_height = 180;
    return camera_uniform(in, DatarefMap{}).uniform;
}

Aabb reach_box(const Vec3& lo, const Vec3& hi) { return {lo, hi}; }

TEST(ShadowReach, FootprintsMeetRectanglesThatOverlapThem) {
    ShadowReach reach;
    EXPECT_FALSE(reach.reaches({-1, -1, 1, 1}));
    reach.add(LightRect{0.2f, 0.2f, 0.4f, 0.3f}, 0.01f);
    const struct {
        LightRect rect;
        bool meets;
        const char* what;
    } cases[] = {
        {{0.3f, 0.25f, 0.35f, 0.26f}, true, "inside"},
        {{-1.0f, -1.0f, 0.195f, 1.0f}, true, "within the margin"},
        {{-1.0f, -1.0f, 0.19f, 1.0f}, false, "touching the margin's edge"},
        {{0.5f, 0.0f, 0.9f, 1.0f}, false, "beside it"},
        {{0.0f, 0.32f, 1.0f, 0.5f}, false, "above it"},
        {{0.3f, 0.25f, 0.2f, 0.26f}, false, "an empty rectangle"},
    };
    for (const auto& c : cases) EXPECT_EQ(reach.reaches(c.rect), c.meets) << c.what;

    // A footprint outside the square adds nothing; one across its edge only
    // the part inside.
    ShadowReach edge;
    edge.add(LightRect{1.5f, 0.0f, 2.0f, 0.1f}, 0.01f);
    EXPECT_TRUE(edge.empty());
    edge.add(LightRect{0.9f, 0.0f, 3.0f, 0.1f}, 0.0f);
    EXPECT_FALSE(edge.reaches({1.01f, -1.0f, 5.0f, 1.0f}));
    EXPECT_TRUE(edge.reaches({0.95f, -1.0f, 5.0f, 1.0f}));
}

TEST(ShadowReach, BoxesProjectThroughTheLight) {
    const CameraUniform u = reach_chase_uniform(12.0f);
    const Aabb b = reach_box({-2, 0, -2}, {2, 3, 2});
    const Mat4 model = mat4_translation(kReachCentre);
    const LightRect r = light_rect(b, model, u.light_view_proj);
    // The aircraft sits at the near cascade's centre.
    EXPECT_LT(r.x0, 0.0f);
    EXPECT_GT(r.x1, 0.0f);
    EXPECT_LT(r.y0, 0.0f);
    EXPECT_GT(r.y1, 0.0f);
    ShadowReach reach;
    reach.add(b, model, u.light_view_proj, 0.0f);
    EXPECT_TRUE(reach.reaches(light_rect(reach_box({-1, 0, -1}, {1, 0, 1}), model, u.light_view_proj)));
    EXPECT_FALSE(reach.reaches(light_rect(reach_box({-1, 0, -1}, {1, 0, 1}), mat4_translation(kReachCentre + Vec3{40, 0, 0}),
                                          u.light_view_proj)));
    EXPECT_TRUE(light_rect(Aabb{}, model, u.light_view_proj).empty());
}

TEST(ShadowReach, TheSlabAxisInTheFarCascadesUnits) {
    for (const float hour : {7.5f, 12.0f, 17.0f}) {
        const CameraUniform u = reach_chase_uniform(hour);
        for (const Vec3& forward : {Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{0.6f, -0.2f, 0.77f}}) {
            const Vec4 axis = near_slab_axis(u.light_view_proj, forward);
            const std::optional<AxisMap> map = axis_map(axis, u.light_view_proj, u.light_view_proj_far);
            ASSERT_TRUE(map) << hour;
            // The near cascade is smaller: a near clip unit is fewer metres.
            EXPECT_GT(map->scale, 1.0f);
            for (const Vec3& p : {kReachCentre, kReachCentre + Vec3{30, -1, 12}, kReachCentre + Vec3{-250, 40, 90}}) {
                const Vec4 near_clip = mat4_transform(u.light_view_proj, {p.x, p.y, p.z, 1.0f});
                const Vec4 far_clip = mat4_transform(u.light_view_proj_far, {p.x, p.y, p.z, 1.0f});
                const float a_near = near_clip[static_cast<std::size_t>(map->axis)];
                const float a_far = far_clip[static_cast<std::size_t>(map->axis)];
                EXPECT_NEAR(map->scale * a_far + map->offset, a_near, 1e-3f * (1.0f + std::abs(a_near)));
                EXPECT_NEAR(map->to_far(a_near), a_far, 1e-4f * (1.0f + std::abs(a_far)));
            }
        }
    }
    // An axis that is no row of the near matrix, or rows that are not
    // parallel, give no map.
    const CameraUniform u = reach_chase_uniform(12.0f);
    EXPECT_FALSE(axis_map({1, 0, 0, 0}, u.light_view_proj, u.light_view_proj_far));
    const CameraUniform evening = reach_chase_uniform(17.0f);
    EXPECT_FALSE(axis_map(near_slab_axis(u.light_view_proj, {0, 0, -1}), u.light_view_proj,
                          evening.light_view_proj_far));
}

TEST(ShadowReach, CutsAlongTheSlabAxis) {
    // The far cascade twice the near one's size, centred alike: a_near = 2 a_far.
    const AxisMap map{0, 2.0f, 0.0f};
    const auto cuts_of = [&](const std::vector<LightRect>& rects, std::size_t max_cuts) {
        ShadowReach far;
        for (const LightRect& r : rects) far.add(r, 0.0f);
        return slab_cuts(far, map, max_cuts);
    };
    const struct {
        std::vector<LightRect> rects;
        std::size_t max_cuts;
        std::vector<float> cuts;
        const char* what;
    } cases[] = {
        {{}, 4, {-1, 1}, "no caster"},
        {{{-0.1f, 0, 0.1f, 0.1f}}, 4, {-1, 1}, "inside the slab"},
        {{{0.6f, 0, 0.7f, 0.1f}}, 4, {-1, 1, 1.2f, 1.4f}, "beyond it"},
        {{{-0.8f, 0, -0.25f, 0.1f}}, 4, {-1.6f, -1, 1}, "across its side: the outer end"},
        {{{-0.8f, 0, -0.7f, 0.1f}, {-0.75f, 0.5f, -0.6f, 0.6f}}, 4, {-1.6f, -1.2f, -1, 1}, "overlapping, joined"},
        {{{0.6f, 0, 0.7f, 0.1f}, {0.8f, 0, 0.85f, 0.1f}}, 6, {-1, 1, 1.2f, 1.4f, 1.6f, 1.7f}, "apart"},
        {{{0.6f, 0, 0.7f, 0.1f}, {0.8f, 0, 0.85f, 0.1f}}, 4, {-1, 1, 1.2f, 1.7f}, "apart, joined to fit"},
        {{{-0.9f, 0, -0.8f, 0.1f}, {0.6f, 0, 0.7f, 0.1f}, {0.75f, 0, 0.8f, 0.1f}},
         4,
         {-1.8f, -1, 1, 1.6f},
         "the nearest joined first, then across the slab, whose sides stay"},
    };
    for (const auto& c : cases) {
        const std::vector<float> got = cuts_of(c.rects, c.max_cuts);
        ASSERT_LE(got.size(), std::max<std::size_t>(c.max_cuts, 2) + 2) << c.what;
        if (c.cuts.size() == got.size()) {
            for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.cuts[i], 1e-5f) << c.what << " " << i;
        } else {
            ADD_FAILURE() << c.what << ": " << got.size() << " cuts";
        }
    }
}

TEST(ShadowReach, AStretchEndingWhereAFootprintBeginsDoesNotMeetIt) {
    const AxisMap map{1, 3.0f, 0.25f};
    ShadowReach far;
    far.add(LightRect{-0.5f, 0.3f, 0.5f, 0.5f}, 0.0f);
    const std::vector<float> cuts = slab_cuts(far, map, 4);
    ASSERT_EQ(cuts.size(), 4u);
    const LightRect receiver{-1.0f, -1.0f, 1.0f, 1.0f};
    // Bounds 0..5: below everything, the cuts, above everything.
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> bounds{-inf, cuts[0], cuts[1], cuts[2], cuts[3], inf};
    std::string met;
    for (std::size_t b = 0; b + 1 < bounds.size(); ++b)
        met += far.reaches(stretch_of(receiver, map, bounds[b], bounds[b + 1])) ? '#' : '.';
    EXPECT_EQ(met, "...#.");  // the slab, then the footprint's stretch above it
}

TEST(MeshPieces, RunsOfTrianglesInBoxesNoWiderThanAPiece) {
    const auto quad_at = [](std::vector<Vertex>& v, std::vector<std::uint32_t>& idx, float x, float z) {
        const auto base = static_cast<std::uint32_t>(v.size());
        for (const auto& [dx, dz] : {std::pair{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 2.0f}, {0.0f, 2.0f}}) {
            Vertex p;
            p.position = {x + dx, 0.0f, z + dz};
            v.push_back(p);
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    quad_at(v, idx, 0, 0);
    EXPECT_TRUE(mesh_pieces(v, idx).empty()) << "a small mesh is its own box";

    // Three objects, the third 500 m away; then 40 more quads at the second.
    quad_at(v, idx, 10, 0);
    quad_at(v, idx, 500, 0);
    for (int i = 0; i < 40; ++i) quad_at(v, idx, 10, 4);
    idx.insert(idx.end(), {0, 1, 9999});  // an index outside the vertices: left out
    const std::vector<MeshRange> pieces = mesh_pieces(v, idx);
    // Every triangle drawn lies in the piece whose run holds it; the runs
    // follow one another from the first index to the last; no piece is
    // wider than allowed.
    for (std::size_t t = 0; t + 3 <= idx.size(); t += 3) {
        if (idx[t + 2] >= v.size()) continue;
        const auto run = std::find_if(pieces.begin(), pieces.end(), [&](const MeshRange& p) {
            return t >= p.first_index && t < p.first_index + p.index_count;
        });
        ASSERT_NE(run, pieces.end()) << "triangle " << t / 3;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto& q = v[idx[t + k]].position;
            EXPECT_TRUE(q[0] >= run->bounds.min.x && q[0] <= run->bounds.max.x && q[2] >= run->bounds.min.z &&
                        q[2] <= run->bounds.max.z)
                << "triangle " << t / 3;
        }
    }
    std::uint32_t next = 0;
    for (const MeshRange& p : pieces) {
        EXPECT_EQ(p.first_index, next);
        next = p.first_index + p.index_count;
        EXPECT_LE(p.bounds.max.x - p.bounds.min.x, kPieceExtentM);
        EXPECT_LE(p.bounds.max.z - p.bounds.min.z, kPieceExtentM);
    }
    EXPECT_EQ(next, idx.size()) << "the bad triangle at the end stays in the last run";
    // The first two objects, the far one, then its 80 triangles at the
    // second in two runs (64 at most each).
    EXPECT_EQ(pieces.size(), 4u);

    // Drawn in runs of pieces: all four lie within a run's reach.
    static_assert(kRangeExtentM > 510.0f && kRangePieces >= 4);
    const std::vector<MeshRange> ranges = mesh_ranges(pieces);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first_index, 0u);
    EXPECT_EQ(ranges[0].index_count, idx.size());
    EXPECT_TRUE(mesh_ranges({}).empty());
}

TEST(MeshPieces, ABatchListedInAnyOrderIsGroupedByWhereItStands) {
    // Eight small objects, listed by turns here and 2 km away.
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    for (int i = 0; i < 8; ++i) {
        const float x = static_cast<float>(i % 2) * 2000.0f + static_cast<float>(i);
        const auto base = static_cast<std::uint32_t>(v.size());
        for (const auto& [dx, dz] : {std::pair{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 2.0f}}) {
            Vertex p;
            p.position = {x + dx, 0.0f, dz};
            v.push_back(p);
        }
        idx.insert(idx.end(), {base, base + 1, base + 2});
    }
    const std::vector<MeshRange> listed = mesh_pieces(v, idx);
    ASSERT_EQ(listed.size(), 8u);
    EXPECT_EQ(mesh_ranges(listed).size(), 8u) << "every object a run of its own";

    const std::vector<std::uint32_t> grouped = grouped_by_square(idx, listed);
    // The same triangles, those here first, each group in its old order.
    const std::vector<std::uint32_t> want = {0, 1, 2, 6, 7, 8, 12, 13, 14, 18, 19, 20,
                                             3, 4, 5, 9, 10, 11, 15, 16, 17, 21, 22, 23};
    EXPECT_EQ(grouped, want);
    const std::vector<MeshRange> pieces = mesh_pieces(v, grouped);
    EXPECT_EQ(pieces.size(), 2u);
    EXPECT_EQ(mesh_ranges(pieces).size(), 2u);
}

}  // namespace
}  // namespace corvane
