// Script host throughput: one frame of ZephLuaHost::update over a few
// generated scripts of a few hundred lines each (dataref reads and writes,
// arithmetic, math calls, if/elseif chains, array elements and helper
// calls), and the loading of those scripts.
#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/zphm/zephlua.hpp"
#include "zephlua_internal.hpp"

namespace {

using namespace corvane;

// One script of about `systems` * 25 lines: each system has a helper
// function and is called from before_physics or after_physics.
std::string make_script(int index, int systems) {
    std::string s = fmt::format("-- generated script {}\n", index);
    s += "local ias = find_dataref(\"sim/flightmodel/position/indicated_airspeed\")\n";
    s += "local flaps = find_dataref(\"sim/cockpit2/controls/flap_ratio\")\n";
    s += "local rpm = find_dataref(\"sim/cockpit2/engine/indicators/engine_speed_rpm\")\n";
    // The array has eight elements, matching the k % 8 subscript used by the systems further down.
    s += fmt::format("local out = create_dataref(\"corvane/bench/{}/out\", \"number[8]\")\n", index);
    s += fmt::format("create_command(\"corvane/bench/{}/reset\", \"Reset\", reset_all)\n", index);
    s += "gain = 0.5\nlimit = 110\n";
    // The script index is part of these names because all the scripts load into one store; without
    // it, v0 of two scripts would be the same dataref.
    for (int k = 0; k < systems; ++k) {
        s += fmt::format("local v{0} = create_dataref(\"corvane/bench/{1}/v{0}\", \"number\")\n", k, index);
        s += fmt::format("state{} = 0\n", k);
    }
    for (int k = 0; k < systems; ++k) {
        // {0} is the system number and {1} the element of out, so with 12 systems, numbers 0 and 8
        // both write out[0]. Each system adds 23 lines in all: 19 here, two declarations, one call
        // and one reset. With the 15 fixed lines, 12 systems give 291 lines.
        s += fmt::format(
            "function system_{0}()\n"
            "  -- filter the airspeed and drive a lamp\n"
            "  state{0} = state{0} + (ias - state{0}) * gain * SIM_PERIOD\n"
            "  if state{0} > limit and flaps > 0.1 then\n"
            "    v{0} = 1\n"
            "  elseif state{0} > limit * 0.9 then\n"
            "    v{0} = 0.5\n"
            "  else\n"
            "    v{0} = 0\n"
            "  end\n"
            "  local t = math.max(rpm / 2700, 0) * 100\n"
            "  out[{1}] = math.min(t, 100) - math.floor(t / 10) * 10\n"
            "  if rpm > 2500 then\n"
            "    if flaps == 0 then\n"
            "      v{0} = v{0} + 0.25\n"
            "    end\n"
            "  end\n"
            "  count = count + 1\n"
            "end\n",
            k, k % 8);
    }
    s += "count = 0\n";
    s += "function before_physics()\n";
    // The integer halves split the calls without overlap: 12 systems run 0 to 5 here and 6 to 11
    // in after_physics; an odd count puts the extra one in the second half.
    for (int k = 0; k < systems / 2; ++k) s += fmt::format("  system_{}()\n", k);
    s += "end\nfunction after_physics()\n";
    for (int k = systems / 2; k < systems; ++k) s += fmt::format("  system_{}()\n", k);
    s += "end\nfunction reset_all()\n";
    for (int k = 0; k < systems; ++k) s += fmt::format("  state{} = 0\n", k);
    s += "end\n";
    return s;
}

std::vector<std::string> make_scripts(int scripts, int systems) {
    std::vector<std::string> out;
    for (int i = 0; i < scripts; ++i) out.push_back(make_script(i, systems));
    return out;
}

// The returned host must be updated with the same store it was loaded against.
ZephLuaHost load_all(const std::vector<std::string>& texts, DatarefMap& store) {
    ZephLuaHost host;
    for (std::size_t i = 0; i < texts.size(); ++i) load_zephlua_script(host, fmt::format("s{}.lua", i), texts[i], store);
    return host;
}

// Arguments: number of scripts, systems per script (about 25 lines each).
void BM_ZephLuaUpdate(benchmark::State& state) {
    const auto texts = make_scripts(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DatarefMap store;
    ZephLuaHost host = load_all(texts, store);
    // These inputs steer the branches: 120 lies above the limit of 110, flaps pass the 0.1 test,
    // and 2400 rpm skips the last block. Each state starts at 0 and persists between iterations,
    // so with SIM_PERIOD at 0.016 it closes 0.8% of the gap per frame and passes 110 only after
    // about 310 frames.
    store.set("sim/flightmodel/position/indicated_airspeed", 120.0f);
    store.set("sim/cockpit2/controls/flap_ratio", 0.25f);
    store.set("sim/cockpit2/engine/indicators/engine_speed_rpm", 2400.0f);
    std::size_t lines = 0;
    // Each generated line ends in a newline, so counting newlines gives the exact line total.
    for (const std::string& t : texts) lines += static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
    for (auto _ : state) {
        host.update(0.016f, store);
        benchmark::ClobberMemory();
    }
    state.counters["script_lines"] = static_cast<double>(lines);
}
// The three runs cover 291, 1164 and 2268 lines: first more scripts, then more systems in each.
BENCHMARK(BM_ZephLuaUpdate)->Args({1, 12})->Args({4, 12})->Args({4, 24})->Unit(benchmark::kMicrosecond);

// Text generation stays outside the timing, but each iteration builds and destroys its own store
// and host, so that cost is included.
void BM_ZephLuaLoad(benchmark::State& state) {
    const auto texts = make_scripts(4, 12);
    for (auto _ : state) {
        DatarefMap store;
        ZephLuaHost host = load_all(texts, store);
        benchmark::DoNotOptimize(host.scripts.data());
    }
}
BENCHMARK(BM_ZephLuaLoad)->Unit(benchmark::kMicrosecond);

void BM_ZephLuaExpression(benchmark::State& state) {
    DatarefMap store;
    ZephLuaHost host;
    load_zephlua_script(host, "e.lua", "local ias = find_dataref(\"test/ias\")\nstate = 3\n", store);
    store.set("test/ias", 120.0f);
    for (auto _ : state) {
        // Nothing assigns state, so each pass computes the same value: 3 + 117 * 0.008 - 0.044,
        // about 3.89.
        benchmark::DoNotOptimize(
            eval_zephlua_expr("state + (ias - state) * 0.5 * 0.016 - math.max(ias / 2700, 0)", host.scripts[0],
                              store, 0.016f, 0.0f));
    }
}
BENCHMARK(BM_ZephLuaExpression);

}  // namespace

BENCHMARK_MAIN();
