// ATC phraseology: phases, message templates and the log.
#include "corvane/fdm/atc.hpp"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Only the names differ between the routes built here. The two points lie 0.01° of latitude apart,
// which is about 1,112 m, so the length agrees with them.
TaxiRoute route_named(std::vector<std::string> names) {
    TaxiRoute r;
    r.node_ids = {1, 2};
    r.points = {{47.0, -122.0}, {47.01, -122.0}};
    r.names = std::move(names);
    r.length_m = 1112.0f;
    return r;
}

}  // namespace

// The constructor itself writes the first log line, with the altimeter setting it starts from,
// 29.92; a later change to the member does not rewrite that line.
TEST(Atc, NewControllerHoldsTheAtisLine) {
    AtcController atc("KSEA", "16L", "N172CV");
    atc.altimeter_inhg = 30.12f;  // the ATIS line was written before
    ASSERT_EQ(atc.log.size(), 1u);
    EXPECT_EQ(atc.log[0], "KSEA ATIS: Runway 16L in use, Altimeter 29.92.");
    EXPECT_EQ(atc.phase, 0);
    EXPECT_FALSE(atc.taxi_route.has_value());
    EXPECT_FLOAT_EQ(atc.cleared_altitude_ft, 5000.0f);
    EXPECT_EQ(atc.squawk, 4521);
}

TEST(Atc, PhaseMessages) {
    struct Case {
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // with a capture would not convert to it.
        void (*issue)(AtcController&);
        std::uint8_t phase;
        const char* message;
    };
    // A missing route and a route without names give the same fixed taxiway text, so both are
    // listed for taxiing out. No row expects phase 3: taxiing out gives 2 and takeoff 4.
    const Case cases[] = {
        {[](AtcController& a) { a.clearance(); }, 1,
         "KSEA Delivery: N172CV, cleared IFR as filed, climb and maintain 5000 ft, squawk 4521, expect Runway 16L."},
        {[](AtcController& a) { a.taxi_out(std::nullopt); }, 2,
         "KSEA Ground: N172CV, taxi to Runway 16L via Alpha, Bravo, altimeter 29.92."},
        {[](AtcController& a) { a.taxi_out(route_named({"A", "B"})); }, 2,
         "KSEA Ground: N172CV, taxi to Runway 16L via A, B, altimeter 29.92."},
        {[](AtcController& a) { a.taxi_out(route_named({})); }, 2,
         "KSEA Ground: N172CV, taxi to Runway 16L via Alpha, Bravo, altimeter 29.92."},
        {[](AtcController& a) { a.takeoff(); }, 4, "KSEA Tower: N172CV, wind calm, Runway 16L cleared for takeoff."},
        {[](AtcController& a) { a.departure(); }, 5,
         "KSEA Departure: N172CV, radar contact, climb and maintain FL180."},
        {[](AtcController& a) { a.approach(); }, 6,
         "KSEA Approach: N172CV, descend and maintain 3000 ft, vectors ILS Runway 16L approach."},
        {[](AtcController& a) { a.landing(); }, 7, "KSEA Tower: N172CV, Runway 16L cleared to land, altimeter 29.92."},
        {[](AtcController& a) { a.taxi_in(std::nullopt); }, 8, "KSEA Ground: N172CV, taxi to the gate via Bravo, Ramp."},
        {[](AtcController& a) { a.taxi_in(route_named({"C", "Ramp"})); }, 8,
         "KSEA Ground: N172CV, taxi to the gate via C, Ramp."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        AtcController atc("KSEA", "16L", "N172CV");
        c.issue(atc);
        EXPECT_EQ(atc.phase, c.phase);
        ASSERT_EQ(atc.log.size(), 2u);
        EXPECT_EQ(atc.log[1], c.message);
    }
}

TEST(Atc, ClearanceAndAltimeterFollowTheMembers) {
    AtcController atc("KPAE", "16R", "CVN12");
    // The values show the formatting: 7000.4 loses its decimals, squawk 12 is padded to four
    // digits, and 30.016 is rounded to 30.02, where cutting it off would give 30.01.
    atc.cleared_altitude_ft = 7000.4f;
    atc.squawk = 12;
    atc.altimeter_inhg = 30.016f;
    atc.clearance();
    atc.landing();
    EXPECT_EQ(atc.log[1],
              "KPAE Delivery: CVN12, cleared IFR as filed, climb and maintain 7000 ft, squawk 0012, expect Runway 16R.");
    EXPECT_EQ(atc.log[2], "KPAE Tower: CVN12, Runway 16R cleared to land, altimeter 30.02.");
}

TEST(Atc, TaxiRouteIsStoredAndReleased) {
    AtcController atc("KSEA", "16L", "N172CV");
    atc.taxi_out(route_named({"A"}));
    ASSERT_TRUE(atc.taxi_route.has_value());
    EXPECT_EQ(atc.taxi_route->names, std::vector<std::string>{"A"});
    atc.departure();  // other phases leave it alone
    EXPECT_TRUE(atc.taxi_route.has_value());
    atc.takeoff();
    EXPECT_FALSE(atc.taxi_route.has_value());

    // The takeoff above emptied the route, so one is stored again; otherwise the next check would
    // pass without taxi_in clearing anything.
    atc.taxi_out(route_named({"A"}));
    atc.taxi_in(std::nullopt);
    EXPECT_FALSE(atc.taxi_route.has_value());
    atc.taxi_in(route_named({"B"}));
    ASSERT_TRUE(atc.taxi_route.has_value());
    EXPECT_EQ(atc.taxi_route->names, std::vector<std::string>{"B"});
}

TEST(Atc, LogKeepsTheLast24Lines) {
    AtcController atc("KSEA", "16L", "N172CV");
    for (int i = 0; i < 30; ++i) atc.push_message("line " + std::to_string(i));
    ASSERT_EQ(atc.log.size(), 24u);
    EXPECT_EQ(atc.log.front(), "line 6");
    EXPECT_EQ(atc.log.back(), "line 29");

    // Phase messages count the same way: after 30 the ATIS line is gone.
    AtcController busy("KSEA", "16L", "N172CV");
    for (int i = 0; i < 15; ++i) {
        busy.approach();
        busy.landing();
    }
    ASSERT_EQ(busy.log.size(), 24u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // Seven of 31 lines were dropped, ATIS and three approach and landing pairs, so an approach
    // message comes first.
    EXPECT_EQ(busy.log.front().rfind("KSEA Approach:", 0), 0u);
    EXPECT_EQ(busy.phase, AtcController::kLanding);
}
