#include "corvane/zphm/plugin_host.hpp"

#include <exception>

#include <spdlog/logger.h>

#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

// Moves every queued write into `target`, leaving the queue empty.
void drain_pending(PluginHostState& state, DatarefMap& target) {
    for (const auto& [name, value] : state.pending_writes) target.set(name, value);
    state.pending_writes.clear();
}

// Copies every entry of `from` into `to` (insert or overwrite).
void copy_entries(const DatarefMap& from, DatarefMap& to) {
    for (const DatarefEntry& entry : from.iter()) to.set(entry.name, entry.value);
}

// One flight loop found due by a tick, called after the lock is released.
struct DueCall {
    FlightLoopCallback callback = nullptr;
    void* refcon = nullptr;
    float elapsed_s = 0.0f;
    std::string plugin;
};

// A flight loop that threw during a tick: its plug-in and the exception's text.
struct LoopFailure {
    std::string plugin;
    std::string what;
};

// Calls one due flight loop; an exception is kept in `failures`, never passed on.
void call_flight_loop(const DueCall& call, float dt_s, std::int32_t counter, std::vector<LoopFailure>& failures) {
    try {
        call.callback(call.elapsed_s, dt_s, counter, call.refcon);
    } catch (const std::exception& e) {
        failures.push_back({call.plugin, e.what()});
    } catch (...) {
        failures.push_back({call.plugin, "an exception of unknown type"});
    }
}

}  // namespace

PluginHostCell& plugin_host() {
    static PluginHostCell cell;
    return cell;
}

std::string plugin_root_text(const std::filesystem::path& root) {
    std::string text = utf8_lossy(root.native());
    if (!text.ends_with('/')) text.push_back('/');
    return text;
}

void set_plugin_root(const std::filesystem::path& root) { set_plugin_root(plugin_host(), root); }

void set_plugin_root(PluginHostCell& cell, const std::filesystem::path& root) {
    cell.with_state([&](PluginHostState& state) { state.root = plugin_root_text(root); });
}

void set_plugin_nav_aids(std::vector<PluginNavAid> nav_aids) {
    set_plugin_nav_aids(plugin_host(), std::move(nav_aids));
}

void set_plugin_nav_aids(PluginHostCell& cell, std::vector<PluginNavAid> nav_aids) {
    cell.with_state([&](PluginHostState& state) { state.nav_aids = std::move(nav_aids); });
}

void set_plugin_position(double latitude_deg, double longitude_deg, double elevation_m) {
    set_plugin_position(plugin_host(), latitude_deg, longitude_deg, elevation_m);
}

void set_plugin_position(PluginHostCell& cell, double latitude_deg, double longitude_deg, double elevation_m) {
    cell.with_state([&](PluginHostState& state) {
        state.latitude_deg = latitude_deg;
        state.longitude_deg = longitude_deg;
        state.elevation_m = elevation_m;
    });
}

void flight_loop_tick(float dt_s, DatarefMap& store) { flight_loop_tick(plugin_host(), dt_s, store); }

void flight_loop_tick(PluginHostCell& cell, float dt_s, DatarefMap& store) {
    // Stays empty (no allocation) while nothing is registered.
    std::vector<DueCall> due;
    std::int32_t counter = 0;

    // Phase: bring the host's copy up to date and find the due flight loops.
    const bool ok = cell.with_state([&](PluginHostState& state) {
        copy_entries(store, state.datarefs);
        drain_pending(state, state.datarefs);
        // Wraps at INT32_MAX instead of overflowing.
        state.flight_loop_counter =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(state.flight_loop_counter) + 1u);
        counter = state.flight_loop_counter;
        for (FlightLoopRegistration& loop : state.flight_loops) {
            if (loop.interval_s == 0.0f) continue;
            loop.elapsed_s += dt_s;
            // A NaN interval is never due but keeps accumulating.
            if (loop.interval_s < 0.0f || loop.elapsed_s >= loop.interval_s) {
                due.push_back(DueCall{loop.callback, loop.refcon, loop.elapsed_s, loop.plugin});
                loop.elapsed_s = 0.0f;
            }
        }
    });
    if (!ok) return;

    // Phase: call the due flight loops without the lock, so that they can
    // queue writes or register through the cell. A failing flight loop does
    // not stop the others.
    std::vector<LoopFailure> failures;
    for (const DueCall& call : due) {
        if (call.callback != nullptr) call_flight_loop(call, dt_s, counter, failures);
    }

    // Phase: hand the results back to the application store. Writes queued
    // by the callbacks go into the copy as well, or the copy's older value
    // of the same name would overwrite them in the store.
    cell.with_state([&](PluginHostState& state) {
        for (const auto& [name, value] : state.pending_writes) state.datarefs.set(name, value);
        drain_pending(state, store);
        copy_entries(state.datarefs, store);
    });

    // Phase: log each plug-in's first failure. The logged plug-ins are kept
    // in the state, so a loop that throws every frame is logged once.
    if (failures.empty()) return;
    std::erase_if(failures, [&](const LoopFailure& failure) {
        bool first = false;
        cell.with_state([&](PluginHostState& state) { first = state.failed_plugins.insert(failure.plugin).second; });
        return !first;
    });
    for (const LoopFailure& failure : failures)
        logger_for("corvane").warn("Plug-in \"{}\": a flight loop failed: {} (its later failures are not logged)",
                                   failure.plugin, failure.what);
}

std::vector<PluginObjectInstance> collect_plugin_instances() { return collect_plugin_instances(plugin_host()); }

std::vector<PluginObjectInstance> collect_plugin_instances(PluginHostCell& cell) {
    std::vector<PluginObjectInstance> out;
    const bool ok = cell.with_state([&](PluginHostState& state) {
        out.reserve(state.object_instances.size());
        for (const auto& [key, instance] : state.object_instances) out.push_back(instance);
    });
    if (!ok) out.clear();
    return out;
}

}  // namespace corvane
