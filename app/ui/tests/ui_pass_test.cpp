// The UI pass without a window: the window table row by row, the window
// shell (close, done, order), the launcher's exclusion, a fresh App's
// in-flight layer, the palettes and the texture registry.
#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "corvane/app/app.hpp"
#include "corvane/app/ui_textures.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

// Dear ImGui keeps a window's record after the window stops being drawn, so finding the name alone
// doesn't prove it is on screen. WasActive is copied from Active when a new frame starts and so
// describes the frame before the latest one: callers run two passes first, or a window just opened
// still comes back as null.
ImGuiWindow* drawn_window(const std::string& title) {
    ImGuiWindow* w = ImGui::FindWindowByName(title.c_str());
    return w && w->WasActive ? w : nullptr;
}

// The rows as the program shows them: corner or centre offset, size (the
// least size of a window that fits its contents; a height of 0: fitted to
// the contents), close kind and options.
struct RowCase {
    // The title as shown, with its placeholders filled in ("(0)", "KSEA"), not the pattern held in
    // the window table.
    const char* title;
    bool centred;
    // Not compared for a row placed below another window; its position comes from that window
    // instead.
    float x, y;
    float w, h;
    UiClose close;
    // A row that starts collapsed skips the size checks.
    bool resizable, collapsible, collapsed;
};
constexpr float kW = kUiDefaultWindowWidth, kH = kUiDefaultWindowHeight, kFit = 0;
// clang-format off
constexpr std::array<RowCase, kUiWindowCount> kRows{{
    {"Corvane — Flight Configuration", true, 0, 0, 860, kFit, UiClose::None, false, false, false},
    {"Cockpit Switches 1:1 (0)", false, 420, 42, kW, kH, UiClose::None, true, true, false},
    {"Corvane HUD", false, 12, 148, kW, kFit, UiClose::None, false, true, false},
    {"Systems: Autopilot / Weather / Nav", false, 930, 36, kW, kFit, UiClose::None, false, true, false},
    {"Local Map (IFR Low Enroute / IOS) — KSEA", false, 28, 148, 670, 420, UiClose::Close, false, true, false},
    {"Weight & Balance and Fuel", false, 28, 120, 430, kFit, UiClose::Close, false, true, false},
    {"Equipment Failures", false, 490, 120, 470, kFit, UiClose::Close, false, true, false},
    {"Radio Stack / ATC / Coupled ILS", false, 430, 156, kW, kFit, UiClose::Close, false, true, false},
    {"Aircraft Systems (Electrical / APU / Fuel)", false, 520, 156, kW, kFit, UiClose::Close, false, true, false},
    {"Plugin Admin (ZPHM 2.10)", false, 460, 156, kW, kFit, UiClose::Close, false, true, false},
    {"Joystick & Equipment", false, 28, 110, 510, kFit, UiClose::Close, false, true, false},
    {"Select Global Airport (apt.dat)", false, 28, 110, 520, kFit, UiClose::CloseAndDone, false, true, false},
    {"Open Aircraft (.acf Browser)", false, 28, 110, 540, kFit, UiClose::CloseAndDone, false, true, false},
    {"Weather & Atmosphere (1:1 ZP11)", false, 24, 156, kW, kFit, UiClose::Close, false, true, false},
    {"Airfoil Polar & Blade-Element Inspector (NACA 2412)", false, 24, 156, kW, kFit, UiClose::Close, false, true, false},
    {"DataRef Inspector (4,095 ZPHM DataRefs)", false, 480, 156, kW, kFit, UiClose::Close, false, true, false},
    {"GARMIN GNS 530 — GPS / NAV / COM", false, 28, 148, kW, kFit, UiClose::Close, false, true, false},
    {"BOEING 737/747 FMC — CDU", false, 28, 148, kW, kFit, UiClose::Close, false, true, false},
    {"GARMIN G1000 — PRIMARY FLIGHT DISPLAY (PFD)", false, 28, 148, kW, kFit, UiClose::Close, false, true, false},
    {"Settings", true, 0, 0, 860, 520, UiClose::CloseAndDone, false, false, false},
    {"Zephra 10 — QuickFlight Setup", true, 0, 8, 880, 520, UiClose::CloseAndDone, false, false, false},
    {"Rendering Options (Zephra 10)", true, 0, 8, 780, 440, UiClose::Close, false, false, false},
    {"Data Input & Output (Zephra 10)", true, 0, 12, 760, 420, UiClose::Close, false, false, false},
    {"Keyboard & Controls Reference (1:1 Zephra)", false, 520, 156, kW, kFit, UiClose::Close, false, true, false},
    {"VATSIM / FSD Online Network", false, 24, 156, 430, kFit, UiClose::Close, false, true, false},
    {"Rendering Options", false, 420, 156, kW, kFit, UiClose::Close, false, true, false},
    {"Pilot Logbook", false, 930, 156, kW, kFit, UiClose::Close, false, true, false},
    {"Airport Ground Services", false, 920, 156, kW, kFit, UiClose::Close, false, true, false},
    {"Interactive Flight Checklists", false, 24, 156, kW, kFit, UiClose::Close, false, true, false},
    {"Flight Controls", false, 12, 440, kW, kFit, UiClose::None, false, true, true},
}};
// clang-format on

TEST(UiPass, EachRowAloneWithItsTitlePlaceAndOptions) {
    // The index ties kRows to ui_window_table(), so both must keep the same order. A new window
    // needs its entry at the same position here: an array with too few entries still compiles and
    // leaves the last ones with a null title.
    for (std::size_t i = 0; i < kUiWindowCount; ++i) {
        const RowCase& c = kRows[i];
        SCOPED_TRACE(c.title);
        // A fresh context: first-use places apply.
        App app = test::ui_test_app();
        test::hide_all_ui(app);
        app.*(ui_window_table()[i].flag) = true;
        // The last row follows the HUD, and the check of its place looks up the window above it,
        // so the HUD has to be drawn too.
        if (i == kUiWindowCount - 1) app.show_hud = true;
        test::UiDriver ui(app);
        // The first pass measures the contents and the second lays the window out with that size;
        // drawn_window also needs the second one.
        ui.passes(2);
        EXPECT_EQ(ui_window_title(app, ui_window_table()[i]), c.title);
        ImGuiWindow* w = drawn_window(c.title);
        // A missing window ends the whole test here, so the rows after it go unchecked.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(ui.probe().has_window(c.title));
        const UiWindow& row = ui_window_table()[i];
        // Offsets count from 640, 400, the middle of a 1280 × 800 screen: an offset of 0, 8
        // expects the window's centre at 640, 408. A window 861 wide would ideally start at 209.5;
        // on a whole point its centre is at 639.5 or 640.5, just inside the tolerance.
        if (c.centred) {
            // The toolkit puts a window on whole points: an odd size is half a point off.
            EXPECT_NEAR(w->Pos.x + 0.5f * w->Size.x, 640.0f + c.x, 0.5f);
            EXPECT_NEAR(w->Pos.y + 0.5f * w->Size.y, 400.0f + c.y, 0.5f);
        } else if (row.place == UiPlace::Below) {
            // 6 points under the window it follows, shown with it.
            const ImGuiWindow* above = drawn_window(std::string(row.below));
            ASSERT_NE(above, nullptr);
            EXPECT_EQ(w->Pos.x, above->Pos.x);
            // The height above depends on that window's contents, so the expected place is worked
            // out rather than listed: a window at y 148 that is 286 high puts this one at 148 +
            // 286 + 6 = 440.
            EXPECT_EQ(w->Pos.y, above->Pos.y + above->Size.y + 6.0f);
        } else {
            EXPECT_EQ(w->Pos.x, c.x);
            EXPECT_EQ(w->Pos.y, c.y);
        }
        if (!c.collapsed) {
            // A window of fixed size, a resizable one and the HUD keep their
            // width; the others take their contents' width, never less.
            const bool fits = !row.resizable && row.size != UiSize::Fixed;
            // A row with keeps_width still counts as fitting: its width must match exactly, while
            // its height may grow and the auto-resize flag is still expected.
            if (fits && !row.keeps_width)
                EXPECT_GE(w->SizeFull.x, c.w);
            else
                EXPECT_EQ(w->SizeFull.x, c.w);
            EXPECT_EQ((w->Flags & ImGuiWindowFlags_AlwaysAutoResize) != 0, fits);  // it follows its contents
            if (c.h != kFit) {
                if (fits)
                    EXPECT_GE(w->SizeFull.y, c.h);
                else
                    EXPECT_EQ(w->SizeFull.y, c.h);
            }
        }
        EXPECT_EQ(w->HasCloseButton, c.close != UiClose::None);
        // The toolkit's flags switch abilities off, so a resizable or collapsible row is one whose
        // flag is absent.
        EXPECT_EQ((w->Flags & ImGuiWindowFlags_NoResize) == 0, c.resizable);
        EXPECT_EQ((w->Flags & ImGuiWindowFlags_NoCollapse) == 0, c.collapsible);
        // Centred windows and those placed below another are pinned; the rest can be dragged from
        // their first place.
        EXPECT_EQ((w->Flags & ImGuiWindowFlags_NoMove) != 0, c.centred || row.place == UiPlace::Below);
        EXPECT_EQ(w->Collapsed, c.collapsed);
    }
}

TEST(UiPass, FindsRowsByTheirTableTitle) {
    // The lookup compares the table's pattern with its "{}" still in it, so the filled-in title
    // further down finds nothing.
    const UiWindow* map = find_ui_window("Local Map (IFR Low Enroute / IOS) — {}");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->flag, &App::show_map);
    EXPECT_EQ(find_ui_window("Local Map (IFR Low Enroute / IOS) — KSEA"), nullptr);
    // Making a title needs no UI context, only the App's data: three manipulators give "(3)".
    App app;
    app.manipulators.resize(3);
    EXPECT_EQ(ui_window_title(app, *find_ui_window("Cockpit Switches 1:1 ({})")), "Cockpit Switches 1:1 (3)");
}

TEST(UiPass, CloseButtonClearsTheFlagAndDoneClearsItWhileOpen) {
    App app = test::ui_test_app();
    test::hide_all_ui(app);
    app.show_map = true;
    test::UiDriver ui(app);
    ui.passes(2);

    // The map's close button, at the right end of its title bar.
    ImGuiWindow* map = drawn_window("Local Map (IFR Low Enroute / IOS) — KSEA");
    ASSERT_NE(map, nullptr);
    const ImRect bar = map->TitleBarRect();
    // The close button is a square as wide as the font is high, set in from the bar's right end by
    // the frame padding. With a font of 16 and a padding of 4, a bar ending at x 698 has the
    // button's centre at 698 - 4 - 8 = 686.
    const float button = ImGui::GetFontSize();
    ui.click_at(ImVec2(bar.Max.x - ImGui::GetStyle().FramePadding.x - 0.5f * button, bar.GetCenter().y));
    EXPECT_FALSE(app.show_map);
    // The flag falls during the click's own passes; one more pass, run with the flag off, shows
    // that the window is gone.
    ui.pass();
    EXPECT_FALSE(ui.probe().has_window("Local Map (IFR Low Enroute / IOS) — KSEA"));
    app.show_map = true;  // the key or menu that opened it opens it again
    ui.pass();
    EXPECT_TRUE(ui.probe().has_window("Local Map (IFR Low Enroute / IOS) — KSEA"));

    // "   Done   " closes Settings although its open state stayed true.
    app.show_settings = true;
    ui.passes(2);
    ui.click("   Done   ", "Settings");
    EXPECT_FALSE(app.show_settings);
    // Done clears the flag of its own window alone: the map opened above stays open.
    EXPECT_TRUE(app.show_map);
}

// Rows with bodies that open other windows: row 10 opens an earlier row
// (5) and a later one (14).
void opens_map_and_weather(App& app, UiPass&) {
    app.show_map = true;
    app.show_weather = true;
}

TEST(UiPass, ABodysFlagShowsALaterRowThisPassAnEarlierOneTheNext) {
    // A copy, so that swapping a body leaves the shared table as it is for the other tests.
    std::array<UiWindow, kUiWindowCount> rows;
    std::copy(ui_window_table().begin(), ui_window_table().end(), rows.begin());
    // Index 9 is row 10, the plugin admin window, whose flag is set below so that this body runs.
    rows[9].body = opens_map_and_weather;
    App app = test::ui_test_app();
    test::hide_all_ui(app);
    app.show_plugin_admin = true;
    // The lambda holds rows by reference; rows is declared before app and so outlives it.
    app.ui_pass = [&rows](App& a) { return ui_pass_with(a, rows); };
    test::UiDriver ui(app);
    // Exactly one pass: rows are drawn in table order and each flag is read at its row's turn. The
    // weather row (index 13) is still to come when the body at index 9 runs, but the map's (index
    // 4) has gone by and has to wait for the second pass.
    ui.pass();
    EXPECT_TRUE(ui.probe().has_window("Weather & Atmosphere (1:1 ZP11)"));
    EXPECT_FALSE(ui.probe().has_window("Local Map (IFR Low Enroute / IOS) — KSEA"));
    ui.pass();
    EXPECT_TRUE(ui.probe().has_window("Local Map (IFR Low Enroute / IOS) — KSEA"));
}

// Every flag of the App that shows something.
void set_every_flag(App& app) {
    // The table includes the launcher's own row, so this also opens the launcher.
    for (const UiWindow& w : ui_window_table()) app.*(w.flag) = true;
    app.show_data_output_rows = app.show_gauge_row = app.show_flight_strip = true;
    app.show_replay_bar = app.show_main_menu = app.show_yoke_box = true;
    app.show_click_regions = app.show_force_vectors = true;
    app.paused = app.replay_mode = true;
    app.profile.auto_hide_menubar = false;
    // Stamped with the App's current time, so the banner counts as new when the next pass runs.
    app.landing_banner = LandingBanner{"SMOOTH LANDING (-180 fpm)", app.now()};
}

// Only the windows the launcher's footer opens show over it.
TEST(UiPass, TheLauncherWithItsFooterWindowsWhateverElseIsSetAndItsQuitReturns) {
    App app = test::ui_test_app();
    set_every_flag(app);
    test::UiDriver ui(app);
    // With auto-hide off and the pointer up here, a missing "File" menu below can only come from
    // the launcher keeping the bar away.
    ui.point_at(ImVec2(640.0f, 10.0f));  // in the menu bar's band
    ui.passes(2);
    std::vector<std::string> windows;
    for (const UiProbeItem& item : ui.probe().items())
        if (item.kind == UiProbeKind::Window) windows.push_back(item.label);
    // The whole list is compared, so an extra window fails as surely as a missing one, and the
    // order has to be the table's.
    EXPECT_EQ(windows, (std::vector<std::string>{"Corvane — Flight Configuration", "Joystick & Equipment",
                                                 "Keyboard & Controls Reference (1:1 Zephra)"}));
    EXPECT_EQ(ui.probe().find("File"), nullptr);

    // Quit only comes back as a request to the caller; the launcher's flag stays set.
    const UiRequests requests = ui.click("Quit");
    EXPECT_TRUE(requests.quit);
    EXPECT_TRUE(app.show_launcher);
}

TEST(UiPass, AFreshAppShowsTheInFlightLayerOnceTheLauncherCloses) {
    // No hide_all_ui here: the App's own defaults decide what shows.
    App app = test::ui_test_app();
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("  ▶  START FLIGHT  ");
    EXPECT_FALSE(app.show_launcher);
    EXPECT_EQ(app.view_mode, ViewMode::Cockpit);
    ui.passes(2);

    std::vector<std::string> windows;
    for (const UiProbeItem& item : ui.probe().items())
        if (item.kind == UiProbeKind::Window) windows.push_back(item.label);
    // The probe reports the fixed areas as windows too, in drawing order: the data output and the
    // gauge row come before the HUD, and the flight strip between the HUD and the help.
    EXPECT_EQ(windows, (std::vector<std::string>{kAreaDataOutput, kAreaGaugeRow, "Corvane HUD", kAreaFlightStrip,
                                                 "Flight Controls"}));
    ImGuiWindow* help = drawn_window("Flight Controls");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->Collapsed);
}

TEST(UiPass, BothPalettes) {
    struct Colour {
        ImGuiCol slot;
        ImVec4 grey, blue;
    };
    // The blue palette leaves the menu bar at the toolkit's stock colour, so that expectation is
    // read from a default ImGuiStyle rather than written out.
    const Colour colours[] = {
        {ImGuiCol_WindowBg, ui_rgb(56, 61, 68, 242), ui_rgb(12, 20, 33, 240)},
        {ImGuiCol_MenuBarBg, ui_rgb(70, 76, 84, 238), ImGuiStyle().Colors[ImGuiCol_MenuBarBg]},
        {ImGuiCol_FrameBg, ui_rgb(84, 90, 98), ui_rgb(21, 34, 54)},
        {ImGuiCol_FrameBgHovered, ui_rgb(98, 106, 116), ui_rgb(32, 56, 86)},
        {ImGuiCol_FrameBgActive, ui_rgb(63, 185, 73), ui_rgb(34, 148, 224)},
        {ImGuiCol_Header, ui_rgb(63, 185, 73), ui_rgb(34, 148, 224)},
        {ImGuiCol_Border, ui_rgb(138, 146, 156), ui_rgb(38, 98, 152)},
        {ImGuiCol_Text, ui_rgb(238, 242, 246), ImVec4(1.0f, 1.0f, 1.0f, 1.0f)},
    };
    App app = test::ui_test_app();
    test::UiDriver ui(app);
    // Both palettes run in one context, grey first, so the blue round also proves that the colours
    // grey changed are put back, the stock menu bar included.
    for (const bool dark : {true, false}) {
        app.dark_palette = dark;
        ui.pass();
        const ImGuiStyle& style = ImGui::GetStyle();
        for (const Colour& c : colours) {
            SCOPED_TRACE(testing::Message() << (dark ? "grey " : "blue ") << ImGui::GetStyleColorName(c.slot));
            const ImVec4& want = dark ? c.grey : c.blue;
            const ImVec4& got = style.Colors[c.slot];
            // One step of an 8-bit channel is 1/255, about 0.004, so this tolerance absorbs float
            // rounding but not a colour that is off by one.
            EXPECT_NEAR(got.x, want.x, 1e-6f);
            EXPECT_NEAR(got.y, want.y, 1e-6f);
            EXPECT_NEAR(got.z, want.z, 1e-6f);
            EXPECT_NEAR(got.w, want.w, 1e-6f);
        }
        EXPECT_FLOAT_EQ(style.WindowRounding, dark ? 3.0f : 8.0f);
        EXPECT_FLOAT_EQ(style.WindowBorderSize, dark ? 1.5f : 1.0f);
    }
}

TEST(UiPass, TheQuickFlightTileBecomesAUiTextureWhenItCanBeRead) {
    // Declared before the App, so the folder lasts as long as the App that reads from it.
    test::ScratchDir dir;
    App app = test::ui_test_app();
    app.sim_root = dir.path;
    test::hide_all_ui(app);
    app.show_quickflight = true;
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_FALSE(app.qflite_texture);  // no file: tried again next pass

    // 2 wide, 3 high and 4 bytes a pixel: 24 bytes. The unequal sides would expose a swapped width
    // and height.
    const std::vector<std::uint8_t> rgba(2 * 3 * 4, 200);
    ASSERT_TRUE(write_rgba_image(dir / "Resources/bitmaps/qflite.png", rgba, 2, 3).has_value());
    ui.pass();
    ASSERT_TRUE(app.qflite_texture);
    // A copy of the id: a second load in the next pass would register another texture and change
    // the optional.
    const UiTextureId tile = *app.qflite_texture;
    ui.pass();
    EXPECT_EQ(app.qflite_texture, tile);  // loaded once

    // A renderer without it gets the atlas and the tile with the next frame.
    const UiFrame frame = ui_frame_of(app, UiRenderer());
    // A newly made renderer holds no textures yet, so the frame has to carry all of them: the font
    // atlas first, under its own address as id, then the tile.
    ASSERT_EQ(frame.textures.set.size(), 2u);
    EXPECT_EQ(frame.textures.set[0].id, static_cast<UiTextureId>(ImGui::GetIO().Fonts));
    EXPECT_EQ(frame.textures.set[1].id, tile);
    EXPECT_EQ(frame.textures.set[1].width, 2u);
    EXPECT_EQ(frame.textures.set[1].height, 3u);
    EXPECT_FALSE(frame.primitives.lists.empty());

    // An image whose pixels don't match its size: an id of its own that
    // draws nothing.
    const UiTextureId broken = register_ui_texture(app, RgbaImage{4, 4, std::vector<std::uint8_t>(3)});
    // 4 × 4 pixels need 64 bytes and only 3 are given. The caller still gets an id it can use, but
    // no texture is sent for it: the set below stays at two.
    EXPECT_NE(broken, tile);
    EXPECT_NE(broken, static_cast<UiTextureId>(ImGui::GetIO().Fonts));
    EXPECT_EQ(ui_frame_of(app, UiRenderer()).textures.set.size(), 2u);
}

}  // namespace
}  // namespace corvane
