// The UDP exchange under a flood of dataref writes to names the store does
// not hold, as a hostile peer on this machine would send them: 20,000
// datagrams, each with a new 1000-byte name, drained and applied to the
// store the way the frame does. Counters: the entries and name bytes the
// store ends with (bounded by the exchange's cap on names created from the
// network), and the writes the exchange dropped.
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "corvane/formats/binary.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/net/udp_exchange.hpp"

namespace {

using namespace corvane;

constexpr int kDatagrams = 20000;
constexpr std::size_t kNameBytes = 1000;
constexpr int kBatch = 50;  // stays well inside the socket's receive buffer

std::vector<std::byte> dref(int i) {
    std::string name = "flood/" + std::to_string(i) + "/";
    name.resize(kNameBytes, 'x');
    ByteWriter w;
    w.raw("DREF").u8(0).f32(1.0f).raw(name).u8(0);
    return w.take();
}

void BM_UdpNewNameFlood(benchmark::State& state) {
    std::vector<std::vector<std::byte>> datagrams;
    for (int i = 0; i < kDatagrams; ++i) datagrams.push_back(dref(i));
    std::size_t entries = 0, name_bytes = 0, refused = 0;
    for (auto _ : state) {
        UdpSettings settings;
        settings.bind_address = "127.0.0.1:0";
        auto x = UdpExchange::open(settings);
        auto sender = UdpSocket::bind(*SocketAddress::parse("127.0.0.1:0"));
        if (!x || !sender) {
            state.SkipWithError("no loopback socket");
            return;
        }
        DatarefMap store;
        for (int at = 0; at < kDatagrams; at += kBatch) {
            for (int i = at; i < at + kBatch; ++i)
                sender->send_to(datagrams[static_cast<std::size_t>(i)], x->local_address());
            // Every name is new: each datagram is either let in or refused.
            const auto sent = static_cast<std::size_t>(at + kBatch);
            for (int tries = 0; tries < 1000 && x->new_names() + x->refused_new_name_writes() < sent; ++tries) {
                for (const auto& [name, value] : x->receive(store).writes) store.set(name, value);
                std::this_thread::yield();
            }
        }
        entries = store.size();
        name_bytes = 0;
        for (const DatarefEntry& e : store.iter()) name_bytes += e.name.size();
        refused = x->refused_new_name_writes();
    }
    state.counters["store_entries"] = static_cast<double>(entries);
    state.counters["name_MB"] = static_cast<double>(name_bytes) / 1e6;
    state.counters["refused_writes"] = static_cast<double>(refused);
    state.SetItemsProcessed(state.iterations() * kDatagrams);
}
BENCHMARK(BM_UdpNewNameFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
