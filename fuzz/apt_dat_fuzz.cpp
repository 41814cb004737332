// apt.dat reader and taxi routing on arbitrary bytes. The first line of the
// input is the requested ICAO, the rest the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvane/formats/apt_dat.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nl = input.find('\n');
    const std::string_view icao = nl == std::string_view::npos ? input : input.substr(0, nl);
    const std::string_view text = nl == std::string_view::npos ? std::string_view{} : input.substr(nl + 1);
    const auto airport = corvane::parse_apt_dat(text, icao);
    if (!airport) {
        (void)airport.error().message();
        return 0;
    }
    const auto& nodes = airport->taxi_nodes;
    if (nodes.empty()) return 0;
    const auto from = airport->nearest_taxi_node(nodes.front().lat, nodes.front().lon);
    const auto to = airport->nearest_taxi_node(nodes.back().lat + 0.001, nodes.back().lon);
    if (from && to) (void)airport->taxi_route(*from, *to);
    if (from && to) (void)airport->taxi_route(*to, *from);
    return 0;
}
