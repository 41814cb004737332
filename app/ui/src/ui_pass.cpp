// The UI pass: its phases in their fixed order, the window table and the
// window shell that every row goes through.
#include "corvane/ui/ui_pass.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <span>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "corvane/app/camera.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/menus.hpp"
#include "corvane/ui/overlay_layout.hpp"
#include "corvane/ui/overlays.hpp"
#include "corvane/ui/palette.hpp"
#include "corvane/ui/ui_probe.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// A window placed below another keeps this gap to it.
constexpr float kBelowGapPt = 6.0f;

// The hypoxia blackout shows above this ratio.
constexpr float kBlackoutShownAbove = 0.05f;

// Rows of the table by their place in it (row n is index n − 1).
constexpr std::size_t kLauncherRow = 0;
constexpr std::size_t kSwitchesRow = 1;
constexpr std::size_t kFirstToolRow = 1;    // rows 2 .. 9
constexpr std::size_t kSecondToolRow = 9;   // rows 10 .. 19
constexpr std::size_t kThirdToolRow = 19;   // rows 20 .. 29
constexpr std::size_t kQuickFlightRow = 20;
constexpr std::size_t kFlightControlsRow = 29;
// The windows the launcher's footer opens, shown over it.
constexpr std::size_t kJoystickRow = 10;
constexpr std::size_t kKeyReferenceRow = 23;

// clang-format off
constexpr std::array<UiWindow, kUiWindowCount> kWindowTable{{
    {.title = "Corvane — Flight Configuration", .flag = &App::show_launcher, .body = ui_flight_config,
     .place = UiPlace::Centred, .size = UiSize::DefaultWidth, .w = 860, .collapsible = false, .stays_behind = true,
     .escape = UiEscape::ClosesInFlight},
    {.title = "Cockpit Switches 1:1 ({})", .flag = &App::show_cockpit_switches, .body = ui_cockpit_switches,
     .x = 420, .y = 42, .resizable = true, .title_arg = UiTitleArg::ManipulatorCount},
    {.title = "Corvane HUD", .flag = &App::show_hud, .body = ui_hud, .x = 12, .y = 148, .keeps_width = true,
     .escape = UiEscape::Stays},
    {.title = "Systems: Autopilot / Weather / Nav", .flag = &App::show_systems, .body = ui_systems,
     .x = 930, .y = 36},
    {.title = "Local Map (IFR Low Enroute / IOS) — {}", .flag = &App::show_map, .body = ui_local_map,
     .x = 28, .y = 148, .size = UiSize::DefaultSize, .w = 670, .h = 420, .close = UiClose::Close,
     .title_arg = UiTitleArg::SceneIcao},
    {.title = "Weight & Balance and Fuel", .flag = &App::show_weight_balance, .body = ui_weight_balance,
     .x = 28, .y = 120, .size = UiSize::DefaultWidth, .w = 430, .close = UiClose::Close},
    {.title = "Equipment Failures", .flag = &App::show_failures, .body = ui_failures,
     .x = 490, .y = 120, .size = UiSize::DefaultWidth, .w = 470, .close = UiClose::Close},
    {.title = "Radio Stack / ATC / Coupled ILS", .flag = &App::show_radios, .body = ui_radio_stack,
     .x = 430, .y = 156, .close = UiClose::Close},
    {.title = "Aircraft Systems (Electrical / APU / Fuel)", .flag = &App::show_aircraft_systems,
     .body = ui_aircraft_systems, .x = 520, .y = 156, .close = UiClose::Close},
    {.title = "Plugin Admin (ZPHM 2.10)", .flag = &App::show_plugin_admin, .body = ui_plugin_admin,
     .x = 460, .y = 156, .close = UiClose::Close},
    {.title = "Joystick & Equipment", .flag = &App::show_joystick, .body = ui_joystick,
     .x = 28, .y = 110, .size = UiSize::DefaultWidth, .w = 510, .close = UiClose::Close},
    {.title = "Select Global Airport (apt.dat)", .flag = &App::show_airport_browser, .body = ui_airport_select,
     .x = 28, .y = 110, .size = UiSize::DefaultWidth, .w = 520, .close = UiClose::CloseAndDone},
    {.title = "Open Aircraft (.acf Browser)", .flag = &App::show_aircraft_browser, .body = ui_aircraft_browser,
     .x = 28, .y = 110, .size = UiSize::DefaultWidth, .w = 540, .close = UiClose::CloseAndDone},
    {.title = "Weather & Atmosphere (1:1 ZP11)", .flag = &App::show_weather, .body = ui_weather,
     .x = 24, .y = 156, .close = UiClose::Close},
    {.title = "Airfoil Polar & Blade-Element Inspector (NACA 2412)", .flag = &App::show_airfoil_inspector,
     .body = ui_airfoil_inspector, .x = 24, .y = 156, .close = UiClose::Close},
    {.title = "DataRef Inspector (4,095 ZPHM DataRefs)", .flag = &App::show_dataref_inspector,
     .body = ui_dataref_inspector, .x = 480, .y = 156, .close = UiClose::Close},
    {.title = "GARMIN GNS 530 — GPS / NAV / COM", .flag = &App::show_gns530, .body = ui_gns530,
     .x = 28, .y = 148, .close = UiClose::Close},
    {.title = "BOEING 737/747 FMC — CDU", .flag = &App::show_cdu, .body = ui_fmc_cdu,
     .x = 28, .y = 148, .close = UiClose::Close},
    {.title = "GARMIN G1000 — PRIMARY FLIGHT DISPLAY (PFD)", .flag = &App::show_pfd, .body = ui_g1000_pfd,
     .x = 28, .y = 148, .close = UiClose::Close},
    {.title = "Settings", .flag = &App::show_settings, .body = ui_settings_overlay, .place = UiPlace::Centred,
     .size = UiSize::Fixed, .w = 860, .h = 520, .close = UiClose::CloseAndDone, .collapsible = false},
    {.title = "Zephra 10 — QuickFlight Setup", .flag = &App::show_quickflight, .body = ui_quickflight,
     .place = UiPlace::Centred, .y = 8, .size = UiSize::Fixed, .w = 880, .h = 520, .close = UiClose::CloseAndDone,
     .collapsible = false},
    {.title = "Rendering Options (Zephra 10)", .flag = &App::show_rendering_classic, .body = ui_zp10_rendering,
     .place = UiPlace::Centred, .y = 8, .size = UiSize::Fixed, .w = 780, .h = 440, .close = UiClose::Close,
     .collapsible = false},
    {.title = "Data Input & Output (Zephra 10)", .flag = &App::show_data_io, .body = ui_zp10_data_io,
     .place = UiPlace::Centred, .y = 12, .size = UiSize::Fixed, .w = 760, .h = 420, .close = UiClose::Close,
     .collapsible = false},
    {.title = "Keyboard & Controls Reference (1:1 Zephra)", .flag = &App::show_key_reference,
     .body = ui_keyboard_reference, .x = 520, .y = 156, .close = UiClose::Close},
    {.title = "VATSIM / FSD Online Network", .flag = &App::show_vatsim, .body = ui_vatsim,
     .x = 24, .y = 156, .size = UiSize::DefaultWidth, .w = 430, .close = UiClose::Close},
    {.title = "Rendering Options", .flag = &App::show_rendering, .body = ui_rendering_options,
     .x = 420, .y = 156, .close = UiClose::Close},
    {.title = "Pilot Logbook", .flag = &App::show_logbook, .body = ui_logbook,
     .x = 930, .y = 156, .close = UiClose::Close},
    {.title = "Airport Ground Services", .flag = &App::show_ground_services, .body = ui_ground_services,
     .x = 920, .y = 156, .close = UiClose::Close},
    {.title = "Interactive Flight Checklists", .flag = &App::show_checklists, .body = ui_checklists,
     .x = 24, .y = 156, .close = UiClose::Close},
    {.title = "Flight Controls", .flag = &App::show_hud, .body = ui_flight_controls_help, .place = UiPlace::Below,
     .x = 12, .y = 440, .starts_collapsed = true, .below = "Corvane HUD", .escape = UiEscape::Stays},
}};
// clang-format on

static_assert(kWindowTable[kJoystickRow].flag == &App::show_joystick);
static_assert(kWindowTable[kKeyReferenceRow].flag == &App::show_key_reference);

// The edge bars, shown in the pass's phases.
constexpr float kReplayBarMinHeightPt = 20.0f;
constexpr UiWindow kMenuBar{.title = "##menu_bar_panel", .shown = menu_bar_shown, .body = ui_menu_bar,
                            .place = UiPlace::TopEdge};
constexpr UiWindow kReplayBar{.title = kReplayBarPanel, .flag = &App::replay_mode, .body = ui_replay_bar,
                              .place = UiPlace::BottomEdge, .h = kReplayBarMinHeightPt};
constexpr float kEdgeBarLinePt = 1.0f;
constexpr ImGuiWindowFlags kEdgeBarFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;

// A window that is neither resizable nor of a fixed size takes the size of
// its contents, at least its default width (and height, when it has a
// default size).
bool fits_contents(const UiWindow& w) { return !w.resizable && w.size != UiSize::Fixed; }

// The overlays along the bottom edge, which every window of the pass comes
// after.
constexpr const char* kBottomOverlays[] = {kAreaGaugeRow, kAreaFlightStrip, kReplayBarPanel, kAreaReplayTransport};

// The size of a window placed below another (its size callback): no lower
// than the top of the bottom overlays this pass drew that it reaches across,
// with a gap, so that it never covers the gauge row or the strip; its
// contents scroll when they need more. The title bar stays whole.
void keep_above_bottom_overlays(ImGuiSizeCallbackData* size) {
    const float left = size->Pos.x, right = left + size->DesiredSize.x;
    float floor = FLT_MAX;
    for (const char* name : kBottomOverlays) {
        const ImGuiWindow* overlay = ImGui::FindWindowByName(name);
        if (!overlay || !overlay->Active) continue;
        if (overlay->Pos.x < right && left < overlay->Pos.x + overlay->Size.x) floor = std::min(floor, overlay->Pos.y);
    }
    if (floor == FLT_MAX) return;
    const float room = floor - kBelowGapPt - size->Pos.y;
    size->DesiredSize.y = std::min(size->DesiredSize.y, std::max(room, ImGui::GetFrameHeight()));
}

// Each row alone, with its options as the toolkit takes them.
void set_next_window_options(const UiWindow& w) {
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    switch (w.place) {
    case UiPlace::At: ImGui::SetNextWindowPos(ImVec2(w.x, w.y), ImGuiCond_FirstUseEver); break;
    case UiPlace::Below: {
        // The window above is shown earlier in the pass: its place and size
        // are this pass's.
        const std::string above(w.below);
        const ImGuiWindow* window = ImGui::FindWindowByName(above.c_str());
        if (window && window->Active)
            ImGui::SetNextWindowPos(ImVec2(window->Pos.x, window->Pos.y + window->Size.y + kBelowGapPt),
                                    ImGuiCond_Always);
        else
            ImGui::SetNextWindowPos(ImVec2(w.x, w.y), ImGuiCond_FirstUseEver);
        break;
    }
    case UiPlace::Centred:
        ImGui::SetNextWindowPos(ImVec2(screen->Pos.x + 0.5f * screen->Size.x + w.x,
                                       screen->Pos.y + 0.5f * screen->Size.y + w.y),
                                ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        break;
    case UiPlace::TopEdge:
    case UiPlace::BottomEdge: break;  // edge bars are placed by show_edge_bar
    }
    const float width = w.size == UiSize::Default ? kUiDefaultWindowWidth : w.w;
    const bool default_height = w.size == UiSize::Default || w.size == UiSize::DefaultWidth;
    if (fits_contents(w))
        ImGui::SetNextWindowSizeConstraints(ImVec2(width, default_height ? 0.0f : w.h),
                                            ImVec2(w.keeps_width ? width : FLT_MAX, FLT_MAX),
                                            w.place == UiPlace::Below ? keep_above_bottom_overlays : nullptr);
    else
        ImGui::SetNextWindowSize(ImVec2(width, default_height ? kUiDefaultWindowHeight : w.h),
                                 w.size == UiSize::Fixed ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
    if (w.starts_collapsed) ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
}

bool menu_is_open() { return ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel); }

ImGuiWindowFlags window_flags(const UiWindow& w, bool menu_open) {
    ImGuiWindowFlags flags = ImGuiWindowFlags_None;
    // A window that a menu's check box opens must not take the focus from
    // the open menu, which would close it: it takes it once the menu has
    // closed (App::focus_after_menu).
    if (menu_open) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
    if (!w.resizable || w.size == UiSize::Fixed) flags |= ImGuiWindowFlags_NoResize;
    if (fits_contents(w)) flags |= ImGuiWindowFlags_AlwaysAutoResize;
    if (!w.collapsible) flags |= ImGuiWindowFlags_NoCollapse;
    if (w.place == UiPlace::Centred || w.place == UiPlace::Below) flags |= ImGuiWindowFlags_NoMove;
    if (w.stays_behind) flags |= ImGuiWindowFlags_NoBringToFrontOnFocus;
    return flags;
}

bool is_edge_bar(const UiWindow& w) { return w.place == UiPlace::TopEdge || w.place == UiPlace::BottomEdge; }

// Begin, the body and End of an edge bar; its flag is never written back.
void show_edge_bar(App& app, UiPass& pass, const UiWindow& w) {
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    const ImGuiStyle& style = ImGui::GetStyle();
    const bool top = w.place == UiPlace::TopEdge;
    ImGuiWindowFlags flags = kEdgeBarFlags;
    if (top) {
        // At least kMenuBarMinHeightPt: the font's height and the padding
        // above and below it, which the row's buttons take too.
        const float pad_y = std::max(style.FramePadding.y, 0.5f * (kMenuBarMinHeightPt - ImGui::GetFontSize()));
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.FramePadding.x, pad_y));
        const float height = ImGui::GetFontSize() + 2.0f * pad_y;
        ImGui::SetNextWindowPos(screen->Pos, ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(screen->Size.x, height), ImGuiCond_Always);
        // The bar shows as the pointer nears it or passes over a window:
        // appearing, it leaves the keyboard focus with the window the pilot
        // works in (which Escape closes).
        flags |= ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoBringToFrontOnFocus |
                 ImGuiWindowFlags_NoFocusOnAppearing;
    } else {
        ImGui::SetNextWindowPos(ImVec2(screen->Pos.x, screen->Pos.y + screen->Size.y), ImGuiCond_Always,
                                ImVec2(0.0f, 1.0f));
        ImGui::SetNextWindowSizeConstraints(ImVec2(screen->Size.x, w.h), ImVec2(screen->Size.x, FLT_MAX));
        flags |= ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    if (top) {
        // The menu-bar row fills the whole panel, in the row's colour.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(0.0f, 0.0f));
        ImGui::PushStyleColor(ImGuiCol_WindowBg, style.Colors[ImGuiCol_MenuBarBg]);
    }
    const std::string title(w.title);
    const bool visible = ImGui::Begin(title.c_str(), nullptr, flags);
    if (top) ImGui::PopStyleColor();
    ImGui::PopStyleVar(top ? 4 : 2);
    ui_probe_window(title);
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    if (top) pass.menu_bar_bottom_pt = pos.y + size.y;
    if (visible) {
        w.body(app, pass);
        const float y = top ? pos.y + size.y - 0.5f : pos.y;
        ImGui::GetWindowDrawList()->AddLine(ImVec2(pos.x, y), ImVec2(pos.x + size.x, y),
                                            ImGui::GetColorU32(ImGuiCol_Separator), kEdgeBarLinePt);
    }
    ui_probe_window_end();
    ImGui::End();
    if (top) ImGui::PopStyleVar();
}

void show_rows(App& app, UiPass& pass, std::span<const UiWindow> rows) {
    for (const UiWindow& w : rows) show_ui_window(app, pass, w);
}

// The cockpit switch window's changes, in order, then dropped.
void apply_switch_changes(App& app, UiPass& pass) {
    for (const auto& [name, value] : pass.switch_changes) set_dataref(app, name, value);
    pass.switch_changes.clear();
}

// Open menus stay above every window, also above a window that a menu's
// check box just opened (new windows are put in front).
void keep_menus_in_front() {
    for (const ImGuiPopupData& popup : GImGui->OpenPopupStack)
        if (popup.Window) ImGui::BringWindowToDisplayFront(popup.Window);
}

// Escape with a menu or a drop-down list open closes the innermost one, as
// the toolkit's keyboard navigation would (which the UI leaves off: it would
// take the flight's arrow keys and Space). The window gives the keyboard to
// the UI while one is open, so that Escape never reaches the bindings.
void close_popup_on_escape() {
    ImGuiContext& g = *GImGui;
    if (g.OpenPopupStack.Size == 0 || !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) return;
    ImGui::ClosePopupToLevel(g.OpenPopupStack.Size - 1, true);
}

// Whether Escape closes the window of row `w` (UiEscape).
bool closes_on_escape(const App& app, const UiWindow& w) {
    switch (w.escape) {
    case UiEscape::Closes: return true;
    case UiEscape::Stays: return false;
    case UiEscape::ClosesInFlight: return app.flight_started;
    }
    return false;
}

// The current window, a tool window of the row with `flag`, shown in this
// pass: the pass's Escape target when it has the keyboard focus or the
// pointer (its child windows, such as scroll areas, included). Appearing
// while a menu is open, it takes the focus once the menu has closed.
void note_tool_window(App& app, UiPass& pass, bool App::*flag, bool menu_open) {
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) pass.focused_tool = flag;
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows)) pass.hovered_tool = flag;
    if (menu_open && ImGui::IsWindowAppearing()) app.focus_after_menu = flag;
    if (pass.shown_tool_count < pass.shown_tools.size()) pass.shown_tools[pass.shown_tool_count++] = flag;
}

// What Escape closes after this pass: the focused tool window, else the one
// under the pointer (App::escape_closes), else the one opened last
// (App::tool_windows_opened, which keeps the windows this pass showed, those
// it showed first after the others). A window closed in the pass itself is
// no target.
void set_escape_target(App& app, const UiPass& pass) {
    using Flag = bool App::*;
    const std::span<const Flag> shown(pass.shown_tools.data(), pass.shown_tool_count);
    const auto listed = [](std::span<const Flag> list, Flag flag) {
        return std::find(list.begin(), list.end(), flag) != list.end();
    };
    std::vector<Flag>& opened = app.tool_windows_opened;
    std::erase_if(opened, [&](Flag flag) { return !listed(shown, flag); });
    for (const Flag flag : shown)
        if (!listed(opened, flag)) opened.push_back(flag);
    if (app.focus_after_menu && !(app.*(app.focus_after_menu))) app.focus_after_menu = nullptr;

    app.escape_closes = nullptr;
    for (bool App::*flag : {pass.focused_tool, pass.hovered_tool}) {
        if (flag && app.*flag) {
            app.escape_closes = flag;
            return;
        }
    }
}

bool blackout_shown(const App& app) {
    const float ratio = app.datarefs.get(kBlackoutRatioDataref);
    return std::clamp(ratio, 0.0f, kBlackoutMaxRatio) > kBlackoutShownAbove;
}

// ---------------------------------------------------------------------------
// The pass's phases, in the order ui_pass_with runs them
// ---------------------------------------------------------------------------

// The flight-model snapshot with its altitudes, and the palette.
UiPass begin_pass(const App& app) {
    UiPass pass;
    pass.flight = take_flight_snapshot(app.flight_model);
    pass.alt_msl_ft = altitude_msl_ft(app.scene.field_elevation_m, pass.flight);
    pass.alt_agl_ft = height_agl_ft(pass.flight);
    apply_ui_palette(ImGui::GetStyle(), app.dark_palette);
    return pass;
}

// The launcher with the joystick and keyboard windows its footer opens over
// it, then what it chose: the start choice is cleared before it so that only
// a button of this pass starts a flight.
UiRequests show_launcher_and_its_windows(App& app, UiPass& pass, std::span<const UiWindow, kUiWindowCount> rows) {
    app.pending_start = PendingStart::None;
    show_ui_window(app, pass, rows[kLauncherRow]);
    show_ui_window(app, pass, rows[kJoystickRow]);
    show_ui_window(app, pass, rows[kKeyReferenceRow]);
    apply_start_choice(app, pass);
    if (pass.livery_changed) apply_livery_change(app, pass);
    return pass.requests;
}

// Data output, replay transport, menu bar, cockpit cursor and gauge row:
// drawn first, so every window lies in front of them.
void show_top_overlays(App& app, UiPass& pass) {
    if (app.show_data_output_rows) ui_overlay_messages(app, pass);
    if (app.show_replay_bar) ui_overlay_replay_transport(app, pass);
    show_ui_window(app, pass, kMenuBar);
    if (app.held_manipulator || app.hovered_manipulator) ui_cockpit_cursor(app, pass);
    if (app.show_gauge_row) ui_overlay_gauge_row(app, pass);
}

// Rows 2 to 9. The cockpit switch changes are applied right after their
// window, so the windows after it show the switches as set.
void show_first_tool_rows(App& app, UiPass& pass, std::span<const UiWindow, kUiWindowCount> rows) {
    show_ui_window(app, pass, rows[kSwitchesRow]);
    apply_switch_changes(app, pass);
    show_rows(app, pass, rows.subspan(kFirstToolRow + 1, kSecondToolRow - kFirstToolRow - 1));
}

// Flight strip, pause banner, landing grade and blackout. The flight strip
// also checks the launcher's flag: a tab of the menu bar may have set it
// earlier in this pass.
void show_flight_banners(App& app, UiPass& pass) {
    if (app.show_flight_strip && !app.show_launcher) ui_overlay_status_line(app, pass);
    if (app.paused) ui_overlay_pause(app, pass);
    if (landing_banner_shown(app)) ui_overlay_label(app, pass);
    if (blackout_shown(app)) ui_hypoxia_blackout(app, pass);
}

// Rows 10 to 19.
void show_second_tool_rows(App& app, UiPass& pass, std::span<const UiWindow, kUiWindowCount> rows) {
    show_rows(app, pass, rows.subspan(kSecondToolRow, kThirdToolRow - kSecondToolRow));
}

// Rows 20 to 29. The QuickFlight tile is loaded just before its window, so
// the window has its picture from the first pass it shows in.
void show_third_tool_rows(App& app, UiPass& pass, std::span<const UiWindow, kUiWindowCount> rows) {
    show_ui_window(app, pass, rows[kThirdToolRow]);
    if (app.show_quickflight && !app.qflite_texture) load_quickflight_tile(app);
    show_rows(app, pass, rows.subspan(kQuickFlightRow, kFlightControlsRow - kQuickFlightRow));
}

// TCAS while airborne, the mouse-yoke box, the head-up symbology in the
// cockpit with the afterburner lit, and the replay bar.
void show_flight_symbology(App& app, UiPass& pass) {
    if (!pass.flight.on_ground) ui_overlay_tcas(app, pass);
    if (app.show_yoke_box) ui_mouse_yoke_box(app, pass);
    if (app.flight_model.afterburner && app.view_mode == ViewMode::Cockpit) ui_head_up_symbology(app, pass);
    show_ui_window(app, pass, kReplayBar);
}

}  // namespace

// ---------------------------------------------------------------------------
// The pass's values
// ---------------------------------------------------------------------------

FlightSnapshot take_flight_snapshot(const FlightModel& m) {
    FlightSnapshot s;
    s.position = m.position;
    s.velocity = m.velocity;
    s.engine_rpm = m.engine_rpm;
    s.ias_kt = m.ias_kt;
    s.tas_kt = m.tas_mps * kKnotsPerMps;
    s.aoa_deg = m.aoa_deg;
    s.slip_deg = m.slip_deg;
    s.vs_fpm = m.vs_fpm;
    s.heading_deg = m.heading_deg;
    s.pitch_deg = m.pitch_deg;
    s.roll_deg = m.roll_deg;
    s.ground_height_m = m.ground_height;
    s.fuel_kg = m.fuel_kg;
    s.fuel_capacity_kg = m.fuel_capacity_kg;
    s.fuel_flow_kgs = m.fuel_flow_kgs;
    s.mach = m.mach;
    s.load_factor = m.g_load;
    s.on_ground = m.on_ground || m.on_water;
    s.engine1_n1_pct = m.engines.empty() ? m.n1_avg_pct : m.engines.front().n1_pct;
    s.wing_flex_deg = m.wing_flex_deg;
    s.skin_temp_c = m.skin_temp_c;
    return s;
}

float altitude_msl_ft(float field_elevation_m, const FlightSnapshot& s) {
    return (field_elevation_m + s.position.y) * kFeetPerMetre;
}

float height_agl_ft(const FlightSnapshot& s) {
    return std::max(s.position.y - s.ground_height_m, 0.0f) * kFeetPerMetre;
}

// ---------------------------------------------------------------------------
// The window table
// ---------------------------------------------------------------------------

std::span<const UiWindow, kUiWindowCount> ui_window_table() { return kWindowTable; }

const UiWindow* find_ui_window(std::string_view title) {
    const auto it = std::find_if(kWindowTable.begin(), kWindowTable.end(),
                                 [&](const UiWindow& w) { return w.title == title; });
    return it == kWindowTable.end() ? nullptr : &*it;
}

std::string ui_window_title(const App& app, const UiWindow& w) {
    std::string title(w.title);
    const auto at = title.find("{}");
    if (at == std::string::npos || w.title_arg == UiTitleArg::None) return title;
    const std::string arg = w.title_arg == UiTitleArg::ManipulatorCount ? std::to_string(app.manipulators.size())
                                                                         : app.scene.icao;
    return title.replace(at, 2, arg);
}

void show_ui_window(App& app, UiPass& pass, const UiWindow& w) {
    if (w.shown ? !w.shown(app) : !(app.*(w.flag))) return;
    if (is_edge_bar(w)) return show_edge_bar(app, pass, w);
    bool& flag = app.*(w.flag);
    const std::string title = ui_window_title(app, w);
    set_next_window_options(w);
    const bool menu_open = menu_is_open();
    const bool tool = closes_on_escape(app, w);
    if (tool && !menu_open && app.focus_after_menu == w.flag) {
        ImGui::SetNextWindowFocus();
        app.focus_after_menu = nullptr;
    }
    pass.open = true;
    pass.done = false;
    const bool expanded =
        ImGui::Begin(title.c_str(), w.close == UiClose::None ? nullptr : &pass.open, window_flags(w, menu_open));
    if (tool) note_tool_window(app, pass, w.flag, menu_open);
    ui_probe_window(title);
    if (expanded && w.body) w.body(app, pass);
    ui_probe_window_end();
    ImGui::End();
    switch (w.close) {
    case UiClose::None: break;
    case UiClose::Close: flag = pass.open; break;
    case UiClose::CloseAndDone: flag = pass.open && !pass.done; break;
    }
}

// ---------------------------------------------------------------------------
// The pass
// ---------------------------------------------------------------------------

UiRequests ui_pass(App& app) { return ui_pass_with(app, kWindowTable); }

// The order of the phases is the order of drawing: a window drawn later lies
// in front of one drawn earlier (and a new window comes to the front). A
// window or overlay shows when its flag is set at the moment the pass
// reaches it, so a flag a body sets shows a later window in this pass and an
// earlier one in the next.
UiRequests ui_pass_with(App& app, std::span<const UiWindow, kUiWindowCount> rows) {
    if (UiProbe* probe = ui_probe()) probe->clear();
    close_popup_on_escape();
    // Every window of the pass reads the same instant and the same colours,
    // so both come before the first window.
    UiPass pass = begin_pass(app);
    // While the launcher shows, nothing else does but the windows its footer
    // opens: its start choice is the frame's whole request.
    if (app.show_launcher) {
        const UiRequests requests = show_launcher_and_its_windows(app, pass, rows);
        set_escape_target(app, pass);
        return requests;
    }
    app.flight_started = true;
    show_top_overlays(app, pass);
    show_first_tool_rows(app, pass, rows);
    show_flight_banners(app, pass);
    show_second_tool_rows(app, pass, rows);
    if (app.show_main_menu) ui_main_menu(app, pass);
    show_third_tool_rows(app, pass, rows);
    show_flight_symbology(app, pass);
    show_ui_window(app, pass, rows[kFlightControlsRow]);
    // After every window: one that a menu's check box just opened came to
    // the front over the open menu.
    keep_menus_in_front();
    set_escape_target(app, pass);
    return pass.requests;
}

}  // namespace corvane
