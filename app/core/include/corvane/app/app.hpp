#pragma once
// The application state: one `App` holds the whole running program. It is
// built by `App::create` before any window exists, then moved whole into one
// capture mode or into the window event loop, and dropped when that ends.
// Every other part works on the App or on members of it lent for one call.
//
// Index
// [SECTION] Records of the application state
// [SECTION] Construction environment
// [SECTION] App
//           platform objects · paths and loaded data · simulation · world and
//           traffic · cockpit and avionics · network · view · user interface ·
//           window and display flags
// [SECTION] Construction helpers
//
// Member order matters for destruction (last declared, first destroyed):
// the window and its surface come first so that the GL context outlives the
// renderer's objects, and the UI context comes before the UI input bridge
// that works on it.
#include <array>
#include <bitset>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/app/camera.hpp"
#include "corvane/app/cli.hpp"
#include "corvane/app/display_text.hpp"
#include "corvane/app/sound_triggers.hpp"
#include "corvane/app/surface.hpp"
#include "corvane/app/ui_fonts.hpp"
#include "corvane/app/ui_requests.hpp"
#include "corvane/audio/audio_engine.hpp"
#include "corvane/config/builtin_tables.hpp"
#include "corvane/config/cockpit_commands.hpp"
#include "corvane/config/display_formulas.hpp"
#include "corvane/config/failures.hpp"
#include "corvane/config/g430_unit.hpp"
#include "corvane/config/scenery_packs.hpp"
#include "corvane/config/user_profile.hpp"
#include "corvane/fdm/ai_traffic.hpp"
#include "corvane/fdm/atc.hpp"
#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/route_guidance.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/aircraft_list.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/error.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/formats/scenery_library.hpp"
#include "corvane/formats/snd.hpp"
#include "corvane/net/fsd_client.hpp"
#include "corvane/net/peer_link.hpp"
#include "corvane/net/udp_exchange.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/zphm/name_lists.hpp"
#include "corvane/zphm/plugin_discovery.hpp"
#include "corvane/zphm/plugin_host.hpp"
#include "corvane/zphm/zephlua.hpp"

struct SDL_Window;
struct ImGuiContext;
struct ImGuiIO;

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Records of the application state
// ---------------------------------------------------------------------------

using AppClock = std::chrono::steady_clock;

// Physical keys held down, by the window library's physical key code. Codes
// outside 0..kKeyCodes−1 are never held.
class HeldKeys {
public:
    static constexpr std::size_t kKeyCodes = 512;

    void press(std::uint32_t code) {
        if (code < kKeyCodes) keys_.set(code);
    }
    void release(std::uint32_t code) {
        if (code < kKeyCodes) keys_.reset(code);
    }
    bool held(std::uint32_t code) const { return code < kKeyCodes && keys_.test(code); }
    bool empty() const { return keys_.none(); }
    void clear() { keys_.reset(); }
    // Lets go of every key that `keys_down` (one byte per key code,
    // non-zero: down; codes past its end are up) reports up. Adds none: a
    // key down there whose press the program never took stays out.
    void keep_only(std::span<const std::uint8_t> keys_down) {
        for (std::size_t code = 0; code < kKeyCodes; ++code)
            if (code >= keys_down.size() || keys_down[code] == 0) keys_.reset(code);
    }

private:
    std::bitset<kKeyCodes> keys_;
};

// The single GNS unit's radios as the GNS 530 window and the single-unit GPS
// commands see them (MHz; converted to 10 kHz units for the command handler).
struct GnsRadioState {
    float com_active_mhz = 119.90f;
    float com_standby_mhz = 121.70f;
    float nav_active_mhz = 110.30f;
    float nav_standby_mhz = 116.80f;
    float map_range_nm = 10.0f;
    bool cdi_gps = true;  // the course deviation indicator follows the GPS
};

// COM1 and NAV1 in the datarefs' 10 kHz units (11990 = 119.90 MHz).
struct RadioFrequencies {
    float com1_10khz = 0.0f;
    float nav1_10khz = 0.0f;
    bool operator==(const RadioFrequencies&) const = default;
};

// The radio stack window's tuning, the one record of COM1 and NAV1: the
// frame publishes it when it changes, the window every frame while it is
// open (radio_datarefs.hpp); COM1 is also the frequency the FSD client
// talks on.
struct RadioValues {
    float com1_mhz = 119.90f;
    float nav1_mhz = 116.80f;
    float nav1_course_deg = 160.0f;  // the NAV1 course selector (OBS)
    bool operator==(const RadioValues&) const = default;
    // The two frequencies as published: the nearest 10 kHz unit, halves
    // away from zero (119.9 MHz is 11990).
    RadioFrequencies frequencies() const { return {std::round(com1_mhz * 100.0f), std::round(nav1_mhz * 100.0f)}; }
};

// The Weather & Atmosphere window's own settings: they change only what the
// window draws and prints, never the flight model's weather.
struct WeatherValues {
    float visibility_sm = 15.0f;     // statute miles
    float precipitation = 0.0f;      // 0..1
    float qnh_inhg = 29.92f;
    float sea_level_temp_c = 15.0f;
    bool operator==(const WeatherValues&) const = default;
};

// PFD window settings.
struct PfdValues {
    float course_deg = 210.0f;     // selected heading / course
    float baro_inhg = 29.92f;      // altimeter setting
    bool flight_director = true;   // the magenta command bars are drawn
};

// A joystick listed by the joystick window.
struct UsbJoystickDevice {
    std::string device_name;
    std::uint32_t vendor_id = 0;
    std::uint32_t product_id = 0;
};

// Joystick window state. Nothing in the program adds devices; the frame makes
// the throttle axis absent every frame.
struct JoystickHardware {
    std::vector<UsbJoystickDevice> devices;
    std::optional<float> throttle_axis;
};

// One sample of the wingtip trail: both wingtips, local frame.
struct TrailSample {
    Vec3 left;
    Vec3 right;
};
inline constexpr std::size_t kWingtipTrailSamples = 90;   // the frame keeps at most this many
inline constexpr std::size_t kWingtipTrailReserve = 96;   // storage reserved at start

// The last landing grade and when it was set.
struct LandingBanner {
    std::string text;
    AppClock::time_point set_at;
};

// The pointer's shape over a cockpit manipulator, chosen by the UI pass and
// applied by the window's UI bridge. None: the UI toolkit's own cursor.
// The two hands are the program's own pictures (neither the window library
// nor the toolkit has them).
enum class CockpitCursor : std::uint8_t {
    None,
    Arrow,
    ResizeUpDown,
    ResizeLeftRight,
    Move,          // arrows in all four directions
    OpenHand,      // grab
    ClosedHand,    // grabbing
    PointingHand,
};

// A drag on a cockpit manipulator: the manipulator, the pointer position at
// the start and the two values taken then.
struct HeldManipulator {
    ObjCommand command;
    std::array<float, 2> start_pointer{};  // window pixels
    std::array<float, 2> start_values{};
};

// The launcher's start choice, applied by the UI pass after the launcher.
enum class PendingStart : std::uint8_t {
    None = 0,
    FinalApproach = 1,  // 3 NM final to the first runway
    Cruise = 2,         // 5,000 ft over the airport
};

// A texture registered with the UI renderer, as the UI toolkit names it
// (Dear ImGui's ImTextureID). The registry that owns the pixels is the renderer's.
using UiTextureId = void*;

// The images registered as UI textures (register_ui_texture,
// ui_textures.hpp) under their ids. Their pixels stay here: every UI frame
// made for a renderer that lacks one carries it, so a renderer made later
// gets them all.
struct UiTextureStore {
    std::map<UiTextureId, UiTextureSet> images;
    std::uintptr_t issued = 0;  // ids issued so far
};

// The longest text the ICAO fields of the launcher and the HUD take, bytes.
inline constexpr std::size_t kAirportIcaoMaxBytes = 16;

// The UI toolkit's context, owned by the App.
struct UiContextDeleter {
    void operator()(ImGuiContext* ctx) const;
};
using UiContextPtr = std::unique_ptr<ImGuiContext, UiContextDeleter>;

// The screen a UI pass is laid out for: the window's inner size in physical
// pixels and its scale factor (pixels per point). Without a window the frame
// uses 1280 × 800 at scale 1.
struct UiScreen {
    std::uint32_t width_px = 1280;
    std::uint32_t height_px = 800;
    float scale = 1.0f;
};

// The UI toolkit's bridge to the window library (input, cursor, clipboard).
// The window code derives its SDL2 bridge from it; the frame calls it once
// per UI pass, in this order: screen, take_input, (the pass), apply_output.
class UiInputBridge {
public:
    virtual ~UiInputBridge() = default;
    // The window's inner size (a zero side is made 1 by the frame) and scale.
    virtual UiScreen screen() const = 0;
    // Moves the raw input gathered since the last pass into `io` (pointer,
    // buttons, wheel, keys, text); the frame has set the display size and
    // time step.
    virtual void take_input(ImGuiIO& io) = 0;
    // Applies the finished pass's platform output: the cockpit cursor when
    // one is chosen, else the toolkit's cursor shape; the clipboard.
    virtual void apply_output(ImGuiIO& io, CockpitCursor cursor) = 0;
};

// ---------------------------------------------------------------------------
// [SECTION] Construction environment
// ---------------------------------------------------------------------------

// The installation root used when neither the option nor the working
// directory names one.
inline constexpr std::string_view kDefaultSimRoot = "/opt/zephra";

// What `App::create` takes from its surroundings; the defaults are the
// program's, tests replace them.
struct AppEnv {
    using NowFn = std::function<AppClock::time_point()>;

    // Bind address "0.0.0.0:49000", senders of this machine only; the
    // profile's `udp_allowed_senders` entries are added to the list.
    UdpSettings udp;
    // The directory the root search starts in; absent: the process's working
    // directory ("." when it can't be determined).
    std::optional<std::filesystem::path> working_dir;
    std::filesystem::path default_root = std::filesystem::path(kDefaultSimRoot);
    // The monotonic clock; empty: steady_clock::now.
    NowFn now;
};

// ---------------------------------------------------------------------------
// [SECTION] App
// ---------------------------------------------------------------------------

struct App {
    // Builds the whole state from the command line (see app.cpp for the
    // steps, in order). The one error is an aircraft file that can't be read:
    // "Failed to parse .acf aircraft file: " and the reader's error (main
    // stops with status 101). Every other missing piece becomes an empty or
    // built-in value. Platform objects stay absent.
    static Result<App> create(Cli cli, AppEnv env = {});

    // Every member at its start value with nothing loaded: default aircraft
    // record, empty scene, no UI context, no UDP exchange. `create` starts
    // from it; tests and tools may too.
    App();
    App(App&&) noexcept;
    App& operator=(App&&) noexcept;
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // --- Platform objects: absent until the first resume -------------------
    std::shared_ptr<SDL_Window> window;      // shared with the GPU surface
    std::unique_ptr<Surface> surface;
    UiContextPtr ui_ctx;                     // made by create; io.IniFilename is null
    std::optional<Renderer> renderer;
    std::optional<AudioEngine> audio;        // absent for good without an output device
    std::unique_ptr<UiInputBridge> ui_input;
    UiPassFn ui_pass;                        // set at start-up; none: an empty UI frame
    UiTextureStore ui_textures;              // registered images, see UiTextureStore
    std::optional<UiTextureId> qflite_texture;  // loaded when the QuickFlight tile is first shown
    std::map<std::filesystem::path, UiTextureId> aircraft_icon_textures;  // filled by the launcher

    // The monotonic clock the frame measures its time step with.
    AppEnv::NowFn now;

    // --- Paths and data loaded at start --------------------------------------
    std::filesystem::path sim_root;
    std::filesystem::path profile_path;      // sim_root / "corvane/corvane.toml"
    std::filesystem::path aircraft_path;     // the .acf being flown, absolute against sim_root
    AcfAircraft aircraft;
    std::optional<SoundSet> sound_set;       // of the first aircraft, kept across switches
    std::vector<std::string> liveries;       // "Default" first
    std::size_t livery_index = 0;
    std::vector<AircraftEntry> aircraft_list;
    std::size_t aircraft_index = 0;          // 0 also when the aircraft is not listed
    SceneWorld scene;
    // The scene is the built-in fallback field because the start airport
    // was not found; a save of the profile keeps its own last airport then.
    bool scene_is_fallback = false;
    std::string airport_icao;               // the launcher's and the HUD's ICAO field, see kAirportIcaoMaxBytes
    // Every navaid within 30 nm, nearest first: what the NAV receivers can
    // pick up, whatever kind crowds the nearest ones.
    std::vector<Navaid> nav_stations;
    std::vector<Navaid> navaids;             // the nearest 12 of them: the lists and the plug-in host
    std::vector<Fix> fixes;                  // within 25 nm, at most 24
    std::vector<SceneryPackEntry> scenery_packs;
    SceneryLibrary scenery_library;
    std::size_t scenery_object_count = 0;    // set by the renderer's scenery loader
    std::vector<std::filesystem::path> fms_plans;
    std::vector<PluginInfo> plugins;
    std::vector<std::string> plugin_dataref_names;
    std::vector<std::string> plugin_command_names;
    ZephLuaHost scripts;
    UserProfile profile;                     // zephra_dir, last_aircraft, last_airport set in memory

    // --- Simulation ----------------------------------------------------------
    FlightModel flight_model;
    ControlInputs controls;                  // see initial_controls()
    DatarefMap datarefs;
    HeldKeys held_keys;
    AppClock::time_point last_frame_time{};
    float fps = 60.0f;                       // smoothed frame rate
    bool paused = false;
    bool replay_mode = false;
    bool replay_playing = false;
    std::size_t replay_cursor = 0;
    bool was_on_ground = true;
    // Since the wheels last left the ground: the highest the CG has risen
    // above its standing height (m; 0 on the ground), and whether the wheels
    // came onto that ground by a touchdown rather than a placement. Coming
    // back without climbing away is a bounce, no new landing.
    float airborne_peak_m = 0.0f;
    bool touched_down = false;
    // Height above ground at the previous frame, ft (9999 before the first):
    // a GPWS callout sounds when the height crosses its threshold downwards.
    float previous_agl_ft = 9999.0f;
    PreviousValues trigger_prev_values;      // sound triggers' delta conditions
    std::uint64_t sound_events_fired = 0;    // saturating
    std::vector<TrailSample> wingtip_trail;  // oldest first
    float canopy_ratio = 0.0f;               // 0..1

    // --- World and traffic ---------------------------------------------------
    AtcController atc;
    AiTraffic traffic;
    FmsRoute fms_route;                      // the airport's default route (airport_surroundings.hpp)
    // The route is the user's (a loaded plan, an airway search, an added
    // fix): a move to another airport keeps it.
    bool route_is_users = false;
    std::string add_fix_ident = "PAE";

    // --- Cockpit, avionics and aircraft systems -------------------------------
    SwitchPanel switches;
    AutopilotPanel autopilot;
    GnsRadioState gns;
    std::array<G430Unit, 2> g430_units{G430Unit::unit1(), G430Unit::unit2()};
    CduScratchpad cdu;
    RadioValues radio_values;
    // What the frame last published of `radio_values` into this store; none
    // before the first publishing (publish_radio_values).
    std::optional<RadioFrequencies> radio_values_published;
    PfdValues pfd_values;
    float weight_balance = 0.4f;             // CG offset, inches, negative forward
    FailureTable failures;
    std::vector<ObjCommand> manipulators;    // filled when the renderer loads the model
    std::optional<ObjCommand> hovered_manipulator;
    std::optional<HeldManipulator> held_manipulator;
    std::optional<std::pair<std::string, float>> release_write;  // dataref written at the button release
    // The cursor over the hovered or dragged manipulator: set by the UI pass,
    // reset by the frame before each pass.
    CockpitCursor cockpit_cursor = CockpitCursor::None;

    // --- Network --------------------------------------------------------------
    std::optional<UdpExchange> udp;          // absent when the bind failed
    std::optional<FsdClient> fsd_client;
    std::optional<PeerLink> peer_link;       // nothing in the program opens it
    std::uint16_t fsd_squawk = 1200;
    bool fsd_transponder_on = true;
    std::string vatsim_password;             // never stored
    std::string vatsim_message;
    std::string fp_destination = "KSFO";
    std::string fp_route = "SEA J1 LMT RBL";
    // The settings the exchange was opened with at start (bind address and
    // allowed senders): the Plugins menu opens it again with these.
    UdpSettings udp_settings;

    // --- View -----------------------------------------------------------------
    ViewMode view_mode = ViewMode::Chase;
    float head_yaw = 0.0f;                   // degrees
    float head_pitch = -10.0f;
    float head_target_yaw = 0.0f;
    float head_target_pitch = -10.0f;
    Vec3 head_offset;                        // m, aircraft axes
    Vec3 head_target_offset;
    float orbit_angle = 0.4f;                // rad
    // The aircraft's extent from its centre of gravity (m), which scales the
    // chase and orbit views: set with the aircraft (aircraft_extent_m).
    float aircraft_extent_m = 0.0f;
    std::array<float, 2> cursor_pos{};       // window pixels
    bool right_button_held = false;

    // --- User interface -------------------------------------------------------
    DisplayText status_text;  // cut to the display length as it is set
    std::vector<std::string> message_log{"KSEA Tower (119.90): Ready for IFR/VFR clearance."};
    // The GPWS or windshear warning shown, and how long it still shows (s):
    // each frame that raises it sets it again (scene_assembly.hpp).
    std::string alert_text;
    float alert_hold_s = 0.0f;
    std::optional<LandingBanner> landing_banner;
    std::string metar_text = "KSEA 021253Z 21014G22KT 3SM -RA OVC012";
    std::string dataref_filter = "sim/flightmodel";
    std::string aircraft_filter;
    // 0 All, 1 General Aviation, 2 Heavy Metal, 3 Fighters, 4 Helicopters, 5 Gliders
    std::size_t aircraft_browser_category = 0;
    JoystickHardware joystick;
    std::size_t joystick_selection = 0;
    WeatherValues weather_values;
    float replay_time_s = 14.2f;             // 0..60
    float replay_speed = 1.0f;
    float map_range_nm = 8.0f;
    SettingsState settings;
    QuickFlightSetup quickflight;
    AirportSelectState airport_browser;
    PendingStart pending_start = PendingStart::None;
    // The launcher: the "Start Cold & Dark (Engines Off)" option, read by START FLIGHT.
    bool cold_and_dark_start = false;

    // --- Window and display flags ----------------------------------------------
    // Each window's flag is tested by the UI pass before the window is drawn
    // and written back after it.
    bool show_launcher = true;
    bool show_hud = true;
    bool show_gauge_row = true;
    bool show_data_output_rows = true;
    bool show_flight_strip = true;
    bool dark_palette = true;                // the UI's grey palette; clear: the dark blue one
    bool shadows_enabled = true;
    bool show_force_vectors = false;
    bool show_click_regions = false;
    bool show_yoke_box = false;
    bool show_replay_bar = false;
    bool show_main_menu = false;
    bool show_cockpit_switches = false;
    bool show_systems = false;
    bool show_map = false;
    bool show_weight_balance = false;
    bool show_failures = false;
    bool show_radios = false;
    bool show_aircraft_systems = false;
    bool show_plugin_admin = false;
    bool show_joystick = false;
    bool show_airport_browser = false;
    bool show_aircraft_browser = false;
    bool show_weather = false;
    bool show_airfoil_inspector = false;
    bool show_dataref_inspector = false;
    bool show_gns530 = false;
    bool show_cdu = false;
    bool show_pfd = false;
    bool show_settings = false;
    bool show_quickflight = false;
    bool show_rendering_classic = false;
    bool show_data_io = false;
    bool show_key_reference = false;
    bool show_vatsim = false;
    bool show_rendering = false;
    bool show_logbook = false;
    bool show_ground_services = false;
    bool show_checklists = false;
    // Escape closes a tool window in place of quitting while one is open:
    // the one the last UI pass found focused, else under the pointer
    // (`escape_closes`; none when none was), else the one opened last that is
    // still open. The HUD and its key help are no tool windows, nor is the
    // launcher before the flight has shown. Set by every UI pass.
    bool App::*escape_closes = nullptr;
    // The tool windows the last UI pass showed, in the order they opened
    // (the last opened last), and those a key opened since.
    std::vector<bool App::*> tool_windows_opened;
    // A tool window that opened while a menu was open, which keeps the
    // keyboard focus from it: the UI pass gives it the focus once no menu is
    // open.
    bool App::*focus_after_menu = nullptr;
    // Set by the first UI pass drawn without the launcher: the flight has
    // shown, and the launcher opened from then on is a window Escape closes.
    bool flight_started = false;
};

// ---------------------------------------------------------------------------
// [SECTION] Construction helpers
// ---------------------------------------------------------------------------

// The installation root: `zephra_dir` when given (unchecked); else
// `working_dir` when it holds an "Aircraft" folder; else its parent when that
// does; else `default_root`.
std::filesystem::path resolve_sim_root(const std::optional<std::filesystem::path>& zephra_dir,
                                       const std::filesystem::path& working_dir,
                                       const std::filesystem::path& default_root);

// An aircraft file as the profile's `last_aircraft` holds the aircraft
// flown: relative to the installation root, "/" between its parts
// ("Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf"); a file out
// of the root as its whole path. Set at start and at every switch, so the
// recorder export and a profile save name the aircraft flown.
std::string profile_aircraft_text(const std::filesystem::path& aircraft_path, const std::filesystem::path& sim_root);

// The airport used when the start airport can't be read: "CRVN", "Corvane
// Test Field", 400 ft, one runway 36/18.
AptAirport fallback_airport();

// The pilot's controls at start: mixture and propeller 1, parking brake 0.5,
// elevator trim 0.05, brightness 0.85, ignition key 3, tank selector 4, gear
// down, fuel pump, beacon, nav lights, battery and avionics on.
ControlInputs initial_controls();

// Whether the launcher opens: not with quick-start, nor with a capture option
// whose mode starts without it (CliCaptureOption::launcher_at_start).
bool launcher_shown_at_start(const Cli& cli);

// `base` with the entries of a profile's `udp_allowed_senders` line added
// (comma-separated addresses or prefixes such as "192.168.1.0/24"). An entry
// that is neither is skipped with a warning naming it.
UdpSettings udp_settings_with_allowed_senders(UdpSettings base, std::string_view allowed_senders);

// The UI context with its fonts (ui_fonts.hpp: the faces of `font_dir`, or
// the built-in font with a warning) in a built atlas, nothing written to
// disk; the UI pass sets the palette. The UI toolkit's current context is
// left as it was, or set to the new one when there was none.
UiContextPtr create_ui_context(const std::filesystem::path& font_dir = std::filesystem::path(kUiFontDir));

}  // namespace corvane
