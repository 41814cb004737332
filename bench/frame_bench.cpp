// One frame of the running program without a window or renderer: the demo
// App (flight model, scripts, UDP exchange with one RREF subscriber, UI pass,
// camera, streaming check and the first half of the scene assembly), its
// clock stepped by 1/60 s per frame. Goal: at most 1 ms a frame.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>
#include <spdlog/logger.h>

#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/net/udp_socket.hpp"

using namespace corvane;

namespace {

constexpr auto kFrameStep = std::chrono::nanoseconds(16'666'667);

// "RREF", 0, frequency, index, name, 0.
std::string rref_request(std::int32_t frequency, std::int32_t index, const std::string& name) {
    std::string d = std::string("RREF") + '\0';
    for (const std::int32_t v : {frequency, index})
        for (int i = 0; i < 4; ++i) d.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFFu));
    d += name;
    d.push_back('\0');
    return d;
}

void BM_FrameUpdate(benchmark::State& state) {
    logger_for("corvane").set_level(spdlog::level::warn);
    auto clock = std::make_shared<AppClock::time_point>(AppClock::now());
    Cli cli;
    cli.zephra_dir = CORVANE_DEMO_DIR;
    cli.quick_start = true;
    AppEnv env;
    env.udp.bind_address = "127.0.0.1:0";
    env.now = [clock] { return *clock; };
    auto created = App::create(std::move(cli), std::move(env));
    if (!created || !created->udp) {
        state.SkipWithError("demo App without its UDP exchange");
        return;
    }
    App app = std::move(*created);

    // One subscriber, heard by the first frame.
    auto subscriber = UdpSocket::bind(*SocketAddress::parse("127.0.0.1:0"));
    if (!subscriber) {
        state.SkipWithError("no subscriber socket");
        return;
    }
    subscriber->send_to(as_bytes(rref_request(30, 1, "sim/flightmodel/position/indicated_airspeed")),
                        app.udp->local_address());
    EventLoopControl loop;
    for (int i = 0; i < 60 && app.udp->subscriptions().empty(); ++i) {
        *clock += kFrameStep;
        frame_update(app, loop);
    }
    if (app.udp->subscriptions().size() != 1) {
        state.SkipWithError("the subscription did not arrive");
        return;
    }

    std::array<std::byte, 2048> drain{};
    std::int64_t frames = 0;
    for (auto _ : state) {
        *clock += kFrameStep;
        frame_update(app, loop);
        ++frames;
        // Keep the subscriber's queue short (one reply per frame).
        if (frames % 64 == 0) {
            state.PauseTiming();
            while (subscriber->receive(drain).status == UdpSocket::Status::Datagram) {
            }
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(app.flight_model.position);
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
