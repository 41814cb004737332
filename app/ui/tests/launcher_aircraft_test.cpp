// The launcher's aircraft section: the filter, the cards' order and number,
// the icon textures (shared by picture, retried while a picture does not
// decode), the card clicks, and the HUD's aircraft list.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/config/aircraft_files.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/launcher.hpp"
#include "corvane/ui/windows.hpp"
#include "launcher_test_support.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// A small valid PNG picture.
std::string png_bytes(std::uint32_t w = 4, std::uint32_t h = 2) {
    const std::vector<std::uint8_t> rgba(std::size_t{4} * w * h, 180);
    auto png = encode_png(rgba, w, h);
    EXPECT_TRUE(png.has_value());
    return png ? std::string(reinterpret_cast<const char*>(png->data()), png->size()) : std::string();
}

AircraftEntry entry(std::string label, fs::path path) { return AircraftEntry{std::move(label), "Other", std::move(path)}; }

// The shown labels of the cards drawn in the last pass, in order.
std::vector<std::string> card_labels(const UiProbe& probe, const App& app) {
    std::vector<std::string> labels;
    for (const UiProbeItem& item : probe.items())
        for (const AircraftEntry& e : app.aircraft_list)
            if (item.kind == UiProbeKind::Widget && item.label == e.label && item.on.has_value()) {
                labels.push_back(item.label);
                break;
            }
    return labels;
}

TEST(LauncherAircraft, TheFilterKeepsLabelsHoldingTheTrimmedTextInAnyCase) {
    const std::vector<AircraftEntry> entries = {
        entry("Boeing 737-800 (Heavy Metal)", "/t/Aircraft/Heavy Metal/B738/b738.acf"),
        entry("Cessna 172SP (General Aviation)", "/t/Aircraft/General Aviation/C172/c172.acf"),
        entry("Lockheed F-22 Raptor (Fighters)", "/t/Aircraft/Fighters/F22/raptor.acf"),
    };
    struct Case {
        const char* filter;
        std::vector<std::size_t> passing;
    };
    const Case cases[] = {
        {"", {0, 1, 2}},
        {" \t ", {0, 1, 2}},           // blanks only: every entry
        {"CESSNA", {1}},               // capitals match lower case
        {"  f-22 ", {2}},              // trimmed, lower case matches capitals
        {"7", {0, 1}},
        {"b738", {}},                  // only in the path
        {"general aviation/", {}},     // the path's folder, not the label's
        {"heavy metal)", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(filter_aircraft_entries(entries, c.filter), c.passing);
    }
}

// Icons for the entries whose file name starts with "i"; counts its calls.
int g_lookups = 0;
std::optional<fs::path> icon_when_named_i(const fs::path& acf) {
    ++g_lookups;
    if (acf.filename().string().starts_with("i")) return fs::path(acf).replace_extension(".png");
    return std::nullopt;
}

TEST(LauncherAircraft, CardsPutTheSelectedFirstThenThoseWithAnIconThenTheListOrder) {
    // 0 plain, 1 icon, 2 plain, 3 icon, 4 plain.
    const std::vector<AircraftEntry> entries = {
        entry("A (x)", "/t/a.acf"), entry("B (x)", "/t/ib.acf"), entry("C (x)", "/t/c.acf"),
        entry("D (x)", "/t/id.acf"), entry("E (y)", "/t/e.acf"),
    };
    struct Case {
        std::size_t selected;
        const char* filter;
        std::vector<std::size_t> order;
    };
    const Case cases[] = {
        {2, "", {2, 1, 3, 0, 4}},
        {3, "", {3, 1, 0, 2, 4}},
        {9, "", {1, 3, 0, 2, 4}},  // no entry selected
        {1, "(x", {1, 3, 0, 2}},
        {4, "(x", {1, 3, 0, 2}},   // the selected one filtered out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.selected << " '" << c.filter << "'");
        g_lookups = 0;
        std::vector<std::size_t> order;
        for (const AircraftCard& card : launcher_aircraft_cards(entries, c.filter, c.selected, icon_when_named_i))
            order.push_back(card.index);
        EXPECT_EQ(order, c.order);
        // Each shown entry's icon is looked up once, not per comparison.
        EXPECT_EQ(g_lookups, static_cast<int>(c.order.size()));
    }
}

TEST(LauncherAircraft, ThirteenMatchesShowTwelveCardsTheSelectedFirst) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    for (int i = 1; i <= 13; ++i)
        app.aircraft_list.push_back(entry(fmt::format("Jet {:02} (Jets)", i), dir / fmt::format("Jet{}/jet.acf", i)));
    app.aircraft_list.push_back(entry("Glider (Gliders)", dir / "Glider/glider.acf"));
    app.aircraft_index = 11;  // "Jet 12"
    app.aircraft_filter = "jet";
    test::UiDriver ui(app);
    ui.passes(2);

    std::vector<std::string> want = {"Jet 12 (Jets)"};
    for (int i = 1; i <= 11; ++i) want.push_back(fmt::format("Jet {:02} (Jets)", i));
    EXPECT_EQ(card_labels(ui.probe(), app), want);  // "Jet 13" only once the filter narrows
}

TEST(LauncherAircraft, ACardClickSelectsItsAircraftAndAsksForItEvenWhenSelected) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    app.aircraft_list = {entry("Alpha (A)", dir / "A/alpha.acf"), entry("Bravo (B)", dir / "B/bravo.acf")};
    test::UiDriver ui(app);
    ui.passes(2);

    UiRequests r = ui.click("Bravo (B)");
    EXPECT_EQ(app.aircraft_index, 1u);
    EXPECT_EQ(r.aircraft_path, dir / "B/bravo.acf");
    ui.passes(2);
    EXPECT_EQ(card_labels(ui.probe(), app), (std::vector<std::string>{"Bravo (B)", "Alpha (A)"}));

    r = ui.click("Bravo (B)");
    EXPECT_EQ(r.aircraft_path, dir / "B/bravo.acf");
    EXPECT_TRUE(app.show_launcher);  // loading is the frame's, after the pass
}

// The picture picks as the caption does: a click on its top edge, its
// middle and just above the caption.
TEST(LauncherAircraft, AClickOnACardsPictureSelectsItsAircraftAndAsksForIt) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    dir.write("A/alpha_icon11.png", png_bytes());
    dir.write("B/bravo_icon11.png", png_bytes());
    app.aircraft_list = {entry("Alpha (A)", dir.write("A/alpha.acf")), entry("Bravo (B)", dir.write("B/bravo.acf"))};
    test::UiDriver ui(app);
    ui.passes(3);
    const UiProbeItem* picture = ui.probe().find("##Bravo (B) picture");
    const UiProbeItem* caption = ui.probe().find("Bravo (B)");
    ASSERT_TRUE(picture && caption);
    const float x = picture->centre().x;
    for (const float y : {picture->min.y + 1.0f, picture->centre().y, caption->min.y - 1.0f}) {
        SCOPED_TRACE(y - picture->min.y);
        app.aircraft_index = 0;
        const UiRequests r = ui.click_at(ImVec2(x, y));
        EXPECT_EQ(app.aircraft_index, 1u);
        EXPECT_EQ(r.aircraft_path, dir / "B/bravo.acf");
        ui.passes(2);
    }
}

TEST(LauncherAircraft, AircraftSharingAnIconPictureShareOneTexture) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    // Neither aircraft has a picture of its own name: both take the
    // folder's first "_icon" picture.
    dir.write("Pair/pair_icon.png", png_bytes());
    app.aircraft_list = {entry("One (Pair)", dir.write("Pair/one.acf")), entry("Two (Pair)", dir.write("Pair/two.acf"))};
    test::UiDriver ui(app);
    ui.passes(3);
    ASSERT_EQ(app.aircraft_icon_textures.size(), 1u);
    EXPECT_EQ(app.aircraft_icon_textures.begin()->first, dir / "Pair/pair_icon.png");
    EXPECT_EQ(app.ui_textures.images.size(), 1u);
}

TEST(LauncherAircraft, AnIconThatDoesNotDecodeShowsNoPictureAndIsTriedAgain) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    app.aircraft_list = {entry("Broken (B)", dir.write("B/broken.acf"))};
    dir.write("B/broken_icon11.png", "not a picture");
    test::UiDriver ui(app);
    ui.passes(3);
    EXPECT_TRUE(app.aircraft_icon_textures.empty());
    EXPECT_TRUE(app.ui_textures.images.empty());

    dir.write("B/broken_icon11.png", png_bytes());
    ui.pass();
    EXPECT_EQ(app.aircraft_icon_textures.size(), 1u);
}

// The HUD's picker list in the HUD window's place.
void hud_with_aircraft_list(App& app, UiPass& pass) { ui_aircraft_list(app, pass); }

TEST(LauncherAircraft, TheHudListShowsEveryEntryInListOrderAndAsksForTheClickedOne) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    dir.write("B/bravo_icon11.png", png_bytes());
    app.aircraft_list = {entry("Alpha (A)", dir / "A/alpha.acf"), entry("Bravo (B)", dir.write("B/bravo.acf")),
                         entry("Charlie (C)", dir / "C/charlie.acf")};
    app.aircraft_filter = "charlie";  // the launcher's filter does not apply
    app.aircraft_index = 2;
    test::hide_all_ui(app);
    app.show_hud = true;
    std::array<UiWindow, kUiWindowCount> rows;
    std::copy(ui_window_table().begin(), ui_window_table().end(), rows.begin());
    rows[2].body = hud_with_aircraft_list;
    app.ui_pass = [&rows](App& a) { return ui_pass_with(a, rows); };
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_EQ(card_labels(ui.probe(), app), (std::vector<std::string>{"Alpha (A)", "Bravo (B)", "Charlie (C)"}));
    EXPECT_EQ(ui.probe().find("Charlie (C)")->on, true);

    const UiRequests r = ui.click("Alpha (A)");
    EXPECT_EQ(app.aircraft_index, 0u);
    EXPECT_EQ(r.aircraft_path, dir / "A/alpha.acf");
}

}  // namespace
}  // namespace corvane
