// Feeds arbitrary text as an aircraft's panel block to the cockpit panel:
// the block is parsed, composited against a small bitmap tree made once at
// start, and repainted twice. Every instrument kept must lie at a finite
// position and every image must keep its size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/panel_block.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_repaint.hpp"

namespace {

namespace fs = std::filesystem;
using namespace corvane;

constexpr std::size_t kMaxInstruments = 64;

void write_png(const fs::path& path, std::uint32_t w, std::uint32_t h, std::uint8_t shade, std::uint8_t alpha) {
    std::vector<std::uint8_t> px(4ull * w * h);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = shade;
        px[i + 1] = static_cast<std::uint8_t>(shade + i / 4);
        px[i + 2] = static_cast<std::uint8_t>(255 - shade);
        px[i + 3] = alpha;
    }
    const auto bytes = encode_png(px, w, h);
    if (!bytes) std::abort();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<std::streamsize>(bytes->size()));
}

// root/Resources/bitmaps/cockpit: bitmaps for most loader paths (dials with
// layers, a turning card, displays, strips, a "_lit", an unreadable file);
// root/aircraft/cockpit_3d/-PANELS-/Panel.png: a 48 × 32 sheet.
struct Tree {
    fs::path root = fs::temp_directory_path() / ("corvane_panel_fuzz_" + std::to_string(::getpid()));
    Tree() {
        const fs::path shared = root / "Resources/bitmaps/cockpit";
        fs::create_directories(shared);
        fs::create_directories(root / "aircraft/cockpit_3d/-PANELS-");
        write_png(root / "aircraft/cockpit_3d/-PANELS-/Panel.png", 48, 32, 60, 255);
        struct Bitmap {
            const char* name;
            std::uint32_t w, h;
        };
        const Bitmap bitmaps[] = {
            {"asi_ga", 20, 20},       {"asi_ga-1", 3, 16},     {"asi_ga-4", 5, 5},    {"alt_ga", 20, 20},
            {"alt_ga-2", 3, 12},      {"alt_ga-3", 3, 18},     {"horizon_ga", 20, 20}, {"horizon_ga-1", 48, 48},
            {"turn_slip_ga", 20, 20}, {"turn_slip_ga-3", 4, 20}, {"vor_1_obs-2", 2, 16}, {"engine_oilt-2", 18, 6},
            {"el_screen", 30, 20},    {"rad_head", 40, 12},    {"rad_head_lit", 40, 12}, {"led-1", 140, 10},
            {"needle-1", 4, 10},      {"strip", 200, 40},      {"placard", 12, 8},     {"placard-1", 14, 10},
            {"placard-2", 80, 10},
        };
        for (const Bitmap& b : bitmaps) write_png(shared / (std::string(b.name) + ".png"), b.w, b.h, 200, 255);
        std::ofstream(shared / "broken.png") << "not a picture";
    }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Tree tree;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    AcfAircraft aircraft;
    aircraft.panel_instruments = parse_panel_block(text, "PANEL_3D_BEGIN", "PANEL_3D_END");
    // Long blocks only repeat what short ones reach (the unit tests load
    // 5,000 instruments); keeping them short keeps the run quick.
    if (aircraft.panel_instruments.size() > kMaxInstruments) aircraft.panel_instruments.resize(kMaxInstruments);
    for (const AcfPanelInstrument& i : aircraft.panel_instruments) aircraft.panel_has_negative_y |= i.y < -20.0f;

    std::optional<PanelComposite> panel = compose_panel(aircraft, tree.root / "aircraft", tree.root, 16384);
    if (!panel) std::abort();  // the background is always there
    for (const PanelInstrument& i : panel->instruments)
        if (!std::isfinite(i.x) || !std::isfinite(i.y) || !std::isfinite(i.scale) ||
            static_cast<std::size_t>(i.kind) >= kPanelInstrumentKindCount)
            std::abort();

    repaint_panel(*panel, DatarefMap{});
    DatarefMap store;
    store.set("sim/flightmodel/position/indicated_airspeed", 140.0f);
    store.set("sim/cockpit2/gauges/indicators/altitude_ft_pilot", -1e30f);
    store.set("sim/flightmodel/engine/POINT_tacrad[0]", std::nanf(""));
    store.set("sim/cockpit2/gauges/indicators/slip_deg", 1e9f);
    panel->route.fixes.push_back({1.0f, 2.0f, "FUZZ"});
    repaint_panel(*panel, store);
    const std::size_t bytes = 4ull * panel->width * panel->height;
    if (panel->base.size() != bytes || panel->lit.size() != bytes) std::abort();
    return 0;
}
