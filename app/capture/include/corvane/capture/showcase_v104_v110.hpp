#pragma once
// The showcases v104 to v110: the 3D cockpits of the helicopter, the
// fighters and the glider with the inside-to-outside camera GIF (v104,
// v106), and the tool windows drawn over the King Air and the Baron (v108,
// v110). The shots' tables and each GIF frame's state as functions of the
// frame number i and its fraction F = i / 23 live here, so that tests read
// them without a GPU; the scripts (showcase_v104.cpp … showcase_v110.cpp)
// render them.
//
// [SECTION] Cockpit shots (v104, v106)
// [SECTION] Dialog shots (v108, v110)
//
// The aircraft files the older showcases name too (the Bell, the F-4) and
// the scene of a pose are theirs (showcase_terms.hpp).
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/showcase_panel_datarefs.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/error.hpp"

namespace corvane {

// The time of day of every shot of these captures (15:36).
inline constexpr float kShowcaseHour = 15.6f;

// The seat camera of the cockpit shots here and of v92 to v102: where a
// shot looks from and at, two offsets in body axes (m) added to the
// aircraft's pilot eye offset.
struct SeatView {
    Vec3 eye;
    Vec3 look;
};

// An aircraft's position and attitude for one image.
struct SeatPose {
    Vec3 position;
    Quat rotation;
};

// The camera of a seat shot: eye = P + R(q)(d + e), target = P + R(q)(d + t).
ShotCamera seat_camera(const SeatPose& pose, const Vec3& pilot_eye_offset, const SeatView& view);
// The scene of a seat shot at `hour` with `store` (which must outlive the
// render) and no overlay lines.
Scene seat_scene(const SeatPose& pose, const Vec3& pilot_eye_offset, const SeatView& view, float hour,
                 const DatarefMap& store);

// ---------------------------------------------------------------------------
// [SECTION] Cockpit shots (v104, v106)
// ---------------------------------------------------------------------------

inline constexpr std::string_view kShowcaseAsk21 = "Aircraft/Gliders/ASK21/ASK21.acf";
inline constexpr std::string_view kShowcaseViggen = "Aircraft/Fighters/Viggen JA37/VIGGEN37.acf";

// Which cockpit preset fills a shot's store: the basic one (with the engine
// speed) or the outside-view one with the flag cleared (no radios).
enum class CockpitPreset : std::uint8_t { Basic, External };

// One cockpit still: the aircraft file, the output, the panel's values, and
// the camera as two offsets in body axes (m) added to the aircraft's pilot
// eye offset (cockpit_point).
struct CockpitShot {
    std::string_view aircraft;
    std::string_view file;
    PanelFlight flight;
    CockpitPreset preset = CockpitPreset::Basic;
    float engine_rpm = 0.0f;  // the basic preset's engine speed
    Vec3 eye_offset;
    Vec3 look_offset;
};

// The stills' aircraft positions; both captures share one orientation.
inline constexpr Vec3 kCockpitTourPosition{-1250.0f, 380.0f, -520.0f};
inline constexpr Vec3 kInsideCockpitsPosition{-1250.0f, 420.0f, -520.0f};
// The fighters, the glider and the Bell in a shallow climb, banked 5° right,
// heading 336°.
inline constexpr PoseDeg kFighterGliderCockpitsPose{24.064226f, -4.5836625f, 1.7188734f};

// v104's stills in their order; the Bell's GIF follows the first with the
// same aircraft and offsets.
inline constexpr std::array<CockpitShot, 3> kCockpitTourStills{{
    {kShowcaseBell206Path, "gfx_v104_bell206_helicopter_3d_cockpit.png", {205.0f, 96.0f, 1250.0f, -2.5f, -10.0f},
     CockpitPreset::Basic, 394.0f, {-0.08f, -0.02f, -0.18f}, {-0.16f, -0.26f, -1.2f}},
    {kShowcaseF4Path, "gfx_v104_f4_phantom_fighter_3d_cockpit.png", {212.0f, 420.0f, 6500.0f, 4.0f, -14.0f},
     CockpitPreset::Basic, 0.0f, {0.0f, -0.02f, 0.14f}, {0.0f, -0.24f, -1.1f}},
    {kShowcaseAsk21, "gfx_v104_ask21_glider_3d_cockpit.png", {195.0f, 54.0f, 2800.0f, 1.5f, -12.0f},
     CockpitPreset::Basic, 0.0f, {0.0f, -0.02f, -0.24f}, {0.0f, -0.26f, -1.25f}},
}};
inline constexpr std::string_view kBellCockpitGif = "ui_v104_bell206_helicopter_cockpit_live";
inline constexpr std::uint32_t kBellCockpitGifDelayMs = 110;

// v106's stills in their order, each seen from inside; the Bell's GIF
// comes last.
inline constexpr std::array<CockpitShot, 3> kInsideCockpitsStills{{
    {kShowcaseViggen, "gfx_v106_viggen_ja37_cockpit_inn.png", {210.0f, 460.0f, 5800.0f, 3.0f, -12.0f},
     CockpitPreset::External, 0.0f, {0.0f, -0.02f, 0.12f}, {0.0f, -0.24f, -1.1f}},
    {kShowcaseF4Path, "gfx_v106_f4_phantom_clean_hsi.png", {212.0f, 420.0f, 6500.0f, 4.0f, -14.0f},
     CockpitPreset::External, 0.0f, {0.0f, -0.02f, 0.14f}, {0.0f, -0.24f, -1.1f}},
    {kShowcaseAsk21, "gfx_v106_ask21_cockpit_inn_clean.png", {195.0f, 54.0f, 2800.0f, 1.5f, -12.0f},
     CockpitPreset::External, 0.0f, {0.0f, -0.02f, 0.08f}, {0.0f, -0.24f, -1.1f}},
}};
inline constexpr std::string_view kBellInsideOutGif = "ui_v106_bell206_inn_to_out_camera_live";
inline constexpr std::uint32_t kBellInsideOutGifDelayMs = 120;
// The v106 GIF's first frame with the camera outside.
inline constexpr int kBellFirstOutsideFrame = 12;

// A shot's store, filled by its preset (a new map; the flag "view_is_external"
// 0: the cockpit seen from inside).
DatarefMap cockpit_shot_datarefs(const CockpitShot& shot);

// One frame of the Bell's GIFs: the aircraft's pose, the panel's values,
// and the camera.
struct CockpitGifFrame {
    Vec3 position;
    Quat rotation;
    PanelFlight flight;
    bool outside = false;  // camera outside; the store says outside view
    Vec3 eye;
    Vec3 target;
};

// Frame i of v104's GIF with the Bell's pilot eye offset: rolling
// 28 sin(2πF) − 14 degrees, turning and climbing through the cockpit.
CockpitGifFrame bell_cockpit_frame(int i, float f, const Vec3& pilot_eye_offset);
// Frame i of v106's GIF: frames 0 to 11 from the cockpit, then from outside
// on a circle of 7.5 m about the aircraft at the angle bell_orbit_angle(i).
CockpitGifFrame bell_inside_out_frame(int i, float f, const Vec3& pilot_eye_offset);
// The outside camera's angle, body axes about y from astern (rad): −0.55
// at frame 12 up to 0.55 at frame 23.
float bell_orbit_angle(int i);

// The panel store of a GIF frame: the basic preset at the Bell's engine
// speed (v104) or the outside-view preset with the frame's flag (v106).
DatarefMap bell_cockpit_datarefs(const CockpitGifFrame& frame);
DatarefMap bell_inside_out_datarefs(const CockpitGifFrame& frame);
// A GIF frame's scene with its store (which must outlive the render).
Scene cockpit_gif_scene(const CockpitGifFrame& frame, const DatarefMap& panel);

// Renders one cockpit still of the aircraft loaded for it (its pilot eye
// offset given), at `position` and `rotation`.
Result<void> cockpit_still(CaptureRun& run, const CockpitShot& shot, const Vec3& pilot_eye_offset,
                           const Vec3& position, const Quat& rotation);

// ---------------------------------------------------------------------------
// [SECTION] Dialog shots (v108, v110)
// ---------------------------------------------------------------------------

inline constexpr std::string_view kShowcaseKingAir = "Aircraft/General Aviation/KingAir C90B/KingAirC90B.acf";
inline constexpr std::string_view kShowcaseBaron = "Aircraft/General Aviation/Baron B58/Baron_58.acf";

// The scene store of every dialog shot: outside view, both propellers drawn
// as discs.
DatarefMap dialog_showcase_datarefs();

// A dialog shot's camera: fixed offsets from the aircraft in world axes.
struct DialogCamera {
    Vec3 eye_offset;
    Vec3 look_offset;
};
// The scene at `position`; `store` must outlive the render.
Scene dialog_scene(const Vec3& position, const Quat& rotation, const DialogCamera& camera, const DatarefMap& store);

// Loads a dialog capture's aircraft: into the renderer and into the App, so
// that the windows show it. A missing or unreadable file keeps the App's
// own aircraft and the renderer's model (none at the start), with the
// harness's warning naming `outputs`.
void load_dialog_aircraft(CaptureRun& run, std::string_view relative_path, std::span<const std::string> outputs);

// The velocity the App's flight model flies under a dialog capture's
// windows (its menu bar, HUD and rows read it): the GIF's travel from its
// first frame to its last over the 23 frame steps of `delay_ms` each.
Vec3 dialog_velocity_mps(const Vec3& travel_m, std::uint32_t delay_ms);

inline constexpr Vec3 kKingAirDialogsPosition{-980.0f, 320.0f, -480.0f};
// The King Air's way through v108's GIF, world axes (m).
inline constexpr Vec3 kKingAirDialogsTravel{140.0f, 20.0f, -200.0f};
inline constexpr DialogCamera kKingAirDialogsCamera{{16.0f, 4.5f, 16.0f}, {-4.0f, -1.0f, -4.0f}};
// The King Air under the windows, climbing gently, banked 7° right, heading
// 334°.
inline constexpr PoseDeg kKingAirDialogsPose{25.7831f, -6.8754937f, 2.864789f};
inline constexpr std::array<std::string_view, 3> kKingAirDialogsStills{
    "ui_v108_zp10_weather_dialog_1to1.png",
    "ui_v108_zp10_weight_balance_1to1.png",
    "ui_v108_zp10_equipment_failures_1to1.png",
};
inline constexpr float kWeightBalanceStillCgOffsetIn = 1.8f;
inline constexpr std::string_view kKingAirDialogsGif = "ui_v108_zp10_dialogs_live_workflow";
inline constexpr std::uint32_t kKingAirDialogsGifDelayMs = 140;

// Frame i of v108's GIF: the weather window with the visibility closing in
// and the rain growing (0–7), weight and balance with the centre of gravity
// moving aft (8–13), then the failures window's four tabs (14–23). A value
// not given is left as it stands.
struct KingAirDialogsFrame {
    bool show_weather = false;
    bool show_weight_balance = false;
    bool show_failures = false;
    std::optional<float> visibility_sm;
    std::optional<float> precipitation;  // 0..1
    std::optional<float> cg_offset_in;
    std::optional<std::size_t> failures_tab;
    float renderer_visibility_m = 28000.0f;
    Vec3 position;
};
KingAirDialogsFrame king_air_dialogs_frame(int i, float f);

inline constexpr Vec3 kBaronDialogsPosition{-850.0f, 290.0f, -420.0f};
// The Baron's way through v110's GIF, world axes (m).
inline constexpr Vec3 kBaronDialogsTravel{140.0f, 18.0f, -190.0f};
inline constexpr DialogCamera kBaronDialogsCamera{{14.0f, 3.8f, 14.0f}, {-3.0f, -0.8f, -3.0f}};
// The Baron under the windows, climbing gently, banked 6° right, heading
// 336°.
inline constexpr PoseDeg kBaronDialogsPose{24.064226f, -5.729578f, 2.291831f};
inline constexpr std::array<std::string_view, 3> kBaronDialogsStills{
    "ui_v110_zp10_select_global_airport_1to1.png",
    "ui_v110_zp10_open_aircraft_browser_1to1.png",
    "ui_v110_zp10_joystick_5tabs_1to1.png",
};
inline constexpr std::string_view kBaronDialogsGif = "ui_v110_zp10_airport_aircraft_joystick_live";
inline constexpr std::uint32_t kBaronDialogsGifDelayMs = 140;

// The joystick window's yoke and throttle as a shot shows them.
struct YokeThrottle {
    float yoke_pitch = 0.0f;
    float yoke_roll = 0.0f;
    float throttle = 0.0f;
};
inline constexpr YokeThrottle kJoystickStillControls{0.22f, -0.35f, 0.82f};

// Frame i of v110's GIF: the airport list stepping every second frame
// (0–7), the aircraft browser's six categories (8–13), then the joystick
// window with the yoke circling and the throttle opening (14–23), its
// fifth tab from frame 20. A value not given is left as it stands.
struct BaronDialogsFrame {
    bool show_airport_browser = false;
    bool show_aircraft_browser = false;
    bool show_joystick = false;
    std::optional<std::size_t> airport;  // index into the selector's list
    std::optional<std::size_t> aircraft_category;
    std::optional<std::size_t> joystick_selection;
    std::optional<YokeThrottle> controls;
    Vec3 position;
};
// `airport_count`: the selector's list size (0 selects 0).
BaronDialogsFrame baron_dialogs_frame(int i, float f, std::size_t airport_count);

}  // namespace corvane
