// The script host's life cycle: loading an aircraft's scripts, the per-frame
// flight callbacks and command handlers.
#include <array>

#include "corvane/zphm/zephlua.hpp"
#include "zephlua_internal.hpp"

namespace corvane {

namespace {

// Reading the script folder fills a host with scripts and their command table, and from then on
// frames and commands run functions by name. A run goes through the block executor with a fresh
// work budget, so one long handler leaves the next its full share. What carries over between runs
// is each script's locals and the dataref store.
constexpr std::array<std::string_view, 9> kFixedDatarefs = {
    "sim/graphics/view/hide_yoke",
    "halcyra/B738/hud_disable",
    "halcyra/B738/hud_displ_disable",
    "halcyra/B738/hud_displ_vr_disable",
    "halcyra/B738/HUD/HUD_stow",
    "halcyra/B738/electric/dc_bus1_status",
    "halcyra/B738/electric/dc_bus2_status",
    "halcyra/B738/electric/ac_bus1_status",
    "halcyra/B738/electric/ac_bus2_status",
};

// Runs the script's function `name`, when it has one, as one top-level run.
bool run_function(ZephLuaScript& script, std::string_view name, DatarefMap& store, float sim_period,
                  std::uint64_t budget) {
    const auto fn = script.functions.find(name);
    if (fn == script.functions.end()) return false;
    zephlua_detail::exec_top_level(fn->second, script, store, sim_period, budget);
    return true;
}

}  // namespace

std::span<const std::string_view> zephlua_fixed_datarefs() { return kFixedDatarefs; }

ZephLuaHost ZephLuaHost::load(const std::filesystem::path& aircraft_folder, DatarefMap& store) {
    ZephLuaHost host;
    const std::filesystem::path folder = aircraft_folder / "plugins" / "zephlua" / "scripts";
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) load_zephlua_dir(host, folder, store);
    // Both create_dataref and find_dataref lines raise this count. The values are set after the
    // scripts are read, so 1 replaces the 0 that a create_dataref of the same name stored.
    if (host.declared_dataref_count > 0) {
        for (const std::string_view name : kFixedDatarefs) store.set(name, 1.0f);
    }
    return host;
}

void ZephLuaHost::update(float dt, DatarefMap& store) {
    if (scripts.empty()) return;
    if (!flight_start_done) {
        // Set before the loop, so flight_start runs in one update only; that same update goes on
        // to the physics callbacks.
        flight_start_done = true;
        for (ZephLuaScript& script : scripts) run_function(script, "flight_start", store, dt, work_budget);
    }
    // Script by script: the first script's before and after, then the next.
    for (ZephLuaScript& script : scripts) {
        run_function(script, "before_physics", store, dt, work_budget);
        run_function(script, "after_physics", store, dt, work_budget);
    }
}

bool ZephLuaHost::run_command(std::string_view command, DatarefMap& store) {
    const auto entry = commands.find(command);
    if (entry == commands.end()) return false;
    if (entry->second.script_index >= scripts.size()) return false;
    // True means the handler was found and started, even if its budget ran out midway.
    return run_function(scripts[entry->second.script_index], entry->second.handler, store, kZephLuaCommandPeriod,
                        work_budget);
}

}  // namespace corvane
