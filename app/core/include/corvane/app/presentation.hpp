#pragma once
// The end of every frame: the assembled scene and the UI are drawn into the
// window's surface and shown, then what the UI pass asked for (a move to
// another airport, another aircraft) is carried out.
//
// Presentation runs only while the surface and the renderer exist; the
// requests are applied in every frame that was not ended by a quit request,
// whether or not anything was drawn.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "corvane/app/app.hpp"
#include "corvane/app/camera.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/ui_requests.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

// Takes the surface's next frame. On failure, by the error: lost → the
// surface is configured again with `config`'s size; out of memory → the
// loop fails with "Surface error: OutOfMemory" (an error record); timeout,
// outdated → a warning "Surface error: {}". False when nothing may be drawn.
bool acquire_surface_frame(Surface& surface, const SurfaceConfig& config, EventLoopControl& loop);

// Draws the frame (scene from `camera`, `lines`, the UI pass's output) and
// presents it; nothing without the surface and the renderer.
void present_frame(App& app, const CameraPose& camera, std::span<const DebugLine> lines, EventLoopControl& loop);

// Loads the App's aircraft into `renderer` wearing the livery at the livery
// index ("Default", the aircraft's own, outside the list) and takes its
// cockpit manipulators into the App. The window's first load and the
// launcher's livery change use it.
void load_aircraft_model(App& app, Renderer& renderer);

// The airport move, then the aircraft switch, when requested.
void apply_ui_requests(App& app, const UiRequests& requests);

// Moves the flight to the airport `icao`: its scene with the terrain around
// it, then everything the airport brings (settle_at_airport: navaids,
// fixes, ATC, traffic, the default route, the aircraft on its first runway,
// the renderer's world), as starting there would. The built-in field's ICAO
// gives that field when apt.dat lacks it, as at start. An airport that can't
// be read, or that has no land runway to start on (no_start_reason, NotFound
// as for an airport apt.dat lacks), changes nothing but the status text
// ("Airport error: {}") and is the error.
Result<void> move_to_airport(App& app, std::string_view icao);

// Flies the aircraft file `path` from the first runway of the current scene:
// new flight model, liveries, model and manipulators, engine sounds, window
// title, scripts, the controls' start values and the profile's
// `last_aircraft` (in memory; profile_aircraft_text). An aircraft that can't be
// read changes nothing but the status text ("Failed to load aircraft: {}").
// The sound-definition set stays the first aircraft's.
void switch_aircraft(App& app, const std::filesystem::path& path);

}  // namespace corvane
