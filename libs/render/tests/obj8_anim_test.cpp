// The OBJ8 animation walks: draw batches under the dataref values, and the
// light glows. Fixtures are small models built in code; the demo cockpit and
// a fuzz-corpus file go through the reader.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/render/obj8_anim.hpp"

// Fixtures name only the fields they set; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace corvane {
namespace {

using C = ObjCommand;
using Refs = std::vector<std::pair<std::string, float>>;

// Absolute tolerance for matrix elements and glow positions. Exact equality would fail on
// rotations: the degrees pass through a float radian factor, so the cosine of 90° comes out as a
// tiny non-zero number.
constexpr float kTol = 1e-5f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A unit quad (two triangles, 6 indices) repeated: 12 indices over 4
// vertices, so TRIS ranges up to 0..12 are valid.
ObjModel model_of(std::vector<C::Kind> kinds) {
    // The four vertices are the corners 0..3, and each run of six indices draws the same quad. The
    // ranges 0..6 and 6..12 thus differ only in their position in the index list, which is what
    // the batch checks look at.
    ObjModel m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3};
    // The list was taken by value, so moving out of it leaves the caller's row untouched. Command
    // order is kept, and with it the positions in model.commands that manipulator pointers refer
    // to.
    for (auto& k : kinds) m.commands.push_back({std::move(k)});
    return m;
}

// Names that a row leaves out stay unset in the map. Rows with an empty list rely on this, since
// an unset dataref reads as 0 in the walks.
DatarefMap refs_of(const Refs& refs) {
    DatarefMap d;
    for (const auto& [name, value] : refs) d.set(name, value);
    return d;
}

// The dataref doubles as the manipulator's name: a batch drawn under toggle("m1") is expected to
// report "m1".
ObjManip toggle(const char* dataref) { return {ObjManip::Toggle{"hand", dataref, 1.0f, 0.0f}}; }
// A null command gives the empty string, which matches the default in Batch. A non-null command
// must hold an ObjManip, because the result of get is dereferenced without a check.
std::string manip_name(const ObjCommand* c) { return c ? std::string(c->get<ObjManip>()->name()) : ""; }

Mat4 translation(float x, float y, float z) { return mat4_translation({x, y, z}); }
// Takes degrees, as the OBJ8 commands do, and converts them for mat4_axis_angle, so expected
// values can be written with the same numbers as the fixtures.
Mat4 rotation_z(float deg) { return mat4_axis_angle({0, 0, 1}, deg * kRadiansPerDegree); }

// Checks all 16 elements without stopping at the first mismatch, so a failure shows the whole
// pattern of wrong elements. A NaN element fails too, since no difference with NaN is within the
// tolerance.
void expect_mat(const Mat4& got, const Mat4& want) {
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], kTol) << "element " << i;
}

// -- Draw batches ---------------------------------------------------------

struct Batch {
    // Both count indices, not triangles: {6, 3} is the one triangle made of indices 6, 7 and 8.
    // The defaults below let a row write just these two for an unmoved batch with no manipulator
    // outside the cockpit.
    std::uint32_t first, count;
    Mat4 matrix = kIdentityMat4;
    const char* manipulator = "";  // its name, "" for none
    bool cockpit = false;
};

// One case for the batch walks: the commands run in order against the datarefs, and the batches
// must come out in the listed order with none left over. The name is printed with each failure.
struct AnimRow {
    const char* name;
    std::vector<C::Kind> commands;
    Refs refs;
    std::vector<Batch> batches;
};

// Runs each row through build_anim_batches and build_pick_batches with the same model and
// datarefs. The first is compared with the hand-written expectation, and the second with the
// first, so a rule that changes in one walk but not in the other fails here.
TEST(AnimBatches, WalkTable) {
    // With equal start and end offsets the result is the same at any interpolation factor, so rows
    // about nesting and scoping need no dataref.
    const C::Translate shift_x{.x1 = 1, .x2 = 1};  // always (1, 0, 0)
    // Worked numbers for the less obvious rows. Missing dataref: 0 lies halfway in -1..1, so an
    // offset of 0..2 gives 1. Translate stops at its end value, so 4 on 0..1 gives z = 3 and not
    // 9, while rotate carries on, so 2 gives 180°. Loop: 725 - 2 × 360 = 5 and -30 + 360 = 330;
    // with period 0, 725 lies past the last key and holds 360. Cut ranges: of {9, 6} three indices
    // remain before the end at 12, {10, 2} is less than a triangle, and {0, 4} rounds down to 3.
    const std::vector<AnimRow> rows = {
        {"no ANIM: identity, one batch per TRIS with a count",
         {C::Tris{0, 6}, C::Tris{6, 0}, C::Tris{6, 6}},
         {},
         {{0, 6}, {6, 6}}},
        {"ANIM_end with nothing open is ignored; an unclosed block changes nothing",
         {C::AnimEnd{}, C::AnimBegin{}, shift_x, C::Tris{0, 3}, C::AnimEnd{}, C::AnimEnd{}, C::Tris{3, 3},
          C::AnimBegin{}, shift_x, C::Tris{6, 3}},
         {},
         {{0, 3, translation(1, 0, 0)}, {3, 3}, {6, 3, translation(1, 0, 0)}}},
        {"nested and later transforms act on the vertices first",
         {C::AnimBegin{}, C::Rotate{.z = 1, .r1 = 90, .r2 = 90}, C::AnimBegin{}, shift_x, C::Tris{0, 3}},
         {},
         {{0, 3, mat4_mul(rotation_z(90), translation(1, 0, 0))}}},
        {"a missing dataref reads 0",
         {C::AnimBegin{}, C::Translate{.x2 = 2, .value1 = -1, .value2 = 1, .dataref = "absent"}, C::Tris{0, 3}},
         {},
         {{0, 3, translation(1, 0, 0)}}},
        {"translate: narrow range or no dataref → start offset; past d2 → end offset",
         {C::AnimBegin{}, C::Translate{.x1 = 1, .x2 = 5, .value1 = 0, .value2 = 1e-7f, .dataref = "v"},
          C::Tris{0, 3}, C::AnimEnd{},
          C::AnimBegin{}, C::Translate{.y1 = 2, .y2 = 5, .value1 = 0, .value2 = 1}, C::Tris{3, 3}, C::AnimEnd{},
          C::AnimBegin{}, C::Translate{.z1 = 1, .z2 = 3, .value1 = 0, .value2 = 1, .dataref = "v"}, C::Tris{6, 3}},
         {{"v", 4}},
         {{0, 3, translation(1, 0, 0)}, {3, 3, translation(0, 2, 0)}, {6, 3, translation(0, 0, 3)}}},
        {"rotate extrapolates: 0..1 → 0..90° at value 2 gives 180°",
         {C::AnimBegin{}, C::Rotate{.z = 1, .r2 = 90, .value2 = 1, .dataref = "v"}, C::Tris{0, 3}},
         {{"v", 2}},
         {{0, 3, rotation_z(180)}}},
        {"rotate axis is normalised; a zero axis leaves the matrix unchanged",
         {C::AnimBegin{}, C::Rotate{.z = 4, .r1 = 30, .r2 = 30}, C::Tris{0, 3}, C::AnimEnd{},
          C::AnimBegin{}, C::Rotate{.r1 = 30, .r2 = 60, .value2 = 1, .dataref = "v"}, C::Tris{3, 3}},
         {{"v", 1}},
         {{0, 3, rotation_z(30)}, {3, 3}}},
        {"keys: an empty list gives no motion, a single key always that key",
         {C::AnimBegin{}, C::RotateKeys{.dataref = "v", .z = 1}, C::TranslateKeys{.dataref = "v"}, C::Tris{0, 3},
          C::AnimEnd{}, C::AnimBegin{}, C::TranslateKeys{.dataref = "v", .keys = {{9, 1, 2, 3}}},
          C::RotateKeys{.dataref = "v", .z = 1, .keys = {{-5, 45}}}, C::Tris{3, 3}},
         {{"v", 100}},
         {{0, 3}, {3, 3, mat4_mul(translation(1, 2, 3), rotation_z(45))}}},
        {"loop 360: 725 → 5, −30 → 330; period 0 leaves the value",
         {C::AnimBegin{}, C::TranslateKeys{.dataref = "a", .keys = {{0, 0, 0, 0}, {360, 360, 0, 0}}, .loop = 360},
          C::Tris{0, 3}, C::AnimEnd{},
          C::AnimBegin{}, C::RotateKeys{.dataref = "b", .z = 1, .keys = {{0, 0}, {360, 360}}, .loop = 360},
          C::Tris{3, 3}, C::AnimEnd{},
          C::AnimBegin{}, C::TranslateKeys{.dataref = "a", .keys = {{0, 0, 0, 0}, {360, 360, 0, 0}}, .loop = 0},
          C::Tris{6, 3}},
         {{"a", 725}, {"b", -30}},
         {{0, 3, translation(5, 0, 0)}, {3, 3, rotation_z(330)}, {6, 3, translation(360, 0, 0)}}},
        {"hide 0 1 then a show containing the value: still hidden; visible after the block",
         {C::AnimBegin{}, C::Hide{0, 1, "v"}, C::Show{0, 1, "v"}, C::Tris{0, 3}, C::AnimBegin{}, C::Tris{3, 3},
          C::AnimEnd{}, C::AnimEnd{}, C::Tris{6, 3}},
         {{"v", 0.5f}},
         {{6, 3}}},
        {"show hides outside its range; hide outside its range keeps drawing",
         {C::AnimBegin{}, C::Show{0, 1, "v"}, C::Tris{0, 3}, C::AnimEnd{}, C::AnimBegin{}, C::Hide{2, 3, "v"},
          C::Tris{3, 3}},
         {{"v", 1.5f}},
         {{3, 3}}},
        {"top-level hide holds to the end",
         {C::Tris{0, 3}, C::Hide{0, 1, "absent"}, C::AnimBegin{}, C::AnimEnd{}, C::Tris{3, 3}},
         {},
         {{0, 3}}},
        {"draw disable and count 0 give no batch; draw enable inside a block restores drawing",
         {C::Draw{false}, C::Tris{0, 3}, C::AnimBegin{}, C::Draw{true}, C::Tris{3, 3}, C::AnimEnd{},
          C::Tris{6, 0}, C::Tris{6, 3}},
         {},
         {{3, 3}, {6, 3}}},
        {"manipulators: none clears, one set inside a block holds after it",
         {toggle("m1"), C::Tris{0, 3}, ObjManip{ObjManip::None{}}, C::Tris{3, 3}, C::AnimBegin{}, toggle("m2"),
          C::AnimEnd{}, C::Tris{6, 3}},
         {},
         {{0, 3, kIdentityMat4, "m1"}, {3, 3}, {6, 3, kIdentityMat4, "m2"}}},
        {"cockpit flag: ATTR_cockpit on, ATTR_no_cockpit off, not scoped by blocks",
         {C::AnimBegin{}, C::Cockpit{true}, C::AnimEnd{}, C::Tris{0, 3}, C::Cockpit{false}, C::Tris{3, 3}},
         {},
         {{0, 3, kIdentityMat4, "", true}, {3, 3}}},
        {"ranges are cut to the index list in whole triangles",
         {C::Tris{9, 6}, C::Tris{12, 3}, C::Tris{4000000000u, 3}, C::Tris{10, 2}, C::Tris{0, 4}},
         {},
         {{9, 3}, {0, 3}}},
    };
    for (const AnimRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The model needs a name that lives through the checks, because the batches' manipulator
        // pointers refer to its commands.
        const ObjModel model = model_of(row.commands);
        const DatarefMap refs = refs_of(row.refs);
        const auto batches = build_anim_batches(model, refs);
        const auto picks = build_pick_batches(model, refs);
        // The loop below indexes row.batches and picks by the position in batches, so both sizes
        // must agree first. A mismatch ends the whole test, and later rows do not run.
        ASSERT_EQ(batches.size(), row.batches.size());
        ASSERT_EQ(picks.size(), row.batches.size());
        for (std::size_t i = 0; i < batches.size(); ++i) {
            SCOPED_TRACE(i);
            const Batch& want = row.batches[i];
            EXPECT_EQ(batches[i].first_index, want.first);
            EXPECT_EQ(batches[i].index_count, want.count);
            expect_mat(batches[i].matrix, want.matrix);
            // Compares text, not addresses, because manip_name returns a std::string. A null
            // manipulator therefore equals the "" of the row.
            EXPECT_EQ(manip_name(batches[i].manipulator), want.manipulator);
            EXPECT_EQ(batches[i].cockpit, want.cockpit);
            // The pick batch is the same batch without the cockpit flag.
            EXPECT_EQ(picks[i].matrix, batches[i].matrix);
            EXPECT_EQ(picks[i].first_index, batches[i].first_index);
            EXPECT_EQ(picks[i].index_count, batches[i].index_count);
            // Compares addresses: both walks were given the same model, so they must name the very
            // same command and not just one with an equal name.
            EXPECT_EQ(picks[i].manipulator, batches[i].manipulator);
        }
    }
}

// Checks identity where the table checks only names. Changing model.commands after the walk could
// reallocate the vector and leave the pointer dangling, so the model has to stay alive and
// unchanged while its batches are in use.
TEST(AnimBatches, ManipulatorPointsIntoTheModelCommands) {
    const ObjModel model = model_of({toggle("sim/cockpit2/switches/beacon_on"), C::Tris{0, 6}});
    // The empty map is a temporary that is gone after this statement, while the model stays.
    const auto batches = build_anim_batches(model, DatarefMap{});
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].manipulator, &model.commands[0]);
}

// -- Light glows ----------------------------------------------------------

struct Glow {
    // Expected after the animation is applied: a light at (1, 0, 0) inside a 90° turn about z is
    // listed at (0, 1, 0).
    Vec3 position;
    float size;
    Rgba color;
};

// As AnimRow, plus the time in seconds, which decides whether beacons and strobes are lit. Steady
// lights use 0.
struct AnimGlowRow {
    const char* name;
    std::vector<C::Kind> commands;
    Refs refs;
    float time_s;
    std::vector<Glow> glows;
};

// Covers which lights give a glow, and its size, colour and place. The walk shares blocks, hiding
// and translation with the batch walk but differs in two ways pinned below: rotation stops at its
// end angle, and key-framed commands do not move lights.
TEST(LightGlows, WalkTable) {
    const Rgba nav_left{1.0f, 0.14f, 0.12f, 1.0f};
    const Rgba beacon{1.0f, 0.12f, 0.10f, 1.0f};
    const Rgba strobe{1.0f, 1.0f, 1.0f, 1.0f};
    const Rgba white{1.0f, 0.96f, 0.84f, 1.0f};
    // The light sits off the origin on purpose. At (0, 0, 0) a rotation would leave it in place,
    // and the rotate row could not tell a turn from none.
    const auto named = [](const char* n) { return C::LightNamed{n, 1, 0, 0}; };
    // Worked numbers: the custom light of size 2 gives 0.4 × 2 = 0.8. Rotate at value 2 stops at
    // 90°, where the batch walk would give 180°. Translate at value 5 stops at offset 2, which
    // added to the light's own x of 1 gives 3; after the block it is back at 1. The key-frame row
    // would shift by (5, 5, 5) and turn by 90° if keys applied, yet expects (1, 0, 0). In the
    // hidden row v is unset, so it reads 0, which lies inside 0..1.
    const std::vector<AnimGlowRow> rows = {
        {"each fragment of the table, case ignored",
         {named("a_NAV_LEFT"), named("nav_right"), named("Nav_Tail"), named("x_landing_y"), named("taxi")},
         {},
         0.0f,
         {{{1, 0, 0}, 0.28f, nav_left},
          {{1, 0, 0}, 0.28f, {0.12f, 1.0f, 0.28f, 1.0f}},
          {{1, 0, 0}, 0.24f, {0.95f, 0.96f, 1.0f, 0.95f}},
          {{1, 0, 0}, 0.38f, white},
          {{1, 0, 0}, 0.38f, white}}},
        {"the first fragment in table order wins; no fragment gives nothing",
         {named("beacon_NAV_LEFT"), named("generic_flood"), named("")},
         {},
         0.0f,
         {{{1, 0, 0}, 0.28f, nav_left}}},
        {"at t = 0 no beacon and no strobe",
         {named("beacon"), named("strobe")}, {}, 0.0f, {}},
        {"t = 0.03: both sines below their thresholds", {named("beacon"), named("strobe")}, {}, 0.03f, {}},
        {"t = 0.2: both shown",
         {named("beacon"), named("strobe")},
         {},
         0.2f,
         {{{1, 0, 0}, 0.36f, beacon}, {{1, 0, 0}, 0.42f, strobe}}},
        {"t = 0.6: beacon on, strobe off", {named("strobe"), named("beacon")}, {}, 0.6f, {{{1, 0, 0}, 0.36f, beacon}}},
        {"custom light: alpha 0.04 gives none, 0.05 a glow of 0.4 × size",
         {C::LightCustom{.x = 1, .r = 1, .a = 0.04f, .size = 2}, C::LightCustom{.y = 2, .g = 1, .a = 0.05f, .size = 2}},
         {},
         0.0f,
         {{{0, 2, 0}, 0.8f, {0, 1, 0, 0.05f}}}},
        {"rotate is clamped for lights: value 2 on 0..1 → 0..90° turns by 90°",
         {C::AnimBegin{}, C::Rotate{.z = 1, .r2 = 90, .value2 = 1, .dataref = "v"}, named("nav_left")},
         {{"v", 2}},
         0.0f,
         {{{0, 1, 0}, 0.28f, nav_left}}},
        {"translate as in the batches; blocks pop; unbalanced ends ignored",
         {C::AnimEnd{}, C::AnimBegin{}, C::Translate{.x1 = 0, .x2 = 2, .value2 = 1, .dataref = "v"},
          named("nav_left"), C::AnimEnd{}, C::AnimEnd{}, named("nav_left")},
         {{"v", 5}},
         0.0f,
         {{{3, 0, 0}, 0.28f, nav_left}, {{1, 0, 0}, 0.28f, nav_left}}},
        {"key-framed animations are at rest for lights",
         {C::AnimBegin{}, C::TranslateKeys{.dataref = "v", .keys = {{0, 5, 5, 5}}},
          C::RotateKeys{.dataref = "v", .z = 1, .keys = {{0, 90}}}, named("nav_left")},
         {},
         0.0f,
         {{{1, 0, 0}, 0.28f, nav_left}}},
        {"hidden lights give nothing; the block's end shows them again",
         {C::AnimBegin{}, C::Hide{0, 1, "v"}, named("nav_left"), C::LightCustom{.a = 1}, C::AnimEnd{},
          named("nav_left")},
         {},
         0.0f,
         {{{1, 0, 0}, 0.28f, nav_left}}},
    };
    for (const AnimGlowRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The model and the map are temporaries that end with this statement, so glows must not
        // refer back into them, unlike batches with their manipulator pointers.
        const auto glows = collect_light_glows(model_of(row.commands), refs_of(row.refs), row.time_s);
        // Guards the indexing of row.glows below, and is the entire check for rows that expect no
        // glow.
        ASSERT_EQ(glows.size(), row.glows.size());
        for (std::size_t i = 0; i < glows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(glows[i].position.x, row.glows[i].position.x, kTol);
            EXPECT_NEAR(glows[i].position.y, row.glows[i].position.y, kTol);
            EXPECT_NEAR(glows[i].position.z, row.glows[i].position.z, kTol);
            EXPECT_FLOAT_EQ(glows[i].size, row.glows[i].size);
            // No tolerance is given here, so a row must repeat the exact colour, alpha included.
            EXPECT_EQ(glows[i].color, row.glows[i].color);
        }
    }
}

// -- Real files and hostile input -------------------------------------------

const char* const kDemoCockpit = CORVANE_DEMO_DIR "/Aircraft/General Aviation/Cessna 172SP/CRV_trainer_cockpit.obj";

// Compares two walks of one model, with the throttle at rest and at full, and requires that just
// the lever's batches differ.
TEST(AnimBatches, DemoCockpitMovesTheThrottleWithItsDataref) {
    auto model = load_obj8(kDemoCockpit);
    ASSERT_TRUE(model) << model.error().text;
    DatarefMap refs;
    // Built while the map is still empty, so the throttle reads 0. The next line changes the same
    // map, hence this walk has to come first.
    const auto rest = build_anim_batches(*model, refs);
    refs.set("sim/cockpit2/engine/actuators/throttle_ratio_all", 1.0f);
    const auto full = build_anim_batches(*model, refs);
    // Batches are paired by index below, which works only if the throttle value neither adds nor
    // removes any.
    ASSERT_EQ(rest.size(), full.size());
    ASSERT_FALSE(rest.empty());
    EXPECT_TRUE(rest[0].cockpit);  // the panel face
    std::size_t moved = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Exact comparison is fine here: a batch that does not depend on the throttle goes through
        // the same arithmetic in both walks and gets identical floats.
        if (rest[i].matrix == full[i].matrix) continue;
        ++moved;
        EXPECT_EQ(manip_name(full[i].manipulator), "sim/cockpit2/engine/actuators/throttle_ratio_all");
        // The whole matrix is compared, so at full throttle the lever has this offset along z and
        // no rotation or other shift.
        expect_mat(full[i].matrix, translation(0, 0, -0.08f));
    }
    // Without this count the loop would also pass if nothing moved at all.
    EXPECT_EQ(moved, 2u);  // the lever's two boxes
}

// Every command kind with a dataref, all reading NaN, and ranges that reach
// past the lists: the walks finish and stay inside the lists (run under the
// sanitizers).
TEST(AnimBatches, HostileRangesAndNaNValuesStayInsideTheLists) {
    // With the three indices added below, the list holds 15. Tris{0, 3000} is cut to 15, and {11,
    // 3} ends at 14 and stays whole. The third starts far past the end and gives nothing; its
    // start plus count would wrap around in 32 bits, so a bounds check on that sum could be
    // misled. The last Tris, inside the block, keeps its 6.
    ObjModel model = model_of({
        toggle("v"), C::Tris{0, 3000}, C::Tris{11, 3}, C::Tris{4294967295u, 4294967295u},
        C::AnimBegin{}, C::Translate{.x2 = 1, .value2 = 1, .dataref = "v"},
        C::Rotate{.z = 1, .r2 = 90, .value2 = 1, .dataref = "v"},
        C::RotateKeys{.dataref = "v", .z = 1, .keys = {{0, 0}, {1, 90}}, .loop = 360},
        C::TranslateKeys{.dataref = "v", .keys = {{0, 0, 0, 0}, {1, 1, 0, 0}}, .loop = 1},
        C::Hide{0, 1, "v"}, C::Show{0, 1, "v"}, C::Tris{0, 6}, C::LightNamed{"nav_left", 0, 0, 0},
        C::LightCustom{.a = 1},
    });
    // Vertex 99 does not exist, as the model has four. Ranges are cut by the length of the index
    // list and not by what the indices point to, so this triangle stays part of the first batch.
    for (std::uint32_t i : {99u, 0u, 1u}) model.indices.push_back(i);  // a triangle past the vertex list
    DatarefMap refs;
    // Each comparison with NaN is false, so this value is neither inside nor outside a range, and
    // it can pass through clamping and looping unchanged. The matrices are left unchecked for that
    // reason; only ranges and counts are compared.
    refs.set("v", kNaN);
    const auto batches = build_anim_batches(model, refs);
    // Three of the four Tris survive, and the checks below index up to 2.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].index_count, 15u);
    EXPECT_EQ(batches[1].first_index, 11u);
    EXPECT_EQ(batches[1].index_count, 3u);
    EXPECT_EQ(batches[2].index_count, 6u);  // NaN neither hides nor shows
    // One glow for the named light and one for the custom light: Hide and Show leave both visible
    // under NaN, just as they do the last batch.
    EXPECT_EQ(collect_light_glows(model, refs, 1.0f).size(), 2u);

    auto corpus = load_obj8(CORVANE_SOURCE_DIR "/fuzz/corpus/obj8/cr_only_bad_ranges.obj");
    ASSERT_TRUE(corpus) << corpus.error().text;
    // The start is widened to std::size_t before the count is added, so on a 64-bit platform the
    // sum cannot wrap and hide a range that reaches past the list.
    for (const AnimBatch& b : build_anim_batches(*corpus, refs))
        EXPECT_LE(std::size_t{b.first_index} + b.index_count, corpus->indices.size());
}

}  // namespace
}  // namespace corvane
