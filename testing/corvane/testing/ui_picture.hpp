#pragma once
// Pictures of the UI for reference images: an App's UI pass drawn offscreen
// at 1280 × 800 over one fixed scene (the demo KSEA airport at noon, seen
// from the south-east of runway 16L), read back, cut to the part that
// matters and scaled to fit the references' size limit.
//
//   App app = test::create_ok(test::demo_cli(root));
//   test::expect_ui_window_matches(app, "Pilot Logbook", "logbook_window");
//
// expect_ui_window_matches shows one window of the table alone (every other
// window and overlay off, the menu bar hidden, the launcher closed), cuts
// its rectangle out of the frame and compares it (fitted into 320 × 180)
// with tests/data/golden/<name>.png of the calling test program
// (test::expect_image_matches; scripts/update-goldens.sh rewrites it).
// For other pictures: drive the App (UiDriver), then `render_ui_frame`, then
// `cut`, `fit` and test::expect_image_matches.
//
// GL tests only (`*_gl_test.cpp`): the renderer lives on the program's
// shared test device, made once on first use. Test programs that include
// this link zph-ui.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/ui_textures.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/testing/demo_world.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane::test {

inline constexpr std::uint32_t kUiPictureWidth = 1280;
inline constexpr std::uint32_t kUiPictureHeight = 800;
// The references' size limit.
inline constexpr std::uint32_t kUiReferenceMaxWidth = 320;
inline constexpr std::uint32_t kUiReferenceMaxHeight = 180;
inline constexpr float kUiPictureHour = 12.0f;

struct UiPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

// The offscreen renderer with the demo KSEA world, made on first use; null
// (with a test failure) when it can't be made.
inline Renderer* ui_picture_renderer() {
    static std::optional<Renderer> renderer = []() -> std::optional<Renderer> {
        auto device = adopt_test_device();
        if (!device) return std::nullopt;
        auto r = Renderer::new_offscreen(std::move(*device), kUiPictureWidth, kUiPictureHeight);
        if (!r) {
            ADD_FAILURE() << "no offscreen renderer: " << r.error().text;
            return std::nullopt;
        }
        if (auto world = load_demo_ksea_world()) r->build_airport_world(*world, demo_root());
        return std::optional<Renderer>(std::move(*r));
    }();
    if (!renderer) return nullptr;
    test_gpu_device();  // current again
    return &*renderer;
}

// The scene under the UI: the demo world at noon from a fixed camera, with
// the UI of the App's last pass (run the passes first).
inline UiPicture render_ui_frame(App& app) {
    UiPicture picture;
    Renderer* r = ui_picture_renderer();
    if (!r) return picture;
    // The renderer outlives the Apps of a test program, and each App numbers
    // its images (and places its font atlas) on its own: an id an earlier
    // App left would stand for another picture. Each frame brings all of its
    // App's textures afresh.
    static std::vector<UiTextureId> uploaded;
    for (const UiTextureId id : uploaded) r->ui_renderer.free_texture(id);
    uploaded.clear();
    const UiFrame ui = ui_frame_of(app, r->ui_renderer);
    for (const UiTextureSet& set : ui.textures.set) uploaded.push_back(set.id);
    const Vec3 eye{180.0f, 60.0f, 260.0f};
    const Vec3 target{0.0f, 0.0f, 0.0f};
    const DatarefMap datarefs;
    auto rgba = capture_frame_rgba(*r, eye, target, Vec3{}, Quat{}, datarefs, kUiPictureHour, {}, ui.primitives,
                                   ui.textures);
    if (!rgba) {
        ADD_FAILURE() << "capture failed: " << rgba.error().text;
        return picture;
    }
    picture.width = kUiPictureWidth;
    picture.height = kUiPictureHeight;
    picture.rgba = std::move(*rgba);
    return picture;
}

// The part of `p` from (x, y), w × h pixels, kept inside the picture.
inline UiPicture cut(const UiPicture& p, float x, float y, float w, float h) {
    const auto clampi = [](float v, std::uint32_t hi) {
        return static_cast<std::uint32_t>(std::clamp(std::floor(v), 0.0f, static_cast<float>(hi)));
    };
    const std::uint32_t x0 = clampi(x, p.width), y0 = clampi(y, p.height);
    const std::uint32_t x1 = clampi(x + w, p.width), y1 = clampi(y + h, p.height);
    UiPicture out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.rgba.resize(std::size_t{4} * out.width * out.height);
    for (std::uint32_t row = 0; row < out.height; ++row)
        std::copy_n(&p.rgba[(std::size_t{y0 + row} * p.width + x0) * 4], std::size_t{4} * out.width,
                    &out.rgba[std::size_t{row} * out.width * 4]);
    return out;
}

// `p` scaled down (box filter) to fit max_w × max_h; unchanged when it fits.
inline UiPicture fit(const UiPicture& p, std::uint32_t max_w = kUiReferenceMaxWidth,
                     std::uint32_t max_h = kUiReferenceMaxHeight) {
    if (p.width <= max_w && p.height <= max_h) return p;
    const double scale = std::min(double(max_w) / p.width, double(max_h) / p.height);
    UiPicture out;
    out.width = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(p.width * scale));
    out.height = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(p.height * scale));
    out.rgba.resize(std::size_t{4} * out.width * out.height);
    for (std::uint32_t y = 0; y < out.height; ++y) {
        const std::uint32_t sy0 = y * p.height / out.height, sy1 = std::max(sy0 + 1, (y + 1) * p.height / out.height);
        for (std::uint32_t x = 0; x < out.width; ++x) {
            const std::uint32_t sx0 = x * p.width / out.width, sx1 = std::max(sx0 + 1, (x + 1) * p.width / out.width);
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (std::uint32_t sy = sy0; sy < sy1; ++sy)
                for (std::uint32_t sx = sx0; sx < sx1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += p.rgba[(std::size_t{sy} * p.width + sx) * 4 + c];
            const std::uint32_t n = (sy1 - sy0) * (sx1 - sx0);
            for (int c = 0; c < 4; ++c)
                out.rgba[(std::size_t{y} * out.width + x) * 4 + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

// The table's window `title` alone over the scene, cut to its rectangle and
// fitted, compared with the reference `golden`.
inline void expect_ui_window_matches(App& app, std::string_view title, std::string_view golden) {
    const UiWindow* window = find_ui_window(title);
    ASSERT_NE(window, nullptr) << "no window \"" << title << "\" in the table";
    hide_all_ui(app);
    app.*(window->flag) = true;
    UiDriver ui(app, UiScreen{kUiPictureWidth, kUiPictureHeight, 1.0f});
    ui.point_away();
    ui.passes(2);
    const std::string shown = ui_window_title(app, *window);
    const UiProbeItem* rect = ui.probe().find(shown);
    ASSERT_NE(rect, nullptr) << "window \"" << shown << "\" was not drawn";
    const UiPicture frame = render_ui_frame(app);
    ASSERT_FALSE(frame.rgba.empty());
    const UiPicture picture =
        fit(cut(frame, rect->min.x, rect->min.y, rect->max.x - rect->min.x, rect->max.y - rect->min.y));
    expect_image_matches(golden, picture.rgba, picture.width, picture.height);
}

}  // namespace corvane::test
