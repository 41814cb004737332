// The UI pass of the demo App (as the frame runs it: run_ui_pass) with the
// radio stack, online network and systems windows open, in microseconds and
// heap allocations per pass:
//   - NoToolWindow: the pass with every window and overlay off (baseline);
//   - RadioStack, OnlineNetwork, Systems: one window each;
//   - AllThree: the three together.
// A window's cost is its line minus the baseline. The online window is
// connected to a loopback server that never answers, with a full message
// log (its heaviest state); the radio stack shows its NAV1 lock, the ATIS
// and 23 more ATC lines; the systems window has VNAV and V/S on, the
// nozzle and winch sections and six navaid rows. Run pinned, e.g.
// `taskset -c 2 build/bench/bin/bench_app_tool_windows_radio`.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "corvane/app/app.hpp"
#include "corvane/testing/fake_fsd_server.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "ui_pass_loop.hpp"

using namespace corvane;

namespace {

// The demo App with every window and overlay off.
App bench_app() {
    App app = bench::demo_app_without_windows();
    for (int i = 0; i < 23; ++i) app.atc.push_message(fmt::format("KSEA Ground: N172SP, message {}", i));
    app.flight_model.ap_vnav = true;
    app.flight_model.ap_vs_mode = true;
    app.flight_model.vectored_thrust = true;
    app.flight_model.unpowered = true;
    return app;
}

// The online client on `server`, its log full.
void connect(App& app, test::FakeFsdServer& server) {
    auto client = FsdClient::connect(server.address(), "N172SP", "1000000", "", "Default Pilot");
    if (!client || !server.accept()) {
        std::fprintf(stderr, "no loopback FSD connection\n");
        std::exit(1);
    }
    app.fsd_client.emplace(std::move(*client));
    for (int i = 0; i < 40; ++i) app.fsd_client->push_log(fmt::format("[122.800] KSEA_TWR: message {}", i));
}

struct Windows {
    bool radios = false, vatsim = false, systems = false;
};

void run_with(benchmark::State& state, Windows open) {
    App app = bench_app();
    std::optional<test::FakeFsdServer> server;
    if (open.vatsim) {
        server.emplace();
        connect(app, *server);
    }
    app.show_radios = open.radios;
    app.show_vatsim = open.vatsim;
    app.show_systems = open.systems;
    bench::run_ui_passes(state, app);
    app.fsd_client.reset();  // logs off while the server is there
}

void BM_NoToolWindow(benchmark::State& state) { run_with(state, {}); }
void BM_RadioStack(benchmark::State& state) { run_with(state, {.radios = true}); }
void BM_OnlineNetwork(benchmark::State& state) { run_with(state, {.vatsim = true}); }
void BM_Systems(benchmark::State& state) { run_with(state, {.systems = true}); }
void BM_AllThree(benchmark::State& state) { run_with(state, {true, true, true}); }

}  // namespace

BENCHMARK(BM_NoToolWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RadioStack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnlineNetwork)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Systems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllThree)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
