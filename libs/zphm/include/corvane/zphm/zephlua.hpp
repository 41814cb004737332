#pragma once
// ZephLua: the aircraft script host.
//
// An aircraft may carry scripts in "plugins/zephlua/scripts" under its
// folder. They are read as Lua-looking text but run by our own small
// line-based interpreter, over 32-bit floats only:
//
//   local flaps = find_dataref("sim/cockpit2/controls/flap_ratio")
//   local warn  = create_dataref("corvane/trainer/flap_warn", "number")
//   create_command("corvane/trainer/test", "Lamp test", lamp_test)
//   limit = 0.5
//   function before_physics()
//     if flaps > limit then
//       warn = 1
//     else
//       warn = 0
//     end
//   end
//
// Loading resolves the top-level declarations (dataref bindings, commands,
// numeric locals) and stores each function body as its source lines. Every
// run reads those lines again: an if statement, an assignment or a call
// without arguments per line; anything else is skipped. Nothing in a script
// ever fails or reports: text that does not fit simply does nothing.
//
// Every run is bounded: a block takes up at most 256 statements, blocks nest
// at most kZephLuaMaxNesting deep, an expression nests at most
// kZephLuaMaxExprDepth deep, and one top-level run spends at most its work
// budget (lines read plus text evaluated), so a hostile script always ends.
//
// [SECTION] Limits
// [SECTION] Records
// [SECTION] Host operations
// [SECTION] Loading
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/string_map.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Limits
// ---------------------------------------------------------------------------

// Statements one execution of one block takes up (an if counts once).
inline constexpr int kZephLuaStatementBudget = 256;
// Deepest nested block (a called function or a chosen if branch) that still
// runs; the top-level body is level 0. Deeper calls and branches do nothing.
inline constexpr int kZephLuaMaxNesting = 64;
// Deepest nesting of one expression (parentheses, unary minus, math calls,
// index expressions); deeper text has no value.
inline constexpr int kZephLuaMaxExprDepth = 256;
// Work units one top-level run may spend: each line read and each expression
// evaluated costs 1 plus its length / 32. A run that exhausts it stops.
inline constexpr std::uint64_t kZephLuaWorkBudget = std::uint64_t{1} << 18;

// The sim period of command handlers: 1/60 s.
inline constexpr float kZephLuaCommandPeriod = 1.0f / 60.0f;

// ---------------------------------------------------------------------------
// [SECTION] Records
// ---------------------------------------------------------------------------

// Exact, case-sensitive string keys that can be looked up by string_view.
template <class V>
using ZephLuaMap = StringMap<V>;

// One loaded script file.
struct ZephLuaScript {
    std::string name;                                        // file name, or "script.lua"
    ZephLuaMap<std::string> variables;                       // script variable -> bound dataref name
    ZephLuaMap<float> locals;                                // plain numeric variables, kept between runs
    ZephLuaMap<std::vector<std::string>> functions;          // function name -> body lines (trimmed, no comments)
};

// Where a registered command goes: the registering script and its handler.
struct ZephLuaCommand {
    std::size_t script_index = 0;
    std::string handler;  // empty when the registration named no plain function
};

// The application's script host; built per aircraft and replaced whole on an
// aircraft change. It holds no reference to the dataref store: the store is
// lent to each call.
struct ZephLuaHost {
    std::vector<ZephLuaScript> scripts;         // load order; index = script index
    ZephLuaMap<ZephLuaCommand> commands;        // command name -> handler; a later registration wins
    std::size_t declared_dataref_count = 0;     // create_dataref and find_dataref lines that named a dataref
    bool flight_start_done = false;             // set by the first update that finds scripts
    std::uint64_t work_budget = kZephLuaWorkBudget;  // per top-level run (callback or handler)

    // -----------------------------------------------------------------------
    // [SECTION] Host operations
    // -----------------------------------------------------------------------

    // Loads every script under "<aircraft_folder>/plugins/zephlua/scripts"
    // (an empty host when there is none). Created datarefs are written into
    // `store` as 0.0; when any dataref was declared, the nine fixed datarefs
    // of a script-driven aircraft are set to 1.0 afterwards.
    static ZephLuaHost load(const std::filesystem::path& aircraft_folder, DatarefMap& store);

    // Once per frame with the frame's time step (s), the scripts' sim period:
    // the first call with scripts runs every "flight_start", then every call
    // runs each script's "before_physics" and "after_physics", script by
    // script in load order.
    void update(float dt, DatarefMap& store);

    // Runs the handler registered for `command` once, with a sim period of
    // 1/60 s. False when no script registered it, or the registering script
    // has no function of the handler's name.
    bool run_command(std::string_view command, DatarefMap& store);
};

// The datarefs a script-driven aircraft gets set to 1.0, in order.
std::span<const std::string_view> zephlua_fixed_datarefs();

// ---------------------------------------------------------------------------
// [SECTION] Loading
// ---------------------------------------------------------------------------

// Parses one script's text and appends it to `host.scripts`; created
// datarefs are written into `store` as 0.0.
void load_zephlua_script(ZephLuaHost& host, std::string name, std::string_view text, DatarefMap& store);

}  // namespace corvane
