/*
 * Checks the reader of .acf aircraft texts: which texts it accepts, how property lines turn into
 * metric fields, which defaults and limits apply, and how load failures are reported. Most tests
 * hand a few property lines to parse_acf_ok, which puts a valid two-line header in front and
 * returns the parsed aircraft. Tests with many similar inputs walk a local table of cases and
 * print the failing input. Two tests go through load_acf and the file system; one of them writes a
 * temporary file and removes it at the end, the other needs the demo folder named by
 * CORVANE_DEMO_DIR.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"

using namespace corvane;

namespace {

// Supplies the two header lines, so callers pass property lines only. A failed parse is recorded
// with EXPECT, because ASSERT cannot be used in a function that returns a value; the caller then
// goes on with a default AcfAircraft.
AcfAircraft parse_acf_ok(const std::string& props) {
    auto r = parse_acf("I\n1100 Version\n" + props);
    EXPECT_TRUE(r) << props;
    return r ? *r : AcfAircraft{};
}

}  // namespace

// Two lines are the whole requirement. "I\n" fails because a final line break does not begin a
// second line, while "I\n\n" has an empty second line and passes. A second line without a leading
// number gives version 1004, and the binary case shows that the first line need not be "I".
TEST(Acf, HeaderRules) {
    struct Case {
        std::string text;
        bool ok;
        std::uint32_t version;
    };
    const std::vector<Case> cases = {
        {"I", false, 0},
        {"", false, 0},
        {"I\n", false, 0},
        {"I\n1100", true, 1100},
        {"I\r\n+1100 Version\r\n", true, 1100},
        {"I\nabc\n", true, 1004},
        {"I\n\n", true, 1004},
        {"\x01\x02\n\xff\xfe\n", true, 1004},
    };
    for (const auto& c : cases) {
        auto r = parse_acf(c.text);
        // Stops the test on a mismatch, so that the error below is read only from a result that
        // holds one.
        ASSERT_EQ(r.has_value(), c.ok) << c.text;
        if (r) {
            EXPECT_EQ(r->version, c.version) << c.text;
        } else {
            EXPECT_EQ(r.error().kind, ErrorKind::InvalidFormat);
            EXPECT_EQ(r.error().message(), "invalid .acf format");
            EXPECT_EQ(acf_error_debug(r.error()), "InvalidFormat");
        }
    }
}

// With no properties every value is a default, already converted to metric units: the propeller
// radius is 3.1 ft * 0.3048 = 0.94488 m, and the power is 180 hp * 745.6999 = 134225.98 W. A file
// that names no tanks still gets a pair, mirrored at 1.8 m to either side.
TEST(Acf, TwoLineFileHasAllDefaults) {
    const AcfAircraft a = parse_acf_ok("");
    EXPECT_EQ(a.name, "Unnamed Aircraft");
    EXPECT_EQ(a.version, 1100u);
    EXPECT_EQ(a.engine_count, 1u);
    ASSERT_EQ(a.engines.size(), 1u);
    EXPECT_FLOAT_EQ(a.engines[0].prop_radius_m, 0.94488f);
    EXPECT_EQ(a.engines[0].prop_direction, 1.0f);
    EXPECT_EQ(a.engines[0].blade_count, 2.0f);
    ASSERT_EQ(a.tanks.size(), 2u);
    EXPECT_EQ(a.tanks[0].lateral_m, -1.8f);
    EXPECT_EQ(a.tanks[1].lateral_m, 1.8f);
    EXPECT_EQ(a.tanks[1].ratio, 0.5f);
    EXPECT_FLOAT_EQ(a.tanks[1].vertical_m, 0.09144f);
    EXPECT_TRUE(a.wings.empty());
    EXPECT_TRUE(a.gear.empty());
    EXPECT_TRUE(a.attached_objects.empty());
    EXPECT_TRUE(a.panel_instruments.empty());
    EXPECT_FALSE(a.unpowered);
    EXPECT_FLOAT_EQ(a.empty_mass_kg, 780.63245f);
    EXPECT_FLOAT_EQ(a.max_power_w, 134225.98f);
    EXPECT_EQ(a.vne_kts, 170.0f);
    EXPECT_EQ(a.mmo, 0.45f);
}

// Spaces around a value are dropped but those inside it stay, and the last of two equal keys wins.
// A line counts only if it starts with a capital P and a space, so the indented, joined and
// lower-case lines leave the defaults in place.
TEST(Acf, PropertyLines) {
    const AcfAircraft a = parse_acf_ok(
        "P acf/_name   Two  Words \n"
        "P acf/_descrip first\n"
        "P acf/_descrip second\n"
        " P acf/_m_max 1\n"
        "Pacf/_m_empty 1\n"
        "P  spaced value here\n"
        "P nospace\n"
        "p acf/_cgY 10\n");
    EXPECT_EQ(a.name, "Two  Words");
    EXPECT_EQ(a.description, "second");
    // The second space after P ends an empty key, so the rest of the line is stored under "".
    EXPECT_EQ(a.properties.at(""), "spaced value here");
    EXPECT_EQ(a.properties.count("nospace"), 0u);
    EXPECT_FLOAT_EQ(a.max_mass_kg, 1160.2893f);
    EXPECT_FLOAT_EQ(a.empty_mass_kg, 780.63245f);
    // An empty name is treated like a missing one and does not replace the default.
    EXPECT_EQ(parse_acf_ok("P acf/_name \n").name, "Unnamed Aircraft");
}

// Each row sets one or two properties and reads one float field. Limits apply in the unit of the
// file, before conversion: 10 hp is raised to 50 hp and then becomes watts, while 200 hp passes
// unchanged.
TEST(Acf, ScalarConversionsAndLimits) {
    struct Case {
        std::string props;
        // A pointer to member lets a single table check different fields of the aircraft.
        float AcfAircraft::*field;
        float want;
    };
    // A readable _Vfe1_kts of 40 gives 65 although _Vfem_kts is 100, and an unreadable one leaves
    // the 100. Some defaults depend on the engine type: JET alone moves vne_kts from 170 to 360
    // and mmo from 0.45 to 0.86. The value 1e39 is beyond the range of a float and so counts as
    // not finite.
    const std::vector<Case> cases = {
        {"P acf/_power_max_limit 10\n", &AcfAircraft::max_power_w, 50.0f * 745.6999f},
        {"P acf/_power_max_limit 200\n", &AcfAircraft::max_power_w, 200.0f * 745.6999f},
        {"P acf/_m_empty 1000\n", &AcfAircraft::empty_mass_kg, 453.59236f},
        {"P acf/_thrust_max_limit -5\n", &AcfAircraft::max_thrust, 0.0f},
        {"P acf/_throt_max_rev 1.7\n", &AcfAircraft::max_reverse_ratio, 1.0f},
        {"P acf/_Vfem_kts 100\nP acf/_Vfe1_kts 40\n", &AcfAircraft::vfe_kts, 65.0f},
        {"P acf/_Vfem_kts 100\nP acf/_Vfe1_kts x\n", &AcfAircraft::vfe_kts, 100.0f},
        {"P acf/_Vso_kts 10\n", &AcfAircraft::vso_kts, 25.0f},
        {"P acf/_Vne_kts 50\n", &AcfAircraft::vne_kts, 90.0f},
        {"P _engn/0/_type JET\n", &AcfAircraft::vne_kts, 360.0f},
        {"P _engn/0/_type JET\n", &AcfAircraft::mmo, 0.86f},
        {"P acf/_Mmo 0.1\n", &AcfAircraft::mmo, 0.25f},
        {"P _prop/0/_des_rpm_prp 500\n", &AcfAircraft::prop_rpm, 1000.0f},
        // A value that is not a finite number is malformed: the default.
        {"P _prop/0/_des_rpm_prp nan\n", &AcfAircraft::prop_rpm, 2550.0f},
        {"P _prop/0/_des_rpm_prp -inf\n", &AcfAircraft::prop_rpm, 2550.0f},
        {"P acf/_m_empty inf\n", &AcfAircraft::empty_mass_kg, 780.63245f},
        {"P acf/_m_max 1e39\n", &AcfAircraft::max_mass_kg, 1160.2893f},
        {"P acf/_Vne_kts -inf\n", &AcfAircraft::vne_kts, 170.0f},
        {"P acf/_Vfem_kts 100\nP acf/_Vfe1_kts NaN\n", &AcfAircraft::vfe_kts, 100.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(parse_acf_ok(c.props).*c.field, c.want) << c.props;
    // Positions are given in feet and keep their sign: -2 ft becomes -0.6096 m. The part of cg
    // that the text does not set stays at 0.
    const AcfAircraft cg = parse_acf_ok("P acf/_cgY 1\nP acf/_cgZ -2\nP acf/_pe_xyz/1 10\n");
    EXPECT_EQ(cg.cg[0], 0.0f);
    EXPECT_FLOAT_EQ(cg.cg[1], 0.3048f);
    EXPECT_FLOAT_EQ(cg.cg[2], -0.6096f);
    EXPECT_FLOAT_EQ(cg.pilot_eye[1], 3.048f);
    // The rule for non-finite values holds inside records too. The wing and the gear leg are kept,
    // and only the bad field falls back: the root chord to 4 ft = 1.2192 m, the tire radius to 0.5
    // ft = 0.1524 m.
    const AcfAircraft bad = parse_acf_ok(
        "P acf/_cgZ nan\nP _wing/8/_Croot inf\nP _part/8/_part_specs_eq 1\nP _wing/8/_semilen_SEG 10\n"
        "P _gear/0/_gear_type 1\nP _gear/0/_tire_radius -inf\nP acf/_tank_rat/0 inf\n");
    EXPECT_FLOAT_EQ(bad.cg[2], 1.00584f);
    ASSERT_EQ(bad.wings.size(), 1u);
    EXPECT_FLOAT_EQ(bad.wings[0].root_chord_m, 1.2192f);
    ASSERT_EQ(bad.gear.size(), 1u);
    EXPECT_FLOAT_EQ(bad.gear[0].tire_radius_m, 0.1524f);
    EXPECT_EQ(bad.tanks.size(), 2u);  // no tank above the ratio floor: the two defaults
}

// An aircraft without engines still reports one engine with one record, so unpowered is the field
// that tells it apart; propeller type 5 clears that flag even at a count of 0. A count that is not
// a number means one working engine. Twelve engines keep their count, but only eight records are
// made.
TEST(Acf, EnginesAndFlags) {
    struct Case {
        std::string props;
        std::size_t count, records;
        bool unpowered;
    };
    const std::vector<Case> cases = {
        {"P acf/_num_engn 0\n", 1, 1, true},
        {"P acf/_num_engn -3\n", 1, 1, true},
        {"P acf/_num_engn 0\nP _prop/0/_prop_type 5\n", 1, 1, false},
        {"P acf/_num_engn x\n", 1, 1, false},
        {"P acf/_num_engn 1\n", 1, 1, false},
        {"P acf/_num_engn 2\n", 2, 2, false},
        {"P acf/_num_engn 12\n", 12, 8, false},
    };
    for (const auto& c : cases) {
        const AcfAircraft a = parse_acf_ok(c.props);
        EXPECT_EQ(a.engine_count, c.count) << c.props;
        EXPECT_EQ(a.engines.size(), c.records) << c.props;
        EXPECT_EQ(a.unpowered, c.unpowered) << c.props;
    }
    // The index in _part/N and _prop/N selects the engine record. A radius of 100 ft is 30.48 m
    // and is cut to 4.5 m, and 0.1 ft is raised to 0.45 m. A direction of -0.5 becomes a full -1,
    // twelve blades become 8, and a flag of 2 counts as set.
    const AcfAircraft e = parse_acf_ok(
        "P acf/_num_engn 2\nP _part/1/_part_x 10\nP _part/1/_part_rad 100\nP _part/0/_part_rad 0.1\n"
        "P _prop/1/_prop_dir -0.5\nP _prop/1/_num_blades 12\nP _gear/3/_gear_can_retract 1\n"
        "P acf/_vect_EQ 1\nP acf/_start_on_water 2\n");
    EXPECT_FLOAT_EQ(e.engines[1].position[0], 3.048f);
    EXPECT_EQ(e.engines[1].prop_radius_m, 4.5f);
    EXPECT_EQ(e.engines[0].prop_radius_m, 0.45f);
    EXPECT_EQ(e.engines[1].prop_direction, -1.0f);
    EXPECT_EQ(e.engines[1].blade_count, 8.0f);
    // One retractable leg is enough, even one at index 3 that has no _gear_type.
    EXPECT_TRUE(e.gear_retractable);
    EXPECT_TRUE(e.vectored_thrust);
    EXPECT_TRUE(e.starts_on_water);
}

// Letter case does not matter, and further letters after a known beginning are accepted, as in
// "TRB_fre". Shortened or unknown words such as "JE", "ELE" and "12" fall back to Piston.
TEST(Acf, EngineKindAndAfterburner) {
    struct Case {
        const char* type;
        EngineKind kind;
    };
    const Case cases[] = {
        {"", EngineKind::Piston},       {"JE", EngineKind::Piston},     {"jet", EngineKind::Jet},
        {"jet_lob", EngineKind::Jet},   {"TRB_fre", EngineKind::Turboprop}, {"roc", EngineKind::Rocket},
        {"ELC", EngineKind::Electric},  {"ELECTRIC", EngineKind::Electric}, {"ELE", EngineKind::Piston},
        {"12", EngineKind::Piston},     {"recip_carb", EngineKind::Piston},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_engine_kind(c.type), c.kind) << c.type;

    // The type jet_lob turns the afterburner on by itself, even with _ab_max at 0, but it must
    // match as a whole: "jet_lob2" does not. A plain JET needs _ab_max above 100, as 100 itself is
    // not enough.
    EXPECT_TRUE(parse_acf_ok("P _engn/0/_type JET_LOB\nP acf/_ab_max 0\n").afterburner);
    EXPECT_TRUE(parse_acf_ok("P _engn/0/_type jet_lob\n").afterburner);
    EXPECT_TRUE(parse_acf_ok("P _engn/0/_type JET\nP acf/_ab_max 150\n").afterburner);
    EXPECT_FALSE(parse_acf_ok("P _engn/0/_type JET\nP acf/_ab_max 100\n").afterburner);
    EXPECT_FALSE(parse_acf_ok("P _engn/0/_type jet_lob2\n").afterburner);
}

// A ratio of 0.001 is too small to count, and index 9 is ignored despite its ratio of 0.9, so only
// tank 3 remains. It keeps its file index although it is first in the list. Its missing
// longitudinal position becomes 1.00584 m, the same value as the default cg[2].
TEST(Acf, Tanks) {
    const AcfAircraft a =
        parse_acf_ok("P acf/_tank_rat/0 0.001\nP acf/_tank_rat/3 0.4\nP acf/_tank_lat/3 2\nP acf/_tank_rat/9 0.9\n");
    ASSERT_EQ(a.tanks.size(), 1u);
    EXPECT_EQ(a.tanks[0].index, 3u);
    EXPECT_EQ(a.tanks[0].ratio, 0.4f);
    EXPECT_FLOAT_EQ(a.tanks[0].lateral_m, 0.6096f);
    EXPECT_FLOAT_EQ(a.tanks[0].longitudinal_m, 1.00584f);
    // When no listed tank qualifies, the default pair returns instead of an empty list.
    EXPECT_EQ(parse_acf_ok("P acf/_tank_rat/0 0.0005\nP acf/_tank_rat/1 -1\n").tanks.size(), 2u);
}

// A wing needs an index of at least 8, a _part_specs_eq other than 0 and a sufficient semi-length.
// Of all the indices listed here only 9 meets all three.
TEST(Acf, WingIndicesAndFields) {
    const AcfAircraft a = parse_acf_ok(
        "P _part/3/_part_specs_eq 1\nP _wing/3/_semilen_SEG 10\n"     // index below 8
        "P _part/12/_part_specs_eq 1\nP _wing/+12/_semilen_SEG 10\n"  // "+12" counts as 12
        "P _wing/12/_els 0\n"
        "P _wing/-1/_semilen_SEG 10\nP _wing/x/_semilen_SEG 10\n"
        "P _part/9/_part_specs_eq 1\nP _wing/9/_semilen_SEG 10\nP _wing/9/_els 12\n"
        "P _wing/9/_incid_el/0 2\nP _wing/9/_incid_el/3 4\nP _wing/9/_Croot 5\n"
        "P _wing/9/_afl_file_R0 CRV_wing.afl\nP _wing/9/_ailn1/2 1\nP _wing/9/_flap1/0 x\n"
        "P _part/10/_part_specs_eq 0\nP _wing/10/_semilen_SEG 10\n"      // specs 0: skipped
        "P _part/11/_part_specs_eq 1\nP _wing/11/_semilen_SEG 0.05\n");  // too short: skipped
    ASSERT_EQ(a.wings.size(), 1u);
    const auto& w = a.wings[0];
    EXPECT_EQ(w.index, 9u);
    // The file asks for 12 elements and gets 10, which is also the length of the incidence list.
    EXPECT_EQ(w.element_count, 10u);
    EXPECT_FLOAT_EQ(w.semi_length_m, 3.048f);
    EXPECT_FLOAT_EQ(w.root_chord_m, 1.524f);
    EXPECT_FLOAT_EQ(w.tip_chord_m, 0.9144f);
    ASSERT_EQ(w.incidence.size(), 10u);
    EXPECT_EQ(w.incidence[0], 2.0f);
    // Element 1 has no incidence in the file and takes the 2 degrees of element 0 rather than 0.
    EXPECT_EQ(w.incidence[1], 2.0f);
    EXPECT_EQ(w.incidence[3], 4.0f);
    EXPECT_EQ(w.root_airfoil, "CRV_wing.afl");
    EXPECT_TRUE(w.tip_airfoil.empty());
    EXPECT_TRUE(w.aileron[2]);
    EXPECT_FALSE(w.aileron[1]);
    EXPECT_FALSE(w.flap[0]);
    EXPECT_EQ(w.right_mult, 1.0f);
    // index 12 is read through the "+12" key only when "_part/12" also exists
    const AcfAircraft b = parse_acf_ok("P _part/12/_part_specs_eq 1\nP _wing/+12/_semilen_SEG 10\n");
    EXPECT_TRUE(b.wings.empty());  // the semi-length key is "_wing/12/...", which is absent
    // "+12" and "12" name the same index, so the two spellings together yield one wing, not two.
    const AcfAircraft c =
        parse_acf_ok("P _part/12/_part_specs_eq 1\nP _wing/+12/x 1\nP _wing/12/_semilen_SEG 10\nP _wing/12/_els 1\n");
    ASSERT_EQ(c.wings.size(), 1u);
    EXPECT_EQ(c.wings[0].element_count, 1u);
}

TEST(Acf, GearAndObjects) {
    const AcfAircraft a = parse_acf_ok(
        "P _gear/0/_gear_type 0\nP _gear/0/_gear_x 1\nP _gear/0/_gear_brakes 1\n"
        "P _gear/2/_gear_type 2\nP _gear/2/_gear_z 5\nP _gear/2/_gear_brakes 1\nP _gear/2/_scon 9000\n"
        "P _gear/1/_gear_type 1\n"
        "P _obja/4/_v10_att_file_stl body.obj\nP _obja/4/_v10_att_y_acf_prt_ref 1\nP _obja/4/_v10_att_psi_ref 90\n"
        "P _obja/1/_v10_att_file_stl \nP _obja/2/_v10_att_x_acf_prt_ref 3\n");
    ASSERT_EQ(a.gear.size(), 2u);
    EXPECT_EQ(a.gear[0].index, 1u);
    EXPECT_FLOAT_EQ(a.gear[0].position[1], -0.4572f);
    EXPECT_FLOAT_EQ(a.gear[0].leg_length_m, 0.6096f);
    EXPECT_FLOAT_EQ(a.gear[0].tire_radius_m, 0.1524f);
    EXPECT_EQ(a.gear[0].spring, 4000.0f);
    EXPECT_EQ(a.gear[0].damping, 450.0f);
    EXPECT_FALSE(a.gear[0].brakes);
    EXPECT_EQ(a.gear[1].index, 2u);
    EXPECT_FLOAT_EQ(a.gear[1].position[2], 1.524f);
    EXPECT_TRUE(a.gear[1].brakes);
    EXPECT_EQ(a.gear[1].spring, 9000.0f);
    ASSERT_EQ(a.attached_objects.size(), 1u);
    EXPECT_EQ(a.attached_objects[0].file, "body.obj");
    EXPECT_EQ(a.attached_objects[0].index, 4u);
    EXPECT_FLOAT_EQ(a.attached_objects[0].position[1], 0.3048f);
    EXPECT_EQ(a.attached_objects[0].psi, 90.0f);
}

// The 3D block comes with a stray end marker before it and a dial without POS, and yields no
// instrument, so the 2D block is used. Once the 3D block yields one, as in the second text, the 2D
// block adds nothing.
TEST(Acf, PanelBlockFallsBackTo2d) {
    const AcfAircraft a = parse_acf_ok(
        "PANEL_3D_END\nPANEL_3D_BEGIN\ndial a\nPANEL_3D_END\n"
        "PANEL_2D_BEGIN\ndial b\nPOS 0 -25\nPANEL_2D_END\n");
    ASSERT_EQ(a.panel_instruments.size(), 1u);
    EXPECT_EQ(a.panel_instruments[0].name, "b");
    EXPECT_TRUE(a.panel_has_negative_y);
    const AcfAircraft b =
        parse_acf_ok("PANEL_3D_BEGIN\ndial a\nPOS 0 -20\nPANEL_3D_END\nPANEL_2D_BEGIN\ndial b\nPANEL_2D_END\n");
    ASSERT_EQ(b.panel_instruments.size(), 1u);
    EXPECT_EQ(b.panel_instruments[0].name, "a");
    // A y of -20 does not set the flag, although it is below zero.
    EXPECT_FALSE(b.panel_has_negative_y);
}

// An integer must fill the whole value: "1.5" is not cut to 1 but gives the fallback 7. So does
// 99999999999, which does not fit in 32 bits.
TEST(Acf, AcfPropertyIntegers) {
    std::unordered_map<std::string, std::string> p{{"a", "+12"}, {"b", "-1"}, {"c", "1.5"}, {"d", "99999999999"}};
    EXPECT_EQ(acf_property(p, "a", 7), 12);
    EXPECT_EQ(acf_property(p, "b", 7), -1);
    EXPECT_EQ(acf_property(p, "c", 7), 7);
    EXPECT_EQ(acf_property(p, "d", 7), 7);
    EXPECT_EQ(acf_property(p, "missing", 7), 7);
}

// Both the debug text and the message are compared letter by letter, so a change of wording in
// either breaks this test.
TEST(Acf, LoadErrors) {
    auto missing = load_acf("/nonexistent/corvane/plane.acf");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Io);
    EXPECT_EQ(acf_error_debug(missing.error()),
              "Io(Os { code: 2, kind: NotFound, message: \"No such file or directory\" })");
    EXPECT_EQ(missing.error().message(), "failed to read .acf file: No such file or directory (os error 2)");

    const auto path = std::filesystem::temp_directory_path() / "corvane_acf_latin1.acf";
    // The byte E9 begins a three-byte UTF-8 sequence, but a line break follows it, so the file is
    // not valid UTF-8. The stream is a temporary and closes at the end of this statement, before
    // load_acf opens the file.
    std::ofstream(path, std::ios::binary) << "I\n1100\nP acf/_name Caf\xE9\n";
    auto latin1 = load_acf(path);
    ASSERT_FALSE(latin1);
    EXPECT_EQ(latin1.error().kind, ErrorKind::Io);
    EXPECT_EQ(acf_error_debug(latin1.error()),
              "Io(Custom { kind: InvalidData, error: \"stream did not contain valid UTF-8\" })");
    EXPECT_EQ(latin1.error().message(), "failed to read .acf file: stream did not contain valid UTF-8");
    std::filesystem::remove(path);
}

TEST(Acf, HostileInputNeverCrashes) {
    // Binary noise, huge counts and indices, truncated blocks.
    std::string noise = "I\n1\n";
    // A fixed seed gives the same noise on every run. The unsigned arithmetic wraps at 32 bits by
    // definition, and the top byte is taken because the low bits of such a generator repeat
    // quickly.
    std::uint32_t s = 12345;
    for (int i = 0; i < 20000; ++i) {
        s = s * 1664525u + 1013904223u;
        noise.push_back(static_cast<char>(s >> 24));
    }
    EXPECT_TRUE(parse_acf(noise));
    // 18446744073709551615 is the largest 64-bit value and still a valid index, so that wing is
    // kept. 99999999999999999999 does not fit and its records are dropped. The panel block has no
    // end marker, and its dial and POS lines carry no values.
    const AcfAircraft a = parse_acf_ok(
        "P acf/_num_engn 2147483647\nP _wing/18446744073709551615/_semilen_SEG 10\n"
        "P _part/18446744073709551615/_part_specs_eq 1\nP _gear/99999999999999999999/_gear_type 1\n"
        "P _wing/99999999999999999999/_els 5\nPANEL_3D_BEGIN\ndial\nPOS\n");
    EXPECT_EQ(a.engines.size(), 8u);
    EXPECT_EQ(a.wings.size(), 1u);
    EXPECT_EQ(a.gear.size(), 0u);
}

// Reads a complete aircraft from disk. The sizes of the wing and object lists are asserted before
// elements are read by position, since a shorter list would be read past its end.
TEST(Acf, DemoTrainer) {
    auto r = load_acf(std::filesystem::path(CORVANE_DEMO_DIR) /
                               "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf");
    ASSERT_TRUE(r) << r.error().message();
    const AcfAircraft& a = *r;
    EXPECT_EQ(a.name, "Corvane Trainer");
    EXPECT_EQ(a.engine_kind, EngineKind::Piston);
    EXPECT_EQ(a.engines.size(), 1u);
    EXPECT_EQ(a.tanks.size(), 2u);
    ASSERT_EQ(a.wings.size(), 5u);
    EXPECT_EQ(a.wings[0].index, 8u);
    EXPECT_EQ(a.wings[4].index, 12u);
    EXPECT_EQ(a.wings[0].root_airfoil, "CRV_trainer_wing.afl");
    EXPECT_EQ(a.gear.size(), 3u);
    ASSERT_EQ(a.attached_objects.size(), 2u);
    EXPECT_EQ(a.attached_objects[1].file, "CRV_trainer_prop_cockpit_out.obj");
    EXPECT_EQ(a.panel_instruments.size(), 35u);
    EXPECT_FALSE(a.panel_has_negative_y);
}
