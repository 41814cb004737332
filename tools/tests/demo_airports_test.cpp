// The demo's airports away from Seattle: the committed apt.dat holds what
// the tool writes, and each airport is what its description says, laid out
// so that nothing of it stands on a runway, on ground no demo tile covers.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/dsf_search.hpp"
#include "corvane/formats/text.hpp"
#include "demo_airports.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

const fs::path kDemoRoot = CORVANE_DEMO_DIR;
constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kRadiusM = 6378137.0;

struct FlatPoint {
    double east = 0.0, north = 0.0;
};

// Metres east and north of the reference point of `spec`.
FlatPoint flat_offset(const tools::DemoAirportSpec& spec, double lat, double lon) {
    return {(lon - spec.lon) * kDeg * std::cos(spec.lat * kDeg) * kRadiusM, (lat - spec.lat) * kDeg * kRadiusM};
}

double true_heading_deg(FlatPoint from, FlatPoint to) {
    const double h = std::atan2(to.east - from.east, to.north - from.north) / kDeg;
    return h < 0.0 ? h + 360.0 : h;
}

// Whether `p` lies on the runway from `a` to `b`, `width_m` wide, with a
// margin of `margin_m` all round.
bool lies_on_runway(FlatPoint p, FlatPoint a, FlatPoint b, double width_m, double margin_m) {
    const double ex = b.east - a.east, ny = b.north - a.north;
    const double length = std::hypot(ex, ny);
    const double along = ((p.east - a.east) * ex + (p.north - a.north) * ny) / length;
    const double across = std::fabs((p.east - a.east) * ny - (p.north - a.north) * ex) / length;
    return along >= -margin_m && along <= length + margin_m && across <= 0.5 * width_m + margin_m;
}

// Whether segments ab and cd cross.
bool segments_cross(FlatPoint a, FlatPoint b, FlatPoint c, FlatPoint d) {
    const auto side = [](FlatPoint p, FlatPoint q, FlatPoint r) {
        return (q.east - p.east) * (r.north - p.north) - (q.north - p.north) * (r.east - p.east);
    };
    return side(a, b, c) * side(a, b, d) < 0.0 && side(c, d, a) * side(c, d, b) < 0.0;
}

std::string committed_apt_dat() {
    auto text = read_file_text(kDemoRoot / tools::kDemoAptDatPath, 64 * kMiB);
    EXPECT_TRUE(text.has_value());
    return text ? *text : std::string();
}

TEST(DemoAirports, TheCommittedAptDatHoldsWhatTheToolWrites) {
    const std::string committed = committed_apt_dat();
    const auto made = tools::with_demo_airports(committed);
    ASSERT_TRUE(made.has_value()) << made.error().text;
    EXPECT_TRUE(*made == committed) << "rerun make_demo_airports on demo/";
    // The hand-written airports stay, each once.
    for (const char* icao : {"KSEA", "KBFI", "KRNT", "KPAE", "KPDX", "CYVR", "CVN7"}) {
        const std::string header = std::string(" 1 0 ") + icao + " ";
        const std::size_t first = committed.find(header);
        EXPECT_NE(first, std::string::npos) << icao;
        EXPECT_EQ(committed.find(header, first + 1), std::string::npos) << icao;
    }
}

TEST(DemoAirports, WritingInReplacesOnlyTheGeneratedAirportsAndNeedsTheEndRow) {
    const std::string hand = "I\n1100 Version\n\n1 10 1 0 KAAA Kept\n100 x\n\n1 13 1 0 KJFK Old one\n100 y\n\n99\n";
    const auto once = tools::with_demo_airports(hand);
    ASSERT_TRUE(once.has_value());
    EXPECT_TRUE(once->starts_with("I\n1100 Version\n\n1 10 1 0 KAAA Kept\n100 x\n\n1 13 1 0 KJFK Corvane"));
    EXPECT_EQ(once->find("Old one"), std::string::npos);
    EXPECT_TRUE(once->ends_with("\n\n99\n"));
    const auto twice = tools::with_demo_airports(*once);
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(*twice, *once);
    EXPECT_FALSE(tools::with_demo_airports("I\n1 10 1 0 KAAA Kept\n").has_value());
}

TEST(DemoAirports, EachIsItsDescriptionLaidClearOfItsRunwaysOnFlatGround) {
    const fs::path apt = kDemoRoot / tools::kDemoAptDatPath;
    for (const tools::DemoAirportSpec& spec : tools::demo_airport_specs()) {
        SCOPED_TRACE(spec.icao);
        const auto ap = load_apt_dat(apt, spec.icao);
        ASSERT_TRUE(ap.has_value()) << ap.error().text;
        EXPECT_EQ(ap->name, spec.name);
        EXPECT_EQ(ap->elevation_ft, static_cast<float>(spec.elevation_ft));
        ASSERT_EQ(ap->runways.size(), spec.runways.size());

        struct Strip {
            FlatPoint a, b;
            double width_m;
        };
        std::vector<Strip> strips;
        for (std::size_t i = 0; i < spec.runways.size(); ++i) {
            const AptRunway& r = ap->runways[i];
            const tools::DemoRunwaySpec& want = spec.runways[i];
            EXPECT_EQ(r.ident_1, want.ident_1);
            EXPECT_EQ(r.ident_2, want.ident_2);
            const FlatPoint a = flat_offset(spec, r.lat_1, r.lon_1), b = flat_offset(spec, r.lat_2, r.lon_2);
            EXPECT_NEAR(true_heading_deg(a, b), want.true_heading_deg, 0.01) << r.ident_1;
            EXPECT_NEAR(std::hypot(b.east - a.east, b.north - a.north), want.length_m, 0.5) << r.ident_1;
            strips.push_back({a, b, static_cast<double>(r.width_m)});
        }
        // The first runway's centre is the reference point.
        EXPECT_NEAR(0.5 * (strips[0].a.east + strips[0].b.east), 0.0, 0.5);
        EXPECT_NEAR(0.5 * (strips[0].a.north + strips[0].b.north), 0.0, 0.5);
        for (std::size_t i = 1; i < strips.size(); ++i) {
            EXPECT_FALSE(segments_cross(strips[0].a, strips[0].b, strips[i].a, strips[i].b));
            for (const FlatPoint end : {strips[i].a, strips[i].b})
                EXPECT_FALSE(lies_on_runway(end, strips[0].a, strips[0].b, strips[0].width_m, 100.0));
        }

        // Pavements keep off every runway: the connectors meet the first
        // one's edge, nothing comes within 20 m of another.
        ASSERT_EQ(ap->pavements.size(), 5u);
        for (const AptPavement& p : ap->pavements)
            for (const AptPoint& q : p.points)
                for (std::size_t i = 0; i < strips.size(); ++i)
                    EXPECT_FALSE(lies_on_runway(flat_offset(spec, q.lat, q.lon), strips[i].a, strips[i].b, strips[i].width_m,
                                           i == 0 ? -0.5 : 20.0));
        ASSERT_EQ(ap->start_locations.size(), static_cast<std::size_t>(spec.gates));
        for (const AptStartLocation& g : ap->start_locations)
            for (const Strip& s : strips) EXPECT_FALSE(lies_on_runway(flat_offset(spec, g.lat, g.lon), s.a, s.b, s.width_m, 60.0));

        // From the first gate to the first runway's first end over the
        // network, through A1.
        const auto from = ap->nearest_taxi_node(ap->start_locations[0].lat, ap->start_locations[0].lon);
        const auto to = ap->nearest_taxi_node(ap->runways[0].lat_1, ap->runways[0].lon_1);
        ASSERT_TRUE(from && to);
        const auto route = ap->taxi_route(*from, *to);
        ASSERT_TRUE(route.has_value());
        EXPECT_EQ(route->names, (std::vector<std::string>{"B", "A", "A1"}));

        // No tile of the demo tree: the flat default ground.
        EXPECT_FALSE(load_dsf_tile(kDemoRoot, spec.lat, spec.lon).has_value());
    }
}

}  // namespace
}  // namespace corvane
