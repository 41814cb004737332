// The plug-in host's record and its flight-loop tick, on cells of the tests'
// own, so every test starts from a fresh state.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/testing/log_capture.hpp"
#include "corvane/zphm/plugin_host.hpp"

namespace corvane {
namespace {

// What one flight-loop call saw.
struct Call {
    // Copied from Recorder::tick, so it is the test's own tick number and can be checked against
    // the host's counter.
    int tick = 0;
    float elapsed_s = 0.0f;
    float dt_s = 0.0f;
    std::int32_t counter = 0;
};

// The reference value of the recording flight loops.
struct Recorder {
    int tick = 0;  // set by the test before each tick
    std::vector<Call> calls;
};

// The cast is unchecked: refcon must point to a Recorder that is still alive when the cell is
// ticked. Calls are appended, so their order is the order in which the host made them.
void record(float elapsed_s, float dt_s, std::int32_t counter, void* refcon) {
    auto* recorder = static_cast<Recorder*>(refcon);
    recorder->calls.push_back({recorder->tick, elapsed_s, dt_s, counter});
}

// Registers a loop directly in the cell's state, with 0 s elapsed so far. The state keeps the bare
// refcon pointer, so the object behind it has to outlive the ticks. A failed ASSERT leaves this
// helper but not the test that called it.
void add_loop(PluginHostCell& cell, FlightLoopCallback callback, void* refcon, float interval_s,
              const std::string& plugin = "test plug-in") {
    ASSERT_TRUE(cell.with_state([&](PluginHostState& state) {
        state.flight_loops.push_back({callback, refcon, interval_s, 0.0f, plugin});
    }));
}

// Copies the state field by field inside with_state, so tests can look at it afterwards without
// holding the cell. Flight loops, pending writes and object instances are not copied; a test that
// needs them must read them through with_state. On a failed cell the expectation fails and a
// default state is returned.
PluginHostState snapshot(PluginHostCell& cell) {
    PluginHostState copy;
    EXPECT_TRUE(cell.with_state([&](PluginHostState& state) {
        copy.root = state.root;
        copy.nav_aids = state.nav_aids;
        copy.latitude_deg = state.latitude_deg;
        copy.longitude_deg = state.longitude_deg;
        copy.elevation_m = state.elevation_m;
        copy.flight_loop_counter = state.flight_loop_counter;
        for (const DatarefEntry& e : state.datarefs.iter()) copy.datarefs.set(e.name, e.value);
    }));
    return copy;
}

TEST(PluginHost, StartValuesAndSetters) {
    PluginHostCell cell;
    const PluginHostState fresh = snapshot(cell);
    // The comparison is exact and against a double: 47.449 has no exact binary form, so a field
    // stored as float would not match.
    EXPECT_EQ(fresh.latitude_deg, 47.449);
    EXPECT_EQ(fresh.longitude_deg, -122.309);
    EXPECT_EQ(fresh.elevation_m, 132.0);
    EXPECT_EQ(fresh.flight_loop_counter, 0);
    EXPECT_TRUE(fresh.root.empty());

    set_plugin_position(cell, 51.5, -0.25, 24.5);
    PluginNavAid vor;
    vor.ident = "CRV";
    vor.nav_type = 4;
    // Two aids are set first and then one, so appending would leave 3 and replacing leaves 1.
    set_plugin_nav_aids(cell, {vor, vor});
    set_plugin_nav_aids(cell, {vor});
    const PluginHostState set = snapshot(cell);
    EXPECT_EQ(set.latitude_deg, 51.5);
    EXPECT_EQ(set.longitude_deg, -0.25);
    EXPECT_EQ(set.elevation_m, 24.5);
    ASSERT_EQ(set.nav_aids.size(), 1u);  // replaced, not appended
    EXPECT_EQ(set.nav_aids[0].ident, "CRV");
}

TEST(PluginHost, RootText) {
    const struct {
        std::string root, stored;
    } cases[] = {
        {"/opt/Zephra", "/opt/Zephra/"},
        {"/opt/Zephra/", "/opt/Zephra/"},
        {"", "/"},
        {"C:\\Zephra", "C:\\Zephra/"},  // backslashes stay
        {"/opt/Zeph\xFFra", "/opt/Zeph\xEF\xBF\xBDra/"},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh cell, so a root left over from the row before cannot make a check
        // pass.
        PluginHostCell cell;
        set_plugin_root(cell, c.root);
        EXPECT_EQ(snapshot(cell).root, c.stored) << c.root;
    }
}

TEST(PluginHost, EmptyTickKeepsTheStoreAndCopiesItIn) {
    PluginHostCell cell;
    DatarefMap store;
    store.set("sim/a", 1.5f);
    store.set("sim/b", -2.0f);
    flight_loop_tick(cell, 0.02f, store);
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(store.get("sim/a"), 1.5f);
    EXPECT_EQ(store.get("sim/b"), -2.0f);

    // The copy follows the store: changed values, and new names only.
    store.set("sim/a", 3.0f);
    store.set("sim/c", 4.0f);
    flight_loop_tick(cell, 0.02f, store);
    EXPECT_EQ(store.size(), 3u);
    EXPECT_EQ(store.get("sim/a"), 3.0f);
    const PluginHostState after = snapshot(cell);
    EXPECT_EQ(after.datarefs.size(), 3u);
    EXPECT_EQ(after.datarefs.get("sim/a"), 3.0f);
    EXPECT_EQ(after.datarefs.get("sim/c"), 4.0f);
    // The counter counts ticks, not callbacks: it reaches 2 with no flight loop registered.
    EXPECT_EQ(after.flight_loop_counter, 2);
}

// With 0.05 s and ticks of 0.02 s, the elapsed time runs 0.02, 0.04, 0.06 and the loop is due on
// tick 3. It then restarts from 0, so the next call is on tick 6, again with 0.06. Carrying over
// the extra 0.01 would bring that call forward. A negative interval means a call on each tick, and
// 0 means none.
TEST(PluginHost, FlightLoopIntervals) {
    constexpr float kDt = 0.02f;
    const struct {
        const char* what;
        float interval_s;
        std::vector<int> due_ticks;
    } cases[] = {
        {"every tick", -1.0f, {1, 2, 3, 4, 5, 6}},
        {"0.05 s", 0.05f, {3, 6}},
        {"inactive", 0.0f, {}},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), {}},
    };
    for (const auto& c : cases) {
        PluginHostCell cell;
        Recorder recorder;
        add_loop(cell, record, &recorder, c.interval_s);
        DatarefMap store;
        for (int tick = 1; tick <= 6; ++tick) {
            recorder.tick = tick;
            flight_loop_tick(cell, kDt, store);
        }
        std::vector<int> ticks;
        for (const Call& call : recorder.calls) {
            ticks.push_back(call.tick);
            EXPECT_EQ(call.counter, call.tick) << c.what;  // the first tick's counter is 1
            EXPECT_EQ(call.dt_s, kDt) << c.what;
            if (c.interval_s < 0.0f) {
                EXPECT_EQ(call.elapsed_s, kDt) << c.what;
            } else {
                // Three additions of 0.02f need not give exactly 0.06f, hence the tolerance. The
                // negative interval covers a single tick and can be compared exactly.
                EXPECT_NEAR(call.elapsed_s, 0.06f, 1e-6f) << c.what;
            }
        }
        // The rows without due ticks are checked here alone, because the loop above has no calls
        // to look at.
        EXPECT_EQ(ticks, c.due_ticks) << c.what;
    }

    // An inactive entry does not accumulate; a NaN one does.
    PluginHostCell cell;
    Recorder unused;
    add_loop(cell, record, &unused, 0.0f);
    add_loop(cell, record, &unused, std::numeric_limits<float>::quiet_NaN());
    DatarefMap store;
    flight_loop_tick(cell, kDt, store);
    cell.with_state([&](PluginHostState& state) {
        EXPECT_EQ(state.flight_loops[0].elapsed_s, 0.0f);
        EXPECT_EQ(state.flight_loops[1].elapsed_s, kDt);
    });
}

TEST(PluginHost, CounterWrapsWithoutOverflow) {
    PluginHostCell cell;
    Recorder recorder;
    add_loop(cell, record, &recorder, -1.0f);
    // The next step from the largest value must land on the smallest. Signed overflow is undefined
    // in C++, so a plain ++ on the counter would not be enough. The first call then sees
    // -2147483648 and the second -2147483647.
    cell.with_state([](PluginHostState& state) { state.flight_loop_counter = std::numeric_limits<std::int32_t>::max(); });
    DatarefMap store;
    flight_loop_tick(cell, 0.02f, store);
    flight_loop_tick(cell, 0.02f, store);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].counter, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(recorder.calls[1].counter, std::numeric_limits<std::int32_t>::min() + 1);
}

// A flight loop that queues a write through the cell, as a plug-in would.
struct Writer {
    PluginHostCell* cell = nullptr;
    float value = 0.0f;
};

// Enters the cell from inside a tick, which works because the tick does not hold the cell while it
// calls the loops. Writes are keyed by name, so a later write to the same name replaces the
// earlier one.
void queue_write(float, float, std::int32_t, void* refcon) {
    auto* writer = static_cast<Writer*>(refcon);
    writer->cell->with_state([&](PluginHostState& state) { state.pending_writes["test/queued"] = writer->value; });
}

TEST(PluginHost, WritesQueuedBeforeAndDuringTheTickReachTheStore) {
    PluginHostCell cell;
    DatarefMap store;
    store.set("test/queued", 1.0f);
    store.set("test/early", 1.0f);
    flight_loop_tick(cell, 0.02f, store);  // the copy now holds both names at 1.0

    Writer writer{&cell, 5.0f};
    add_loop(cell, queue_write, &writer, -1.0f);
    // This write is queued before the tick and the loop's write during it. Both must reach the
    // store in this one tick, after the store has been copied in, or the old 1.0 values would win.
    cell.with_state([](PluginHostState& state) { state.pending_writes["test/early"] = 7.0f; });
    flight_loop_tick(cell, 0.02f, store);
    EXPECT_EQ(store.get("test/early"), 7.0f);
    EXPECT_EQ(store.get("test/queued"), 5.0f);  // not overwritten by the copy's older 1.0
    cell.with_state([](PluginHostState& state) {
        // Applied writes are removed from the queue, so they are not repeated on the next tick,
        // and the host's copy takes the new value along with the store.
        EXPECT_TRUE(state.pending_writes.empty());
        EXPECT_EQ(state.datarefs.get("test/queued"), 5.0f);
    });
}

// Counts the call before throwing, so the test can tell that the loop ran. The exception's text
// appears again in the log line expected further down.
void throw_from_loop(float, float, std::int32_t, void* refcon) {
    ++*static_cast<int*>(refcon);
    throw std::runtime_error("flight loop failed");
}

TEST(PluginHost, FailedCellDoesNothing) {
    PluginHostCell cell;
    Recorder recorder;
    add_loop(cell, record, &recorder, -1.0f);
    cell.with_state([](PluginHostState& state) {
        state.pending_writes["test/pending"] = 3.0f;
        state.object_instances[7] = PluginObjectInstance{"objects/x.obj", 1, 2, 3, 90, 0, 0};
    });
    // Shows that the instance is visible while the cell works, so the empty result further down
    // must come from the failure.
    ASSERT_EQ(collect_plugin_instances(cell).size(), 1u);

    // An exception that leaves the with_state callback marks the cell as failed, and the call
    // returns false instead of passing the exception on. From then on callbacks are refused, as
    // the "ran" flag shows at the end.
    EXPECT_FALSE(cell.with_state([](PluginHostState&) { throw std::runtime_error("holder failed"); }));
    EXPECT_TRUE(cell.failed());

    DatarefMap store;
    store.set("sim/a", 1.0f);
    // Neither the recording loop nor the pending write takes effect: the store keeps its single
    // entry. The setter after it is ignored without an error.
    flight_loop_tick(cell, 0.02f, store);
    set_plugin_root(cell, "/elsewhere");
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.get("sim/a"), 1.0f);
    EXPECT_TRUE(collect_plugin_instances(cell).empty());
    bool ran = false;
    EXPECT_FALSE(cell.with_state([&](PluginHostState&) { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST(PluginHost, ThrowingFlightLoopDoesNotStopTheOthers) {
    PluginHostCell cell;
    int thrown = 0;
    Recorder recorder;
    // The throwing loop is added first, so the recorder's call proves that the tick went on after
    // the exception.
    add_loop(cell, throw_from_loop, &thrown, -1.0f);
    add_loop(cell, record, &recorder, -1.0f);
    DatarefMap store;
    flight_loop_tick(cell, 0.02f, store);
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_FALSE(cell.failed());  // the lock was not held during the calls
}

// Throws a value that does not derive from std::exception, so the host needs a catch-all handler
// and has no message to log.
void throw_non_standard(float, float, std::int32_t, void* refcon) {
    ++*static_cast<int*>(refcon);
    throw 42;
}

TEST(PluginHost, ThrowingFlightLoopIsLoggedOncePerPlugin) {
    PluginHostCell cell;
    int thrown = 0;
    Recorder recorder;
    // Two failing loops of one plug-in, one of another, and a sound loop.
    add_loop(cell, throw_from_loop, &thrown, -1.0f, "Alpha Tools");
    add_loop(cell, throw_from_loop, &thrown, -1.0f, "Alpha Tools");
    add_loop(cell, throw_non_standard, &thrown, -1.0f, "Beta Weather");
    add_loop(cell, record, &recorder, -1.0f, "Gamma Sound");
    // The capture must exist before the first tick, because the warnings are expected from the
    // first failure of each plug-in.
    const test::LogCapture warnings("corvane");
    DatarefMap store;
    constexpr int kTicks = 5;
    for (int i = 0; i < kTicks; ++i) flight_loop_tick(cell, 0.02f, store);

    // Three throwing loops over 5 ticks make 15 failures but only 2 log lines. The second "Alpha
    // Tools" loop adds none, as the limit goes by plug-in name and not by loop.
    EXPECT_EQ(thrown, 3 * kTicks);  // still called every tick
    EXPECT_EQ(recorder.calls.size(), static_cast<std::size_t>(kTicks));
    EXPECT_FALSE(cell.failed());
    const std::vector<std::string> expected = {
        "Plug-in \"Alpha Tools\": a flight loop failed: flight loop failed (its later failures are not logged)",
        "Plug-in \"Beta Weather\": a flight loop failed: an exception of unknown type (its later failures are not "
        "logged)",
    };
    EXPECT_EQ(warnings.messages(), expected);
}

TEST(PluginHost, InstancesInKeyOrder) {
    PluginHostCell cell;
    EXPECT_TRUE(collect_plugin_instances(cell).empty());
    cell.with_state([](PluginHostState& state) {
        // Key 9 is inserted before key 2, so insertion order would put b.obj first. The last value
        // of each instance is roll_deg, which is 30 for a.obj.
        state.object_instances[9] = PluginObjectInstance{"b.obj", 0, 0, 0, 0, 0, 0};
        state.object_instances[2] = PluginObjectInstance{"a.obj", 1, 2, 3, 10, 20, 30};
    });
    const auto instances = collect_plugin_instances(cell);
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[0].object_path, "a.obj");
    EXPECT_EQ(instances[0].roll_deg, 30.0f);
    EXPECT_EQ(instances[1].object_path, "b.obj");
}

TEST(PluginHost, ProcessWideCell) {
    // plugin_host() must return the same cell each time, because the overloads without a cell
    // argument work on it. What is set here stays for the rest of the process, so other tests
    // should keep to cells of their own.
    EXPECT_EQ(&plugin_host(), &plugin_host());
    set_plugin_root("/opt/Zephra");
    set_plugin_position(47.5, -122.3, 100.0);
    DatarefMap store;
    store.set("sim/a", 2.0f);
    flight_loop_tick(0.02f, store);
    EXPECT_EQ(store.get("sim/a"), 2.0f);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_TRUE(collect_plugin_instances().empty());
    EXPECT_FALSE(plugin_host().failed());
}

}  // namespace
}  // namespace corvane
