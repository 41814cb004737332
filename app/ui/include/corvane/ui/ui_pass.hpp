#pragma once
// The per-frame UI pass: the whole user interface of one frame, drawn over
// the App inside a begun pass of its UI context (between the toolkit's
// NewFrame and Render), and the user's requests for the frame afterwards.
// main.cpp hands `ui_pass` to the App; the capture modes call it too, with
// the texture calls below (ui_textures.hpp).
//
// [SECTION] The pass's values (UiPass, flight-model snapshot)
// [SECTION] The window table
// [SECTION] The pass
//
// Every window is a row of the one window table: its title, the App flag
// that shows it, its place and options, and its body `ui_<window>(App&,
// UiPass&)`. The pass does Begin/End and the flag write-back; a body draws
// the window's contents only, keeps no state of its own and works on the App
// and on the UiPass lent to it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/app/app.hpp"
#include "corvane/app/ui_requests.hpp"
#include "corvane/app/ui_textures.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] The pass's values
// ---------------------------------------------------------------------------

// The flight model's leading values as the pass found them at its start.
// The HUD, the gauge row, the inspectors and the avionics windows read these,
// not the live model, so every window of a pass shows the same instant.
struct FlightSnapshot {
    Vec3 position;                  // m, local frame (y: height above the field)
    Vec3 velocity;                  // m/s, local frame
    float engine_rpm = 0.0f;
    float ias_kt = 0.0f;            // the airspeed dial's
    float tas_kt = 0.0f;            // the true airspeed the air data give
    float aoa_deg = 0.0f;
    float slip_deg = 0.0f;          // sideslip (beta)
    float vs_fpm = 0.0f;
    float heading_deg = 0.0f;       // 0..360
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;
    float ground_height_m = 0.0f;   // terrain under the aircraft, above the field
    float fuel_kg = 0.0f;
    float fuel_capacity_kg = 0.0f;
    float fuel_flow_kgs = 0.0f;
    float mach = 0.0f;
    float load_factor = 0.0f;       // g
    bool on_ground = true;          // on the ground or, a seaplane, on the water
    float engine1_n1_pct = 0.0f;    // the first engine's (the average when there is none)
    float wing_flex_deg = 0.0f;
    float skin_temp_c = 0.0f;
};

FlightSnapshot take_flight_snapshot(const FlightModel& model);

// Altitude above sea level in feet: (field elevation + height) / 0.3048.
float altitude_msl_ft(float field_elevation_m, const FlightSnapshot& s);
// Height above ground in feet: max(height − ground height, 0) / 0.3048.
float height_agl_ft(const FlightSnapshot& s);

// The rows of the window table (below).
inline constexpr std::size_t kUiWindowCount = 30;

// One cockpit switch change of the "Cockpit Switches" window, applied by the
// pass right after that window: dataref name and value.
using SwitchChange = std::pair<std::string, float>;

// What one pass prepares for its bodies and collects from them; made afresh
// at the start of every pass and lent to each body for its call. The start
// choice is the App's `pending_start`: set to None before the launcher in
// every pass that shows it, set by the launcher's start buttons and applied
// right after the launcher.
struct UiPass {
    UiRequests requests;      // airport, aircraft, quit: the last writer wins
    FlightSnapshot flight;    // taken at the start of the pass
    float alt_msl_ft = 0.0f;  // of `flight`
    float alt_agl_ft = 0.0f;
    bool livery_changed = false;                // set by the launcher's livery list
    float menu_bar_bottom_pt = 0.0f;            // the menu bar's lower edge once drawn; 0 while it hides
    std::vector<SwitchChange> switch_changes;   // of the cockpit switches window
    // The current window's values (reset before each window): `open` goes
    // false when its close button is clicked; a body sets `done` to close its
    // own window ("close and done" rows). After the window its flag becomes
    // open && !done.
    bool open = true;
    bool done = false;
    // The flags of the tool windows shown focused and under the pointer in
    // this pass, and of every tool window it showed, in the order shown (see
    // UiWindow::escape): the App's Escape targets afterwards.
    bool App::*focused_tool = nullptr;
    bool App::*hovered_tool = nullptr;
    std::array<bool App::*, kUiWindowCount> shown_tools{};
    std::size_t shown_tool_count = 0;
};

// A window body, menu body or overlay body.
using UiBody = void (*)(App&, UiPass&);

// ---------------------------------------------------------------------------
// [SECTION] The window table
// ---------------------------------------------------------------------------

// Where a window sits. An edge bar (TopEdge, BottomEdge) is a panel the
// screen's width along one edge: square, borderless, not movable, out of the
// keyboard navigation, with a separator line along its inner edge; its size
// and close options are not used.
enum class UiPlace : std::uint8_t {
    At,          // default top-left corner at (x, y), until the user moves it
    Below,       // just under the window `below` (left edges in line),
                 // following it; at (x, y) while that one is not shown; not
                 // movable itself; fitting its contents, it never reaches
                 // down over the overlays along the bottom edge (its
                 // contents scroll when it is cut short)
    Centred,     // centre held at the screen centre + (x, y); not movable
    TopEdge,     // an edge bar holding the toolkit's menu-bar row, as high as
                 // that row (at least kMenuBarMinHeightPt); never in front
    BottomEdge,  // an edge bar as high as its contents, at least h
};
// A window's size. A resizable window starts at its default size and the
// user sizes it. One that is not takes the size of its contents, never
// smaller than its default width (Default, DefaultWidth: the width its
// wrapped text runs) or its default size (DefaultSize), unless it keeps its
// width (UiWindow::keeps_width). A Fixed window is always w × h and lays its
// contents to fit.
enum class UiSize : std::uint8_t {
    Default,       // at least 340 wide (starts 340 × 420 when resizable)
    DefaultWidth,  // at least w wide (starts w × 420 when resizable)
    DefaultSize,   // at least w × h
    Fixed,         // always w × h, never resizable
};
enum class UiClose : std::uint8_t {
    None,     // no close button: menus, keys and buttons set and clear the flag
    Close,    // close button: the flag becomes the open state
    CloseAndDone,  // and the body's done value also clears it
};
// What Escape does to a window. While a window that Escape closes is open,
// Escape closes one such window a press and never quits: the focused one,
// else the one under the pointer, else the one opened last
// (App::escape_closes, App::tool_windows_opened). With none open it quits.
enum class UiEscape : std::uint8_t {
    Closes,          // a tool window
    Stays,           // the flight's own screen (the HUD and its key help)
    // The launcher: the program's first screen until the flight has shown
    // (App::flight_started), where Escape quits; opened in flight, a window
    // Escape closes, and the flight goes on.
    ClosesInFlight,
};
// The title's placeholder "{}", when it has one.
enum class UiTitleArg : std::uint8_t { None, ManipulatorCount, SceneIcao };

inline constexpr float kUiDefaultWindowWidth = 340.0f;
inline constexpr float kUiDefaultWindowHeight = 420.0f;

struct UiWindow {
    std::string_view title;      // a fixed text, or with one "{}" (title_arg)
    bool App::*flag = nullptr;   // the App flag that shows it
    bool (*shown)(const App&) = nullptr;  // a show rule in place of the flag
    UiBody body = nullptr;
    UiPlace place = UiPlace::At;
    float x = 0.0f, y = 0.0f;    // points: corner, or offset from the centre
    UiSize size = UiSize::Default;
    float w = kUiDefaultWindowWidth, h = kUiDefaultWindowHeight;
    UiClose close = UiClose::None;
    bool resizable = false;
    bool collapsible = true;
    bool starts_collapsed = false;
    UiTitleArg title_arg = UiTitleArg::None;
    std::string_view below = {};  // UiPlace::Below: that window's title as shown
    // A window that fits its contents but keeps its width: its rows wrap or
    // are laid out to fit it (the HUD, which would otherwise reach the
    // windows placed to its right).
    bool keeps_width = false;
    // A window that stays behind the windows shown over it: a click into it
    // does not bring it to the front (the launcher, under the windows its
    // footer opens).
    bool stays_behind = false;
    UiEscape escape = UiEscape::Closes;
};

// The 30 windows in the order the pass shows them (rows 1 to 30).
std::span<const UiWindow, kUiWindowCount> ui_window_table();
// The row whose title (as written in the table, "{}" included) is `title`;
// null when none is.
const UiWindow* find_ui_window(std::string_view title);
// The title as shown: the placeholder filled from the App.
std::string ui_window_title(const App& app, const UiWindow& window);

// Shows one window when its flag is set (or its show rule holds): Begin with
// its title and options, the body, End, then the flag write-back (see
// UiPass::open and done). The pass shows every row and both edge bars this
// way; the window picture helper of the tests does too.
void show_ui_window(App& app, UiPass& pass, const UiWindow& window);

// ---------------------------------------------------------------------------
// [SECTION] The pass
// ---------------------------------------------------------------------------

// The whole UI of one frame over `app` on its current UI context, in the
// fixed order of its phases (ui_pass.cpp), and the requests the frame carries
// out afterwards. Every pass first sets the palette (`app.dark_palette`).
// While the launcher's flag is set only the launcher is drawn, with the
// joystick and keyboard reference windows over it when their flags are set
// (the launcher's footer sets them).
UiRequests ui_pass(App& app);
// The same pass over another table of the same 30 rows (tests give rows
// with their own bodies).
UiRequests ui_pass_with(App& app, std::span<const UiWindow, kUiWindowCount> table);

}  // namespace corvane
