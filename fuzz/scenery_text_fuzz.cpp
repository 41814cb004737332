// Feeds one input to the scenery and navigation text readers: forest
// definitions, named lights, flight plans and airway segments (with a route
// search between the first two fixes), and the library key functions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvane/formats/awy_dat.hpp"
#include "corvane/formats/fms_plan.hpp"
#include "corvane/formats/forest.hpp"
#include "corvane/formats/lights_txt.hpp"
#include "corvane/formats/scenery_library.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);

    (void)parse_forest(text);
    (void)parse_forest(bytes);
    (void)parse_lights_txt(text);
    (void)parse_fms_plan(text);
    (void)library_key(text);

    const AirwayGraph world = parse_awy_dat(text, AirwayBox{-90.0, 90.0, -180.0, 180.0});
    if (world.fixes.size() >= 2) {
        const AirwayFix& a = world.fixes.front();
        const AirwayFix& b = world.fixes.back();
        const AirwayGraph g = parse_awy_dat(text, AirwayBox::around(a.latitude, a.longitude, b.latitude, b.longitude));
        (void)search_airway_route(g, a.latitude, a.longitude, b.latitude, b.longitude, 24);
    }
    return 0;
}
