// FlightModel::step at 60 steps per simulated second: the demo trainer on
// its take-off run and in the climb, the trainer on a trimmed approach with
// its flaps half out, and a four-engine jet built in code (four engines,
// 2 × 8 wing elements, tail and fin, six gear legs) cruising. Reported as
// microseconds per step and heap allocations per step (after the first
// step, which sizes the store); each step includes the publication of its
// datarefs and the recorder frame.
//
// And the trim of a placement, for the trainer and the demo 747-400,
// reported as milliseconds per trim: on a final (approach_trim: the stall
// speed with approach flaps, then the trim on the 3° path at 1.3 times it)
// and in cruise (cruise_trim: the search for the cruise speed, a trim at
// each speed it tries).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>

#include <benchmark/benchmark.h>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"

// Every heap allocation of the program is counted.
namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// GCC 12 takes the free() of a replaced operator delete for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace corvane;

constexpr float kFrame = 1.0f / 60.0f;

// Runs `step` once outside the timing (the store gets its names), then times
// it; reports µs per step and allocations per step.
template <typename Step>
void run(benchmark::State& state, Step&& step) {
    step();
    const std::size_t before = g_allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    const double allocations = static_cast<double>(g_allocations.load() - before);
    const double steps = std::max(static_cast<double>(state.iterations()), 1.0);
    state.counters["us_per_step"] = benchmark::Counter(elapsed.count() / steps);
    state.counters["allocs_per_step"] = benchmark::Counter(allocations / steps);
}

AcfWingSegment segment(std::size_t index, float x, float y, float z, float semi, float chord, float dihedral,
                       float sweep, float side, std::size_t els) {
    AcfWingSegment s;
    s.index = index;
    s.element_count = els;
    s.position = {x, y, z};
    s.root_chord_m = chord;
    s.tip_chord_m = chord * 0.35f;
    s.semi_length_m = semi;
    s.dihedral = dihedral;
    s.sweep = sweep;
    s.right_mult = side;
    s.incidence.assign(els, 2.0f);
    s.aileron.assign(els, false);
    s.elevator.assign(els, false);
    s.rudder.assign(els, false);
    s.flap.assign(els, false);
    return s;
}

AcfAircraft four_engine_jet() {
    AcfAircraft a;
    a.name = "Bench Jet";
    a.engine_kind = EngineKind::Jet;
    a.engine_count = 4;
    a.empty_mass_kg = 120000.0f;
    a.max_mass_kg = 300000.0f;
    a.max_fuel_kg = 100000.0f;
    a.max_thrust = 56000.0f;
    a.max_reverse_ratio = 0.4f;
    a.gear_retractable = true;
    a.vne_kts = 365.0f;
    a.mmo = 0.86f;
    a.cg = {0.0f, 0.0f, 0.0f};
    const float xs[] = {-22.0f, 22.0f, -12.0f, 12.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        AcfEngine e;
        e.index = i;
        e.position = {xs[i], -2.0f, -6.0f};
        a.engines.push_back(e);
    }
    for (std::size_t i = 0; i < 4; ++i) a.tanks.push_back(AcfTank{i, 0.25f, xs[i] * 0.5f, 0.0f, 0.0f});
    for (float side : {-1.0f, 1.0f}) {
        auto w = segment(side < 0 ? 8 : 9, 3.0f * side, -1.0f, 0.0f, 30.0f, 12.0f, 6.0f, 35.0f, side, 8);
        for (std::size_t e = 0; e < 3; ++e) w.flap[e] = true;
        for (std::size_t e = 5; e < 8; ++e) w.aileron[e] = true;
        a.wings.push_back(w);
        auto t = segment(side < 0 ? 10 : 11, 1.0f * side, 2.0f, 32.0f, 10.0f, 6.0f, 7.0f, 35.0f, side, 4);
        t.elevator.assign(4, true);
        a.wings.push_back(t);
    }
    auto fin = segment(12, 0.0f, 3.0f, 30.0f, 10.0f, 8.0f, 90.0f, 40.0f, 1.0f, 4);
    fin.rudder.assign(4, true);
    a.wings.push_back(fin);
    const float legs[][3] = {{0.0f, -5.0f, -24.0f}, {0.0f, -5.0f, -23.0f}, {-5.0f, -5.0f, 2.0f},
                             {5.0f, -5.0f, 2.0f},   {-3.0f, -5.0f, 4.0f},  {3.0f, -5.0f, 4.0f}};
    for (std::size_t i = 0; i < 6; ++i) {
        AcfGearLeg g;
        g.index = i;
        g.position = {legs[i][0], legs[i][1], legs[i][2]};
        g.leg_length_m = 1.0f;
        g.tire_radius_m = 0.6f;
        g.steer_lo_speed = i < 2 ? 60.0f : 0.0f;
        g.brakes = i >= 2;
        a.gear.push_back(g);
    }
    return a;
}

void BM_StepDemoTrainer(benchmark::State& state) {
    const std::filesystem::path dir = CORVANE_DEMO_DIR "/Aircraft/General Aviation/Cessna 172SP";
    const auto acf = load_acf(dir / "Cessna_172SP.acf");
    if (!acf) {
        state.SkipWithError("demo trainer missing");
        return;
    }
    FlightModel m(*acf, CORVANE_DEMO_DIR, dir);
    m.place_on_ground({}, 0.0f, 0.0f);
    ControlInputs c;
    c.mixture = 1.0f;
    c.throttle = 1.0f;
    c.yoke_pitch = 0.2f;
    DatarefMap store;
    int n = 0;
    run(state, [&] {
        m.step(kFrame, c, 132.0f, store);
        if (++n == 60 * 30) {  // every 30 s back to the runway
            m.place_on_ground({}, 0.0f, 0.0f);
            n = 0;
        }
    });
}

void BM_StepFourEngineJet(benchmark::State& state) {
    FlightModel m(four_engine_jet(), {}, {});
    m.place_on_ground({}, 0.0f, 0.0f);
    m.on_ground = false;
    m.position.y = 10000.0f;
    m.velocity = {0.0f, 0.0f, -230.0f};
    m.ap_master = true;
    m.autothrottle = true;
    m.weather.turbulence = 0.3f;
    ControlInputs c;
    c.mixture = 1.0f;
    c.throttle = 0.8f;
    c.gear_down = false;
    DatarefMap store;
    run(state, [&] { m.step(kFrame, c, 0.0f, store); });
}

// A demo aircraft built from its file in the demo tree, 300 m over the
// field; none when the file is missing.
std::optional<FlightModel> demo_aircraft_aloft(const std::filesystem::path& file) {
    const std::filesystem::path path = std::filesystem::path(CORVANE_DEMO_DIR) / file;
    const auto acf = load_acf(path);
    if (!acf) return std::nullopt;
    FlightModel m(*acf, CORVANE_DEMO_DIR, path.parent_path());
    m.place_on_ground({}, 0.0f, 0.0f);
    m.position.y = 300.0f;
    m.on_ground = false;
    return m;
}

constexpr const char* kTrainerFile = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";
constexpr const char* kJumboFile = "Aircraft/Heavy Metal/B747-400 United/747-400 United.acf";

void BM_StepTrainerApproach(benchmark::State& state) {
    std::optional<FlightModel> m = demo_aircraft_aloft(kTrainerFile);
    if (!m) {
        state.SkipWithError("demo trainer missing");
        return;
    }
    const auto trim = approach_trim(*m, 36.0f, -3.0f, 132.0f);
    if (!trim) {
        state.SkipWithError(trim.error().text.c_str());
        return;
    }
    ControlInputs c;
    c.mixture = 1.0f;
    apply_trim(*m, c, *trim, 0.0f, 132.0f);
    const FlightModel start = *m;
    DatarefMap store;
    int n = 0;
    run(state, [&] {
        m->step(kFrame, c, 132.0f, store);
        if (++n == 60 * 30) {  // every 30 s back to the start of the approach
            *m = start;
            n = 0;
        }
    });
}

void placement_trim(benchmark::State& state, const char* file, bool cruise) {
    const std::optional<FlightModel> m = demo_aircraft_aloft(file);
    if (!m) {
        state.SkipWithError("demo aircraft missing");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto trim = cruise ? cruise_trim(*m, 58.0f, 132.0f) : approach_trim(*m, 36.0f, -3.0f, 132.0f);
        benchmark::DoNotOptimize(trim);
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["ms_per_trim"] =
        benchmark::Counter(elapsed.count() / std::max(static_cast<double>(state.iterations()), 1.0));
}

void BM_PlacementTrimTrainer(benchmark::State& state) { placement_trim(state, kTrainerFile, false); }
void BM_PlacementTrimJumbo(benchmark::State& state) { placement_trim(state, kJumboFile, false); }
void BM_CruisePlacementTrimTrainer(benchmark::State& state) { placement_trim(state, kTrainerFile, true); }
void BM_CruisePlacementTrimJumbo(benchmark::State& state) { placement_trim(state, kJumboFile, true); }

}  // namespace

BENCHMARK(BM_StepDemoTrainer);
BENCHMARK(BM_StepTrainerApproach);
BENCHMARK(BM_StepFourEngineJet);
BENCHMARK(BM_PlacementTrimTrainer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacementTrimJumbo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CruisePlacementTrimTrainer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CruisePlacementTrimJumbo)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
