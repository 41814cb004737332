// Feeds one input to the FSD client's line handling (whole, and again cut
// into pieces at positions taken from the input itself) and to the peer
// datagram decoder, checking the caps the client promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "corvane/net/fsd_client.hpp"
#include "corvane/net/peer_link.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const auto now = FsdClock::now();

    FsdTraffic whole("N123AB");
    whole.feed(bytes, now);

    FsdTraffic pieces("N123AB");
    std::size_t at = 0;
    while (at < size) {
        const std::size_t n = 1 + (data[at] % 97);
        const std::size_t take = n < size - at ? n : size - at;
        pieces.feed(bytes.subspan(at, take), now);
        at += take;
        if (pieces.buffered_bytes() > kFsdMaxLineBytes) std::abort();
    }
    // Framing does not depend on how the bytes were cut.
    if (whole.pilots().size() != pieces.pilots().size() || whole.atc_stations().size() != pieces.atc_stations().size() ||
        whole.message_log() != pieces.message_log())
        std::abort();
    if (whole.pilots().size() > kFsdMaxPilots || whole.message_log().size() > kFsdMaxLogLines) std::abort();
    whole.expire_pilots(now + std::chrono::seconds(45));
    if (!whole.pilots().empty()) std::abort();

    if (auto peer = PeerPacket::decode(bytes, now)) {
        // A stored orientation is of unit length.
        double sum = 0.0;
        for (float v : peer->orientation) sum += static_cast<double>(v) * static_cast<double>(v);
        if (!(std::fabs(sum - 1.0) < 1e-5)) std::abort();
    }
    return 0;
}
