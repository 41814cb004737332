// The airport selection window and the aircraft browser, driven headless
// through the UI pass: what the search and the category show, what a click
// selects, and what "Go to this Airport" and "Open Aircraft" ask the frame.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/ui/dialogs.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "dialog_test_support.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

constexpr std::string_view kAirportWindow = "Select Global Airport (apt.dat)";
constexpr std::string_view kBrowserWindow = "Open Aircraft (.acf Browser)";

// The ICAO codes of the left column's rows, in drawing order.
std::vector<std::string> airport_rows(const App& app, const UiProbe& probe) {
    std::vector<std::string> out;
    // The drawn items form the outer loop, so the codes come out in drawing order and not in the
    // order of the airport list. A row drawn twice would be listed twice.
    for (const UiProbeItem& item : probe.items())
        for (const BuiltinAirport& a : app.airport_browser.airports)
            if (item.label == airport_row_label(a)) out.push_back(a.icao);
    return out;
}

TEST(AirportSelect, TheSearchNarrowsTheLeftColumnOnly) {
    struct Case {
        const char* search;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> all{"KSEA", "KBFI", "KPAE", "KRNT", "KPDX", "CYVR"};
    // Spaces alone count as no search, and spaces around a word are dropped. Neither "rent" nor
    // "INTL" occurs in the codes it finds, so the search covers more than the ICAO code.
    const Case cases[] = {
        {"", all},
        {"      ", all},
        {"  rent ", {"KRNT"}},
        {"INTL", {"KSEA", "KBFI", "KPDX", "CYVR"}},
        {"zzz", {}},
    };
    // The same app serves each case, so rows hidden by one search must come back or change with
    // the next.
    App app = test::app_with_windows({&App::show_airport_browser});
    test::UiDriver ui(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        app.airport_browser.search_text = c.search;
        ui.passes(2);
        EXPECT_EQ(airport_rows(app, ui.probe()), c.rows);
        // The right column and the selection row keep the selected airport.
        EXPECT_NE(ui.probe().find("RWY 16L", kAirportWindow), nullptr);
        EXPECT_NE(ui.probe().find("Go to this Airport", kAirportWindow), nullptr);
        EXPECT_EQ(airport_selection_line(app.airport_browser), "Selected: KSEA RWY 16L | 3 nm Final Approach (ILS)");
    }
}

TEST(AirportSelect, AnotherAirportResetsTheRunwayAndTheStartOnlyMovesItsHighlight) {
    App app = test::app_with_windows({&App::show_airport_browser});
    test::UiDriver ui(app);
    ui.passes(2);
    ASSERT_EQ(test::on_state(ui.probe(), "3 nm Final Approach (ILS)"), true);  // the start choice at start

    ui.click("RWY 34R");
    ui.click("10 nm Final Approach (ILS)");
    // An index into KSEA's own runway list. KRNT, chosen next, has only two runways, so keeping 5
    // would point past its end.
    EXPECT_EQ(app.airport_browser.selected_runway, 5u);
    EXPECT_EQ(airport_selection_line(app.airport_browser), "Selected: KSEA RWY 34R | 10 nm Final Approach (ILS)");

    ui.click(airport_row_label(app.airport_browser.airports[3]));  // KRNT
    EXPECT_EQ(app.airport_browser.selected_airport, 3u);
    EXPECT_EQ(app.airport_browser.selected_runway, 0u);
    // The runway went back to KRNT's first, while the 10 nm start chosen for KSEA stayed.
    EXPECT_EQ(airport_selection_line(app.airport_browser), "Selected: KRNT RWY 16 | 10 nm Final Approach (ILS)");
    // The click selects the airport; a further pass draws the right column for it. The exact list
    // below shows that no KSEA runway remains.
    ui.pass();
    EXPECT_EQ(test::drawn_labels(ui.probe(), kAirportWindow, "RWY"), (std::vector<std::string>{"RWY 16", "RWY 34"}));
}

TEST(AirportSelect, AnAirportWithoutRunwaysShows16L) {
    App app = test::app_with_windows({&App::show_airport_browser});
    // The empty braces are the runway list.
    app.airport_browser.airports = {{"CVN7", "Corvane Cascade Strip", {}, 1850.0f}};
    // An index left over from an airport with more runways. With the list empty it must not be
    // used, and the selection line falls back to the text 16L.
    app.airport_browser.selected_runway = 2;
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_TRUE(test::drawn_labels(ui.probe(), kAirportWindow, "RWY").empty());
    EXPECT_EQ(airport_selection_line(app.airport_browser), "Selected: CVN7 RWY 16L | 3 nm Final Approach (ILS)");
    EXPECT_NE(ui.probe().find("Go to this Airport"), nullptr);
}

// Mend: with no airports the shown index would be 0 − 1.
TEST(AirportSelect, NoAirportsDrawNoRunwaysStartsOrSelectionRow) {
    App app = test::app_with_windows({&App::show_airport_browser});
    app.airport_browser.airports.clear();
    // A leftover index as well as an empty list: shown_airport must answer nullopt instead of
    // limiting 4 to a last entry that does not exist.
    app.airport_browser.selected_airport = 4;
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_TRUE(ui.probe().has_window(kAirportWindow));
    EXPECT_EQ(shown_airport(app.airport_browser), std::nullopt);
    EXPECT_EQ(airport_selection_line(app.airport_browser), std::nullopt);
    EXPECT_EQ(ui.probe().find("Go to this Airport"), nullptr);
    EXPECT_EQ(ui.probe().find("3 nm Final Approach (ILS)"), nullptr);
    // The search field is still drawn, although the selection row and the start choices are gone.
    EXPECT_NE(ui.probe().find("##airport_search"), nullptr);
}

// The HUD's row stands in for its "Go": it asks for KBFI earlier in the pass.
void hud_asks_for_kbfi(App&, UiPass& pass) { pass.requests.airport_icao = "KBFI"; }

TEST(AirportSelect, GoAsksForTheAirportClosesTheWindowAndBeatsTheHud) {
    // A copy of the window table, so that one body can be swapped for this test without touching
    // the table the other tests use.
    std::array<UiWindow, kUiWindowCount> rows;
    std::copy(ui_window_table().begin(), ui_window_table().end(), rows.begin());
    rows[2].body = hud_asks_for_kbfi;
    App app = test::app_with_windows({&App::show_airport_browser, &App::show_hud});
    // Captures rows by reference. They are declared before app and so outlive it, which the stored
    // function needs.
    app.ui_pass = [&rows](App& a) { return ui_pass_with(a, rows); };
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click(airport_row_label(app.airport_browser.airports[3]));
    // Both windows write airport_icao in this pass. The HUD's KBFI comes first and the browser's
    // KRNT replaces it, so a change in the order of the windows would change the result.
    const UiRequests requests = ui.click("Go to this Airport");
    EXPECT_EQ(requests.airport_icao, "KRNT");
    EXPECT_FALSE(app.show_airport_browser);
    ui.pass();
    EXPECT_FALSE(ui.probe().has_window(kAirportWindow));
    // KBFI returns once the browser is closed, which shows that the HUD was asking all along and
    // that KRNT won by replacing its request.
    EXPECT_EQ(ui.pass().airport_icao, "KBFI");  // the HUD alone again
}

// ---------------------------------------------------------------------------
// Aircraft browser
// ---------------------------------------------------------------------------

// Paths that tell the categories apart: an exact "Heavy Metal", a folder
// that differs in case only, a loose file ("Other") under a "Fighters"
// folder of the root, and a glider.
std::vector<AircraftEntry> browser_fixture() {
    return {
        {"B738 (Heavy Metal)", "Heavy Metal", "/sim/Aircraft/Heavy Metal/B738/b738.acf"},
        {"Blimp (heavy metal)", "heavy metal", "/sim/Aircraft/heavy metal/Blimp/blimp.acf"},
        {"Loose One (Loose_One.acf)", "Other", "/Fighters/sim/Aircraft/Loose_One.acf"},
        {"ASK21 (Gliders)", "Gliders", "/sim/Aircraft/Gliders/ASK21/ASK21.acf"},
    };
}

std::vector<std::string> browser_rows(const App& app, const UiProbe& probe) {
    std::vector<std::string> out;
    // Walks the aircraft list, so the result is in list order, not drawing order, and holds each
    // shown entry's category folder rather than its name.
    for (const AircraftEntry& e : app.aircraft_list)
        if (probe.find(aircraft_row_label(e))) out.push_back(e.folder);
    return out;
}

TEST(AircraftBrowser, ACategoryShowsThePathsThatHoldItsNameInItsCase) {
    struct Case {
        std::size_t category;
        std::vector<std::string> folders;
    };
    // Category 0 shows the whole list. Category 2 leaves out "heavy metal" because case counts.
    // Category 3 finds the loose file through "/Fighters/" in its path, although its own folder
    // reads "Other". No fixture path matches category 4.
    const Case cases[] = {
        {0, {"Heavy Metal", "heavy metal", "Other", "Gliders"}},
        {2, {"Heavy Metal"}},
        {3, {"Other"}},
        {4, {}},
        {5, {"Gliders"}},
    };
    App app = test::app_with_windows({&App::show_aircraft_browser});
    app.aircraft_list = browser_fixture();
    test::UiDriver ui(app);
    ui.passes(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        ui.click(aircraft_category_name(c.category));
        EXPECT_EQ(app.aircraft_browser_category, c.category);
        // The click stores the category; the rows are read from a further pass, drawn with the new
        // filter.
        ui.pass();
        EXPECT_EQ(browser_rows(app, ui.probe()), c.folders);
    }
    EXPECT_EQ(aircraft_row_label(app.aircraft_list[0]), "✈  B738 (Heavy Metal)   [Heavy Metal]");
}

TEST(AircraftBrowser, ARowSelectsOnlyAndTheSelectedEntryOpensWhenFilteredOut) {
    App app = test::app_with_windows({&App::show_aircraft_browser});
    app.aircraft_list = browser_fixture();
    test::UiDriver ui(app);
    ui.passes(2);
    const UiRequests selected = ui.click(aircraft_row_label(app.aircraft_list[3]));
    // The index counts in the full aircraft list, not among the rows a category leaves, so
    // changing the filter does not change which aircraft is meant.
    EXPECT_EQ(app.aircraft_index, 3u);
    EXPECT_FALSE(selected.aircraft_path);

    // This is the category's button: a row's label also holds the aircraft's name, so it does not
    // equal this text.
    ui.click("Heavy Metal");
    ui.pass();
    EXPECT_EQ(ui.probe().find(aircraft_row_label(app.aircraft_list[3])), nullptr);
    const UiRequests opened = ui.click("Open Aircraft");
    // The glider's row is hidden now, yet its path is the one requested: opening goes by the
    // selected index, not by what is visible.
    EXPECT_EQ(opened.aircraft_path, fs::path("/sim/Aircraft/Gliders/ASK21/ASK21.acf"));
    EXPECT_FALSE(app.show_aircraft_browser);
    // Reopened, it keeps the category.
    app.show_aircraft_browser = true;
    ui.passes(2);
    EXPECT_EQ(browser_rows(app, ui.probe()), std::vector<std::string>{"Heavy Metal"});
}

TEST(AircraftBrowser, AnEmptyListShowsNoRowsAndNoFileRow) {
    App app = test::app_with_windows({&App::show_aircraft_browser});
    app.aircraft_list.clear();
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_TRUE(ui.probe().has_window(kBrowserWindow));
    // The category buttons do not depend on the list and are still drawn.
    EXPECT_NE(ui.probe().find("Gliders"), nullptr);
    EXPECT_TRUE(test::drawn_labels(ui.probe(), kBrowserWindow, "✈").empty());
    EXPECT_EQ(ui.probe().find("Open Aircraft"), nullptr);
}

TEST(AircraftBrowser, TheFileRowNamesTheFileOrAircraftAcf) {
    const std::pair<fs::path, std::string> cases[] = {
        {"/sim/Aircraft/Gliders/ASK21/ASK21.acf", "ASK21.acf"},
        {"/sim/Aircraft/Gliders/ASK21/\xff\xfe.acf", "aircraft.acf"},
        {"", "aircraft.acf"},
        {"/sim/Aircraft/Gliders/", "aircraft.acf"},
    };
    for (const auto& [path, label] : cases) EXPECT_EQ(aircraft_file_label(path), label) << path;
}

}  // namespace
}  // namespace corvane
