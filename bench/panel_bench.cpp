// The cockpit panel's per-frame cost.
//
// BM_DemoPanelRepaint: `repaint_panel` of the demo trainer's 1024 × 556
// panel on the CPU (every instrument kind of it drawn, the map display with
// the demo route), the flight state moving from one frame to the next.
// Items are the pixels its bitmap drawing visits (the box of side 2R + 3
// around each blit, R the bitmap's reach, cut to the panel: on both images
// for needles and cards, on the base image for overlays; the target
// rectangle of a frame strip and the cells of a digit strip) plus the
// pixels of the displays' filled screens and boxes; texts, lines and arcs
// are not counted, nor the restore of the two images from their pristine
// copies. The counters split them: bitmap_px and screen_px.
//
// BM_GlassCockpitRepaint/route_moves:{0,1}: `repaint_panel` of the Wren's
// blank 2048² sheet, which gets the built-in glass cockpit on both images,
// with six route fixes and four traffic targets on its maps and a moving
// flight state; the route stays put (0) or slides towards the aircraft
// every frame, as in flight (1). The repaint redraws only the regions that
// changed; the counter changed_px is their pixels per frame.
//
// BM_GlassCockpitFrame/route_moves:{0,1}: the same frames through
// `CockpitPanel::update` on the windowless GPU (Mesa llvmpipe): repaint and
// upload of what changed, finished. Compare with BM_PanelUpload/2048/2048,
// one upload of both whole images.
//
// BM_DemoPanelRepaintWithPlan/{100,52000}: BM_DemoPanelRepaint with the
// cockpit map's route made each frame, as the frame makes it
// (`build_panel_route`), from a plan of that many waypoints strewn within
// 7.5 NM of KSEA, the aircraft moving over it: the long plan's frames
// should cost within 1.5 times the short one's.
//
// BM_GnsScreen: `draw_gns430` of one 200 × 90 unit screen, its eight pages
// in turn with a five-fix route; items are screens drawn.
//
// BM_PanelUpload: writing both panel images into their sRGB textures on the
// windowless GPU (Mesa llvmpipe), 1024 × 556 and 2048², finished.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "corvane/app/scene_assembly.hpp"
#include "corvane/fdm/route_guidance.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/gpu/gl_objects.hpp"
#include "corvane/gpu/gpu_device.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_gns.hpp"
#include "corvane/panel/panel_instruments.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/render/cockpit_panel.hpp"
#include "corvane/testing/demo_panel.hpp"
#include "corvane/testing/long_plans.hpp"

namespace {

using namespace corvane;

// ---------------------------------------------------------------------------
// Visited pixels
// ---------------------------------------------------------------------------

std::int64_t blit_box(const PanelComposite& panel, const PanelInstrument& inst, const PanelBitmap& b) {
    const float hw = inst.scale * static_cast<float>(b.width) / 2.0f;
    const float hh = inst.scale * static_cast<float>(b.height) / 2.0f;
    const auto reach = static_cast<std::int64_t>(std::ceil(std::sqrt(hw * hw + hh * hh)));
    const auto cx = static_cast<std::int64_t>(inst.x), cy = static_cast<std::int64_t>(inst.y);
    const std::int64_t columns =
        std::min<std::int64_t>(cx + reach + 1, panel.width - 1) - std::max<std::int64_t>(cx - reach - 1, 0) + 1;
    const std::int64_t rows =
        std::min<std::int64_t>(cy + reach + 1, panel.height - 1) - std::max<std::int64_t>(cy - reach - 1, 0) + 1;
    return std::max<std::int64_t>(columns, 0) * std::max<std::int64_t>(rows, 0);
}

// Which layers each painted kind blits: on both images, and on the base
// image only (its overlay). Airspeed and tachometer needles are layer 2,
// else layer 1.
struct KindBlits {
    std::array<bool, kPanelLayerCount> both{};
    std::array<bool, kPanelLayerCount> base_only{};
    bool needle = false;
};

std::optional<KindBlits> kind_blits(PanelInstrumentKind kind) {
    using K = PanelInstrumentKind;
    switch (kind) {
    case K::Airspeed: return KindBlits{{}, {false, false, false, false, true}, true};
    case K::Altimeter: return KindBlits{{false, false, true, true, false}, {false, false, false, false, true}, false};
    case K::VerticalSpeed: return KindBlits{{false, true, false, false, false}, {false, false, false, false, true}, false};
    case K::TurnCoordinator: return KindBlits{{false, true, true, true, false}, {false, false, false, false, true}, false};
    case K::Tachometer: return KindBlits{{}, {}, true};
    case K::CourseIndicator: return KindBlits{{false, true, true, false, false}, {false, false, false, true, false}, false};
    case K::EngineGauge: return KindBlits{{false, false, true, true, false}, {false, false, false, false, true}, false};
    case K::Attitude:
    case K::EfisAttitude: return KindBlits{{false, true, true, true, false}, {false, false, false, false, true}, false};
    case K::Heading: return KindBlits{{false, true, true, true, false}, {false, false, false, false, true}, false};
    case K::KeyedNeedle: return KindBlits{{false, true, false, false, false}, {}, false};
    default: return std::nullopt;
    }
}

// A heading indicator leaves out strip-shaped layers (digit and frame strips).
bool strip_shaped(const PanelBitmap& b) {
    return b.width >= 5ull * b.height && b.width >= 60 && b.height >= 1 && b.height <= 48;
}

// Pixels of a w × h rectangle with its top-left at (left, top), cut to the panel.
std::int64_t rect_area(const PanelComposite& panel, double left, double top, double w, double h) {
    const double x0 = std::max(left, 0.0), y0 = std::max(top, 0.0);
    const double x1 = std::min(left + w, static_cast<double>(panel.width));
    const double y1 = std::min(top + h, static_cast<double>(panel.height));
    return x1 > x0 && y1 > y0 ? static_cast<std::int64_t>((x1 - x0) * (y1 - y0)) : 0;
}

// The strips of the generic counters and frame strips, on both images.
std::int64_t strip_pixels(const PanelComposite& panel, const PanelInstrument& inst) {
    const auto& strip = inst.layers[1];
    if (!strip) return 0;
    const double s = inst.scale, w = strip->width, h = strip->height;
    if (inst.kind == PanelInstrumentKind::FrameStrip) {
        const auto frames = static_cast<double>(strip_frame_count(strip->width, strip->height, inst.key_frames.size()));
        const double fw = std::max(std::floor(w / frames), 1.0);
        return 2 * rect_area(panel, inst.x - fw * s / 2, inst.y - h * s / 2, fw * s, h * s);
    }
    if (inst.kind != PanelInstrumentKind::DigitCounter) return 0;
    const double cells = w >= 11 * h ? 14 : w >= 7 * h ? 10 : 0;
    if (cells == 0) return 0;
    const double chars = counter_digits(inst.digits) + (counter_decimals(inst.digits, inst.decimals) > 0 ? 1 : 0);
    const double cw = std::floor(w / cells) * s;
    return 2 * rect_area(panel, inst.x - chars * cw / 2, inst.y - h * s / 2, chars * cw, h * s);
}

// The filled screens and boxes of the electronic displays and readouts.
std::int64_t screen_pixels(const PanelComposite& panel, const PanelInstrument& inst, float radius) {
    using K = PanelInstrumentKind;
    const auto& l0 = inst.layers[0];
    const double w0 = l0 ? inst.scale * static_cast<double>(l0->width) : 0.0;
    const double h0 = l0 ? inst.scale * static_cast<double>(l0->height) : 0.0;
    switch (inst.kind) {
    case K::Compass: {
        const double w = l0 ? w0 : 72.0, h = l0 ? h0 : 36.0;
        return 2 * rect_area(panel, inst.x - 0.36 * w, inst.y - 0.24 * h, 0.72 * w, 0.48 * h);
    }
    case K::HobbsMeter: return rect_area(panel, inst.x - 14.0 * inst.scale - 2, inst.y - 5, 30, 9);
    case K::FmsCdu: {
        const double w = l0 ? w0 : 180.0, h = l0 ? h0 : 140.0;
        return 2 * rect_area(panel, inst.x - 0.4 * w, inst.y - 0.42 * h, 0.8 * w, 0.56 * h);
    }
    case K::AudioPanel: return 2 * (2 * 25 + 3 * 16);
    case K::EfisHsi:
        return 2 * rect_area(panel, inst.x - 1.05 * radius, inst.y - 1.05 * radius, 2.1 * radius, 2.1 * radius);
    default: return 0;
    }
}

struct Visits {
    std::int64_t bitmap = 0;
    std::int64_t screen = 0;
};

Visits visited_pixels(const PanelComposite& panel) {
    Visits visits;
    std::int64_t& total = visits.bitmap;
    for (const PanelInstrument& inst : panel.instruments) {
        const auto& layer0 = inst.layers[0];
        const float radius = (layer0 ? 0.45f * static_cast<float>(std::min(layer0->width, layer0->height)) : 52.0f) *
                             inst.scale;
        visits.screen += screen_pixels(panel, inst, radius);
        total += strip_pixels(panel, inst);
        const std::optional<KindBlits> blits = kind_blits(inst.kind);
        if (!blits) continue;
        for (std::size_t k = 0; k < kPanelLayerCount; ++k) {
            if (!inst.layers[k]) continue;
            if (inst.kind == PanelInstrumentKind::Heading && k >= 3 && strip_shaped(*inst.layers[k])) continue;
            if (blits->both[k]) total += 2 * blit_box(panel, inst, *inst.layers[k]);
            if (blits->base_only[k]) total += blit_box(panel, inst, *inst.layers[k]);
        }
        if (blits->needle) {
            const auto& needle = inst.layers[2] ? inst.layers[2] : inst.layers[1];
            if (needle) total += 2 * blit_box(panel, inst, *needle);
        }
    }
    return visits;
}

// ---------------------------------------------------------------------------
// Repaint
// ---------------------------------------------------------------------------

// One second of the airliner's climb at 60 Hz: its flight states and its
// route, the same every frame or sliding towards the aircraft at 250 kt.
struct GlassFrames {
    std::vector<DatarefMap> stores;
    std::vector<PanelRoute> routes;
};

GlassFrames glass_frames(bool route_moves) {
    constexpr std::size_t kFrames = 60;
    constexpr float kNmPerFrame = 250.0f / 3600.0f / 60.0f;
    GlassFrames frames{std::vector<DatarefMap>(kFrames), std::vector<PanelRoute>(kFrames, test::demo_glass_route())};
    for (std::size_t i = 0; i < kFrames; ++i) {
        test::set_demo_airliner_state(frames.stores[i], static_cast<float>(i) / 60.0f);
        if (!route_moves) continue;
        for (RouteFix& f : frames.routes[i].fixes) f.ahead_nm -= kNmPerFrame * static_cast<float>(i);
        for (TcasTarget& t : frames.routes[i].traffic) t.ahead_nm -= 0.5f * kNmPerFrame * static_cast<float>(i);
    }
    return frames;
}

void BM_DemoPanelRepaint(benchmark::State& state) {
    std::optional<PanelComposite> panel = test::load_demo_panel();
    if (!panel) {
        state.SkipWithError("the demo trainer's panel does not load");
        return;
    }
    // One second of frames at 60 Hz, prepared outside the timing.
    std::vector<DatarefMap> frames(60);
    for (std::size_t i = 0; i < frames.size(); ++i)
        test::set_demo_flight_state(frames[i], static_cast<float>(i) / 60.0f);
    panel->route = test::demo_route();
    const Visits visits = visited_pixels(*panel);
    std::size_t frame = 0;
    for (auto _ : state) {
        repaint_panel(*panel, frames[frame]);
        frame = (frame + 1) % frames.size();
        benchmark::DoNotOptimize(panel->base.data());
        benchmark::DoNotOptimize(panel->lit.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (visits.bitmap + visits.screen));
    state.counters["visited_px"] = static_cast<double>(visits.bitmap + visits.screen);
    state.counters["bitmap_px"] = static_cast<double>(visits.bitmap);
    state.counters["screen_px"] = static_cast<double>(visits.screen);
    state.counters["instruments"] = static_cast<double>(panel->instruments.size());
}
BENCHMARK(BM_DemoPanelRepaint)->Unit(benchmark::kMicrosecond);

void BM_DemoPanelRepaintWithPlan(benchmark::State& state) {
    std::optional<PanelComposite> panel = test::load_demo_panel();
    if (!panel) {
        state.SkipWithError("the demo trainer's panel does not load");
        return;
    }
    FmsRoute plan;
    plan.set_waypoints(test::scattered_plan(static_cast<std::size_t>(state.range(0))));
    SceneWorld scene;
    scene.icao = "KSEA";
    scene.origin_lat = test::kKseaLatDeg;
    scene.origin_lon = test::kKseaLonDeg;
    std::vector<DatarefMap> frames(60);
    for (std::size_t i = 0; i < frames.size(); ++i)
        test::set_demo_flight_state(frames[i], static_cast<float>(i) / 60.0f);
    const Vec3 right{1.0f, 0.0f, 0.0f}, forward{0.0f, 0.0f, -1.0f};
    std::size_t frame = 0;
    for (auto _ : state) {
        // 60 m/s north.
        const Vec3 position{0.0f, 300.0f, -1.0f * static_cast<float>(frame)};
        panel->route = build_panel_route(plan, scene, {}, position, right, forward, {});
        repaint_panel(*panel, frames[frame]);
        frame = (frame + 1) % frames.size();
        benchmark::DoNotOptimize(panel->base.data());
        benchmark::DoNotOptimize(panel->lit.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DemoPanelRepaintWithPlan)->Arg(100)->Arg(52'000)->Unit(benchmark::kMicrosecond);

void BM_GlassCockpitRepaint(benchmark::State& state) {
    std::optional<PanelComposite> panel = test::load_demo_glass_panel();
    if (!panel) {
        state.SkipWithError("the Wren's blank panel sheet does not load");
        return;
    }
    const GlassFrames frames = glass_frames(state.range(0) != 0);
    std::size_t frame = 0;
    std::uint64_t changed = 0;
    for (auto _ : state) {
        panel->route = frames.routes[frame];
        repaint_panel(*panel, frames.stores[frame]);
        frame = (frame + 1) % frames.stores.size();
        for (const PanelRect& r : panel->last_repaint.changed)
            changed += static_cast<std::uint64_t>(r.right - r.left) * static_cast<std::uint64_t>(r.bottom - r.top);
        benchmark::DoNotOptimize(panel->base.data());
        benchmark::DoNotOptimize(panel->lit.data());
        benchmark::ClobberMemory();
    }
    state.counters["changed_px"] =
        benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GlassCockpitRepaint)->ArgName("route_moves")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GnsScreen(benchmark::State& state) {
    constexpr std::int32_t kWidth = 208, kHeight = 98;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(4 * kWidth * kHeight));
    const PanelLayer layer{pixels, kWidth, kHeight};
    const std::vector<RouteFix> route = {{0.6f, 3.9f, "KSEA"}, {-1.8f, 8.2f, "SEA"}, {4.0f, 17.5f, "ALKIA"},
                                         {9.5f, 30.2f, "PAE"}, {12.0f, 61.0f, "BLI"}};
    GnsScreenInputs in;
    in.x = in.y = 4;
    in.w = 200;
    in.h = 90;
    in.com_active = 11830.0f;
    in.com_standby = 12450.0f;
    in.nav_active = 11030.0f;
    in.nav_standby = 11390.0f;
    in.heading_deg = 127.0f;
    in.airspeed_kt = 96.0f;
    in.deviation_dot = 0.8f;
    in.range_nm = 10.0f;
    in.route_fixes = route;
    std::uint8_t page = 0;
    for (auto _ : state) {
        in.page = page;
        page = static_cast<std::uint8_t>((page + 1) & 7u);
        draw_gns430(layer, in);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GnsScreen)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Upload
// ---------------------------------------------------------------------------

GpuDevice* device() {
    static std::optional<GpuDevice> d = [] {
        auto r = create_headless_device();
        return r ? std::optional<GpuDevice>(std::move(*r)) : std::nullopt;
    }();
    return d ? &*d : nullptr;
}

void BM_PanelUpload(benchmark::State& state) {
    if (!device() || !device()->make_current()) {
        state.SkipWithError("no GPU device");
        return;
    }
    const auto w = static_cast<std::uint32_t>(state.range(0)), h = static_cast<std::uint32_t>(state.range(1));
    std::vector<std::uint8_t> base(4ull * w * h), lit(4ull * w * h);
    for (std::size_t i = 0; i < base.size(); ++i) {
        base[i] = static_cast<std::uint8_t>(i * 7);
        lit[i] = static_cast<std::uint8_t>(i * 13);
    }
    gl::Texture base_texture = gl::upload_texture_srgb(w, h, base, "dynamic_cockpit_panel");
    gl::Texture lit_texture = gl::upload_texture_srgb(w, h, lit, "dynamic_cockpit_panel_lit");
    glFinish();
    for (auto _ : state) {
        base_texture.write_rgba8(base);
        lit_texture.write_rgba8(lit);
        glFinish();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(base.size() + lit.size()));
}
BENCHMARK(BM_PanelUpload)->Args({1024, 556})->Args({2048, 2048})->Unit(benchmark::kMicrosecond);

void BM_GlassCockpitFrame(benchmark::State& state) {
    if (!device() || !device()->make_current()) {
        state.SkipWithError("no GPU device");
        return;
    }
    const auto wren = load_acf(test::demo_wren_dir() / "Corvane_Wren.acf");
    std::optional<CockpitPanel> panel =
        wren ? CockpitPanel::load(*device(), *wren, test::demo_wren_dir(), find_panel_root(test::demo_wren_dir()))
             : std::nullopt;
    if (!panel) {
        state.SkipWithError("the Wren's blank panel sheet does not load");
        return;
    }
    const GlassFrames frames = glass_frames(state.range(0) != 0);
    std::size_t frame = 0;
    for (auto _ : state) {
        panel->set_route(frames.routes[frame]);
        panel->update(frames.stores[frame]);
        frame = (frame + 1) % frames.stores.size();
        glFinish();
    }
}
BENCHMARK(BM_GlassCockpitFrame)->ArgName("route_moves")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
