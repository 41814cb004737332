#include "corvane/render/world/airport_world.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/textures.hpp"
#include "corvane/render/world/ground_grid.hpp"
#include "corvane/render/world/runway_glyphs.hpp"

namespace corvane {

namespace {

// -- Ground -----------------------------------------------------------------
constexpr int kCheckerHalfCells = 35;  // cells −35 … 34 each way
constexpr float kCheckerCellM = 400.0f;
constexpr float kCheckerY = -0.05f;

// -- Pavements --------------------------------------------------------------
constexpr float kPavementBaseY = 0.004f;
constexpr float kPavementStepY = 0.001f;
constexpr std::size_t kPavementLayers = 12;
constexpr float kPavementUvRepeatM = 35.0f;
constexpr std::int32_t kSurfaceConcrete = 2;
constexpr std::int32_t kSurfaceGrass = 3;
constexpr std::int32_t kSurfaceDirt = 4;
constexpr std::int32_t kSurfaceTransparent = 15;

// -- Runways ----------------------------------------------------------------
constexpr float kRunwaySurfaceLiftM = 0.02f;
constexpr float kTyreBandLiftM = 0.032f;
constexpr float kPaintLiftM = 0.04f;
constexpr float kMinPaintLengthM = 50.0f;     // Lc: shorter runways get scaled paint
constexpr float kRunwayUvRepeatM = 45.0f;
constexpr float kDashFirstM = 75.0f;
constexpr float kDashLengthM = 30.0f;
constexpr float kDashPitchM = 55.0f;
constexpr float kDashHalfWidthM = 0.45f;
constexpr float kDashEndMarginM = 75.0f;
constexpr float kDashedMinSpanM = 105.0f;     // Lc − 75 must exceed this
// No runway is longer than the earth's circumference: the dash run stops
// there (and a runway of infinite length gets none), so an absurd length
// cannot run the dash loop for ever.
constexpr float kMaxPaintedLengthM = 40'075'000.0f;
constexpr float kEdgeStripeInsetM = 0.85f;
constexpr float kEdgeStripeHalfWidthM = 0.45f;
constexpr float kThresholdBarSpacing = 0.11f;  // × width
constexpr float kThresholdBarHalfWidthM = 0.7f;
constexpr float kThresholdBarNearM = 8.0f;
constexpr float kThresholdBarFarM = 28.0f;
constexpr float kMarkedRunwayM = 1100.0f;      // touchdown marks and tyre bands above this
constexpr float kTouchdownLateral = 0.24f;     // × width
struct TouchdownRow {
    float at_m, length_m, half_width_m;
};
constexpr std::array<TouchdownRow, 3> kTouchdownRows{{{150.0f, 22.0f, 1.4f}, {300.0f, 46.0f, 3.2f}, {450.0f, 22.0f, 1.4f}}};
constexpr float kTyreBandStartM = 125.0f;
constexpr float kTyreBandEndMarginM = 455.0f;
constexpr float kTyreBandLengthM = 330.0f;
struct TyreBand {
    float lateral;  // × width
    float half_width_m;
    const Rgba* color;
};
constexpr std::array<TyreBand, 5> kTyreBands{{
    {-0.11f, 1.85f, &kTyreOuterColor},
    {+0.11f, 1.85f, &kTyreOuterColor},
    {-0.17f, 1.35f, &kTyreInnerColor},
    {+0.17f, 1.35f, &kTyreInnerColor},
    {0.0f, 0.95f, &kTyreInnerColor},
}};
constexpr float kDesignatedRunwayM = 300.0f;   // designators from this true length
constexpr float kDesignatorSetbackM = 44.0f;   // glyph foot beyond the threshold

// -- Lines, poles, boards, towers, stands ------------------------------------
constexpr float kLineLiftM = 0.035f;
constexpr float kWideLineHalfWidthM = 0.24f;   // line types 3 and 4
constexpr float kLineHalfWidthM = 0.14f;
constexpr float kMinSegmentM = 0.2f;
constexpr float kMaxSegmentM = 500.0f;
constexpr float kPoleHalfSideM = 0.08f;
constexpr float kPoleHeightM = 4.8f;
constexpr float kSignHalfThicknessM = 0.14f;
constexpr float kSignBaseHalfLengthM = 0.65f;
constexpr float kSignHalfLengthPerByteM = 0.12f;
constexpr std::size_t kSignCountedBytes = 12;
constexpr float kSignMaxHalfLengthM = 2.2f;
constexpr float kSignHeightM = 0.95f;
constexpr std::string_view kRedSignMarkup = "{@R}";
constexpr float kBeaconHalfSideM = 0.45f;
constexpr float kBeaconTowerHeightM = 14.0f;
constexpr float kStandAheadM = 14.0f;
constexpr float kStandLeftM = 7.5f;
constexpr float kStandHalfWidthM = 1.6f;
constexpr float kStandLengthM = 16.0f;
constexpr float kStandHeightM = 6.2f;
constexpr std::uint32_t kPlainWallPreset = 0;

// -- Set pieces ---------------------------------------------------------------
struct SetBox {
    Vec3 centre, half;
    Rgba color;
};
constexpr Rgba kHullColor{0.36f, 0.39f, 0.43f, 1.0f};
constexpr Rgba kDeckColor{0.16f, 0.17f, 0.19f, 1.0f};
constexpr Rgba kIslandColor{0.44f, 0.47f, 0.52f, 1.0f};
constexpr Rgba kMastColor{0.54f, 0.57f, 0.62f, 1.0f};
constexpr Rgba kDeckLineColor{0.94f, 0.94f, 0.92f, 1.0f};
constexpr Rgba kDeckEdgeColor{0.96f, 0.78f, 0.12f, 1.0f};
constexpr Rgba kWireColor{0.72f, 0.74f, 0.78f, 1.0f};
constexpr Rgba kRigRedColor{0.68f, 0.28f, 0.16f, 1.0f};
constexpr Rgba kRigDeckColor{0.34f, 0.37f, 0.40f, 1.0f};
constexpr Rgba kRigModuleColor{0.88f, 0.89f, 0.90f, 1.0f};
constexpr Rgba kCraneColor{0.42f, 0.44f, 0.46f, 1.0f};
constexpr Rgba kHelideckColor{0.18f, 0.46f, 0.28f, 1.0f};
constexpr Rgba kHelideckLetterColor{0.96f, 0.82f, 0.14f, 1.0f};

// The carrier, built with push_box_top_first: heights above its waterline,
// which lies at the scene's sea level.
constexpr std::array<SetBox, 11> kCarrierBoxes{{
    {{-4400.0f, 9.25f, 200.0f}, {26.0f, 9.25f, 152.0f}, kHullColor},
    {{-4400.0f, 19.25f, 200.0f}, {38.0f, 0.75f, 165.0f}, kDeckColor},
    {{-4371.0f, 31.0f, 225.0f}, {6.5f, 11.0f, 22.0f}, kIslandColor},
    {{-4371.0f, 46.0f, 220.0f}, {2.2f, 5.0f, 4.0f}, kMastColor},
    {{-4404.0f, 20.04f, 200.0f}, {0.6f, 0.04f, 152.0f}, kDeckLineColor},
    {{-4383.0f, 20.04f, 200.0f}, {0.45f, 0.04f, 154.0f}, kDeckEdgeColor},
    {{-4424.0f, 20.04f, 200.0f}, {0.45f, 0.04f, 154.0f}, kDeckEdgeColor},
    {{-4404.0f, 20.07f, 272.0f}, {18.0f, 0.06f, 0.22f}, kWireColor},
    {{-4404.0f, 20.07f, 286.0f}, {18.0f, 0.06f, 0.22f}, kWireColor},
    {{-4404.0f, 20.07f, 300.0f}, {18.0f, 0.06f, 0.22f}, kWireColor},
    {{-4404.0f, 20.07f, 314.0f}, {18.0f, 0.06f, 0.22f}, kWireColor},
}};
// The oil rig with its helideck, built with push_box_centre_uv: heights
// above its waterline, which lies at the scene's sea level. Its four legs
// stand on the sea and carry the deck 23.5 m above it.
constexpr std::array<SetBox, 12> kRigBoxes{{
    {{-4664.0f, 11.75f, -464.0f}, {2.2f, 11.75f, 2.2f}, kRigRedColor},
    {{-4636.0f, 11.75f, -464.0f}, {2.2f, 11.75f, 2.2f}, kRigRedColor},
    {{-4664.0f, 11.75f, -436.0f}, {2.2f, 11.75f, 2.2f}, kRigRedColor},
    {{-4636.0f, 11.75f, -436.0f}, {2.2f, 11.75f, 2.2f}, kRigRedColor},
    {{-4650.0f, 26.0f, -450.0f}, {19.0f, 2.5f, 19.0f}, kRigDeckColor},
    {{-4659.0f, 33.0f, -444.0f}, {7.5f, 4.5f, 8.5f}, kRigModuleColor},
    {{-4650.0f, 48.0f, -454.0f}, {3.2f, 20.0f, 3.2f}, kRigRedColor},
    {{-4678.0f, 40.0f, -462.0f}, {14.0f, 0.9f, 0.9f}, kCraneColor},
    {{-4628.0f, 27.0f, -450.0f}, {11.5f, 0.45f, 11.5f}, kHelideckColor},
    {{-4631.2f, 27.52f, -450.0f}, {0.85f, 0.08f, 4.8f}, kHelideckLetterColor},
    {{-4624.8f, 27.52f, -450.0f}, {0.85f, 0.08f, 4.8f}, kHelideckLetterColor},
    {{-4628.0f, 27.52f, -450.0f}, {3.2f, 0.08f, 0.85f}, kHelideckLetterColor},
}};
// The frigate west of the airport, bow to the north, built with
// push_box_top_first: heights above its waterline, which lies at the
// scene's sea level. A 120 m hull with its deck 7 m above the sea, the
// hangar, bridge and mast forward of the flight deck, and the painted
// helicopter pad on the flight deck aft (kFrigatePadTopM above the sea).
constexpr std::array<SetBox, 11> kFrigateBoxes{{
    {{-4320.0f, 3.5f, -950.0f}, {7.5f, 3.5f, 60.0f}, kHullColor},
    {{-4320.0f, 3.0f, -1016.0f}, {4.0f, 3.0f, 6.0f}, kHullColor},            // bow
    {{-4320.0f, 11.0f, -944.0f}, {6.5f, 4.0f, 12.0f}, kIslandColor},         // hangar
    {{-4320.0f, 13.5f, -970.0f}, {5.5f, 6.5f, 14.0f}, kIslandColor},         // bridge
    {{-4320.0f, 27.0f, -968.0f}, {1.2f, 7.0f, 1.2f}, kMastColor},            // mast
    {{-4320.0f, 7.9f, -1000.0f}, {1.6f, 0.9f, 3.5f}, kMastColor},           // forward gun
    {{kFrigatePadX, kFrigatePadTopM - 0.1f, kFrigatePadZ}, {7.2f, 0.1f, 18.0f}, kDeckColor},  // flight deck
    {{kFrigatePadX - 3.2f, kFrigatePadTopM + 0.04f, kFrigatePadZ}, {0.55f, 0.04f, 4.2f}, kDeckLineColor},      // H, left bar
    {{kFrigatePadX + 3.2f, kFrigatePadTopM + 0.04f, kFrigatePadZ}, {0.55f, 0.04f, 4.2f}, kDeckLineColor},      // H, right bar
    {{kFrigatePadX, kFrigatePadTopM + 0.04f, kFrigatePadZ}, {3.2f, 0.04f, 0.55f}, kDeckLineColor},      // H, cross bar
    {{kFrigatePadX, kFrigatePadTopM + 0.04f, kFrigatePadZ - 9.5f}, {7.0f, 0.04f, 0.25f}, kDeckEdgeColor},      // landing line
}};

Vec3 flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// Every vertex from `first` on takes `color`.
void recolor_from(MeshBuilder& mesh, std::size_t first, const Rgba& color) {
    for (std::size_t v = first; v < mesh.vertices.size(); ++v) mesh.vertices[v].color = color;
}

// push_walls whose vertices all take `color`.
void push_colored_walls(MeshBuilder& mesh, std::span<const Vec3> outline, float height_m, const Rgba& color,
                        float min_side_m = kMinWallLengthM) {
    const std::size_t first = mesh.vertices.size();
    mesh.push_walls(outline, height_m, kPlainWallPreset, min_side_m);
    recolor_from(mesh, first, color);
}

// ---------------------------------------------------------------------------
// Ground
// ---------------------------------------------------------------------------

MeshBuilder build_checkerboard() {
    MeshBuilder m;
    constexpr std::size_t cells = std::size_t{2 * kCheckerHalfCells} * (2 * kCheckerHalfCells);
    m.vertices.reserve(4 * cells);
    m.indices.reserve(6 * cells);
    for (int i = -kCheckerHalfCells; i < kCheckerHalfCells; ++i) {
        const float x = kCheckerCellM * static_cast<float>(i);
        for (int j = -kCheckerHalfCells; j < kCheckerHalfCells; ++j) {
            const float z = kCheckerCellM * static_cast<float>(j);
            const Rgba& c = (i + j) % 2 == 0 ? kCheckerEvenColor : kCheckerOddColor;
            m.push_quad({x, kCheckerY, z}, {x + kCheckerCellM, kCheckerY, z},
                        {x + kCheckerCellM, kCheckerY, z + kCheckerCellM}, {x, kCheckerY, z + kCheckerCellM}, c);
        }
    }
    return m;
}

// ---------------------------------------------------------------------------
// Pavements
// ---------------------------------------------------------------------------

// All pavements in one mesh; pavement k (skipped ones counted) lies at
// 0.004 + 0.001 (k mod 12) m, so overlapping pavements do not fight.
MeshBuilder build_pavements(const SceneWorld& world) {
    MeshBuilder m;
    for (std::size_t k = 0; k < world.pavements.size(); ++k) {
        const ScenePavement& pav = world.pavements[k];
        const std::size_t n = pav.points.size();
        if (n < 3 || n > kMaxPavementPoints) continue;
        if (pav.surface == kSurfaceGrass || pav.surface == kSurfaceDirt || pav.surface == kSurfaceTransparent)
            continue;
        const Rgba& color = pav.surface == kSurfaceConcrete ? kConcreteColor : kPavementColor;
        const float y = kPavementBaseY + kPavementStepY * static_cast<float>(k % kPavementLayers);
        const std::uint32_t base = m.base();
        for (const Vec3& p : pav.points) {
            m.vertices.push_back({{p.x, y, p.z},
                                  {0.0f, 1.0f, 0.0f},
                                  {p.x / kPavementUvRepeatM, p.z / kPavementUvRepeatM},
                                  color});
        }
        // Ear clipping keeps concave outlines (an L-shaped apron) inside
        // themselves; a convex outline still gets the fan from its first point.
        append_outline_triangles(pav.points, base, m.indices);
    }
    return m;
}

// ---------------------------------------------------------------------------
// Runways
// ---------------------------------------------------------------------------

// One runway's frame: A, B its ends, u the direction scaled by 1 / Lc (a unit
// vector from 50 m on), p = u turned right.
struct RunwayFrame {
    Vec3 a, b;
    float width_m = 0.0f;
    float length_m = 0.0f;  // L, horizontal
    float paint_m = 0.0f;   // Lc = max(L, 50)
    Vec3 u, p;

    // Paint position at distance s and lateral offset o, lifted above A.
    Vec3 at(float s, float o, float lift) const {
        const Vec3 q = a + u * s + p * o;
        return {q.x, a.y + lift, q.z};
    }
    // A rectangle of paint from s0 to s1 along, lateral centre c, half-width h.
    void paint(MeshBuilder& m, float s0, float s1, float c, float h, float lift, const Rgba& color) const {
        m.push_quad(at(s0, c - h, lift), at(s0, c + h, lift), at(s1, c + h, lift), at(s1, c - h, lift), color);
    }
};

RunwayFrame runway_frame(const SceneRunway& rw) {
    RunwayFrame f;
    f.a = rw.end_1;
    f.b = rw.end_2;
    f.width_m = rw.width_m;
    const float dx = f.b.x - f.a.x;
    const float dz = f.b.z - f.a.z;
    f.length_m = std::sqrt(dx * dx + dz * dz);
    f.paint_m = std::max(f.length_m, kMinPaintLengthM);
    f.u = {dx / f.paint_m, 0.0f, dz / f.paint_m};
    f.p = {-f.u.z, 0.0f, f.u.x};
    return f;
}

// The runway surface's corners: A's left and right, then B's right and left.
std::array<Vec3, 4> runway_surface_corners(const RunwayFrame& f) {
    const Vec3 half = f.p * (0.5f * f.width_m);
    const Vec3 lift{0.0f, kRunwaySurfaceLiftM, 0.0f};
    return {f.a - half + lift, f.a + half + lift, f.b + half + lift, f.b - half + lift};
}

void push_runway_surface(MeshBuilder& m, const RunwayFrame& f, const Rgba& color) {
    const std::array<Vec3, 4> corners = runway_surface_corners(f);
    const float r = std::max(f.paint_m / kRunwayUvRepeatM, 1.0f);
    const std::uint32_t b = m.base();
    const std::array<float, 3> up{0.0f, 1.0f, 0.0f};
    const auto vertex = [&](const Vec3& q, float u, float v) {
        m.vertices.push_back({{q.x, q.y, q.z}, up, {u, v}, color});
    };
    vertex(corners[0], 0.0f, 0.0f);
    vertex(corners[1], 1.0f, 0.0f);
    vertex(corners[2], 1.0f, r);
    vertex(corners[3], 0.0f, r);
    m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

// The designator `text` at one end: glyph feet 44 m beyond `threshold`,
// `along` into the runway, `across` to the right of an aircraft landing there.
void push_designator(MeshBuilder& m, std::string_view text, const Vec3& threshold, const Vec3& along,
                     const Vec3& across, float runway_width_m) {
    const std::u32string chars = designator_characters(text);
    if (chars.empty()) return;
    const DesignatorLayout lay = designator_layout(runway_width_m, chars.size());
    const Vec3 origin = threshold + along * kDesignatorSetbackM;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const float o = static_cast<float>(i) * (lay.glyph_width_m + lay.gap_m) + lay.first_offset_m;
        runway_designator_glyph(m, kDesignatorColor, chars[i], origin + across * o, along, across,
                                lay.glyph_width_m, lay.glyph_height_m);
    }
}

void push_runway_paint(MeshBuilder& m, const RunwayFrame& f, const SceneRunway& rw) {
    const float lc = f.paint_m;
    const float w = f.width_m;

    // Centreline dashes, 30 m long every 55 m, clear of both ends by 75 m.
    if (std::isfinite(lc) && lc - kDashEndMarginM > kDashedMinSpanM) {
        const float stop = std::min(lc, kMaxPaintedLengthM) - kDashEndMarginM;
        for (float s = kDashFirstM; s + kDashLengthM < stop; s += kDashPitchM)
            f.paint(m, s, s + kDashLengthM, 0.0f, kDashHalfWidthM, kPaintLiftM, kCentrelineColor);
    }

    // Edge stripes from end to end, each end at its own height.
    const float e = 0.5f * w - kEdgeStripeInsetM;
    for (const float c : {-e, e}) {
        const Vec3 a0 = f.a + f.p * (c - kEdgeStripeHalfWidthM);
        const Vec3 a1 = f.a + f.p * (c + kEdgeStripeHalfWidthM);
        const Vec3 b1 = f.b + f.p * (c + kEdgeStripeHalfWidthM);
        const Vec3 b0 = f.b + f.p * (c - kEdgeStripeHalfWidthM);
        const Vec3 lift{0.0f, kPaintLiftM, 0.0f};
        m.push_quad(a0 + lift, a1 + lift, b1 + lift, b0 + lift, kRunwayPaintColor);
    }

    // Threshold bars: seven at each end.
    for (const auto& [s0, s1] : {std::pair{kThresholdBarNearM, kThresholdBarFarM},
                                std::pair{lc - kThresholdBarFarM, lc - kThresholdBarNearM}}) {
        for (int j = -3; j <= 3; ++j)
            f.paint(m, s0, s1, static_cast<float>(j) * kThresholdBarSpacing * w, kThresholdBarHalfWidthM, kPaintLiftM,
                    kRunwayPaintColor);
    }

    // Touchdown-zone marks and tyre bands at both ends of long runways.
    if (lc > kMarkedRunwayM) {
        for (const TouchdownRow& row : kTouchdownRows) {
            for (const float s : {row.at_m, lc - row.at_m - row.length_m}) {
                for (const float c : {-kTouchdownLateral * w, kTouchdownLateral * w})
                    f.paint(m, s, s + row.length_m, c, row.half_width_m, kPaintLiftM, kRunwayPaintColor);
            }
        }
        for (const float s : {kTyreBandStartM, lc - kTyreBandEndMarginM}) {
            for (const TyreBand& band : kTyreBands)
                f.paint(m, s, s + kTyreBandLengthM, band.lateral * w, band.half_width_m, kTyreBandLiftM, *band.color);
        }
    }

    // Designators on runways of at least 300 m, with the true direction.
    if (f.length_m >= kDesignatedRunwayM) {
        const Vec3 d = (f.b - f.a) * (1.0f / f.length_m);
        const Vec3 dir{d.x, 0.0f, d.z};
        const Vec3 q{-dir.z, 0.0f, dir.x};
        push_designator(m, rw.ident_1, f.a, dir, q, w);
        push_designator(m, rw.ident_2, f.b, -dir, -q, w);
    }
}

// ---------------------------------------------------------------------------
// Taxiway lines, poles, boards, towers
// ---------------------------------------------------------------------------

void push_taxiway_lines(MeshBuilder& m, const SceneLinearFeature& line) {
    const float hw = (line.line_type == 3 || line.line_type == 4) ? kWideLineHalfWidthM : kLineHalfWidthM;
    const Rgba& color = (line.line_type >= 20 && line.line_type <= 29) ? kWhiteLineColor : kYellowLineColor;
    const Vec3 lift{0.0f, kLineLiftM, 0.0f};
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        const Vec3& a = line.points[i - 1];
        const Vec3& b = line.points[i];
        const float l = length(flat(b - a));
        if (!(l >= kMinSegmentM && l <= kMaxSegmentM)) continue;
        const Vec3 n = Vec3{-(b.z - a.z) / l, 0.0f, (b.x - a.x) / l} * hw;
        m.push_quad(a - n + lift, a + n + lift, b + n + lift, b - n + lift, color);
    }
}

// The square outline of half side `half` around (x, y, z), corners
// south-west of north first, counter-clockwise as the poles are built.
std::array<Vec3, 4> square_outline(float x, float y, float z, float half) {
    return {{{x - half, y, z - half}, {x + half, y, z - half}, {x + half, y, z + half}, {x - half, y, z + half}}};
}

void push_sign_board(MeshBuilder& m, const SceneWorld& world, const SceneSign& sign) {
    const float h = world.terrain_height(sign.position.x, sign.position.z);
    const float a = sign.heading_rad;
    const Vec3 e{std::cos(a), 0.0f, std::sin(a)};
    const Vec3 n{kSignHalfThicknessM * std::sin(a), 0.0f, -kSignHalfThicknessM * std::cos(a)};
    const float text_bytes = static_cast<float>(std::min(sign.text.size(), kSignCountedBytes));
    const float l = std::min(kSignBaseHalfLengthM + kSignHalfLengthPerByteM * text_bytes, kSignMaxHalfLengthM);
    const Vec3 s{sign.position.x, h, sign.position.z};
    const std::array<Vec3, 4> outline{{s - e * l - n, s + e * l - n, s + e * l + n, s - e * l + n}};
    const bool red = sign.text.find(kRedSignMarkup) != std::string::npos;
    push_colored_walls(m, outline, kSignHeightM, red ? kRedSignColor : kYellowSignColor);
}

// ---------------------------------------------------------------------------
// Stands and set pieces
// ---------------------------------------------------------------------------

MeshBuilder build_stands(const SceneWorld& world) {
    MeshBuilder m;
    const std::size_t count = std::min(world.start_locations.size(), kMaxStands);
    for (std::size_t k = 0; k < count; ++k) {
        const SceneStartLocation& st = world.start_locations[k];
        const float a = st.heading_rad;
        const Vec3 f{std::sin(a), 0.0f, -std::cos(a)};
        const Vec3 r{std::cos(a), 0.0f, std::sin(a)};
        const Vec3 q = st.position + f * kStandAheadM - r * kStandLeftM;
        const std::array<Vec3, 4> outline{{q - r * kStandHalfWidthM, q + r * kStandHalfWidthM,
                                           q + f * kStandLengthM + r * kStandHalfWidthM,
                                           q + f * kStandLengthM - r * kStandHalfWidthM}};
        m.push_walls(outline, kStandHeightM, static_cast<std::uint32_t>(k));
    }
    recolor_from(m, 0, kStandColor);
    return m;
}

MeshBuilder build_set_pieces(float sea_level_y_m) {
    MeshBuilder m;
    const Vec3 waterline{0.0f, sea_level_y_m, 0.0f};
    for (const SetBox& b : kCarrierBoxes) m.push_box_top_first(b.centre + waterline, b.half, b.color);
    for (const SetBox& b : kRigBoxes) m.push_box_centre_uv(b.centre + waterline, b.half, b.color);
    for (const SetBox& b : kFrigateBoxes) m.push_box_top_first(b.centre + waterline, b.half, b.color);
    return m;
}

void append_if_filled(AirportMeshes& out, AirportMeshKind kind, MeshBuilder&& mesh) {
    if (!mesh.vertices.empty()) out.meshes.push_back({kind, std::move(mesh)});
}

}  // namespace

// ---------------------------------------------------------------------------
// Designators
// ---------------------------------------------------------------------------

DesignatorLayout designator_layout(float runway_width_m, std::size_t char_count) {
    DesignatorLayout l;
    l.glyph_width_m = std::min(7.5f, std::max(4.0f, 0.14f * runway_width_m));
    l.glyph_height_m = std::min(16.0f, std::max(9.0f, 2.1f * l.glyph_width_m));
    l.gap_m = 0.35f * l.glyph_width_m;
    const float n = static_cast<float>(char_count);
    l.first_offset_m = char_count == 0 ? 0.0f : -(n * l.glyph_width_m + (n - 1.0f) * l.gap_m) / 2.0f;
    return l;
}

std::u32string designator_characters(std::string_view text) {
    const std::string valid = utf8_lossy(trim_unicode(text));
    std::u32string out;
    for (std::size_t i = 0; i < valid.size();) {
        const auto lead = static_cast<unsigned char>(valid[i]);
        // Valid UTF-8 from here on: the lead byte gives the sequence length.
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (len == 1) {
            out.push_back(static_cast<char32_t>(static_cast<unsigned char>(to_upper_ascii(valid[i]))));
        } else {
            char32_t c = char32_t{lead} & (char32_t{0x7F} >> len);
            for (std::size_t k = 1; k < len && i + k < valid.size(); ++k)
                c = (c << 6) | (char32_t{static_cast<unsigned char>(valid[i + k])} & char32_t{0x3F});
            out.push_back(c);
        }
        i += len;
    }
    return out;
}

// ---------------------------------------------------------------------------
// The pure half
// ---------------------------------------------------------------------------

AirportMeshes build_airport_meshes(const SceneWorld& world, bool ground_textured, bool runway_textured) {
    AirportMeshes out;

    // Ground: the height grid over the terrain tiles, else a flat checkerboard.
    out.meshes.push_back({AirportMeshKind::Ground,
                          world.tiles.empty()
                              ? build_checkerboard()
                              : build_ground_grid(world, 0.0f, 0.0f, kAirportGroundRadiusM, ground_textured)});

    append_if_filled(out, AirportMeshKind::Pavements, build_pavements(world));

    // Runways: surfaces into their own mesh, paint into the markings.
    MeshBuilder surfaces;
    MeshBuilder markings;
    const Rgba& surface_color = runway_textured ? kRunwayTexturedColor : kRunwayPlainColor;
    for (const SceneRunway& rw : world.runways) {
        const RunwayFrame f = runway_frame(rw);
        push_runway_surface(surfaces, f, surface_color);
        push_runway_paint(markings, f, rw);
    }
    if (!world.runways.empty()) out.meshes.push_back({AirportMeshKind::Runways, std::move(surfaces)});

    // Markings: taxiway lines, windsock poles, sign boards, beacon towers.
    for (const SceneLinearFeature& line : world.linear_features) push_taxiway_lines(markings, line);
    for (const SceneWindsock& ws : world.windsocks) {
        const float h = world.terrain_height(ws.position.x, ws.position.z);
        out.windsock_positions.push_back({ws.position.x, h, ws.position.z});
        // No minimum side: a pole is a slender column with all four sides.
        push_colored_walls(markings, square_outline(ws.position.x, h, ws.position.z, kPoleHalfSideM), kPoleHeightM,
                           kPoleColor, 0.0f);
    }
    const std::size_t signs = std::min(world.signs.size(), kMaxSigns);
    for (std::size_t i = 0; i < signs; ++i) push_sign_board(markings, world, world.signs[i]);
    for (const SceneBeacon& bc : world.beacons) {
        const float h = world.terrain_height(bc.position.x, bc.position.z);
        out.beacon_glows.push_back({bc.position.x, h + kBeaconLampHeightM, bc.position.z});
        push_colored_walls(markings, square_outline(bc.position.x, h, bc.position.z, kBeaconHalfSideM),
                           kBeaconTowerHeightM, kBeaconTowerColor);
    }
    append_if_filled(out, AirportMeshKind::Markings, std::move(markings));

    append_if_filled(out, AirportMeshKind::Stands, build_stands(world));
    // Sea level lies at −field_elevation_m in the local frame.
    out.meshes.push_back({AirportMeshKind::SetPieces, build_set_pieces(-world.field_elevation_m)});
    return out;
}

std::vector<GroundCover> runway_covers(const SceneWorld& world) {
    std::vector<GroundCover> covers;
    covers.reserve(world.runways.size());
    for (const SceneRunway& rw : world.runways) covers.push_back({runway_surface_corners(runway_frame(rw))});
    return covers;
}

// ---------------------------------------------------------------------------
// The renderer's half: materials, upload, windsocks
// ---------------------------------------------------------------------------

void Renderer::build_airport_world(const SceneWorld& world, const std::optional<std::filesystem::path>& root) {
    // Reset: assigning releases the old buffers and material references.
    world_meshes.clear();
    grid_centre = {0.0f, 0.0f};

    // Materials: the first ground texture that exists, the runway texture.
    const auto texture_material = [&](const std::filesystem::path& file) -> MaterialRef {
        auto built = build_material(device, black_lit_view, flat_normal_view, file, std::nullopt, std::nullopt, false);
        return built ? std::move(*built) : default_material;
    };
    ground_material = default_material;
    MaterialRef runway_material = default_material;
    if (root) {
        const std::filesystem::path folders[] = {*root};
        std::vector<std::filesystem::path> names(std::begin(kGroundTextureCandidates),
                                                 std::end(kGroundTextureCandidates));
        if (const auto ground = find_file_in_folders(folders, names, *root)) ground_material = texture_material(*ground);
        runway_material = texture_material(*root / kRunwayTexture);
    }

    AirportMeshes built = build_airport_meshes(world, ground_material != default_material,
                                               runway_material != default_material);
    world_meshes.reserve(built.meshes.size());
    // The ground goes in last, in its place: the runways cover it only if
    // nothing of them is cut out.
    const MeshBuilder* ground = nullptr;
    ground_covers.clear();
    for (const AirportMesh& m : built.meshes) {
        switch (m.kind) {
        case AirportMeshKind::Ground:
            ground = &m.mesh;
            world_meshes.emplace_back();
            break;
        case AirportMeshKind::Pavements:
        case AirportMeshKind::Runways:
            world_meshes.push_back(upload_mesh(m.mesh, runway_material, false));
            if (m.kind == AirportMeshKind::Runways && !world_meshes.back().cutout) ground_covers = runway_covers(world);
            break;
        case AirportMeshKind::Markings:
        case AirportMeshKind::Stands:
        case AirportMeshKind::SetPieces:
            world_meshes.push_back(upload_mesh(m.mesh, default_material, false));
            break;
        }
    }
    ground_extent.reset();
    if (ground) set_ground_grid(*ground);
    windsock_positions = std::move(built.windsock_positions);
    beacon_glows = std::move(built.beacon_glows);
    set_windsocks(kAirportWindFromDeg, kAirportWindSpeedMps);
}

}  // namespace corvane
