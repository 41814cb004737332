// The demo's capture aircraft: the committed files are what the tool writes,
// and every aircraft loads as itself from the path the captures use.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/config/aircraft_files.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/aircraft_list.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/zphm/name_lists.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "demo_capture_aircraft.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = CORVANE_DEMO_DIR;

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Files below `dir`, relative to it, sorted.
std::vector<fs::path> files_below(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir));
    std::sort(out.begin(), out.end());
    return out;
}

// What the aircraft file must say: the engines of the aircraft each path
// stands for.
struct Expected {
    const char* path;
    std::size_t engines;
    EngineKind kind;
};
constexpr Expected kExpected[] = {
    {"Aircraft/Heavy Metal/B737-800X/b738.acf", 2, EngineKind::Jet},
    {"Aircraft/Heavy Metal/B747-400 United/747-400 United.acf", 4, EngineKind::Jet},
    {"Aircraft/Heavy Metal/B747-100 NASA/B747-100 NASA.acf", 4, EngineKind::Jet},
    {"Aircraft/Heavy Metal/C-130/C-130.acf", 4, EngineKind::Turboprop},
    {"Aircraft/Mega-Planes!/B-52G NASA/B-52G NASA.acf", 8, EngineKind::Jet},
    {"Aircraft/Mega-Planes!/SR-71 Blackbird-D21a/SR-71.ACF", 2, EngineKind::Jet},
    {"Aircraft/Zephras/X-15/X-15.ACF", 1, EngineKind::Rocket},
    {"Aircraft/Space Ships/Space Shuttle/Orbiter.acf", 3, EngineKind::Rocket},
    {"Aircraft/Fighters/F-4 Phantom/F-4.acf", 2, EngineKind::Jet},
    {"Aircraft/Fighters/FA-22 Raptor/FA-22A.acf", 2, EngineKind::Jet},
    {"Aircraft/Fighters/Viggen JA37/VIGGEN37.acf", 1, EngineKind::Jet},
    {"Aircraft/VTOL/Marines Sea Harrier/AV8B.acf", 1, EngineKind::Jet},
    {"Aircraft/Gliders/ASK21/ASK21.acf", 1, EngineKind::Piston},  // unpowered
    {"Aircraft/Helicopters/Bell 206/Jetranger.acf", 1, EngineKind::Turboprop},
    {"Aircraft/Seaplanes/Bombardier Canadair CL-415/CL415v8.acf", 2, EngineKind::Turboprop},
    {"Aircraft/General Aviation/KingAir C90B/KingAirC90B.acf", 2, EngineKind::Turboprop},
    {"Aircraft/General Aviation/Baron B58/Baron_58.acf", 2, EngineKind::Piston},
    {"Aircraft/General Aviation/P180 Avanti Ferrari Team/avanti.acf", 2, EngineKind::Turboprop},
    {"Aircraft/General Aviation/Cirrus TheJet/c4.acf", 1, EngineKind::Jet},
    {"Aircraft/General Aviation/Columbia-400/c400.acf", 1, EngineKind::Piston},
    {"Aircraft/General Aviation/StinsonL5/L5.acf", 1, EngineKind::Piston},
};
const char* const kTrainer = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";

// The aircraft folders the tool owns: every one but the trainer's.
std::set<fs::path> tool_folders() {
    std::set<fs::path> out;
    for (const std::string& p : tools::demo_capture_aircraft_paths()) out.insert(fs::path(p).parent_path());
    return out;
}

TEST(DemoCaptureAircraft, RerunEqualsTheCommittedFiles) {
    test::ScratchDir dir;
    const std::string command = std::string("\"") + CORVANE_CAPTURE_AIRCRAFT_TOOL + "\" \"" + dir.path.string() +
                                "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::set<fs::path> folders = tool_folders();
    folders.insert("Airfoils");  // the airliners' shared wing section
    for (const fs::path& folder : folders) {
        const auto written = files_below(dir / folder);
        // Nothing committed that the tool no longer writes, nothing missing.
        EXPECT_EQ(files_below(kDemo / folder), written) << folder;
        for (const fs::path& f : written)
            EXPECT_TRUE(read_all(dir / folder / f) == read_all(kDemo / folder / f)) << (folder / f);
    }
}

TEST(DemoCaptureAircraft, EveryPathLoadsAsItself) {
    std::set<std::string> names;
    std::vector<std::array<float, 3>> eye_offsets;
    const auto eye_offset = [](const AcfAircraft& a) {
        return std::array<float, 3>{a.pilot_eye[0] - a.cg[0], a.pilot_eye[1] - a.cg[1], a.pilot_eye[2] - a.cg[2]};
    };
    const auto trainer = load_acf(kDemo / kTrainer);
    ASSERT_TRUE(trainer) << trainer.error().message();
    names.insert(trainer->name);
    eye_offsets.push_back(eye_offset(*trainer));

    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.path);
        const fs::path path = kDemo / e.path;
        const auto acf = load_acf(path);
        ASSERT_TRUE(acf) << acf.error().message();
        // A name of its own, not the folder's or the reader's default.
        EXPECT_TRUE(names.insert(acf->name).second) << acf->name;
        EXPECT_NE(acf->name, "Unnamed Aircraft");
        EXPECT_EQ(acf->name.find(path.parent_path().filename().string()), std::string::npos);
        EXPECT_EQ(acf->engine_count, e.engines);
        EXPECT_EQ(acf->engine_kind, e.kind);
        EXPECT_FALSE(acf->gear.empty());
        EXPECT_FALSE(acf->wings.empty());
        // A cockpit camera of its own: no other aircraft has the same eye offset.
        const auto offset = eye_offset(*acf);
        EXPECT_EQ(std::count(eye_offsets.begin(), eye_offsets.end(), offset), 0);
        eye_offsets.push_back(offset);
        // Its icon is the one named after the aircraft file.
        const auto icon = find_aircraft_icon(path);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->filename(), path.stem().string() + "_icon11.png");
        // Every attached object is there and small.
        ASSERT_FALSE(acf->attached_objects.empty());
        for (const AcfAttachedObject& o : acf->attached_objects) {
            const auto model = load_obj8(path.parent_path() / "objects" / o.file);
            ASSERT_TRUE(model) << o.file;
            EXPECT_LE(model->indices.size() / 3, 2000u) << o.file;
        }
    }
    // The glider declares no engine and says so.
    const auto glider = load_acf(kDemo / "Aircraft/Gliders/ASK21/ASK21.acf");
    ASSERT_TRUE(glider);
    EXPECT_TRUE(glider->unpowered);
    EXPECT_TRUE(load_acf(kDemo / "Aircraft/VTOL/Marines Sea Harrier/AV8B.acf")->vectored_thrust);
}

TEST(DemoCaptureAircraft, The737DeclaresItsScriptedSystemsToTheBridgeScan) {
    DatarefMap store;
    const BridgeCounts counts = scan_aircraft_bridge(kDemo / "Aircraft/Heavy Metal/B737-800X", store);
    EXPECT_EQ(counts, (BridgeCounts{10, 5}));
    EXPECT_TRUE(store.contains("torvik/systems/apu_running"));
    // No other capture aircraft declares anything.
    DatarefMap other;
    EXPECT_EQ(scan_aircraft_bridge(kDemo / "Aircraft/Heavy Metal/B747-400 United", other), (BridgeCounts{0, 0}));
}

TEST(DemoCaptureAircraft, FoldersAndTreeStaySmall) {
    std::uintmax_t tree = 0;
    for (const auto& e : fs::recursive_directory_iterator(kDemo))
        if (e.is_regular_file()) tree += e.file_size();
    EXPECT_LT(tree, 3'000'000u);
    for (const fs::path& folder : tool_folders()) {
        std::uintmax_t bytes = 0;
        for (const fs::path& f : files_below(kDemo / folder)) bytes += fs::file_size(kDemo / folder / f);
        // The largest, the 747-400's, carries its six displays and its cabin.
        EXPECT_LE(bytes, 52'000u) << folder;
    }
}

// From the seat, the panel board (across the cabin from the floor up) and
// the glare shield on it hide everything ahead of the board below the
// shield's top: no cabin surface reaches into that box, where it would be
// drawn for nothing in every cockpit frame. The box comes from the
// cockpit object: the board is its upright face across its whole width
// standing on the floor, the shield's top its highest point and the
// shield's edge its front.
TEST(DemoCaptureAircraft, CabinsStopAtThePanelBoard) {
    // m: points on the box's faces are fine, and so are the feet of the
    // windscreen posts, set a little into the shield.
    constexpr float kEdge = 0.03f;
    std::size_t cabins = 0;
    for (const fs::path& folder : tool_folders()) {
        for (const auto& e : fs::directory_iterator(kDemo / folder)) {
            const std::string name = e.path().filename().string();
            const std::string suffix = "_cabin_cockpit_inn.obj";
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string code = name.substr(0, name.size() - suffix.size());
            const auto cabin = load_obj8(e.path());
            const auto cockpit = load_obj8(kDemo / folder / (code + "_cockpit.obj"));
            ASSERT_TRUE(cabin && cockpit) << folder;
            ++cabins;
            float floor = 1e9f, top = -1e9f, front = 1e9f, half_width = 0.0f;
            for (const ObjVertex& v : cockpit->vertices) {
                floor = std::min(floor, v.y);
                top = std::max(top, v.y);
                front = std::min(front, v.z);
                half_width = std::max(half_width, std::abs(v.x));
            }
            std::optional<float> board;
            for (const ObjVertex& v : cockpit->vertices)
                if (v.nz > 0.99f && v.y <= floor + kEdge && std::abs(v.x) >= half_width - kEdge)
                    board = board ? std::max(*board, v.z) : v.z;
            ASSERT_TRUE(board) << folder << ": no board standing on the floor";
            // Points spread over every triangle of the cabin.
            const auto hidden = [&](float x, float y, float z) {
                return std::abs(x) <= half_width + kEdge && y <= top - kEdge && z < *board - kEdge && z >= front - kEdge;
            };
            constexpr int kSteps = 8;
            std::size_t inside = 0;
            for (std::size_t t = 0; t + 2 < cabin->indices.size(); t += 3) {
                const ObjVertex& a = cabin->vertices[cabin->indices[t]];
                const ObjVertex& b = cabin->vertices[cabin->indices[t + 1]];
                const ObjVertex& c = cabin->vertices[cabin->indices[t + 2]];
                for (int i = 0; i <= kSteps; ++i)
                    for (int j = 0; i + j <= kSteps; ++j) {
                        const float u = float(i) / kSteps, v = float(j) / kSteps, w = 1.0f - u - v;
                        if (hidden(u * a.x + v * b.x + w * c.x, u * a.y + v * b.y + w * c.y, u * a.z + v * b.z + w * c.z))
                            ++inside;
                    }
            }
            EXPECT_EQ(inside, 0u) << folder << ": cabin points behind the board at z " << *board;
        }
    }
    EXPECT_GE(cabins, 10u);
}

TEST(DemoCaptureAircraft, ListKeepsLabelOrder) {
    const auto list = list_aircraft(kDemo);
    std::vector<std::string> labels;
    for (const AircraftEntry& e : list) labels.push_back(e.label);
    EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end()));
    // The trainer, the Wren and the 21 capture aircraft, each once.
    ASSERT_EQ(list.size(), std::size(kExpected) + 2);
    for (const Expected& e : kExpected)
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const AircraftEntry& a) { return a.path == kDemo / e.path; }),
                  1)
            << e.path;
    EXPECT_NE(list.front().path.filename(), "b738.acf");
}

}  // namespace
}  // namespace corvane
