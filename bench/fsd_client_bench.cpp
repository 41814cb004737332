// The online-network client's per-frame work without a network: framing and
// dispatching a busy server's lines (pilot updates, stations, text) in the
// 4096-byte chunks a poll reads, building a position report, and decoding
// peer datagrams.
#include <string>

#include <benchmark/benchmark.h>

#include "corvane/formats/text.hpp"
#include "corvane/net/fsd_client.hpp"
#include "corvane/net/peer_link.hpp"

namespace {

using namespace corvane;

// `pilots` position lines, one station and one text line per 50 pilots.
std::string server_traffic(int pilots) {
    std::string s;
    for (int i = 0; i < pilots; ++i) {
        s += "@N:PILOT" + std::to_string(i) + ":1200:1:47.50000:-122.25000:3500:120:4177527810:0\r\n";
        if (i % 50 == 0) {
            s += "%STN" + std::to_string(i) + "_TWR:18700:4:50:5:51.47:-0.46\r\n";
            s += "#TMSTN_TWR:N123AB:wind 270 at 10, runway 27 in use\r\n";
        }
    }
    return s;
}

void BM_FsdFeed(benchmark::State& state) {
    const std::string text = server_traffic(static_cast<int>(state.range(0)));
    const auto bytes = as_bytes(text);
    const auto now = FsdClock::now();
    FsdTraffic t("N123AB");
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += 4096)
            t.feed(bytes.subspan(at, std::min<std::size_t>(4096, bytes.size() - at)), now);
        benchmark::DoNotOptimize(t.pilots().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FsdFeed)->Arg(100)->Arg(1000);

void BM_FsdPositionLine(benchmark::State& state) {
    FsdPosition p;
    p.mode_c = true;
    p.squawk = 1200;
    p.latitude_deg = 47.449;
    p.longitude_deg = -122.3093;
    p.altitude_ft = 3499.6f;
    p.ground_speed_kt = 120.4f;
    p.pitch_deg = 2.5f;
    p.bank_deg = -10.0f;
    p.heading_deg = 90.0f;
    for (auto _ : state) benchmark::DoNotOptimize(fsd_position_line("N123AB", p));
}
BENCHMARK(BM_FsdPositionLine);

void BM_PeerDecode(benchmark::State& state) {
    const auto bytes = PeerPacket{"N123AB", {1.5f, -2.0f, 300.25f}, {0.1f, 0.2f, 0.3f, 0.9f}, 95.5f, 720.0f}.encode();
    const auto now = PeerClock::now();
    for (auto _ : state) benchmark::DoNotOptimize(PeerPacket::decode(bytes, now));
}
BENCHMARK(BM_PeerDecode);

}  // namespace

BENCHMARK_MAIN();
