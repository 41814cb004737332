#pragma once
// The plug-in host: what a plug-in of the ZPHM interface would see of the
// simulator (installation root, nav aids, start position, a copy of the
// dataref store), the flight-loop bookkeeping and the object instances that
// plug-ins want drawn.
//
// It is the program's one process-wide value: a `PluginHostState` inside a
// `PluginHostCell` (a lock with a failed flag), built on first use and reached
// through `plugin_host()`. Plug-in binaries are listed and classified only
// (plugin_discovery.hpp), never loaded, so in the program nothing registers a
// flight loop, queues a write or adds an instance: the tick copies the store
// in and back and leaves its values as it found them.
//
// Every operation comes twice: on the process-wide cell, and on a given cell
// (tests). No operation throws or returns a failure (the tick logs a
// plug-in's failing flight loop); once the cell has failed, the setters and
// the tick do nothing and `collect_plugin_instances` is empty.
//
// [SECTION] Records
// [SECTION] The cell
// [SECTION] Operations
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/string_map.hpp"
#include "corvane/zphm/plugin_nav_aid.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Records
// ---------------------------------------------------------------------------

// A flight-loop callback: (seconds since its last call, this frame's time
// step in seconds, the flight-loop counter, the registration's reference
// value). Nothing it returns is used.
using FlightLoopCallback = void (*)(float elapsed_s, float dt_s, std::int32_t counter, void* refcon);

// One registered flight loop.
struct FlightLoopRegistration {
    FlightLoopCallback callback = nullptr;
    void* refcon = nullptr;   // handed back to the callback unchanged
    float interval_s = 0.0f;  // 0: inactive; negative: due every tick; positive: due once elapsed reaches it
    float elapsed_s = 0.0f;   // accumulated since the entry was last due
    std::string plugin;       // the registering plug-in's name, given in the log when the loop fails
};

// One object a plug-in wants drawn, placed in the scene's local frame
// (metres, y up, -z north).
struct PluginObjectInstance {
    std::string object_path;
    float x_m = 0.0f;
    float y_m = 0.0f;
    float z_m = 0.0f;
    float heading_deg = 0.0f;
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;
};

// The host's record. A default-constructed state holds the start values.
struct PluginHostState {
    std::vector<FlightLoopRegistration> flight_loops;  // called by the tick, in order
    std::string root;                                  // installation root as UTF-8, ends in "/"
    std::vector<PluginNavAid> nav_aids;
    DatarefMap datarefs;                               // the host's copy of the application store
    StringMap<float> pending_writes;                   // dataref writes waiting for the next tick
    std::map<std::uint64_t, PluginObjectInstance> object_instances;
    double latitude_deg = 47.449;
    double longitude_deg = -122.309;
    double elevation_m = 132.0;
    std::int32_t flight_loop_counter = 0;              // wraps from INT32_MAX to INT32_MIN
    std::set<std::string, std::less<>> failed_plugins; // plug-ins whose flight-loop failure was logged
};

// ---------------------------------------------------------------------------
// [SECTION] The cell
// ---------------------------------------------------------------------------

// A lock with a failed flag guarding one lazily built `PluginHostState`.
// When a holder of the lock ends by an exception, the cell is failed for the
// rest of its life and its state is never touched again.
class PluginHostCell {
public:
    PluginHostCell() = default;
    PluginHostCell(const PluginHostCell&) = delete;
    PluginHostCell& operator=(const PluginHostCell&) = delete;

    // Runs `fn(PluginHostState&)` under the lock, building the state first on
    // the cell's first use. Returns false without running `fn` when the cell
    // has failed; when building the state or `fn` throws, the cell fails and
    // false is returned. Nothing escapes. `fn` must not use the cell itself
    // (the lock is held).
    template <class Fn>
    bool with_state(Fn&& fn) noexcept {
        std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
        try {
            lock.lock();
        } catch (...) {
            return false;
        }
        if (failed_) return false;
        try {
            if (!state_) state_.emplace();
            std::forward<Fn>(fn)(*state_);
            return true;
        } catch (...) {
            failed_ = true;
            return false;
        }
    }

    // True once a holder of the lock has ended by an exception.
    bool failed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return failed_;
    }

private:
    mutable std::mutex mutex_;
    bool failed_ = false;
    std::optional<PluginHostState> state_;
};

// The process-wide cell; it lives until the process ends.
PluginHostCell& plugin_host();

// ---------------------------------------------------------------------------
// [SECTION] Operations
// ---------------------------------------------------------------------------

// Stores the installation root as UTF-8 text (invalid sequences become
// U+FFFD) ending in "/"; an empty root becomes "/".
void set_plugin_root(const std::filesystem::path& root);
void set_plugin_root(PluginHostCell& cell, const std::filesystem::path& root);

// Replaces the nav-aid list.
void set_plugin_nav_aids(std::vector<PluginNavAid> nav_aids);
void set_plugin_nav_aids(PluginHostCell& cell, std::vector<PluginNavAid> nav_aids);

// Stores the position the plug-in interface reports: degrees and metres.
void set_plugin_position(double latitude_deg, double longitude_deg, double elevation_m);
void set_plugin_position(PluginHostCell& cell, double latitude_deg, double longitude_deg, double elevation_m);

// Once per frame after the flight-model step, with the frame's time step (s):
// copies the store into the host's copy, applies pending writes, calls the
// flight loops that are due (without the lock, so a callback may use the
// cell), then writes what they queued and the host's copy back into the
// store. An exception out of a flight loop is caught and the others still
// run, so one plug-in cannot stop the flight; the first failure of each
// plug-in is logged (target "corvane") with the exception's text, later ones
// are not, as a loop failing every frame would flood the log. With nothing
// registered and nothing queued the store's values are unchanged. Allocates
// nothing once the copy holds every name of the store.
void flight_loop_tick(float dt_s, DatarefMap& store);
void flight_loop_tick(PluginHostCell& cell, float dt_s, DatarefMap& store);

// A copy of every object instance in key order; empty when the cell failed.
std::vector<PluginObjectInstance> collect_plugin_instances();
std::vector<PluginObjectInstance> collect_plugin_instances(PluginHostCell& cell);

// The text `set_plugin_root` stores for a root.
std::string plugin_root_text(const std::filesystem::path& root);

}  // namespace corvane
