/*
 * Decides how much of a cascade's shadow depth must be drawn anew in a frame. Casters are reduced
 * to fingerprints, and ShadowCache::plan compares these and the light matrix with those of its
 * last call to reuse, rebuild or bypass the cached depth of the still casters. texel_rect and
 * unite measure the part of the map the moving casters touched, which a later plan returns as the
 * area to restore. Since plan updates its memory on every call, it is meant to run once per
 * cascade and frame.
 */
#include "corvane/render/shadow_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "corvane/formats/numeric.hpp"

namespace corvane {

namespace {

// FNV-1a over 64-bit words: the fingerprint of a frame's casters (a few
// thousand records) costs microseconds.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void mix(std::uint64_t& h, std::uint64_t word) {
    h ^= word;
    h *= kFnvPrime;
}

void mix_floats(std::uint64_t& h, std::span<const float> values) {
    for (const float v : values) {
        std::uint32_t bits = 0;
        // Compares bit patterns, not values: 0.0 and -0.0 differ, which costs at most a needless
        // redraw.
        std::memcpy(&bits, &v, sizeof bits);
        mix(h, bits);
    }
}

}  // namespace

std::uint64_t caster_fingerprint(std::span<const CasterRecord> casters) {
    std::uint64_t h = kFnvOffset;
    mix(h, casters.size());
    for (const CasterRecord& c : casters) {
        // Two 32-bit numbers share a word; the widening must come before the shift, or the upper
        // one would be lost.
        mix(h, (std::uint64_t{c.vertex_buffer} << 32) | c.index_buffer);
        mix(h, (std::uint64_t{c.first_index} << 32) | c.index_count);
        mix(h, c.mesh_index_count);
        const float box[6] = {c.bounds.min.x, c.bounds.min.y, c.bounds.min.z,
                              c.bounds.max.x, c.bounds.max.y, c.bounds.max.z};
        mix_floats(h, box);
        mix_floats(h, c.model);
    }
    return h;
}

TexelRect unite(const TexelRect& a, const TexelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

TexelRect texel_rect(const Aabb& box, const Mat4& model, const Mat4& light, std::uint32_t map_size) {
    if (box.empty() || map_size == 0) return {};
    const TexelRect whole{0, 0, map_size, map_size};
    const Mat4 m = mat4_mul(light, model);
    const auto n = static_cast<float>(map_size);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
    for (int i = 0; i < 8; ++i) {
        const Vec4 c = mat4_transform(m, {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                          (i & 4) ? box.max.z : box.min.z, 1.0f});
        // A corner at or behind the eye plane has no usable projection, so the whole map is taken:
        // too large an area is harmless, too small a one leaves stale depth. The negated test
        // catches NaN too.
        if (!(c[3] > 0.0f)) return whole;
        const float tx = (c[0] / c[3] * 0.5f + 0.5f) * n;
        const float ty = (c[1] / c[3] * 0.5f + 0.5f) * n;
        if (!std::isfinite(tx) || !std::isfinite(ty)) return whole;
        x0 = std::min(x0, tx);
        y0 = std::min(y0, ty);
        x1 = std::max(x1, tx);
        y1 = std::max(y1, ty);
    }
    // One texel more on each side: whatever the rasteriser's rounding.
    const auto lo = [n](float v) { return saturating_cast<std::uint32_t>(std::clamp(std::floor(v) - 1.0f, 0.0f, n)); };
    // The upper ends are exclusive. On a 2048 map a corner at clip 0 lands on texel 1024 and gives
    // 1023 to 1025; a box wholly off the map is clamped to an empty rectangle.
    const auto hi = [n](float v) { return saturating_cast<std::uint32_t>(std::clamp(std::ceil(v) + 1.0f, 0.0f, n)); };
    const TexelRect r{lo(x0), lo(y0), hi(x1), hi(y1)};
    return r.empty() ? TexelRect{} : r;
}

CascadePlan ShadowCache::plan(const Mat4& light, std::uint64_t still, std::uint64_t moving) {
    // For still fingerprints A, B, C, C, C under one light the plans are Redrawn, Direct, Direct,
    // Redrawn, Kept: casters that change in every frame do not pay for a cache that is never
    // reused.
    const bool same_still = seen_ && light == light_ && still == still_;
    CascadePlan p;
    if (same_still && kept_) {
        p.still = StillDepth::Kept;
        p.draw_moving = moving != moving_;
        // Where the moving casters were last drawn, the cached depth must come back first, or
        // their old shadow would remain.
        if (p.draw_moving) p.restore = covered_;
        changed_ = false;
    } else if (!same_still && changed_) {
        p.still = StillDepth::Direct;
        kept_ = false;
    } else {
        // The first frame, the first change after a still one, or the first
        // still frame after changes: worth keeping.
        p.still = StillDepth::Redrawn;
        kept_ = true;
        changed_ = !same_still;
    }
    // The other two plans replace the whole map, so no trace of earlier moving casters is left to
    // restore.
    if (p.still != StillDepth::Kept) covered_ = {};
    seen_ = true;
    light_ = light;
    still_ = still;
    moving_ = moving;
    return p;
}

}  // namespace corvane
