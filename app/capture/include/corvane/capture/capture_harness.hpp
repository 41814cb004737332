#pragma once
// The capture harness: the frame every capture mode runs in. A mode's script
// is handed a started `CaptureRun` (the App, the output folder, the
// offscreen renderer with the airport world and the scenery, its row's
// settings applied; see CaptureRun::start) and writes its outputs through
// three procedures, one file each: `still`, `ui_still` and `gif`.
//
//   Result<void> run_showcase_vNN(CaptureRun& run) {
//       // A loading that guards its output: the still is made only when
//       // the aircraft loaded.
//       if (const auto f4 = run.load_aircraft("Aircraft/Fighters/F-4 Phantom/F-4.acf")) {
//           const Vec3 p{-1250.0f, 380.0f, -520.0f};
//           const Quat q = yaw_roll_pitch(0.42f, -0.08f, 0.03f);
//           const DatarefMap panel = showcase_panel_datarefs_basic({212.0f, 420.0f, 6500.0f, 4.0f, -14.0f}, 0.0f);
//           const Scene cockpit{.eye = cockpit_point(p, q, f4->eye_offset, {0.0f, -0.02f, 0.14f}),
//                               .target = cockpit_point(p, q, f4->eye_offset, {0.0f, -0.24f, -1.1f}),
//                               .aircraft_position = p, .aircraft_rotation = q,
//                               .datarefs = &panel, .hour = 15.6f};
//           if (auto r = run.still("f4_cockpit.png", cockpit); !r) return r;
//       }
//       // The UI draws the App as it stands: set flags and values first.
//       const Vec3 p{-980.0f, 320.0f, -480.0f};
//       const Scene outside{.eye = p + Vec3{16.0f, 4.5f, 16.0f}, .target = p + Vec3{-4.0f, -1.0f, -4.0f},
//                           .aircraft_position = p, .hour = 15.6f};
//       run.app.show_weather = true;
//       if (auto r = run.ui_still("weather.png", outside); !r) return r;
//       // 24 frames, F = i / 23; each frame does its own work first.
//       return run.gif("weather_live", 140, [&](int i, float f) {
//           run.app.weather_values.visibility_sm = 22.0f - 2.4f * static_cast<float>(i);
//           Scene frame = outside;
//           frame.aircraft_position = p + Vec3{140.0f * f, 20.0f * f, -200.0f * f};
//           return GifFrame{frame, GifFrameKind::WithUi};
//       });
//   }
//
// A script returns at its first stop; main prints the Error after the App
// is dropped and ends with status 101; files written before stay. Each
// written file logs one info record "Saved <file>" on "corvane" and leaves
// one CaptureRecord in `CaptureRun::records`, which tests read. A new mode's
// script goes in its own file and its row into capture_rows.cpp.
//
// [SECTION] Settings and scene arguments
// [SECTION] Records of the written files
// [SECTION] Aircraft loading
// [SECTION] CaptureRun
// [SECTION] Display values
// [SECTION] Poses
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/app/app.hpp"
#include "corvane/capture/capture_rows.hpp"
#include "corvane/fdm/air_data.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/error.hpp"
#include "corvane/gpu/gpu_device.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Settings and scene arguments
// ---------------------------------------------------------------------------

// The frame size every capture's layout is made for: its cameras, the UI
// (1600 × 900 points) and the GIF sizes of the rows.
inline constexpr std::uint32_t kCaptureWidth = 1600;
inline constexpr std::uint32_t kCaptureHeight = 900;
// Frames of every GIF; frame i has the fraction F = i / 23.
inline constexpr int kGifFrames = 24;

// Makes a run's GPU device from (adapter failure text, device label): the
// device; without an adapter the adapter text alone; a failed device request
// "Failed to request GPU device: …". The program's is create_headless_device
// (the windowless EGL device); tests hand in the shared test device or a
// failing one.
using CaptureDeviceFactory = std::function<Result<GpuDevice>(std::string_view, std::string_view)>;

struct FrameRecord;

struct CaptureSettings {
    // The rendered frame size. Tests render 320 × 180: the GIFs scale along
    // (720 × 405 becomes 144 × 81) and the UI, still laid out on 1600 × 900
    // points, is drawn at width / 1600 pixels per point.
    std::uint32_t width = kCaptureWidth;
    std::uint32_t height = kCaptureHeight;
    CaptureDeviceFactory device_factory = create_headless_device;
    // Tests that read only what a mode asks for: each output runs its
    // script's frame work and leaves its CaptureRecord, but nothing is
    // rendered, written or logged.
    bool record_only = false;
    // Tests that look at a GIF's frames: called with the GIF's file name,
    // the frame's index and its RGBA bytes (the frame size) as each frame
    // is rendered.
    std::function<void(std::string_view file, int i, std::span<const std::uint8_t> rgba)> gif_frame_tap = {};
    // Tests that read what the UI shows: called with the App and the
    // frame's record as each UI still or UI frame is about to be drawn
    // (with `record_only` too).
    std::function<void(const App& app, const FrameRecord& frame)> ui_frame_tap = {};
};

// The arguments of one render call.
struct Scene {
    Vec3 eye{};                // camera position, local frame (m; x east, y up, −z north)
    Vec3 target{};             // the point looked at; up is +y
    Vec3 aircraft_position{};  // where the loaded aircraft model is drawn
    Quat aircraft_rotation{};  // its orientation, body axes to local
    // The cockpit values: the run's own store (`CaptureRun::datarefs`) when
    // null. A store pointed to must live until the output's call returns.
    const DatarefMap* datarefs = nullptr;
    float hour = 12.0f;            // time of day, hours (16.4 is 16:24)
    std::vector<DebugLine> lines{};  // overlay lines; empty for most shots
};

enum class GifFrameKind : std::uint8_t {
    Plain,   // the scene alone (Renderer::render_to_rgba)
    WithUi,  // the App's UI over the scene (render_ui_offscreen, capture_frame_rgba)
};

// One frame of a GIF as its script describes it.
struct GifFrame {
    Scene scene{};
    GifFrameKind kind = GifFrameKind::Plain;
};

// Called once per GIF frame, in order, with i = 0 … 23 and F = i / 23 (0.0
// first, exactly 1.0 last): does the frame's own work (App writes for a UI
// frame, particle emitters, traffic) and returns the frame's scene.
using GifFrameFn = std::function<GifFrame(int i, float f)>;

// ---------------------------------------------------------------------------
// [SECTION] Records of the written files
// ---------------------------------------------------------------------------

// An aircraft file a script loaded (CaptureRun::load_aircraft) and the
// flight model built from it: what a capture's windows read of the aircraft
// it draws once show_drawn_flight has given it to the App.
struct DrawnAircraftFile {
    std::filesystem::path path;  // the installation root joined with the path given
    AcfAircraft aircraft;
    FlightModel model;
};

// What the pictures show of the aircraft drawn beyond its pose: its engines,
// whether its gear folds, how it stands on its gear and the fuel it carries.
// Read from a flight model of that aircraft: the one built from the file of
// the renderer's model when one was loaded (CaptureRun::load_aircraft), else
// the App's.
struct DrawnAircraft {
    EngineKind engine_kind = EngineKind::Piston;
    float prop_max_rpm = 2550.0f;  // governed propeller speed at full power
    bool gear_retractable = false;
    std::size_t engine_count = 1;
    float stance_m = 1.0f;         // its reference point's height over the ground at rest on its gear
    // The fuel aboard (kg), the tanks' capacity and the tanks, brought to
    // the fuel aboard as every fuel display shows them (fuel_gauges.hpp).
    float fuel_kg = 0.0f;
    float fuel_capacity_kg = 0.0f;
    std::vector<FuelTank> tanks{};
    std::string name{};            // as the menu bar and the windows name it
    // The loaded file and its flight model; none when the App's own aircraft
    // is drawn. Shared by every frame drawn with it.
    std::shared_ptr<const DrawnAircraftFile> file{};
};
DrawnAircraft drawn_aircraft(const FlightModel& model, std::string name);

// The flight a frame shows, made once from the frame and read by every
// display of it: the UI's readers through the App's flight model and
// controls (show_drawn_flight) and the 3D cockpit's panel through the
// frame's store (write_drawn_flight). Made from the pose drawn, the store
// it is drawn with, the drawn aircraft and what the script wrote into the
// App's flight model: its velocity, its weather and its engines' N1. Signs
// are the flight model's: nose up and right wing down positive; heading
// 0 … 360 from north towards east.
struct DrawnFlight {
    // The aircraft drawn: its name, and the fuel it carries (the fuel
    // aboard, the capacity and its tanks brought to that fuel; the gallons
    // its gauges show are of its engines' fuel).
    DrawnAircraft aircraft{};
    Vec3 position{};           // the aircraft's drawn position
    float heading_deg = 0.0f;  // of the pose drawn
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;
    float alt_msl_ft = 0.0f;   // the aircraft's drawn position over the field's sea level
    // The velocity over the ground (m/s) of the flight drawn: the App's
    // flight model's, turned about the vertical onto the drawn heading (its
    // speed over the ground and its climb kept), since the drawn aircraft
    // goes where it points; as written when the nose points straight up
    // or down.
    Vec3 velocity_mps{};
    // The air data of the pose drawn moving at that velocity through the
    // App's weather's steady wind, at the drawn altitude in the standard
    // atmosphere: as the flight model takes them (air_data).
    AirData air{};
    // On its gear: the drawn position no higher over the terrain than the
    // drawn aircraft's stance and 1 m.
    bool on_ground = false;
    float vs_fpm = 0.0f;       // the up component of that velocity; 0 on the ground
    // The engines at the N1 the script wrote, as the drawn aircraft's show
    // it (engine_gauges.hpp): the engine speed of that N1, and the throttle
    // the engines settle at it with (idle or full at and past the ends).
    float n1_pct = 0.0f;
    float engine_rpm = 0.0f;
    float throttle = 0.0f;     // 0..1
    bool gear_down = true;     // fixed gear, or the store's first leg's deploy ratio at least 0.5
    // 0 while the velocity moves the aircraft or it is in the air, else the App's.
    float parking_brake = 0.0f;
    // The drawn aircraft's engines' fuel pressure: the engine-driven pumps'
    // while the App's engines run with fuel and the selector open
    // (engine_fuel_pressure_psi).
    float fuel_pressure_psi = 0.0f;
};

// One rendered frame's arguments as they went to the renderer.
struct FrameRecord {
    Vec3 eye{};
    Vec3 target{};
    Vec3 aircraft_position{};
    Quat aircraft_rotation{};
    DatarefMap datarefs{};           // a copy of the store passed (write_drawn_flight's for a cockpit frame)
    DrawnFlight flight{};            // drawn_flight of the frame as it was drawn (what a UI frame's readers show)
    std::filesystem::path aircraft;  // the aircraft file the renderer's model was loaded from (empty: none)
    float hour = 0.0f;
    std::size_t line_count = 0;      // overlay lines passed
    std::size_t particle_count = 0;  // the renderer's particles when drawn
    Vec4 weather_fx{};               // the renderer's weather effects when drawn
    bool with_ui = false;
};

// One written file. Tests read these; scripts need not.
struct CaptureRecord {
    std::string file;                 // the name in the output folder ("x.png", "y.gif")
    std::uint32_t delay_ms = 0;       // a GIF's delay as given; 0 for a still
    std::vector<FrameRecord> frames;  // one for a still, 24 for a GIF
};

// ---------------------------------------------------------------------------
// [SECTION] Aircraft loading
// ---------------------------------------------------------------------------

// What a failed aircraft loading means for the outputs after it. The script
// does the skipping; this only words the warning the harness logs.
enum class AircraftMiss : std::uint8_t {
    SkipsOutputs,  // the outputs this loading guards are skipped
    KeepsModel,    // the outputs are drawn with the model the renderer holds (or none)
    EndsMode,      // the mode ends without its outputs
};

struct AircraftLoad {
    // A folder under the aircraft's "liveries"; none: no livery.
    std::optional<std::string_view> livery = std::nullopt;
    bool existence_test = true;              // skip unless the path names an existing file (not a folder)
    AircraftMiss on_miss = AircraftMiss::SkipsOutputs;
    // The outputs made for this aircraft, named in the warning of a miss:
    // with KeepsModel they carry its name but show another model, or none.
    std::string_view outputs = {};
    // Also make it the App's aircraft, with a flight model built from it
    // (placed where the old one stood), so that the windows the capture
    // draws (weight and balance, systems, …) read the aircraft it shows.
    bool into_app = false;
    // The name the displays give it (menu bar, HUD, windows); none: the
    // name its file gives.
    std::string_view shown_name = {};
};

// A loaded aircraft; its model is in the renderer.
struct LoadedAircraft {
    AcfAircraft aircraft;
    std::filesystem::path path;    // the installation root joined with the path given
    std::filesystem::path folder;  // the path's parent
    Vec3 eye_offset;               // pilot eye point − centre of gravity, body axes, m
};

// ---------------------------------------------------------------------------
// [SECTION] CaptureRun
// ---------------------------------------------------------------------------

// The output folder checked before any GPU work: an empty name is refused;
// the path is walked from its root, and a part that exists must be a folder
// or a link to one (a dangling link or a file is refused); then the missing
// folders are made (an existing one is used as it is) and a probe file is
// written in it. A row that leaves the folder to its writers
// (FolderPolicy::None) has it made on trial only: what was made is removed
// again. Error, naming the option and the folder (quoted, control bytes
// escaped):
//   --capture-screenshots: output folder "": the folder name is empty
//   --capture-showcase: output folder "/o/link": "/o/link" is a symbolic link to "gone", which does not exist
//   create v62 showcase dir: --capture-showcase-v62: output folder "/o/file/v62": Not a directory
//   --capture-screenshots: output folder "/o/aaaa…": File name too long
// (the row's folder text, when it has one, in front).
Result<void> prepare_output_folder(const CaptureRow& row, const std::filesystem::path& folder);

class CaptureRun {
public:
    // The set-up of `row`, in this order:
    //  1. prepare_output_folder;
    //  2. the GPU device: the settings' factory with the row's adapter text
    //     and device label;
    //  3. the offscreen renderer at the settings' size, the airport world
    //     and the scenery (6000 m, 250 instances) of the App's scene, the
    //     row's visibility; the App's profile and UI state by the row; the
    //     App gets the program's UI pass when it has none.
    // Stops: prepare_output_folder's, before the GPU is asked; the row's
    // adapter text; "Failed to request GPU device: …"; "Failed to create
    // the offscreen renderer: …". Logs nothing at info level.
    static Result<CaptureRun> start(App app, const CaptureRow& row, std::filesystem::path folder,
                                    CaptureSettings settings = {});

    CaptureRun(CaptureRun&&) noexcept;
    CaptureRun& operator=(CaptureRun&&) noexcept;
    ~CaptureRun();

    // -- Outputs ---------------------------------------------------------------
    // Each writes one file into `folder` (through a temporary file, so a
    // stop leaves no part of it), then logs "Saved <file>" (info, "corvane")
    // and appends its CaptureRecord. On a stop nothing is logged or recorded.
    //  - still: the scene alone, a PNG of the frame size. Stop: "save
    //    <file>: \"<error>\"". `log_note` appends " (<note>)" to the record
    //    (the screenshot set's descriptions).
    //  - ui_still: the scene with the App's UI over it, drawn as the App's
    //    window flags and values stand: write them first (nothing is reset
    //    afterwards). Same stop.
    //  - gif: 24 frames from `frame` (GifFrameFn), all held until the file
    //    is written at the row's GIF size (scaled to the frame width) as
    //    "<base_name>.gif", every frame shown `delay_ms` (stored in
    //    hundredths of a second, rounded down), looping forever. Logs
    //    "Saved <base_name>.gif (24 frames)" and one debug record per
    //    frame. Stops: "render <base_name> frame: \"<error>\"" (or
    //    `render_stop` instead of "render <base_name> frame"), "save
    //    <base_name>.gif: \"<error>\"".
    Result<void> still(std::string_view file, const Scene& scene, std::string_view log_note = {});
    Result<void> ui_still(std::string_view file, const Scene& scene);
    Result<void> gif(std::string_view base_name, std::uint32_t delay_ms, const GifFrameFn& frame,
                     std::string_view render_stop = {});

    // -- Aircraft ----------------------------------------------------------------
    // Loads the aircraft file `relative_path` (under the installation root)
    // into the renderer, replacing its model: with `how.livery`, else without
    // a livery. A file that is missing (with the existence test: anything
    // but a regular file) or that the reader refuses loads nothing, keeps
    // the renderer's model and logs one warning naming the path, why, what
    // `how.on_miss` means for the outputs and, in brackets, `how.outputs`.
    // The error is NotFound for a missing file, else the reader's. A guarded
    // output is made only when this succeeded.
    Result<LoadedAircraft> load_aircraft(const std::filesystem::path& relative_path, const AircraftLoad& how = {});

    // -- State -----------------------------------------------------------------
    App app;                             // moved in; the UI draws from it
    Renderer renderer;                   // offscreen, the settings' size
    DatarefMap datarefs;                 // the run's own store, used by a Scene without one;
                                         // starts with "view_is_external" 1 (outside)
    CaptureRow row;
    std::filesystem::path folder;        // the output folder
    CaptureSettings settings;
    std::vector<CaptureRecord> records;  // the files written, in order

    // The row's GIF size scaled by the frame width / 1600 (at least 1).
    std::uint32_t gif_width() const;
    std::uint32_t gif_height() const;

private:
    DatarefMap cockpit_store_;         // the cockpit frame's store being drawn (prepare_frame)
    std::filesystem::path aircraft_;  // the file of the renderer's model (load_aircraft)
    DrawnAircraft drawn_aircraft_;    // of the renderer's model, else the App's aircraft
    CaptureRun(App&& app, Renderer&& renderer, const CaptureRow& row, std::filesystem::path folder,
               CaptureSettings settings);
    const DatarefMap& store_of(const Scene& scene) const;
    // One frame's flight, the store it is drawn with and its record: with
    // the UI, the drawn flight is shown first (show_drawn_flight) and the
    // tap called. The store is the scene's, or for a cockpit frame a copy
    // of it with the drawn flight written (held until the next frame); a
    // cockpit frame's panel route gets the flight's airport as seen from
    // the pose drawn.
    struct PreparedFrame {
        const DatarefMap& store;
        FrameRecord record;
    };
    PreparedFrame prepare_frame(const Scene& scene, bool with_ui);
    Result<std::vector<std::uint8_t>> render_gif_frame(const GifFrame& frame, const DatarefMap& store);
    void saved(CaptureRecord record, std::string_view log_note);
};

// ---------------------------------------------------------------------------
// [SECTION] Display values
// ---------------------------------------------------------------------------

// The flight `scene` shows (DrawnFlight) when drawn with `store` (the
// scene's store, not a cockpit copy): with the App's flight model's
// velocity, weather and N1, the field's elevation and the terrain under the
// aircraft.
DrawnFlight drawn_flight(const App& app, const Scene& scene, const DatarefMap& store, const DrawnAircraft& aircraft);

// The one rule for the flight values a capture's UI shows, applied by
// `ui_still` and every UI frame of `gif` just before the UI is drawn, so
// that every reader (data output rows, gauge row, flight strip, HUD, PFD,
// inspector, menu bar, weight and balance rows, systems windows) agrees
// with the picture and with the others. The App flies the aircraft drawn:
// when a script loaded it (DrawnAircraft::file) and the App holds another,
// the App takes its file (App::aircraft and aircraft_path) and all that its
// flight model builds from the file (engines, tanks, masses, limits, gear,
// wings and the flags of its kind), keeping the flight state the script
// wrote (pose, motion, systems, autopilot, failures, weather, payload). Then
// the flight model's position is the aircraft's drawn position; its
// velocity (turned onto the drawn heading), heading, pitch, roll, air data
// (true and indicated airspeed, Mach number, angle of attack, slip),
// vertical speed, ground flag (off the water in the air), N1 and engine rpm
// (the summary and every engine's), its fuel, fuel capacity and tanks are
// `flight`'s, and so are the controls' throttle, gear handle and parking
// brake. Everything else the script wrote (the
// load factor) is left as it stands.
void show_drawn_flight(App& app, const DrawnFlight& flight);

// Writes `flight` into a cockpit frame's store, as the harness does for
// every frame drawn from the cockpit ("view_is_external" 0 or absent) just
// before it is drawn: the heading, pitch, roll and altitude the panel reads,
// the fuel gauges (each tank, the total and the engines' fuel pressure, as
// the flight model publishes them), and with `with_ui` (a frame whose UI
// readers show the App's flight) its indicated airspeed and vertical speed
// too. The script's own values of these names are replaced, so that the
// cockpit's instruments show the pose they sit in and the fuel aboard.
void write_drawn_flight(DatarefMap& store, const DrawnFlight& flight, bool with_ui);
// Whether a frame drawn with `store` is seen from the cockpit.
bool store_shows_cockpit(const DatarefMap& store);

// ---------------------------------------------------------------------------
// [SECTION] Poses
// ---------------------------------------------------------------------------
// Body axes: x right, y up, z aft (the nose along −z). A quaternion turns
// body axes into the local frame (`rotate`, corvane/fdm/vec.hpp); products
// (`*`) are Hamilton products in the order written, so q * quat_about_x(a)
// raises the nose about the aircraft's own lateral axis. All in 32-bit
// floats.

// GIF frame i's fraction: i / 23.
constexpr float gif_fraction(int i) { return static_cast<float>(i) / static_cast<float>(kGifFrames - 1); }

// The body vectors of an orientation: fwd = q applied to (0, 0, −1) and
// right = q applied to (1, 0, 0), each normalised; a vector of zero length,
// or whose reciprocal length is not a finite positive number, is (0, 0, 0).
struct BodyVectors {
    Vec3 fwd;
    Vec3 right;
};
BodyVectors body_vectors(const Quat& q);

// Yaw, roll and pitch in radians as Ry(yaw) · Rz(roll) · Rx(pitch) about
// the local axes: the pitch turns the vector first.
Quat yaw_roll_pitch(float yaw_rad, float roll_rad, float pitch_rad);

// The runway placement: `model.place_on_ground` 35 m down the first runway
// of `scene` from its first end, at height 0, on that runway's heading,
// ground height 0 (the origin with heading 0 without a runway). The shots'
// pose is then the model's position and orientation.
void place_on_first_runway(FlightModel& model, const SceneWorld& scene);

// A point in the cockpit: P + R(q)(eye_offset + offset), with the
// aircraft's pilot eye offset (LoadedAircraft::eye_offset) and a per-shot
// offset, both in body axes. A cockpit camera looks from the point of its
// eye offset at the point of its look-at offset, or along R(q) applied to
// a unit direction.
Vec3 cockpit_point(const Vec3& position, const Quat& q, const Vec3& eye_offset, const Vec3& offset);

}  // namespace corvane
