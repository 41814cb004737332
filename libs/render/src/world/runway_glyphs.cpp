/*
 * Draws one runway designator character as a few flat coloured quads appended to a mesh. The
 * character is looked up in a constant table that gives its strokes, each stroke becomes a
 * rectangle in glyph coordinates, and the rectangle's corners are mapped into the world by an
 * origin and two direction vectors. Nothing is kept between calls, so the caller places each
 * character itself.
 */
#include "corvane/render/world/runway_glyphs.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace corvane {

namespace {

enum class Stroke : std::uint8_t {
    BottomBar,
    TopBar,
    MiddleBar,
    LeftFull,
    RightFull,
    LeftUpper,
    LeftLower,
    RightUpper,
    RightLower,
    Stem,
    Foot,
    Leg,
};

// Bounds in metres from the glyph's lower left corner: u runs across the character, v from its
// foot to its top.
struct Rect {
    float u_min, u_max, v_min, v_max;
};

// The rectangle of one stroke in a glyph W wide and H high, t thick.
Rect stroke_rect(Stroke s, float w, float h, float t) {
    switch (s) {
        case Stroke::BottomBar: return {0.0f, w, 0.0f, t};
        case Stroke::TopBar: return {0.0f, w, h - t, h};
        case Stroke::MiddleBar: return {0.0f, w, h / 2.0f - t / 2.0f, h / 2.0f + t / 2.0f};
        case Stroke::LeftFull: return {0.0f, t, 0.0f, h};
        case Stroke::RightFull: return {w - t, w, 0.0f, h};
        case Stroke::LeftUpper: return {0.0f, t, h / 2.0f, h};
        case Stroke::LeftLower: return {0.0f, t, 0.0f, h / 2.0f};
        case Stroke::RightUpper: return {w - t, w, h / 2.0f, h};
        case Stroke::RightLower: return {w - t, w, 0.0f, h / 2.0f};
        case Stroke::Stem: return {w / 2.0f - t / 2.0f, w / 2.0f + t / 2.0f, 0.0f, h};
        case Stroke::Foot: return {w / 4.0f, 3.0f * w / 4.0f, 0.0f, t};
        // The lower right part of R, a block 0.35 w wide whatever t is: with w = 6 it spans u from
        // 3.9 to 6.
        case Stroke::Leg: return {0.65f * w, w, 0.0f, h / 2.0f};
    }
    return {};
}

// One glyph: its strokes in emission order (at most five).
struct Glyph {
    char32_t character;
    std::uint8_t count;
    // Unused places are zero, which is BottomBar, so strokes must be read through list(), which
    // stops at count.
    std::array<Stroke, 5> strokes;

    std::span<const Stroke> list() const { return std::span(strokes).first(count); }
};

using enum Stroke;
constexpr std::array<Glyph, 13> kGlyphs{{
    {U'0', 4, {BottomBar, TopBar, LeftFull, RightFull}},
    {U'1', 2, {Stem, Foot}},
    {U'2', 5, {TopBar, RightUpper, MiddleBar, LeftLower, BottomBar}},
    {U'3', 4, {TopBar, MiddleBar, BottomBar, RightFull}},
    {U'4', 3, {LeftUpper, MiddleBar, RightFull}},
    {U'5', 5, {TopBar, LeftUpper, MiddleBar, RightLower, BottomBar}},
    {U'6', 5, {TopBar, LeftFull, MiddleBar, RightLower, BottomBar}},
    {U'7', 2, {TopBar, RightFull}},
    {U'8', 5, {BottomBar, MiddleBar, TopBar, LeftFull, RightFull}},
    {U'9', 5, {TopBar, LeftUpper, MiddleBar, RightFull, BottomBar}},
    {U'C', 3, {LeftFull, TopBar, BottomBar}},
    {U'L', 2, {LeftFull, BottomBar}},
    {U'R', 5, {LeftFull, TopBar, RightUpper, MiddleBar, Leg}},
}};

constexpr float kStrokeWidthRatio = 0.22f;
constexpr float kMinStrokeM = 0.7f;

}  // namespace

void runway_designator_glyph(MeshBuilder& mesh, const Rgba& color, char32_t character, const Vec3& origin,
                             const Vec3& along, const Vec3& across, float width_m, float height_m) {
    const auto glyph = std::find_if(kGlyphs.begin(), kGlyphs.end(),
                                    [character](const Glyph& g) { return g.character == character; });
    // A character outside the table adds nothing to the mesh.
    if (glyph == kGlyphs.end()) return;

    // The minimum takes over below a width of about 3.18 m: 6 m gives 1.32 m strokes, 3 m gives
    // 0.7 m instead of 0.66 m.
    const float t = std::max(kStrokeWidthRatio * width_m, kMinStrokeM);
    const Vec3 lift{0.0f, kDesignatorLiftM, 0.0f};
    // u and v are in metres, so across and along must be unit vectors for the glyph to keep its
    // size.
    const auto at = [&](float u, float v) { return origin + across * u + along * v + lift; };
    for (const Stroke s : glyph->list()) {
        const Rect r = stroke_rect(s, width_m, height_m, t);
        mesh.push_quad(at(r.u_min, r.v_min), at(r.u_max, r.v_min), at(r.u_max, r.v_max), at(r.u_min, r.v_max),
                       color);
    }
}

}  // namespace corvane
