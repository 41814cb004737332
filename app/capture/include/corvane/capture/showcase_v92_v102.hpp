#pragma once
// The showcases v92 to v102: 3D cockpits seen from the pilot's seat with
// their GNS units, autopilot and transponder. v92 and v94 draw the App's UI
// over their GIFs (the data output rows), v96 to v102 draw none; v100 keeps
// two GNS units of its own and drives them with the units' command names.
// The shots' tables and each GIF frame's state as functions of the frame
// number i and its fraction F = i / 23 live here, so that tests read them
// without a GPU; the scripts (showcase_v92.cpp … showcase_v102.cpp) render
// them, each frame function beside its script.
//
// [SECTION] Shared terms: aircraft, panel route
// [SECTION] v92 and v94: cockpits with the UI over the GIF
// [SECTION] v96 to v102: cockpits without UI
// [SECTION] v100: two independent GNS units
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "corvane/app/app.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/showcase_panel_datarefs.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/config/g430_unit.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/error.hpp"
#include "corvane/panel/panel_route.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Shared terms: aircraft, panel route
// ---------------------------------------------------------------------------

// Aircraft files of these captures (the King Air and the Baron are the
// dialog showcases' kShowcaseKingAir and kShowcaseBaron, the 747 is
// kShowcase747Path).
inline constexpr std::string_view kShowcaseCessna172 = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";
inline constexpr std::string_view kShowcaseCirrusJet = "Aircraft/General Aviation/Cirrus TheJet/c4.acf";
inline constexpr std::string_view kShowcaseColumbia400 = "Aircraft/General Aviation/Columbia-400/c400.acf";
inline constexpr std::string_view kShowcaseStinsonL5 = "Aircraft/General Aviation/StinsonL5/L5.acf";

// The pilot eye offsets (body axes, m) the captures use when the aircraft
// file is missing or unreadable and the shots are made all the same.
inline constexpr Vec3 kCessna172DefaultEyeOffset{-0.24f, 0.36f, 0.10f};
inline constexpr Vec3 kKingAirDefaultEyeOffset{-0.34f, 0.56f, -0.80f};

// The name the App shows for the aircraft once the capture's first
// aircraft has loaded.
inline constexpr std::string_view kCessna172DisplayName = "Cessna 172SP Skyhawk";
inline constexpr std::string_view kKingAirDisplayName = "Beechcraft King Air C90B";

// The pilot eye offset of a loading: the loaded record's, else `fallback`.
Vec3 eye_offset_or(const Result<LoadedAircraft>& loaded, const Vec3& fallback);

// The route the map pages of v98 to v102 show: four fixes from KSEA to
// KPAE, two traffic targets, a 10 nm range. A panel keeps a route only
// when it is handed over after the loading that made the panel, so the
// scripts hand it over after each aircraft loading.
PanelRoute showcase_live_route();
// Loads `relative_path` without a livery (existence test, the harness's
// warning naming `outputs` when it fails) and then hands the cockpit panel
// the live route.
Result<LoadedAircraft> load_with_live_route(CaptureRun& run, std::string_view relative_path,
                                            std::initializer_list<std::string_view> outputs);

// A GIF frame's flight: F in, the frame's pose and panel values out. The
// roll swings amp · sin(2πF) − offset degrees, the yaw runs from yaw0 by
// yaw_gain · F radians with a 0.04 rad pitch, the position moves by
// (dx, dy, dz) · F, and the heading (degrees) runs from heading0 by
// heading_gain · F modulo 360.
struct SeatGifFlight {
    Vec3 start;
    Vec3 travel;
    float yaw0_rad;
    float yaw_gain_rad;
    float roll_amp_deg;
    float roll_offset_deg;
    float heading0_deg;
    float heading_gain_deg;
    float airspeed0_kt;
    float airspeed_gain_kt;
    float altitude0_ft;
    float altitude_gain_ft;
    float pitch_deg;
};

struct SeatGifFrame {
    SeatPose pose;
    PanelFlight flight;
};
SeatGifFrame seat_gif_frame(const SeatGifFlight& flight, float f);

// The GNS page a GIF frame shows when the page advances every `frames_per_page`.
constexpr std::int8_t gif_page(int i, int frames_per_page) { return static_cast<std::int8_t>(i / frames_per_page); }

// ---------------------------------------------------------------------------
// [SECTION] v92 and v94: cockpits with the UI over the GIF
// ---------------------------------------------------------------------------

// What the App's flight model shows in the UI during a GIF frame (the data
// output rows read it; nothing is stepped).
struct UiFlightValues {
    Vec3 velocity_mps;
    float mach;
    float load_factor;
    float n1_pct;
};
// Writes the frame's position and the constant values into the App's flight
// model; the heading, pitch and roll the UI shows are the pose's, written by
// the harness (show_drawn_flight).
void set_ui_flight_values(App& app, const SeatGifFrame& frame, const UiFlightValues& values);
// The App's UI state of v92 and v94: the grey palette, no launcher, HUD,
// gauge row or flight strip, the data output rows shown.
void apply_garmin_ui_state(App& app);

// One still of v92: the single-engine GNS preset's page, COM1 and HSI source.
struct GnsPagesStill {
    std::string_view file;
    PanelFlight flight;
    std::int8_t page;
    float hour;
};
inline constexpr Vec3 kGnsPagesPosition{-1250.0f, 420.0f, -520.0f};
// The Cessna and the Baron in a gentle climb, banked 8° right, heading 336°.
inline constexpr PoseDeg kGnsPagesPose{24.064226f, -8.021409f, 2.291831f};
inline constexpr float kGnsPagesCom1 = 11990.0f;
inline constexpr float kGnsPagesCom1Alternate = 12170.0f;
inline constexpr SeatView kGnsPagesCessnaView{{0.18f, -0.07f, 0.06f}, {0.24f, -0.22f, -1.10f}};
inline constexpr SeatView kGnsPagesBaronView{{0.20f, -0.06f, 0.08f}, {0.28f, -0.22f, -1.15f}};
inline constexpr std::array<GnsPagesStill, 2> kGnsPagesCessnaStills{{
    {"gfx_v92_c172_3d_cockpit_garmin_map.png", {212.0f, 114.0f, 1810.0f, 3.2f, -8.0f}, 1, 15.6f},
    {"gfx_v92_c172_3d_cockpit_garmin_night.png", {162.0f, 108.0f, 1650.0f, 2.0f, -4.0f}, 0, 21.6f},
}};
inline constexpr GnsPagesStill kGnsPagesBaronStill{"gfx_v92_baron58_3d_cockpit_garmin_fpl.png",
                                         {188.0f, 168.0f, 2400.0f, 2.2f, -6.0f}, 2, 16.1f};
inline constexpr std::string_view kGnsPagesGif = "ui_v92_c172_cockpit_garmin_pages_live";
inline constexpr std::uint32_t kGnsPagesGifDelayMs = 180;
inline constexpr float kGnsPagesGifHour = 15.8f;
inline constexpr UiFlightValues kGnsPagesUiValues{{-28.0f, 2.5f, -52.0f}, 0.17f, 1.05f, 84.0f};

// Frame i of v92's GIF: the climbing, banking turn with its GNS page (a new
// page every six frames), COM1 (12170 in the second half of each twelve)
// and HSI source (NAV1 in frames 8–11 and 20–23).
struct GnsPagesFrame {
    SeatGifFrame seat;
    std::int8_t page;
    float com1_10khz;
    bool hsi_on_gps;
};
GnsPagesFrame gns_pages_frame(int i, float f);
DatarefMap gns_pages_still_datarefs(const GnsPagesStill& still);
DatarefMap gns_pages_gif_datarefs(const GnsPagesFrame& frame);

// One still of v94: the twin autopilot preset's page and transponder.
struct AutopilotCockpitStill {
    std::string_view file;
    PanelFlight flight;
    std::int8_t page;
    float squawk;
    bool ident;
    float hour;
};
inline constexpr Vec3 kAutopilotCockpitPosition{-1450.0f, 520.0f, -640.0f};
// The King Air and the 747 in a gentle climb, banked 8° right, heading 334°.
inline constexpr PoseDeg kAutopilotCockpitPose{26.35606f, -8.021409f, 2.291831f};
inline constexpr SeatView kAutopilotKingAirView{{0.26f, -0.05f, 0.14f}, {0.32f, -0.24f, -1.15f}};
inline constexpr SeatView kGlassJumboView{{0.24f, -0.04f, 0.12f}, {0.32f, -0.26f, -1.25f}};
inline constexpr std::array<AutopilotCockpitStill, 2> kAutopilotKingAirStills{{
    {"gfx_v94_kingair_c90b_dual_garmin_cockpit.png", {208.0f, 186.0f, 3200.0f, 3.0f, -8.0f}, 1, 1200.0f, true,
     15.6f},
    {"gfx_v94_kingair_c90b_night_cockpit_lit.png", {162.0f, 178.0f, 2900.0f, 2.2f, -5.0f}, 2, 7700.0f, true,
     21.6f},
}};
inline constexpr AutopilotCockpitStill kGlassJumboStill{"gfx_v94_b747_3d_cockpit_glass_6screens.png",
                                         {214.0f, 268.0f, 8400.0f, 4.2f, -10.0f}, 1, 2410.0f, false, 16.4f};
inline constexpr std::string_view kAutopilotGif = "ui_v94_kingair_dual_garmin_ap_live";
inline constexpr std::uint32_t kAutopilotGifDelayMs = 180;
inline constexpr float kAutopilotGifHour = 16.0f;
inline constexpr float kAutopilotGifSquawk = 1200.0f;
inline constexpr UiFlightValues kAutopilotUiValues{{-48.0f, 3.0f, -82.0f}, 0.28f, 1.06f, 88.0f};

// Frame i of v94's GIF: the climbing turn with its GNS page (a new page
// every six frames) and the transponder's IDENT on while bit 1 of i is
// clear (frames 0, 1, 4, 5, …).
struct AutopilotFrame {
    SeatGifFrame seat;
    std::int8_t page;
    bool ident;
};
AutopilotFrame autopilot_frame(int i, float f);
DatarefMap autopilot_still_datarefs(const AutopilotCockpitStill& still);
DatarefMap autopilot_gif_datarefs(const AutopilotFrame& frame);

// ---------------------------------------------------------------------------
// [SECTION] v96 to v102: cockpits without UI
// ---------------------------------------------------------------------------

// A still of these captures: its aircraft, its panel values (heading …
// roll, engine speed, GNS page), its seat view and its hour.
struct GarminStill {
    std::string_view aircraft;
    std::string_view file;
    PanelFlight flight;
    float engine_rpm;
    std::int8_t page;
    SeatView view;
    float hour;
};

// v96: two stills of the Cessna (the gauges close up, the whole panel) from
// one store, a close-up GIF of the gauges, then the King Air.
// The Cessna and the King Air in a gentle climb, banked 7° right, heading
// 336°.
inline constexpr PoseDeg kCessnaGaugesPose{24.064226f, -6.8754937f, 2.291831f};
inline constexpr Vec3 kCessnaGaugesPosition{-1250.0f, 420.0f, -520.0f};
inline constexpr float kCessnaGaugesHour = 15.6f;
inline constexpr std::array<GarminStill, 2> kCessnaGaugesStills{{
    {kShowcaseCessna172, "gfx_v96_c172_closeup_gauges_fixed.png", {212.0f, 114.0f, 1810.0f, 3.2f, -8.0f}, 2450.0f,
     1, {{-0.08f, -0.10f, -0.16f}, {-0.10f, -0.22f, -0.95f}}, kCessnaGaugesHour},
    {kShowcaseCessna172, "gfx_v96_c172_full_cockpit_garmin_1to1.png", {212.0f, 114.0f, 1810.0f, 3.2f, -8.0f},
     2450.0f, 1, {{0.18f, -0.07f, 0.06f}, {0.24f, -0.22f, -1.10f}}, kCessnaGaugesHour},
}};
inline constexpr GarminStill kCleanKingAirStill{kShowcaseKingAir, "gfx_v96_kingair_c90b_dual_garmin_clean.png",
                                              {208.0f, 186.0f, 3200.0f, 3.0f, -8.0f}, 1900.0f, 1,
                                              {{0.26f, -0.05f, 0.14f}, {0.32f, -0.24f, -1.15f}}, kCessnaGaugesHour};
inline constexpr SeatView kCessnaGaugesGifView{{0.08f, -0.09f, -0.06f}, {0.10f, -0.22f, -1.00f}};
inline constexpr std::string_view kCessnaGaugesGif = "ui_v96_c172_closeup_live_gauges";
inline constexpr std::uint32_t kCessnaGaugesGifDelayMs = 110;

// The single-engine preset of a still; the King Air's adds the second
// propeller drawn as a disc and the transponder's IDENT.
DatarefMap cessna_gauges_still_datarefs(const GarminStill& still);

// Frame i of the GIFs of v96 to v102: the pose, the panel values, the
// engine speed and the GNS page.
struct GarminGifFrame {
    SeatGifFrame seat;
    float engine_rpm;
    std::int8_t page;
};
// v96: rolling 36 sin(2πF) − 18 degrees, the engine from 1750 to 2550 rpm,
// a new page every six frames.
GarminGifFrame cessna_gauges_frame(int i, float f);
DatarefMap cessna_gauges_gif_datarefs(const GarminGifFrame& frame);

// The stills of v98 and v102, each guarded by its own aircraft's loading
// (with the live route handed over after it), all at one pose; the GIF
// follows the still of `gif_aircraft` with that aircraft's eye offset, view
// and hour. `store` makes a still's or a frame's panel values.
struct GuardedCockpitSet {
    std::span<const GarminStill> stills;
    SeatPose pose;
    std::string_view gif_aircraft;
    std::string_view gif;
    std::uint32_t gif_delay_ms;
    GarminGifFrame (*gif_frame)(int i, float f);
    DatarefMap (*store)(const PanelFlight& flight, float engine_rpm, std::int8_t page);
};
Result<void> run_guarded_cockpit_set(CaptureRun& run, const GuardedCockpitSet& set);

// v98: the King Air, the Cessna and the Baron, then the Baron's GIF; each
// aircraft guards its own shots.
// The three aircraft in a gentle climb, banked 6° right, heading 336°.
inline constexpr PoseDeg kMovingMapPose{24.064226f, -5.729578f, 2.291831f};
inline constexpr Vec3 kMovingMapPosition{-1250.0f, 420.0f, -520.0f};
inline constexpr std::array<GarminStill, 3> kMovingMapStills{{
    {kShowcaseKingAir, "gfx_v98_kingair_c90b_clean_ehsi_dual_garmin.png", {208.0f, 186.0f, 3200.0f, 3.0f, -8.0f},
     1900.0f, 2, {{0.24f, -0.05f, 0.14f}, {0.30f, -0.24f, -1.15f}}, 15.6f},
    {kShowcaseCessna172, "gfx_v98_c172_turn_coord_garmin_live_route.png", {212.0f, 114.0f, 1810.0f, 3.2f, -16.0f},
     2450.0f, 2, {{0.16f, -0.07f, 0.05f}, {0.22f, -0.22f, -1.10f}}, 15.6f},
    {kShowcaseBaron, "gfx_v98_baron58_garmin530_moving_map.png", {188.0f, 168.0f, 2400.0f, 2.2f, -12.0f}, 2400.0f,
     1, {{0.20f, -0.06f, 0.08f}, {0.28f, -0.22f, -1.15f}}, 16.1f},
}};
inline constexpr std::string_view kMovingMapGif = "ui_v98_baron58_garmin530_live_flight";
inline constexpr std::uint32_t kMovingMapGifDelayMs = 110;
// v98: rolling 32 sin(2πF) − 16 degrees, a new page every six frames.
GarminGifFrame moving_map_frame(int i, float f);
DatarefMap moving_map_datarefs(const PanelFlight& flight, float engine_rpm, std::int8_t page);

// v102: the Cirrus jet and its GIF, the Columbia 400, the Stinson L-5.
inline constexpr Vec3 kGaCockpitsPosition{-1250.0f, 460.0f, -520.0f};
inline constexpr std::array<GarminStill, 3> kGaCockpitsStills{{
    {kShowcaseCirrusJet, "gfx_v102_cirrus_thejet_3d_cockpit.png", {205.0f, 215.0f, 4500.0f, 3.0f, -10.0f}, 0.0f, 1,
     {{0.18f, -0.04f, 0.14f}, {0.24f, -0.22f, -1.15f}}, 15.6f},
    {kShowcaseColumbia400, "gfx_v102_columbia400_3d_cockpit.png", {210.0f, 172.0f, 3400.0f, 2.5f, -8.0f}, 2500.0f,
     1, {{0.18f, -0.05f, 0.12f}, {0.24f, -0.22f, -1.15f}}, 15.6f},
    {kShowcaseStinsonL5, "gfx_v102_stinson_l5_vintage_cockpit.png", {200.0f, 88.0f, 1500.0f, 2.0f, -6.0f}, 2150.0f,
     1, {{0.0f, -0.04f, 0.10f}, {0.0f, -0.22f, -1.10f}}, 15.6f},
}};
inline constexpr std::string_view kCirrusManipulatorsGif = "ui_v102_cockpit_manipulators_1to1_live";
inline constexpr std::uint32_t kCirrusManipulatorsGifDelayMs = 110;
// v102: rolling 28 sin(2πF) − 14 degrees, the engine at 0, a new page every
// four frames (0 … 5).
GarminGifFrame cirrus_manipulators_frame(int i, float f);
DatarefMap ga_cockpits_datarefs(const PanelFlight& flight, float engine_rpm, std::int8_t page);

// The stills of v100 and v102 (the dual GNS, the Cirrus, the Columbia and
// the Stinson): a gentle climb, banked 5° right, heading 336°.
inline constexpr PoseDeg kRouteCockpitsPose{24.064226f, -4.5836625f, 2.291831f};

// ---------------------------------------------------------------------------
// [SECTION] v100: two independent GNS units
// ---------------------------------------------------------------------------

// The pair of units one shot shows, built fresh for each still and once
// for the GIF.
struct GnsPair {
    G430Unit unit1;
    G430Unit unit2;
};
// The base units with their pages; OBS or cursor as a still asks.
struct GnsUnitSetup {
    std::uint8_t page;
    std::uint8_t prev_page;
    bool obs = false;
    bool cursor = false;
};
G430Unit dual_gns_unit_base(int unit_number);
GnsPair dual_gns_units(const GnsUnitSetup& unit1, const GnsUnitSetup& unit2);

// The direct-to list the member's units choose from.
std::span<const std::string> dual_gns_direct_to_idents();

struct DualGnsStill {
    std::string_view aircraft;
    std::string_view file;
    PanelFlight flight;
    float engine_rpm;
    GnsUnitSetup unit1;
    GnsUnitSetup unit2;
    SeatView view;
    float hour;
};
inline constexpr Vec3 kDualGnsPosition{-1250.0f, 420.0f, -520.0f};
inline constexpr DualGnsStill kDualGnsKingAirStill{
    kShowcaseKingAir, "gfx_v100_kingair_dual_independent_garmin.png", {208.0f, 186.0f, 3200.0f, 3.0f, -8.0f}, 1900.0f,
    {1, 1}, {4, 2, true}, {{0.28f, -0.05f, 0.08f}, {0.36f, -0.24f, -1.15f}}, 15.6f};
inline constexpr std::array<DualGnsStill, 2> kDualGnsLaterStills{{
    {kShowcaseCessna172, "gfx_v100_c172_garmin430_direct_to_proc.png", {212.0f, 114.0f, 1810.0f, 3.2f, -6.0f},
     2450.0f, {4, 1, true}, {2, 2}, {{0.24f, -0.07f, -0.04f}, {0.32f, -0.22f, -1.05f}}, 15.6f},
    {kShowcaseBaron, "gfx_v100_baron58_garmin530_proc_approach.png", {188.0f, 168.0f, 2400.0f, 2.2f, -6.0f},
     2400.0f, {5, 1, false, true}, {2, 2}, {{0.22f, -0.06f, 0.04f}, {0.30f, -0.22f, -1.10f}}, 15.6f},
}};
inline constexpr std::string_view kDualGnsGif = "ui_v100_kingair_dual_garmin_workflow";
inline constexpr std::uint32_t kDualGnsGifDelayMs = 130;
inline constexpr GnsUnitSetup kDualGnsGifUnit1{1, 1};
inline constexpr GnsUnitSetup kDualGnsGifUnit2{2, 2};
inline constexpr float kDualGnsGifEngineRpm = 1900.0f;

// One command of the GIF: a unit and its command name.
struct UnitCommand {
    int unit_number;
    std::string_view command;
};
// The commands of frame i, unit 1's first (empty for most frames).
std::vector<UnitCommand> dual_gns_frame_commands(int i);
// Hands frame i's commands to the units, unit 1's first; what each call
// returns is not used.
void apply_dual_gns_commands(int i, GnsPair& units);

// v100: rolling 20 sin(2πF) − 10 degrees (the pose and flight values only;
// the units are the script's).
SeatGifFrame dual_gns_frame(int i, float f);
DatarefMap dual_gns_datarefs(const PanelFlight& flight, float engine_rpm, const GnsPair& units);

}  // namespace corvane
