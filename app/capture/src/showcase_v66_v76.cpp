// The UI showcases' shared terms and their GIF frames (showcase_v66_v76.hpp).
#include "corvane/capture/showcase_v66_v76.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "corvane/app/camera.hpp"
#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v56_v64_terms.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/ui_pass.hpp"

#include "showcase_math.hpp"

namespace corvane {

namespace {

// The name is searched for as a case-sensitive substring of the whole path, so a folder or a
// longer file name that contains it matches too.
constexpr std::string_view k737FileName = "b738.acf";

// The order here is the engine order: entry e receives element e of the N1 pair in Cockpit737.
constexpr std::array<std::string_view, 2> k737N1 = {"sim/flightmodel/engine/ENGN_N1_[0]",
                                                    "sim/flightmodel/engine/ENGN_N1_[1]"};
// The altitude and speed dials are the same for each 737 cockpit store, while the heading dial
// comes from the Cockpit737 values.
constexpr float kApAltitudeFt = 10000.0f;
constexpr float kApAirspeedKt = 250.0f;
constexpr int kGearLegsDown = 3;
constexpr std::uint32_t kFlybyDelayMs = 85;

// The v72 landing down the first runway's centreline: where it starts
// before the threshold and how far it flies, the flare height and its
// decay, touchdown pitch, approach speed and the camera's offset to the
// right of and behind the aircraft (along the runway).
constexpr float kReplayLandingStartBeforeM = 180.0f;
// With the 180 m start, the threshold passes below at f = 180 / 620, about 0.29, and at f = 1 the
// aircraft is 440 m beyond it.
constexpr float kReplayLandingTrackM = 620.0f;
// This speed goes to the flight model's velocity and does not move the aircraft: the position
// comes from the track length and f.
constexpr float kReplayLandingSpeedMps = 72.0f;
constexpr Vec3 kReplayLandingEyeOffset{56.0f, 16.0f, 44.0f};
// This is the height that remains once the flare term has died out; at f = 0 the two add up to
// 30.2 m.
constexpr float kReplayLandingWheelHeightM = 4.2f;
constexpr float kReplayLandingFlareHeightM = 26.0f;
// The flare term reaches zero at f = 1 / 1.65, about 0.606, just after the nose starts down at
// 0.6. Change the two together to keep that sequence.
constexpr float kReplayLandingFlareRate = 1.65f;
constexpr float kReplayLandingFlarePitchRad = 0.11f;
constexpr float kReplayLandingNoseDownFrom = 0.6f;
constexpr float kReplayLandingSmokeAfter = 0.52f;
// Being 0.4 m less than the wheel height, this puts the contact point 0.4 m above the runway
// frame's zero height once the flare is over.
constexpr float kReplayLandingContactDropM = 3.8f;

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Aircraft, windows and shown flight values
// ---------------------------------------------------------------------------

bool set_window_shown(App& app, std::string_view title, bool shown) {
    // An unknown title and a window without a flag both return false and leave the App untouched.
    // The flag is a pointer to a bool member of App, so one lookup by title can switch different
    // members.
    const UiWindow* window = find_ui_window(title);
    if (!window || !window->flag) return false;
    app.*(window->flag) = shown;
    return true;
}

void set_windows_shown(App& app, std::initializer_list<std::string_view> titles, bool shown) {
    // The result of each call is dropped, so a title that cannot be switched is passed over and
    // the remaining ones are still handled.
    for (const std::string_view title : titles) set_window_shown(app, title, shown);
}

void show_flight_ui(App& app) {
    // Just these three windows are closed. Tool windows opened by an earlier shot stay open, so
    // the code that opens them has to close them before the next picture.
    set_windows_shown(app, {showcase_window::kLauncher, showcase_window::kHud, showcase_window::kLocalMap}, false);
    app.show_data_output_rows = true;
}

// Copies the fields that hold a value; an empty field leaves the model's current number in place.
// A shot that depends on a particular heading or g load must therefore set it itself instead of
// counting on a default.
void write_shown_flight(FlightModel& model, const ShownFlight& values) {
    if (values.position) model.position = *values.position;
    if (values.velocity_mps) model.velocity = *values.velocity_mps;
    if (values.heading_deg) model.heading_deg = *values.heading_deg;
    if (values.pitch_deg) model.pitch_deg = *values.pitch_deg;
    if (values.roll_deg) model.roll_deg = *values.roll_deg;
    if (values.mach) model.mach = *values.mach;
    if (values.g_load) model.g_load = *values.g_load;
    if (values.n1_pct) model.n1_avg_pct = *values.n1_pct;
}

std::optional<std::size_t> find_737_entry(std::span<const AircraftEntry> entries) {
    // The first match wins when several entries fit. The path is converted to UTF-8 before the
    // search so that the comparison with the plain file name works on the same encoding.
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (utf8_lossy(entries[k].path.string()).find(k737FileName) != std::string::npos) return k;
    return std::nullopt;
}

void select_737_in_launcher(App& app) {
    // If the list has no 737, the current selection stays as it was. This changes the list index
    // and loads nothing.
    if (const auto k = find_737_entry(app.aircraft_list)) app.aircraft_index = *k;
}

DatarefMap cockpit_737_store(const Cockpit737& values) {
    using namespace showcase_ref;
    DatarefMap store;
    store.set(kAirspeed, values.airspeed_kt);
    store.set(kAltitude, values.altitude_ft);
    store.set(kPsi, values.heading_deg);
    store.set(kTheta, values.pitch_deg);
    store.set(kPhi, values.roll_deg);
    // The loop is bounded by the list of names, so n1_pct needs at least as many elements as
    // k737N1.
    for (std::size_t e = 0; e < k737N1.size(); ++e) store.set(k737N1[e], values.n1_pct[e]);
    set_autopilot_dials(store, kApAirspeedKt, values.ap_heading_deg, kApAltitudeFt);
    return store;
}

// Both offsets are given in the aircraft's own axes and turned by its rotation, so the view
// pitches and banks with the cockpit. The datarefs pointer is not set here: the caller attaches a
// store that must outlive the drawing.
Scene cockpit_737_scene(const Vec3& position, const Quat& rotation, float hour) {
    return Scene{.eye = position + rotate(rotation, k737EyeOffset),
                 .target = position + rotate(rotation, k737LookOffset),
                 .aircraft_position = position,
                 .aircraft_rotation = rotation,
                 .hour = hour};
}

RibbonPoint ribbon_point(const Vec3& position, const Quat& rotation) {
    // The half-width vector points along the aircraft's local x axis, so the ribbon banks with it.
    // With no rotation the vector is simply (kRibbonHalfWidthM, 0, 0).
    return RibbonPoint{position, kRibbonHalfWidthM * rotate(rotation, Vec3{1.0f, 0.0f, 0.0f})};
}

// The argument selects the overload that takes a leg count, so this is not a call to itself.
DatarefMap gear_down_store() { return gear_down_store(kGearLegsDown); }

// ---------------------------------------------------------------------------
// [SECTION] Cessna fly-overs and the 737 cockpit (v66, v68)
// ---------------------------------------------------------------------------

Quat cockpit_737_rotation() { return quat_about_y(-0.35f) * quat_about_x(0.06f); }

// The g load is left empty, so a caller that wants a certain value adds it to the returned copy,
// as the v66 showcase does with 1.03.
ShownFlight cruise_737_flight() {
    return ShownFlight{.position = Vec3{0.0f, 1520.0f, -1800.0f},
                       .velocity_mps = Vec3{0.0f, 6.0f, -128.0f},
                       .heading_deg = 162.0f,
                       .pitch_deg = 4.5f,
                       .roll_deg = -1.5f,
                       .mach = 0.42f,
                       .n1_pct = 88.4f};
}

Quat local_map_cessna_rotation() { return quat_about_y(0.85f) * quat_about_z(-0.16f); }

ShownFlight local_map_cessna_flight() {
    return ShownFlight{.position = kLocalMapCessnaPosition,
                       .velocity_mps = Vec3{-42.0f, 2.0f, -37.0f},
                       .n1_pct = 76.5f};
}

Scene flyby_frame(const FlybyLeg& leg, float f) {
    // Half a sine wave: 0 at f = 0, 1 at f = 0.5 and back to 0 at f = 1. It drives both the rise
    // and the bank, so the aircraft is highest when it is banked most, at -0.22 rad or about -12.6
    // degrees.
    const float s = std::sin(kPi * f);
    const Vec3 p = leg.start + Vec3{-380.0f * f, leg.rise_m * s, -340.0f * f};
    // The camera keeps a fixed world offset from the aircraft and so travels with it without
    // banking along.
    return Scene{.eye = p + Vec3{16.0f, 4.5f, 14.0f},
                 .target = p + leg.look_offset,
                 .aircraft_position = p,
                 .aircraft_rotation = quat_about_y(0.72f) * quat_about_z(-0.22f * s),
                 .hour = kFlybyHour};
}

Result<void> flyby_gif(CaptureRun& run, std::string_view base_name, const FlybyLeg& leg, const DatarefMap& store) {
    return run.gif(base_name, kFlybyDelayMs, [&](int, float f) {
        Scene frame = flyby_frame(leg, f);
        // The frame carries just a pointer to the store, which the caller has to keep alive until
        // the whole GIF is done.
        frame.datarefs = &store;
        return GifFrame{frame, GifFrameKind::Plain};
    });
}

Result<void> launcher_still(CaptureRun& run, const LauncherShot& shot, const DatarefMap& store) {
    // The launcher has to be open before the still is taken, because the UI is part of that
    // picture.
    set_window_shown(run.app, showcase_window::kLauncher, true);
    const Scene scene{.eye = shot.eye, .target = shot.target, .aircraft_position = kLauncherAircraftPosition,
                      .datarefs = &store, .hour = shot.hour};
    if (auto r = run.ui_still(shot.file, scene); !r) return r;
    // This is reached once the still has succeeded, so the shots that follow start without the
    // launcher over them.
    set_window_shown(run.app, showcase_window::kLauncher, false);
    return {};
}

Result<void> cockpit_737_still(CaptureRun& run, std::string_view file) {
    // A 737 that does not load counts as success without a picture, which lets the calling
    // showcase go on to its next shot.
    if (!load_aircraft_for(run, kShowcase737Path, {file}, {.livery = kShowcase737Livery})) return {};
    // The instruments come from this store and not from the flight model, which this function
    // leaves alone; the caller writes the model's values beforehand. The store is a local that
    // lives until ui_still returns.
    const DatarefMap cockpit = cockpit_737_store(kCockpit737Still);
    Scene scene = cockpit_737_scene(kCockpit737Position, cockpit_737_rotation(), kCockpit737Hour);
    scene.datarefs = &cockpit;
    return run.ui_still(file, scene);
}

// ---------------------------------------------------------------------------
// [SECTION] Launcher and dialogs (v70, v72)
// ---------------------------------------------------------------------------

namespace {
// Used for both the flight model and the scene, so the position in the data output agrees with the
// drawn aircraft.
constexpr Vec3 kDialogsGridPosition{-1850.0f, 460.0f, -820.0f};
constexpr float kReplayLandingHour = 15.8f;

// Opening and closing share this list, so a window added here is also closed again.
constexpr std::initializer_list<std::string_view> kDialogsGridWindows = {
    showcase_window::kWeightBalance, showcase_window::kFailures, showcase_window::kRendering};
}  // namespace

void show_dialogs_grid(App& app) {
    // The common flight UI comes first to clear the launcher, HUD and map away; the dialogs are
    // then opened on top of that state.
    show_flight_ui(app);
    set_windows_shown(app, kDialogsGridWindows, true);
    write_shown_flight(app.flight_model, ShownFlight{.position = kDialogsGridPosition,
                                                     .velocity_mps = Vec3{-38.0f, 2.0f, -42.0f},
                                                     .heading_deg = 225.0f,
                                                     .pitch_deg = 2.4f,
                                                     .roll_deg = -8.0f,
                                                     .mach = 0.17f,
                                                     .g_load = 1.04f,
                                                     .n1_pct = 76.5f});
}

// Closes the dialogs and nothing more: the data output rows and the flight values written by
// show_dialogs_grid stay.
void hide_dialogs_grid(App& app) { set_windows_shown(app, kDialogsGridWindows, false); }

Scene dialogs_grid_scene(const DatarefMap& store) {
    return Scene{.eye = {-1835.0f, 465.0f, -804.0f},
                 .target = {-1872.0f, 455.0f, -830.0f},
                 .aircraft_position = kDialogsGridPosition,
                 .aircraft_rotation = kDialogsGridCessnaRotation,
                 .datarefs = &store,
                 .hour = 15.6f};
}

LiveCockpitFrame live_cockpit_gif_frame(float f) {
    const float s = std::sin(kPi * f);
    const float roll_deg = -8.0f * s;
    const float pitch_deg = 5.2f + 1.4f * f;
    // The heading runs from 162 to 174 degrees, which is the autopilot heading given to the
    // cockpit below, so the turn ends on the dialled value.
    const float heading_deg = 162.0f + 12.0f * f;
    const float n1 = 86.5f + 3.8f * f;
    const Vec3 p{-400.0f - 280.0f * f, 920.0f + 240.0f * f, -1400.0f - 720.0f * f};
    LiveCockpitFrame frame;
    frame.flight = ShownFlight{.position = p,
                               .velocity_mps = Vec3{-24.0f, 10.0f, -(122.0f + 18.0f * f)},
                               .heading_deg = heading_deg,
                               .pitch_deg = pitch_deg,
                               .roll_deg = roll_deg,
                               .mach = 0.39f + 0.06f * f,
                               .g_load = 1.02f + 0.08f * s,
                               .n1_pct = n1};
    // The values are positional and must follow the field order of Cockpit737. Heading, pitch and
    // roll repeat the flight values so that the instruments agree with the model, and the second
    // engine's N1 stays 0.3 above the first.
    frame.cockpit = Cockpit737{232.0f + 32.0f * f, 3450.0f + 800.0f * f, heading_deg, pitch_deg, roll_deg,
                               {n1, 86.8f + 3.8f * f}, 174.0f};
    frame.position = p;
    // The drawn bank follows the shown roll, converted to radians. The drawn pitch is a constant
    // 0.08 rad, about 4.6 degrees, while the shown pitch moves from 5.2 to 6.6.
    frame.rotation = quat_about_y(-0.35f - 0.18f * f) * quat_about_x(0.08f) * quat_about_z(roll_deg * kRadiansPerDegree);
    return frame;
}

ReplayLandingFrame replay_landing_gif_frame(const RunwayFrame& runway, float f) {
    // The clamp keeps the base from going negative, since a negative base with the exponent 1.5
    // would give NaN. At f = 0.3 the base is 0.505 and h about 0.36, so the aircraft is about 9.3
    // m above its final height; from f = 0.606 on, h is 0.
    const float h = std::pow(std::max(1.0f - kReplayLandingFlareRate * f, 0.0f), 1.5f);
    // Positive is before the threshold and negative beyond it: 180 at f = 0, -130 at f = 0.5 and
    // -440 at f = 1.
    const float before_threshold_m = kReplayLandingStartBeforeM - kReplayLandingTrackM * f;
    const Vec3 p = runway.before(before_threshold_m, kReplayLandingWheelHeightM + kReplayLandingFlareHeightM * h);
    // The pitch holds until f = 0.6 and then falls in a straight line to zero at f = 1; at f = 0.8
    // the factor is 1 + 0.2 / -0.4 = 0.5. The -0.4 equals kReplayLandingNoseDownFrom - 1, so it
    // has to change with that constant or the nose no longer ends level.
    const float pitch = f < kReplayLandingNoseDownFrom
                            ? kReplayLandingFlarePitchRad
                            : kReplayLandingFlarePitchRad * (1.0f + (f - kReplayLandingNoseDownFrom) / -0.4f);
    ReplayLandingFrame frame;
    frame.replay_time_s = 18.0f + 24.0f * f;
    frame.position = p;
    frame.pitch_rad = pitch;
    // The yaw stands on the left so that the pitch acts about the aircraft's own lateral axis
    // after it is lined up with the runway.
    frame.rotation = runway.yaw * quat_about_x(pitch);
    frame.smoke = f > kReplayLandingSmokeAfter;
    frame.contact_point = p - Vec3{0.0f, kReplayLandingContactDropM, 0.0f};
    // The forward speed falls from 72 to 39.6 m/s and the sink rate from 2.5 m/s to zero. N1 steps
    // from 38 to 68 at the moment the nose starts down. Heading, Mach and g load are empty, so the
    // model keeps what it had.
    frame.flight = ShownFlight{.position = p,
                               .velocity_mps = kReplayLandingSpeedMps * (1.0f - 0.45f * f) * runway.along +
                                               Vec3{0.0f, -2.5f * (1.0f - f), 0.0f},
                               .pitch_deg = pitch * kDegreesPerRadian,
                               .roll_deg = 0.0f,
                               .n1_pct = f < kReplayLandingNoseDownFrom ? 38.0f : 68.0f};
    // Turned by the runway's yaw alone, so the camera does not swing up and down with the nose.
    frame.eye = p + rotate(runway.yaw, kReplayLandingEyeOffset);
    return frame;
}

Scene replay_landing_gif_scene(const ReplayLandingFrame& frame, const DatarefMap& store) {
    return Scene{.eye = frame.eye,
                 .target = frame.position,
                 .aircraft_position = frame.position,
                 .aircraft_rotation = frame.rotation,
                 .datarefs = &store,
                 .hour = kReplayLandingHour};
}

// ---------------------------------------------------------------------------
// [SECTION] Baron and P.180 (v74, v76)
// ---------------------------------------------------------------------------

BaronGaugesFrame baron_gauges_gif_frame(float f) {
    const Vec3 p{-2250.0f - 340.0f * f, 340.0f + 95.0f * f, -520.0f - 320.0f * f};
    const float pitch_deg = 4.0f + 3.5f * std::sin(kPi * f);
    // A full sine wave, unlike the half wave of the pitch: -24 degrees at f = 0.25, level at 0.5
    // and +24 at 0.75, so the aircraft banks both ways.
    const float roll_deg = -24.0f * std::sin(2.0f * kPi * f);
    BaronGaugesFrame frame;
    frame.position = p;
    frame.pitch_deg = pitch_deg;
    frame.roll_deg = roll_deg;
    // The g load depends on the size of the bank and not its side: at 24 degrees it is 1 + 0.35 *
    // 24 / 45, about 1.19. The heading stays below 360 for this 36 degree turn; fmod keeps it in
    // range if the sweep is made larger.
    frame.flight = ShownFlight{.position = p,
                               .velocity_mps = Vec3{-45.0f, 4.5f, -62.0f},
                               .heading_deg = std::fmod(210.0f + 36.0f * f, 360.0f),
                               .pitch_deg = pitch_deg,
                               .roll_deg = roll_deg,
                               .mach = 0.24f + 0.03f * f,
                               .g_load = 1.0f + 0.35f * std::abs(roll_deg) / 45.0f,
                               .n1_pct = 80.0f + 8.0f * f};
    // Pitch and roll come from the same degrees as the shown values, so the gauges and the drawn
    // attitude agree.
    frame.rotation = quat_about_y(0.68f - 0.25f * f) * quat_about_x(deg_to_rad(pitch_deg)) *
                     quat_about_z(deg_to_rad(roll_deg));
    return frame;
}

std::array<RibbonPoint, kFlightPathRibbonPoints> flight_path_ribbon() {
    std::array<RibbonPoint, kFlightPathRibbonPoints> points{};
    for (std::size_t k = 0; k < points.size(); ++k) {
        // Dividing by the count less one puts the first point at g = 0 and the last exactly at g =
        // 1. The ribbon therefore needs at least two points, or this becomes 0 / 0.
        const float g = static_cast<float>(k) / static_cast<float>(kFlightPathRibbonPoints - 1);
        const Vec3 p{-1800.0f - 420.0f * g, 310.0f + 95.0f * g, -240.0f - 480.0f * g};
        // The bank is zero at both ends and strongest, at -0.45 rad, in the middle.
        points[k] = ribbon_point(p, quat_about_y(0.55f - 0.45f * g) * quat_about_z(-0.45f * std::sin(kPi * g)));
    }
    return points;
}

P180PathFrame p180_path_gif_frame(float f) {
    const Vec3 p{-1900.0f - 380.0f * f, 320.0f + 85.0f * f, -320.0f - 420.0f * f};
    // The bank grows to -26 degrees at the halfway point and returns to level at f = 1.
    const float roll_deg = -26.0f * std::sin(kPi * f);
    P180PathFrame frame;
    frame.position = p;
    frame.roll_deg = roll_deg;
    // Built from yaw and roll alone; the 3.5 degrees of pitch below appear in the flight values
    // but do not tilt the drawn aircraft.
    frame.rotation = quat_about_y(0.52f - 0.42f * f) * quat_about_z(deg_to_rad(roll_deg));
    frame.flight = ShownFlight{.position = p,
                               .velocity_mps = Vec3{-62.0f, 4.0f, -84.0f},
                               .heading_deg = std::fmod(210.0f + 24.0f * f, 360.0f),
                               .pitch_deg = 3.5f,
                               .roll_deg = roll_deg,
                               .mach = 0.31f + 0.04f * f,
                               .n1_pct = 88.0f + 5.0f * f};
    return frame;
}

}  // namespace corvane
