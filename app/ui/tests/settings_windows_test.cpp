// The settings window with its data output table, the QuickFlight window
// and the two Zephra 10 windows, driven headless through the UI pass. All
// of them edit the App's SettingsState and QuickFlightSetup only; windows
// that share a field show one value.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/ui_textures.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/ui/dialogs.hpp"
#include "dialog_test_support.hpp"

namespace corvane {
namespace {

// Opens chosen windows on a test App, works them as a user's mouse would and compares the App's
// fields with what the UI drew. A window test names its windows by their show flags, wraps the App
// in a UiDriver and runs passes before it looks anything up, since the probe answers for what a
// pass has drawn. Clicks and lookups go by an item's label, narrowed by one of these window titles
// where two windows may hold the same one. The App belongs to the test, so it can also set a field
// directly and let the next pass show it. The tile rule and the text helpers are checked without a
// window.
constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kQuickFlight = "Zephra 10 — QuickFlight Setup";
constexpr std::string_view kZp10Rendering = "Rendering Options (Zephra 10)";
constexpr std::string_view kZp10DataIo = "Data Input & Output (Zephra 10)";

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

TEST(SettingsWindow, OpensOnGraphicsAndATabSwapsThePageInTheClickingPass) {
    App app = test::app_with_windows({&App::show_settings});
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_NE(ui.probe().find("##visual_effects", kSettings), nullptr);
    EXPECT_EQ(ui.probe().find("Master Audio Volume", kSettings), nullptr);

    ui.click("Sound", kSettings);  // the pass of the release is the last of the click
    EXPECT_EQ(app.settings.settings_tab, 1u);
    EXPECT_NE(ui.probe().find("Master Audio Volume", kSettings), nullptr);
    // The old page's items have to be gone too: finding the new slider alone would also hold if
    // both pages were drawn at once.
    EXPECT_EQ(ui.probe().find("##visual_effects", kSettings), nullptr);

    ui.click("Data Output", kSettings);
    EXPECT_NE(ui.probe().find("##data_output_search", kSettings), nullptr);
    EXPECT_EQ(ui.probe().find("Master Audio Volume", kSettings), nullptr);
}

// General is opened first and the other four tabs in the loop, each drawing the slider for the
// same field.
TEST(SettingsWindow, FiveTabsShareOneVolume) {
    App app = test::app_with_windows({&App::show_settings});
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("General", kSettings);
    const UiProbeItem* slider = ui.probe().find("Master Audio Volume", kSettings);
    ASSERT_NE(slider, nullptr);
    // Its left end: the volume goes to 0.
    ui.click_at(ImVec2(slider->min.x + 2.0f, slider->centre().y));
    // The click lands two pixels inside the slider's edge, so the value comes out near zero and
    // not exactly at it.
    EXPECT_LT(app.settings.master_volume, 0.05f);
    // Compared exactly below: drawing the slider on another tab must not round or rewrite the
    // volume.
    const float volume = app.settings.master_volume;
    for (const char* tab : {"Sound", "Network", "Joystick", "Keyboard"}) {
        ui.click(tab, kSettings);
        EXPECT_NE(ui.probe().find("Master Audio Volume", kSettings), nullptr) << tab;
        EXPECT_EQ(app.settings.master_volume, volume) << tab;
    }
}

TEST(SettingsWindow, LevelSlidersStopAtZeroAndFour) {
    struct Case {
        GraphicsOption option;
        const char* slider;
        const char* lowest;
        const char* highest;
    };
    const Case cases[] = {
        {GraphicsOption::VisualEffects, "##visual_effects", "Minimal", "Maximum (HDR+SSAO)"},
        {GraphicsOption::TextureQuality, "##texture_quality", "Minimal", "Maximum (Uncompressed)"},
        {GraphicsOption::Antialiasing, "##antialiasing", "None", "8x SSAA"},
        {GraphicsOption::WorldObjects, "##world_objects", "Minimal", "Maximum"},
        {GraphicsOption::ReflectionDetail, "##reflection_detail", "Minimal", "Maximum"},
    };
    App app = test::app_with_windows({&App::show_settings});
    test::UiDriver ui(app);
    ui.passes(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        const UiProbeItem* item = ui.probe().find(c.slider, kSettings);
        ASSERT_NE(item, nullptr);
        // Taken once, so that both drags start from the same point, whatever later passes draw.
        const ImVec2 centre = item->centre();
        // 2000 pixels carry the mouse far past the end of the slider, so the level has to stop at
        // its bound however wide the window is.
        test::drag(ui, centre, ImVec2(centre.x - 2000.0f, centre.y));
        EXPECT_EQ(graphics_level(app.settings, c.option), 0u);
        EXPECT_EQ(graphics_level_name(c.option, 0), c.lowest);
        test::drag(ui, centre, ImVec2(centre.x + 2000.0f, centre.y));
        EXPECT_EQ(graphics_level(app.settings, c.option), 4u);
        EXPECT_EQ(graphics_level_name(c.option, 4), c.highest);
        // A level beyond the table, here 200, takes the name of the highest level instead of
        // reading past the names.
        EXPECT_EQ(graphics_level_name(c.option, 200), c.highest);
    }
}

// The open tab is an index in the App's settings and not a state of the window, so it outlasts
// both ways of closing.
TEST(SettingsWindow, DoneAndTheCloseButtonCloseAndItReopensOnTheLastTab) {
    App app = test::app_with_windows({&App::show_settings});
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Sound", kSettings);
    ui.click("   Done   ", kSettings);
    EXPECT_FALSE(app.show_settings);

    // Setting the flag is all that reopening takes; the next passes draw the window on the page
    // the index still names.
    app.show_settings = true;
    ui.passes(2);
    EXPECT_NE(ui.probe().find("Master Audio Volume", kSettings), nullptr);
    ui.click_at(test::close_button_of("Settings"));
    EXPECT_FALSE(app.show_settings);
    app.show_settings = true;
    ui.passes(2);
    EXPECT_EQ(app.settings.settings_tab, 1u);
    EXPECT_NE(ui.probe().find("Master Audio Volume", kSettings), nullptr);
}

// ---------------------------------------------------------------------------
// Data output table
// ---------------------------------------------------------------------------

// The channel numbers of the rows the window drew, by their cockpit switch.
std::vector<std::string> channel_rows(const UiProbe& probe, std::string_view window) {
    // A label such as "##cockpit 21" loses its ten-character prefix and leaves "21". The rows keep
    // the order of the drawn labels, so a comparison with a list checks their order as well.
    std::vector<std::string> out;
    for (const std::string& label : test::drawn_labels(probe, window, "##cockpit "))
        out.push_back(label.substr(std::string_view("##cockpit ").size()));
    return out;
}

TEST(DataOutputTable, TheSearchShowsTheRowsHoldingIt) {
    struct Case {
        const char* search;
        std::vector<std::string> channels;
    };
    // The ten rows and one of our own with letters outside ASCII.
    const std::vector<std::string> all{"0", "3", "4", "17", "20", "21", "37", "45", "62", "132", "900"};
    // The text is trimmed and then looked for anywhere in a row, with case ignored for ASCII
    // letters alone. "ÉNERGIE" finds "Énergie électrique" because É has the same bytes in both and
    // the other letters fold; "énergie" begins with different bytes and finds nothing. A search of
    // blanks is empty once trimmed and shows every row.
    const Case cases[] = {
        {"", all},
        {"   ", all},
        {"  FUEL  ", {"45", "62"}},
        {"\u00a0fuel\u3000", {"45", "62"}},  // Unicode blanks trimmed too
        {"&", {"17", "20", "45", "62", "132"}},
        {"no such row", {}},
        // A letter outside ASCII matches its own bytes only.
        {"ÉNERGIE", {"900"}},
        {"énergie", {}},
    };
    App app = test::app_with_windows({&App::show_settings});
    app.settings.settings_tab = kSettingsDataOutputTab;
    // Added before the first pass, this makes eleven rows, the count checked after each search.
    app.settings.channels.push_back({"Énergie électrique", 900});
    test::UiDriver ui(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        app.settings.data_output_search = c.search;
        ui.passes(2);
        EXPECT_EQ(channel_rows(ui.probe(), kSettings), c.channels);
        EXPECT_EQ(app.settings.channels.size(), 11u);  // the filter only hides
    }
}

TEST(DataOutputTable, ChannelNumbersTakeThreeCharacters) {
    // Shorter numbers are padded with blanks on the left, so that the column lines up at its right
    // edge: 17 becomes " 17", while 132 fills the width.
    const std::pair<std::uint16_t, const char*> cases[] = {{0, "  0"}, {3, "  3"}, {17, " 17"}, {132, "132"}};
    for (const auto& [channel, text] : cases) EXPECT_EQ(data_output_channel_text(channel), text);
}

TEST(DataOutputTable, ASwitchTickedHereShowsInTheZephra10Grid) {
    // Each label is paired with the field it must set, so a switch wired to another column's field
    // fails on its own line of the table.
    const std::pair<const char*, bool DataOutputChannel::*> switches[] = {
        {"##udp 21", &DataOutputChannel::network_udp},
        {"##disk 21", &DataOutputChannel::write_to_disk},
        {"##graph 21", &DataOutputChannel::data_graph},
        {"##cockpit 21", &DataOutputChannel::show_in_cockpit},
    };
    App app = test::app_with_windows({&App::show_settings});
    app.settings.settings_tab = kSettingsDataOutputTab;
    app.settings.data_output_search = "LOC";  // a filtered view: row 21 alone
    test::UiDriver ui(app);
    ui.passes(2);
    ASSERT_EQ(channel_rows(ui.probe(), kSettings), std::vector<std::string>{"21"});
    // Index 5 counts in the full list 0, 3, 4, 17, 20, 21, since the search leaves the list itself
    // alone. The reference holds as long as no channel is added or removed during the test.
    const DataOutputChannel& row = app.settings.channels[5];
    ASSERT_EQ(row.channel_number, 21u);
    for (const auto& [label, member] : switches) {
        SCOPED_TRACE(label);
        // Each switch has to start off, or the click would turn it off and the check after it
        // would mean nothing.
        ASSERT_FALSE(row.*member);
        ui.click(label, kSettings);
        EXPECT_TRUE(row.*member);
        // The Zephra 10 window, over this one while it shows.
        app.show_data_io = true;
        ui.pass();
        EXPECT_EQ(test::on_state(ui.probe(), label, kZp10DataIo), true);
        // Closed before the next round, because it would otherwise lie over the switch to be
        // clicked in the settings window.
        app.show_data_io = false;
        ui.pass();
    }
}

// ---------------------------------------------------------------------------
// QuickFlight
// ---------------------------------------------------------------------------

TEST(QuickFlight, CardsPickPresetsAndChangeNothingElse) {
    App app = test::app_with_windows({&App::show_quickflight});
    // Kept to show that a card stores just an index in the setup: picking "Morning" must not turn
    // the flight's own clock.
    const float hour = app.flight_model.weather.time_of_day_hours;
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_EQ(quickflight_preset_title(QuickFlightRow::Weather, app.quickflight.weather_preset), "Scattered");
    EXPECT_EQ(quickflight_preset_title(QuickFlightRow::TimeOfDay, app.quickflight.time_preset), "Sunset (17:30)");
    ui.click("Stormy");
    EXPECT_EQ(app.quickflight.weather_preset, 3u);
    EXPECT_EQ(quickflight_preset_title(QuickFlightRow::Weather, app.quickflight.weather_preset), "Stormy");
    ui.click("Morning");
    EXPECT_EQ(app.quickflight.time_preset, 0u);
    EXPECT_EQ(app.flight_model.weather.time_of_day_hours, hour);
    // Titles take the two low bits of any preset.
    EXPECT_EQ(quickflight_preset_title(QuickFlightRow::TimeOfDay, 6), "Dusk (19:12)");
}

TEST(QuickFlight, TheTileRuleCutsFourColumnsFromTwoBands) {
    constexpr float kColumn = 0.19775390625f;
    struct Case {
        QuickFlightRow row;
        std::size_t card;
        UiUvRect uv;
    };
    const Case cases[] = {
        {QuickFlightRow::Weather, 0, {0.004f, 0.11728125f, kColumn - 0.004f, 0.40485415f}},
        {QuickFlightRow::Weather, 3, {3 * kColumn + 0.004f, 0.11728125f, 4 * kColumn - 0.004f, 0.40485415f}},
        {QuickFlightRow::TimeOfDay, 1, {kColumn + 0.004f, 0.70842707f, 2 * kColumn - 0.004f, 0.996f}},
        {QuickFlightRow::TimeOfDay, 9, {3 * kColumn + 0.004f, 0.70842707f, 4 * kColumn - 0.004f, 0.996f}},
    };
    // For card 3 the left edge is 3 × 0.19775390625 + 0.004 = 0.59726 and the right edge 4 ×
    // 0.19775390625 − 0.004 = 0.78702, so neighbouring cards never share a texel edge. Card 9 gets
    // column 3: the tile rule holds a large index at the last column, while the preset titles wrap
    // it, which would give 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        const UiUvRect uv = quickflight_tile_uv(c.row, c.card);
        EXPECT_FLOAT_EQ(uv.u0, c.uv.u0);
        EXPECT_FLOAT_EQ(uv.v0, c.uv.v0);
        EXPECT_FLOAT_EQ(uv.u1, c.uv.u1);
        EXPECT_FLOAT_EQ(uv.v1, c.uv.v1);
    }
}

// QuickFlight alone on an installation without the tile image.
App quickflight_without_tile(const test::ScratchDir& empty_root) {
    // The callers declare the directory before the App, so it is destroyed after the App that
    // points to it.
    App app = test::app_with_windows({&App::show_quickflight});
    app.sim_root = empty_root.path;
    return app;
}

// The texture coordinates of every vertex the last pass drew with `texture`.
std::vector<ImVec2> drawn_uvs(ImTextureID texture) {
    // Goes through the indices and not the vertex buffer, so a corner shared by two triangles is
    // listed twice and a quad gives six entries. Commands with a user callback are passed over,
    // and with no draw data the list is empty.
    std::vector<ImVec2> out;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            if (cmd.TextureId == texture && !cmd.UserCallback)
                for (unsigned i = 0; i < cmd.ElemCount; ++i)
                    out.push_back(list.VtxBuffer[list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]].uv);
    }
    return out;
}

TEST(QuickFlight, TheTilePaintsTheEightCardsFromItsTwoBandsOrNothingWithoutIt) {
    test::ScratchDir dir;
    App app = quickflight_without_tile(dir);
    test::UiDriver ui(app);
    ui.passes(2);
    // Outlines and names only: every draw samples the font atlas.
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
            EXPECT_EQ(cmd.TextureId, ImGui::GetIO().Fonts->TexID);

    // A 2 by 2 image of four bytes a pixel needs the 16 bytes given. Its content does not matter,
    // as the test looks at texture coordinates and not at colours.
    app.qflite_texture = register_ui_texture(app, RgbaImage{2, 2, std::vector<std::uint8_t>(16, 200)});
    ui.pass();
    const std::vector<ImVec2> uvs = drawn_uvs(*app.qflite_texture);
    ASSERT_EQ(uvs.size(), 8u * 6u);  // eight quads of two triangles
    // Sets fold the 48 entries into the distinct edges.
    std::set<float> us, vs;
    for (const ImVec2& uv : uvs) {
        us.insert(uv.x);
        vs.insert(uv.y);
    }
    EXPECT_FLOAT_EQ(*us.begin(), 0.004f);
    EXPECT_FLOAT_EQ(*us.rbegin(), 4.0f * 0.19775390625f - 0.004f);
    // Four columns with a left and a right edge each make eight values; both rows of cards must
    // use the very same ones, or there would be more.
    EXPECT_EQ(us.size(), 8u);
    EXPECT_EQ(vs, (std::set<float>{0.11728125f, 0.40485415f, 0.70842707f, 0.996f}));
}

TEST(QuickFlight, WithoutATileItOpensAndItsButtonsWork) {
    test::ScratchDir dir;
    App app = quickflight_without_tile(dir);
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_FALSE(app.qflite_texture);

    ui.click("Overcast");
    EXPECT_EQ(app.quickflight.weather_preset, 2u);
    // The browsers open over the left half; this window stays.
    ui.click("Choose Another Aircraft (.acf)...");
    EXPECT_TRUE(app.show_aircraft_browser);
    ui.click("Select Global Airport (apt.dat)...");
    EXPECT_TRUE(app.show_airport_browser);
    EXPECT_TRUE(app.show_quickflight);
    // The clicks only raised the flags, so a further pass is run before the browsers are looked up
    // as windows.
    ui.pass();
    EXPECT_TRUE(ui.probe().has_window("Select Global Airport (apt.dat)"));
    EXPECT_TRUE(ui.probe().has_window("Open Aircraft (.acf Browser)"));

    const UiRequests fly = ui.click("   Fly with these options   ");
    EXPECT_FALSE(app.show_quickflight);
    EXPECT_FALSE(fly.airport_icao || fly.aircraft_path);  // nothing moves
    // Opened again to try the other way of closing; the preset picked above has to survive both.
    app.show_quickflight = true;
    ui.passes(2);
    ui.click_at(test::close_button_of(std::string(kQuickFlight)));
    EXPECT_FALSE(app.show_quickflight);
    EXPECT_EQ(app.quickflight.weather_preset, 2u);
}

// ---------------------------------------------------------------------------
// Zephra 10 windows
// ---------------------------------------------------------------------------

TEST(Zp10Windows, BoxesOfOneSwitchTickTogetherWithTheSettingsBox) {
    App app = test::app_with_windows({&App::show_rendering_classic, &App::show_settings});
    test::UiDriver ui(app);
    ui.passes(2);
    // All five boxes start ticked, so the one click below unticks, and a box that stays on is seen
    // to belong to another switch.
    for (const char* box : {"draw birds and deer in nice weather", "draw aircraft carriers and frigates",
                            "draw volumetric fog & 3D clouds", "draw per-pixel lighting (HDR)",
                            "draw global shadows (2048² PCF CSM)"})
        EXPECT_EQ(test::on_state(ui.probe(), box, kZp10Rendering), true) << box;

    ui.click("draw aircraft carriers and frigates");
    // Draws both windows once more with the new value before their boxes are read.
    ui.pass();
    EXPECT_FALSE(app.settings.draw_parked_aircraft);
    EXPECT_EQ(test::on_state(ui.probe(), "draw per-pixel lighting (HDR)"), false);
    EXPECT_EQ(test::on_state(ui.probe(), "Draw parked aircraft & static ramp gates", kSettings), false);
    EXPECT_EQ(test::on_state(ui.probe(), "draw volumetric fog & 3D clouds"), true);
}

TEST(Zp10Windows, AFieldOfViewUnderTheSettingsRangeStays) {
    App app = test::app_with_windows({&App::show_rendering_classic, &App::show_settings});
    test::UiDriver ui(app);
    ui.passes(2);
    const UiProbeItem* slider = ui.probe().find("##zp10_lateral_fov");
    ASSERT_NE(slider, nullptr);
    // This slider's range ends at 45, below the 50 at which the settings' slider starts, so the
    // drag leaves a value the other cannot reach.
    test::drag(ui, slider->centre(), ImVec2(slider->centre().x - 2000.0f, slider->centre().y));
    EXPECT_EQ(app.settings.lateral_fov_deg, 45.0f);
    // The settings' own slider (50 to 100) shows it and leaves it.
    ui.passes(3);
    EXPECT_NE(ui.probe().find("##lateral_fov", kSettings), nullptr);
    EXPECT_EQ(app.settings.lateral_fov_deg, 45.0f);
}

TEST(Zp10Windows, TheDataGridShowsEveryRowWithItsSwitches) {
    App app = test::app_with_windows({&App::show_data_io});
    // This search would empty the settings' table; the grid does not apply it and still draws its
    // ten rows.
    app.settings.data_output_search = "no such row";
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_EQ(test::drawn_labels(ui.probe(), kZp10DataIo, "##cockpit ").size(), 10u);
    // Columns UDP, Disk, Graph, Cockpit; channel 17 and channel 0 at start.
    const auto on = [&](const char* label) { return test::on_state(ui.probe(), label, kZp10DataIo); };
    EXPECT_EQ(test::drawn_labels(ui.probe(), kZp10DataIo, "##").front(), "##udp 0");
    EXPECT_EQ(on("##udp 17"), true);
    EXPECT_EQ(on("##disk 17"), true);
    EXPECT_EQ(on("##graph 17"), false);
    EXPECT_EQ(on("##cockpit 17"), true);
    // Channel 0 has UDP off and Graph on, the reverse of channel 17, so a grid with those two
    // columns swapped would fail.
    EXPECT_EQ(on("##udp 0"), false);
    EXPECT_EQ(on("##graph 0"), true);
    EXPECT_EQ(on("##cockpit 0"), true);
}

}  // namespace
}  // namespace corvane
