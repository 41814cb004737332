// The demo trainer's panel, loaded from the demo tree and repainted from an
// empty store and from a flight state, compared byte for byte with committed
// crops (see panel_golden.hpp); and the demo fighters' speed readouts.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_gns.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/testing/demo_panel.hpp"
#include "corvane/testing/panel_text.hpp"
#include "panel_golden.hpp"

namespace corvane {
namespace {

// The left half (six-pack, engine row, switches) and the right half (radio
// stack, displays) below the glare shield.
struct Crop {
    const char* name;
    std::uint32_t x, y, width, height;
};
constexpr Crop kCrops[] = {{"left", 0, 44, 512, 512}, {"right", 512, 44, 512, 512}};

void expect_crops(PanelComposite& panel, const std::string& state) {
    for (const Crop& c : kCrops) {
        const std::string name = "demo_" + state + "_" + c.name;
        EXPECT_TRUE(test::matches_panel_golden(name + "_base",
                                               test::crop_rgba(panel.base, panel.width, c.x, c.y, c.width, c.height),
                                               c.width, c.height));
        EXPECT_TRUE(test::matches_panel_golden(name + "_lit",
                                               test::crop_rgba(panel.lit, panel.width, c.x, c.y, c.width, c.height),
                                               c.width, c.height));
    }
}

TEST(PanelGolden, DemoPanelEmptyStore) {
    auto panel = test::load_demo_panel();
    ASSERT_TRUE(panel);
    repaint_panel(*panel, DatarefMap{});
    expect_crops(*panel, "empty");
}

TEST(PanelGolden, DemoPanelInFlight) {
    auto panel = test::load_demo_panel();
    ASSERT_TRUE(panel);
    DatarefMap store;
    test::set_demo_flight_state(store, 0.0f);
    panel->route = test::demo_route();
    repaint_panel(*panel, store);
    expect_crops(*panel, "flight");
}

TEST(PanelDemo, TheTrainersPanelResolvesAllButItsSkippedInstruments) {
    const auto panel = test::load_demo_panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width, 1024u);
    EXPECT_EQ(panel->height, 556u);
    EXPECT_FALSE(panel->preview);
    // 35 instruments: the low-volts lamp (its condition), the font sheet and
    // the failure flag are skipped; the fuel placard is baked.
    EXPECT_EQ(panel->instrument_count, 35u);
    EXPECT_EQ(panel->resolved_count, 32u);
    ASSERT_EQ(panel->instruments.size(), 31u);
    std::vector<bool> seen(kPanelInstrumentKindCount);
    for (const PanelInstrument& i : panel->instruments) seen[static_cast<std::size_t>(i.kind)] = true;
    for (std::size_t kind = 1; kind < kPanelInstrumentKindCount; ++kind) EXPECT_TRUE(seen[kind]) << "kind " << kind;
}

PackedColor pixel_of(const PanelComposite& p, std::int64_t x, std::int64_t y) {
    const std::size_t i = 4 * (static_cast<std::size_t>(y) * p.width + static_cast<std::size_t>(x));
    return pack_color(p.base[i], p.base[i + 1], p.base[i + 2], p.base[i + 3]);
}

const PanelInstrument* first_of_kind(const PanelComposite& p, PanelInstrumentKind kind) {
    for (const PanelInstrument& i : p.instruments)
        if (i.kind == kind) return &i;
    return nullptr;
}

TEST(PanelDemo, TheTrainersDisplaysHaveRoomForTheirTexts) {
    auto panel = test::load_demo_panel();
    ASSERT_TRUE(panel);
    DatarefMap store;
    test::set_demo_flight_state(store, 0.0f);
    repaint_panel(*panel, store);

    // The GNS 530's screen: 220 × 115. Its frequencies (seven cells, 41
    // pixels from 3 in) stay inside the 72-pixel column, the selected COM
    // standby inside its highlight, and the CDI source row below NAV standby.
    const PanelInstrument* gns = first_of_kind(*panel, PanelInstrumentKind::GnsUnit);
    ASSERT_TRUE(gns);
    const GnsScreenRect screen = gns_screen_rect(*gns);
    EXPECT_GE(screen.w, 220);
    EXPECT_GE(screen.h, 115);
    const std::int32_t split = screen.x + screen.w * 33 / 100;
    constexpr PackedColor kSelection = pack_color(42, 218, 238);
    EXPECT_EQ(pixel_of(*panel, screen.x + 3 + 41, screen.y + 22), kSelection);  // past "121.700", still lit
    EXPECT_LT(screen.x + 3 + 41, split);
    EXPECT_GT(screen.h - 10, 50 + 7);

    // The electronic attitude display: its mode text above the ball and its
    // speed text left of it lie on the display's glass, which reaches past
    // them (the panel's grey does not show beside them).
    const PanelInstrument* pfd = first_of_kind(*panel, PanelInstrumentKind::EfisAttitude);
    ASSERT_TRUE(pfd && pfd->layers[0]);
    const float j = 0.45f * static_cast<float>(std::min(pfd->layers[0]->width, pfd->layers[0]->height)) * pfd->scale;
    const auto mode_x = static_cast<std::int64_t>(pfd->x - 0.85f * j), mode_y = static_cast<std::int64_t>(pfd->y - 1.15f * j);
    const auto speed_x = static_cast<std::int64_t>(pfd->x - 1.15f * j), speed_y = static_cast<std::int64_t>(pfd->y - 4.0f);
    constexpr PackedColor kGlass = pack_color(10, 14, 18);
    for (std::int64_t x = mode_x - 2; x < mode_x + 6 * 13 + 1; ++x) EXPECT_EQ(pixel_of(*panel, x, mode_y - 2), kGlass) << x;
    for (std::int64_t y = speed_y - 2; y < speed_y + 9; ++y) EXPECT_EQ(pixel_of(*panel, speed_x - 2, y), kGlass) << y;
}

// The demo fighters cruise near 600 kt and may reach their Vne (730 and
// 750 kt). The round airspeed dial's needle stops at 200 kt, so their panels
// carry none; their digit readout shows the cruise speed and the Vne as they are.
TEST(PanelDemo, TheFightersReadTheirCruiseAndTopSpeeds) {
    constexpr PackedColor kReadoutDigits = pack_color(240, 255, 240);
    for (const char* path : {"Aircraft/Fighters/Viggen JA37/VIGGEN37.acf", "Aircraft/Fighters/F-4 Phantom/F-4.acf"}) {
        SCOPED_TRACE(path);
        const std::filesystem::path file = std::filesystem::path(CORVANE_DEMO_DIR) / path;
        const auto aircraft = load_acf(file);
        ASSERT_TRUE(aircraft);
        const std::filesystem::path dir = file.parent_path();
        auto panel = compose_panel(*aircraft, dir, find_panel_root(dir), 16384);
        ASSERT_TRUE(panel);
        EXPECT_EQ(first_of_kind(*panel, PanelInstrumentKind::Airspeed), nullptr);
        const PanelInstrument* readout = first_of_kind(*panel, PanelInstrumentKind::EfisAirspeed);
        ASSERT_TRUE(readout);
        // The readout's three digits start 12 pixels (times its scale) left
        // of its centre, 4 above it.
        const auto x = static_cast<std::int32_t>(readout->x - 12.0f * readout->scale);
        const auto y = static_cast<std::int32_t>(readout->y - 4.0f);
        for (const float kt : {584.0f, aircraft->vne_kts}) {
            DatarefMap store;
            store.set("sim/flightmodel/position/indicated_airspeed", kt);
            repaint_panel(*panel, store);
            EXPECT_TRUE(test::panel_shows_text(panel->base, static_cast<std::int32_t>(panel->width),
                                               static_cast<std::int32_t>(panel->height), x, y,
                                               fmt::format("{:.0f}", kt), kReadoutDigits));
        }
    }
}

// The trainer's directional gyro at three headings: one card, turned so the
// heading stands under the lubber line, inside a still bezel.
TEST(HeadingCard, OneCardTurnsWithTheHeading) {
    auto panel = test::load_demo_panel();
    ASSERT_TRUE(panel);
    const PanelInstrument* dg = first_of_kind(*panel, PanelInstrumentKind::Heading);
    ASSERT_TRUE(dg && dg->layers[0]);
    const std::uint32_t side = dg->layers[0]->width;
    const auto left = static_cast<std::uint32_t>(dg->x) - side / 2, top = static_cast<std::uint32_t>(dg->y) - side / 2;
    for (const int heading : {0, 90, 225}) {
        DatarefMap store;
        store.set("sim/flightmodel/position/psi", static_cast<float>(heading));
        repaint_panel(*panel, store);
        EXPECT_TRUE(test::matches_panel_golden(fmt::format("heading_card_{:03}", heading),
                                               test::crop_rgba(panel->base, panel->width, left, top, side, side), side,
                                               side));
    }
}

}  // namespace
}  // namespace corvane
