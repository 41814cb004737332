// The demo trainer's panel, loaded from the demo tree and repainted from an
// empty store and from a flight state, compared byte for byte with committed
// crops (see panel_golden.hpp).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/testing/demo_panel.hpp"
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

}  // namespace
}  // namespace corvane
