// The renderer's shader programs on a real (software) GPU at 160 × 90: a
// flat lit quad against a C++ reference of the lit-surface shading, the
// shadow factors of both cascades, terrain-only water and land cover, and
// the sky against reference pictures.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"
#include "scene_pass.hpp"

namespace corvane {
namespace {

constexpr std::uint32_t kShadingW = 160, kShadingH = 90;

// ---------------------------------------------------------------------------
// A C++ reference of the lit-surface shading for a flat, upward-facing,
// untextured surface with the default material (no metal, gloss 110/255,
// no emission), no point or landing light reaching it, no contact shadow,
// no weather: ambient, sun with the given shadow factor, specular, clear
// coat, sky reflection, ground colour variation, haze and tone mapping.
// ---------------------------------------------------------------------------

Vec3 xyz(const Vec4& v) { return {v[0], v[1], v[2]}; }
Vec3 times(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vec3 mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

float tone_map(float hdr) {
    const float x = 0.95f * hdr;
    const float mapped = std::clamp(x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
    return hdr + (mapped - hdr) * 0.45f;
}

Vec3 reference_flat_surface(const CameraUniform& u, const Vec3& p, const Rgba& vertex_color, float shadow) {
    constexpr float kPi = 3.14159265f;
    const Vec3 n{0.0f, 1.0f, 0.0f};
    const Vec3 l = normalize_or_zero(xyz(u.sun_dir));
    const float ndotl = std::max(dot(n, l), 0.0f);

    // Ambient (the hemisphere term is 1 for an upward normal).
    const float daylight = std::clamp(u.sun_color[3], 0.045f, 1.0f);
    const Vec3 ambient = Vec3{0.42f, 0.52f, 0.68f} * daylight;

    // Specular and reflections of the default material.
    const Vec3 cam = xyz(u.camera_pos);
    const Vec3 v = normalize_or_zero(cam - p);
    const Vec3 h = normalize_or_zero(l + v);
    const float gloss = 110.0f / 255.0f;
    const float roughness = std::clamp(1.0f - gloss, 0.06f, 0.92f);
    const float a2 = roughness * roughness * roughness * roughness;
    const float ndoth = std::max(dot(n, h), 0.0f);
    const float dd = ndoth * ndoth * (a2 - 1.0f) + 1.0f;
    const float D = a2 / std::max(kPi * dd * dd, 0.001f);
    const float ndotv = std::clamp(dot(n, v), 0.0f, 1.0f);
    const float F = 0.04f + 0.96f * std::pow(1.0f - ndotv, 5.0f);
    const float specular = F * std::clamp(D * 0.28f, 0.0f, 4.0f) * ndotl * daylight * shadow;
    const float clear_coat = std::pow(ndoth, 160.0f) * F * (0.45f + 0.55f * gloss) * daylight * shadow;
    const Vec3 sky_reflection = Vec3{0.34f, 0.56f, 0.86f} * (F * 0.28f * gloss * daylight * (0.45f + 0.55f * shadow));

    // Ground colour variation.
    const float macro = 1.0f + 0.10f * std::sin(p.x * 0.017f + std::sin(p.z * 0.013f)) +
                        0.08f * std::cos(p.z * 0.023f - p.x * 0.015f);
    const Vec3 colour = Vec3{vertex_color[0], vertex_color[1], vertex_color[2]} * macro;

    const Vec3 sun = xyz(u.sun_color);
    const Vec3 lit = times(colour, ambient + sun * (ndotl * 0.92f * shadow)) + sun * (specular + clear_coat) +
                     sky_reflection;

    // Haze.
    const float dist = length(p - cam);
    const float density = std::max(u.fog_color[3], 0.000025f) * 0.62f;
    const float mist = std::exp(-std::max(p.y + 115.0f, 0.0f) * 0.0085f) * 0.14f * (1.0f - std::exp(-0.00025f * dist));
    const float fog = std::clamp(1.0f - std::exp(-dist * density) + mist, 0.0f, 0.88f);
    const Vec3 hdr = mix(lit, xyz(u.fog_color), fog);
    return {tone_map(hdr.x), tone_map(hdr.y), tone_map(hdr.z)};
}

int srgb_byte(float linear) {
    const float c = std::clamp(linear, 0.0f, 1.0f);
    const float s = c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<int>(std::lround(s * 255.0f));
}

// The point of the ground plane y = 0 seen at the centre of pixel (px, py)
// (rows top to bottom); none above the horizon.
std::optional<Vec3> ground_point(const Mat4& inv_view_proj, std::uint32_t px, std::uint32_t py) {
    const float x = (static_cast<float>(px) + 0.5f) / kShadingW * 2.0f - 1.0f;
    const float y = 1.0f - (static_cast<float>(py) + 0.5f) / kShadingH * 2.0f;
    const auto unproject = [&](float z) {
        const Vec4 w = mat4_transform(inv_view_proj, {x, y, z, 1.0f});
        return Vec3{w[0] / w[3], w[1] / w[3], w[2] / w[3]};
    };
    const Vec3 a = unproject(kSceneDepthNear), b = unproject(kSceneDepthFar);
    if (a.y <= 0.0f || b.y >= 0.0f) return std::nullopt;
    const float t = a.y / (a.y - b.y);
    return a + (b - a) * t;
}

// ---------------------------------------------------------------------------
// Fixture: one renderer, a frame target and small scene pieces.
// ---------------------------------------------------------------------------

class Shading : public ::testing::Test {
protected:
    // Eye 4 m up looking down the ground towards the north; the aircraft far
    // above, so neither its lights nor its contact shadow reach the ground.
    static constexpr Vec3 kEye{0.0f, 4.0f, 10.0f};
    static constexpr Vec3 kTarget{0.0f, 0.0f, -10.0f};
    static constexpr Vec3 kAircraft{0.0f, 1000.0f, 0.0f};
    static constexpr float kQuadHalf = 100.0f;

    void SetUp() override {
        ASSERT_NE(test::test_gpu_device(), nullptr);
        auto device = test::adopt_test_device();
        ASSERT_TRUE(device.has_value());
        auto r = Renderer::new_offscreen(std::move(*device), kShadingW, kShadingH);
        ASSERT_TRUE(r.has_value()) << r.error().text;
        renderer_.emplace(std::move(*r));
        auto frame = gl::FrameTarget::create(kShadingW, kShadingH, gl::TextureFormat::Rgba8UnormSrgb);
        ASSERT_TRUE(frame.has_value()) << frame.error().text;
        frame_.emplace(std::move(*frame));
        // Slot 0 holds the identity, as the frame writes it.
        renderer_->model_buffer.write(0, std::as_bytes(std::span(&kIdentityMat4, 1)));
    }
    void TearDown() override {
        frame_.reset();
        renderer_.reset();
        test::test_gpu_device();
    }

    Renderer& r() { return *renderer_; }

    GpuMesh quad(const Rgba& colour, float y = 0.0f, float z_min = -kQuadHalf, float z_max = kQuadHalf) {
        Vertex v[4];
        const float corners[4][2] = {{-kQuadHalf, z_min}, {kQuadHalf, z_min}, {kQuadHalf, z_max}, {-kQuadHalf, z_max}};
        for (int i = 0; i < 4; ++i) {
            v[i].position = {corners[i][0], y, corners[i][1]};
            v[i].normal = {0.0f, 1.0f, 0.0f};
            v[i].color = colour;
        }
        const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        return upload_mesh(v, indices, r().default_material, false);
    }

    CameraFrame camera(float hour, const Vec3& eye = kEye, const Vec3& target = kTarget) {
        return r().update_camera(eye, target, kWorldUp, kAircraft, Quat{}, hour, datarefs_);
    }

    // One scene pass: cleared to the haze, the sky when asked, then `meshes`
    // with the opaque pipeline; resolved and read back (rows top to bottom).
    std::vector<std::uint8_t> draw(const CameraFrame& cf, bool sky, std::span<const GpuMesh* const> meshes) {
        return test::draw_scene_pass(r(), *frame_, cf, sky, meshes);
    }

    // Every 8th pixel that sees the quad away from its edges, with its
    // ground point.
    std::vector<std::pair<std::size_t, Vec3>> ground_samples(const CameraUniform& u) {
        std::vector<std::pair<std::size_t, Vec3>> out;
        for (std::uint32_t py = 1; py < kShadingH; py += 8)
            for (std::uint32_t px = 3; px < kShadingW; px += 8) {
                const auto p = ground_point(u.inv_view_proj, px, py);
                if (p && std::abs(p->x) < kQuadHalf - 5.0f && std::abs(p->z) < kQuadHalf - 5.0f)
                    out.emplace_back((std::size_t{py} * kShadingW + px) * 4, *p);
            }
        return out;
    }

    // Compares sampled pixels with the reference, the shadow factor chosen
    // per ground point; points for which `shadow_at` gives a negative value
    // are skipped.
    template <class ShadowAt>
    void expect_reference(const std::vector<std::uint8_t>& px, const CameraUniform& u, const Rgba& colour,
                          ShadowAt shadow_at) {
        const auto samples = ground_samples(u);
        ASSERT_GT(samples.size(), 40u);
        int compared = 0;
        for (const auto& [at, p] : samples) {
            const float shadow = shadow_at(p);
            if (shadow < 0.0f) continue;
            const Vec3 want = reference_flat_surface(u, p, colour, shadow);
            const int expected[3] = {srgb_byte(want.x), srgb_byte(want.y), srgb_byte(want.z)};
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(px[at + c], expected[c], 2)
                    << "pixel " << at / 4 % kShadingW << "," << at / 4 / kShadingW << " channel " << c << " ground " << p.x
                    << "," << p.z;
            ASSERT_EQ(px[at + 3], 255);
            ++compared;
        }
        EXPECT_GT(compared, 20);
    }

    std::optional<Renderer> renderer_;
    std::optional<gl::FrameTarget> frame_;
    DatarefMap datarefs_;
};

TEST_F(Shading, FlatLitQuadWithoutShadowsMatchesTheReference) {
    r().shadows_enabled = false;
    const Rgba colour{0.8f, 0.7f, 0.6f, 1.0f};
    const GpuMesh ground = quad(colour);
    const GpuMesh* meshes[] = {&ground};
    for (float hour : {12.0f, 20.0f}) {
        SCOPED_TRACE(hour);
        const CameraFrame cf = camera(hour);
        expect_reference(draw(cf, false, meshes), cf.uniform, colour, [](const Vec3&) { return 1.0f; });
    }
}

// Light-space matrices that map the quad into the middle of a shadow map
// (x → ndc x, −z → ndc y, height lowers the depth from 0.5) or beside it.
Mat4 light_inside() {
    return {0.01f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -0.001f, 0.0f, 0.0f, -0.01f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f};
}
Mat4 light_outside() {
    Mat4 m = light_inside();
    m[12] = 5.0f;
    return m;
}

TEST_F(Shading, ShadowFactorsOfBothCascades) {
    const Rgba colour{0.8f, 0.7f, 0.6f, 1.0f};
    const GpuMesh ground = quad(colour);
    // A caster 100 m above the northern half of the quad.
    const GpuMesh caster = quad(colour, 100.0f, -kQuadHalf, 0.0f);
    const GpuMesh* meshes[] = {&ground};
    struct Row {
        const char* what;
        bool near_inside, far_inside, shadows_on;
        float cleared_depth;  // both maps
        bool draw_caster;     // into the near map
        float (*shadow_at)(const Vec3&);
    };
    const Row rows[] = {
        {"inside the near cascade", true, true, true, 0.0f, false, [](const Vec3&) { return 0.30f; }},
        {"inside the far cascade only", false, true, true, 0.0f, false, [](const Vec3&) { return 0.36f; }},
        {"outside both", false, false, true, 0.0f, false, [](const Vec3&) { return 1.0f; }},
        {"shadows off", true, true, false, 0.0f, false, [](const Vec3&) { return 1.0f; }},
        {"nothing nearer than the receiver", true, false, true, 1.0f, false, [](const Vec3&) { return 1.0f; }},
        // The caster shadows the north (ndc y > 0, the map's upper rows)
        // only: shadow-map v follows ndc y upward.
        {"caster over the north", true, false, true, 1.0f, true,
         [](const Vec3& p) { return p.z < -3.0f ? 0.30f : (p.z > 3.0f ? 1.0f : -1.0f); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        r().shadows_enabled = row.shadows_on;
        CameraFrame cf = camera(12.0f);
        cf.uniform.light_view_proj = row.near_inside ? light_inside() : light_outside();
        cf.uniform.light_view_proj_far = row.far_inside ? light_inside() : light_outside();
        r().camera_buffer.write_value(0, cf.uniform);
        { gl::RenderPass pass({&r().shadow_far_view.framebuffer(), 2048, 2048, {}, row.cleared_depth, "far"}); }
        {
            gl::RenderPass pass({&r().shadow_view.framebuffer(), 4096, 4096, {}, row.cleared_depth, "shadow_pass"});
            if (row.draw_caster) {
                r().shadow_pipeline.bind();
                r().bind_shadow_camera();
                r().bind_model_slot(0);
                r().draw_mesh(r().shadow_pipeline, caster);
            }
        }
        expect_reference(draw(cf, false, meshes), cf.uniform, colour, row.shadow_at);
    }
}

TEST_F(Shading, WaterAndLandCoverOnlyOnTerrain) {
    r().shadows_enabled = false;
    struct Row {
        const char* what;
        Rgba colour;
        int darker_channel;  // the channel that turns dark on terrain
    };
    const Row rows[] = {{"blue: water", {0.2f, 0.3f, 0.7f, 1.0f}, 2}, {"green: land cover", {0.2f, 0.6f, 0.2f, 1.0f}, 1}};
    const CameraFrame cf = camera(12.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GpuMesh mesh = quad(row.colour);
        const GpuMesh* meshes[] = {&mesh};
        // Not terrain: shaded like any surface, its vertex colour kept.
        const std::vector<std::uint8_t> object = draw(cf, false, meshes);
        expect_reference(object, cf.uniform, row.colour, [](const Vec3&) { return 1.0f; });
        // Terrain: dark water or forest instead (seen from above; water far
        // off mirrors the bright sky at its grazing angle).
        mesh.terrain = true;
        const std::vector<std::uint8_t> terrain = draw(cf, false, meshes);
        for (const auto& [at, p] : ground_samples(cf.uniform)) {
            if (length(p - kEye) > 40.0f) continue;
            EXPECT_LT(terrain[at + row.darker_channel], object[at + row.darker_channel] - 60) << p.x << "," << p.z;
        }
    }
}

TEST_F(Shading, SkyGoldens) {
    const float up20 = 20.0f * 3.14159265f / 180.0f;
    const Vec3 eye{0.0f, 2.0f, 0.0f};
    // The sun at 6 h and the moon at 0 h, as the camera and sky place them.
    const Vec3 dawn_sun = normalize_or_zero(Vec3{0.85f, 0.0f, 0.42f});
    const Vec3 sun0 = normalize_or_zero(Vec3{0.85f * std::cos(-0.2f), 0.06f, 0.42f});
    const Vec3 moon = normalize_or_zero(Vec3{-0.65f * sun0.x - 0.25f, 0.28f, -0.65f * sun0.z - 0.35f});
    struct Row {
        const char* name;
        float hour;
        Vec3 eye;
        Vec3 forward;
    };
    const Row rows[] = {
        {"sky_noon", 12.0f, eye, {0.0f, std::sin(up20), -std::cos(up20)}},
        {"sky_dawn", 6.0f, eye, normalize_or_zero(dawn_sun + Vec3{0.0f, 0.18f, 0.0f})},
        {"sky_midnight", 0.0f, eye, moon},
        {"sky_noon_50km", 12.0f, {0.0f, 50000.0f, 0.0f}, {0.0f, -0.087f, -0.996f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CameraFrame cf = camera(row.hour, row.eye, row.eye + row.forward * 10.0f);
        const std::vector<std::uint8_t> px = draw(cf, true, {});
        test::expect_image_matches(row.name, px, kShadingW, kShadingH);

        // A plain day sky (only the noon one here) comes out the same from
        // the program without the limb, moon, stars, aurora and rainbow.
        EXPECT_EQ(plain_day_sky(cf.uniform), std::string_view(row.name) == "sky_noon");
        if (plain_day_sky(cf.uniform)) {
            {
                const gl::RenderPass pass({&r().msaa_target.framebuffer(), kShadingW, kShadingH, cf.clear_color, kSceneDepthFar,
                                           "scene_pass"});
                r().sky_plain_pipeline.bind();
                r().bind_camera();
                r().sky_plain_pipeline.draw(nullptr, 0, 3);
            }
            r().msaa_target.resolve_into(*frame_);
            const auto plain = frame_->read_rgba8();
            ASSERT_TRUE(plain.has_value());
            EXPECT_TRUE(*plain == px);
        }

        if (std::string_view(row.name) == "sky_noon") {
            // The zenith side is bluer than the horizon.
            const auto blueness = [&](std::uint32_t py) {
                const std::uint8_t* p = &px[(std::size_t{py} * kShadingW + kShadingW / 2) * 4];
                return static_cast<float>(p[2]) / static_cast<float>(p[0] + p[1] + p[2] + 1);
            };
            EXPECT_GT(blueness(0), blueness(kShadingH - 1) + 0.03f);
        }
    }
}

}  // namespace
}  // namespace corvane
