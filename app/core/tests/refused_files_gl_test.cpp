// The start-up over a copy of the demo tree in which a file of every kind
// the program reads is one it must refuse (too large, a pipe, a link to a
// device or out of the tree, a folder, random bytes, a picture of too many
// pixels, a scenery tile cut short) or a picture under another format's
// name: the program starts with its fallbacks, and the log names each such
// file once, with the reason.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/audio/audio_engine.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/render/world/scenery.hpp"
#include "corvane/testing/fake_audio_output.hpp"
#include "corvane/testing/gl_device.hpp"
#include "image_fixtures.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

enum class Bad { Oversize, Pipe, DeviceLink, Folder, HugePicture };

struct RefusedFile {
    const char* kind;
    fs::path rel;       // under the root
    Bad bad;
    std::size_t limit;  // the kind's file limit (Oversize)
};

const fs::path kTrainer = "Aircraft/General Aviation/Cessna 172SP";

const RefusedFile kRefused[] = {
    {"scenery list", "Custom Scenery/scenery_packs.ini", Bad::Oversize, kSceneryListMaxBytes},
    {"airfoil", kTrainer / "airfoils/CRV_trainer_wing.afl", Bad::Oversize, kAirfoilFileMaxBytes},
    {"lights file", "Resources/bitmaps/world/lites/lights.txt", Bad::Pipe, 0},
    {"script", kTrainer / "plugins/zephlua/scripts/trainer_systems.lua", Bad::Oversize, kScriptFileMaxBytes},
    {"library.txt", "Custom Scenery/Corvane Cascade Foothills/library.txt", Bad::Oversize, kLibraryFileMaxBytes},
    {".snd", kTrainer / "fmod/Cessna_172SP.snd", Bad::Oversize, kSoundSetMaxBytes},
    {"DataRefs.txt", "Resources/plugins/DataRefs.txt", Bad::Folder, 0},
    {"object", kTrainer / "objects/CRV_trainer_prop_cockpit_out.obj", Bad::Oversize, kObjFileMaxBytes},
    {"image", kTrainer / "objects/CRV_trainer_body.png", Bad::Oversize, kImageFileMaxBytes},
    {"picture", "Custom Scenery/Corvane Seattle Park/objects/park_objects.png", Bad::HugePicture, 0},
    {"wav", kTrainer / "sounds/engine/engn_trainer.wav", Bad::Oversize, kWavFileMaxBytes},
    {"DSF", "Global Scenery/Corvane Demo Terrain/Earth nav data/+40-130/+47-123.dsf", Bad::Oversize,
     kDsfFileMaxBytes},
    {"forest", "Resources/default scenery/1000 forests/broad_cld_wet.for", Bad::Oversize, kForestFileMaxBytes},
    {"scenery object", "Custom Scenery/Corvane Seattle Park/objects/shed.obj", Bad::DeviceLink, 0},
};

// The reason the log gives after the path.
std::string reason(const RefusedFile& f) {
    switch (f.bad) {
    case Bad::Oversize: return fmt::format("larger than {} MiB", f.limit / kMiB);
    case Bad::Pipe:
    case Bad::DeviceLink:
    case Bad::Folder: return "not a regular file";
    case Bad::HugePicture: return "picture larger than 67108864 pixels";
    }
    return {};
}

void make_bad(const fs::path& path, const RefusedFile& f) {
    fs::remove(path);
    switch (f.bad) {
    case Bad::Oversize: {
        // Past the limit without the disk space: a sparse file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path;
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(f.limit) + 1), 0);
        ::close(fd);
        break;
    }
    case Bad::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; break;
    case Bad::DeviceLink: fs::create_symlink("/dev/zero", path); break;
    case Bad::Folder: fs::create_directory(path); break;
    case Bad::HugePicture: test::write_file(path, test::make_black_grey_png(16384)); break;
    }
}

// What stands in a file's place in one start-up of the table below.
enum class Stand {
    Pipe,
    DeviceLink,
    OutsideLink,
    Folder,
    RandomBytes,
    FirstHalf,
    HeaderBomb,
    JpegBytes,
    GifBytes,
    DdsBytes
};

// The files of the table below a stand-in takes the place of: every one,
// those whose name a data file gives (kept inside the tree), the terrain
// and the overlay tile, the pictures.
enum class Takes { Every, NamedInData, Tiles, Pictures };

struct StandIn {
    Stand stand;
    const char* id;  // the table row's test name
    const char* name;
    Takes takes;
};

const StandIn kStandIns[] = {
    {Stand::Pipe, "Pipe", "a named pipe", Takes::Every},
    {Stand::DeviceLink, "DeviceLink", "a link to /dev/zero", Takes::Every},
    {Stand::OutsideLink, "OutsideLink", "a link to its copy outside the tree", Takes::NamedInData},
    {Stand::Folder, "Folder", "a folder", Takes::Every},
    {Stand::RandomBytes, "RandomBytes", "random bytes", Takes::Every},
    {Stand::FirstHalf, "FirstHalf", "the first half of it", Takes::Tiles},
    {Stand::HeaderBomb, "HeaderBomb", "a PNG whose header says 60000 x 60000", Takes::Pictures},
    {Stand::JpegBytes, "JpegBytes", "JPEG bytes", Takes::Pictures},
    {Stand::GifBytes, "GifBytes", "GIF bytes", Takes::Pictures},
    {Stand::DdsBytes, "DdsBytes", "DDS bytes", Takes::Pictures},
};

// One fixture for the fixed start-up and the table, whose rows are
// start-ups of their own.
class RefusedFilesLogged : public ::testing::TestWithParam<StandIn> {
protected:
    void SetUp() override { ASSERT_NE(test::test_gpu_device(), nullptr); }
    void TearDown() override { test::test_gpu_device(); }
};

// The start-up as the window runs it: the App, the renderer with its
// world, scenery and aircraft (with its cockpit panel), and the engine
// sounds.
App start_up(const fs::path& root) {
    App app = test::create_ok(test::demo_cli(root));
    auto device = test::adopt_test_device();
    EXPECT_TRUE(device);
    if (!device) return app;
    auto renderer = Renderer::new_offscreen(std::move(*device), 160, 90);
    EXPECT_TRUE(renderer);
    if (!renderer) return app;
    renderer->build_airport_world(app.scene, app.sim_root);
    renderer->load_scenery(app.scene, app.sim_root, app.scenery_library, kSceneryRadiusM, kSceneryInstanceLimit);
    load_aircraft_model(app, *renderer);
    test::FakeLog sounds;
    AudioEngine audio = AudioEngine::create_with(std::make_unique<test::FakeOutput>(sounds), false);
    audio.load_engine_sounds(root / kTrainer);
    return app;
}

TEST_F(RefusedFilesLogged, TheStartUpNamesEveryRefusedFileOnce) {
    test::ScratchDir dir;
    const fs::path root = test::copy_demo(dir);
    for (const RefusedFile& f : kRefused) {
        SCOPED_TRACE(f.kind);
        ASSERT_TRUE(fs::exists(root / f.rel)) << "the demo tree no longer has " << f.rel;
        make_bad(root / f.rel, f);
        if (HasFatalFailure()) return;
    }

    test::LogCapture log;
    const App app = start_up(root);
    if (HasFatalFailure()) return;

    const std::vector<std::string> records = log.records();
    for (const RefusedFile& f : kRefused) {
        SCOPED_TRACE(f.kind);
        const std::string want = fmt::format("warning|{}: {}", (root / f.rel).string(), reason(f));
        EXPECT_EQ(std::count(records.begin(), records.end(), want), 1) << want;
    }
    // The fallbacks held: the start went on with the built-in airfoil, no
    // pack list, and the engine's synthesised sound.
    EXPECT_TRUE(app.scenery_packs.empty());
    EXPECT_FALSE(app.aircraft.name.empty());
}


// ---------------------------------------------------------------------------
// Every kind read by name, whatever stands in its place
// ---------------------------------------------------------------------------

enum class Kind { Picture, Obj, TerrainTile, OverlayTile, Script, Sound };

struct NamedFile {
    const char* what;
    fs::path rel;  // under the root
    Kind kind;
    bool named_in_data;  // its name comes from a data file, and is kept inside the tree
    fs::path through;    // the table's file it is read through, if any
};

const fs::path kOverlayTile = "Custom Scenery/Corvane Seattle Park/Earth nav data/+40-130/+47-123.dsf";

const NamedFile kNamedFiles[] = {
    {"aircraft texture", kTrainer / "objects/CRV_trainer_body.png", Kind::Picture, true, {}},
    {"panel background", kTrainer / "cockpit_3d/-PANELS-/Panel.png", Kind::Picture, true, {}},
    {"attached OBJ part", kTrainer / "objects/CRV_trainer_prop_cockpit_out.obj", Kind::Obj, true, {}},
    {"cockpit OBJ part", kTrainer / "CRV_trainer_cockpit.obj", Kind::Obj, true, {}},
    {"terrain DSF tile", "Global Scenery/Corvane Demo Terrain/Earth nav data/+40-130/+47-123.dsf", Kind::TerrainTile,
     false, {}},
    {"overlay DSF tile", kOverlayTile, Kind::OverlayTile, false, {}},
    {"ZephLua script", kTrainer / "plugins/zephlua/scripts/trainer_systems.lua", Kind::Script, false, {}},
    {"engine sound", kTrainer / "sounds/engine/engn_trainer.wav", Kind::Sound, false, {}},
    {"scenery object", "Custom Scenery/Corvane Seattle Park/objects/tank.obj", Kind::Obj, true, kOverlayTile},
    {"forest texture", "Resources/default scenery/1000 forests/broad_cld_wet.png", Kind::Picture, true, {}},
};

bool takes(const StandIn& in, const NamedFile& f) {
    switch (in.takes) {
    case Takes::Every: return true;
    case Takes::NamedInData: return f.named_in_data;
    case Takes::Tiles: return f.kind == Kind::TerrainTile || f.kind == Kind::OverlayTile;
    case Takes::Pictures: return f.kind == Kind::Picture;
    }
    return false;
}

// Whether a start-up plants `in` in place of `f`: not where it takes the
// place of the file `f` is read through too (the overlay tile that places
// a scenery object), for `f` would then never be read.
bool plants(const StandIn& in, const NamedFile& f) {
    if (!takes(in, f)) return false;
    if (f.through.empty()) return true;
    return std::none_of(std::begin(kNamedFiles), std::end(kNamedFiles),
                        [&](const NamedFile& g) { return g.rel == f.through && takes(in, g); });
}

// 4 KiB of a fixed random sequence: no format's signature, and NUL bytes
// among them, as in any binary file.
std::vector<std::byte> random_bytes() {
    std::mt19937 gen(20931);
    std::vector<std::byte> out(4096);
    for (std::byte& b : out) b = static_cast<std::byte>(gen() & 0xFF);
    return out;
}

std::vector<std::byte> stand_in_bytes(Stand stand) {
    const std::vector<std::uint8_t> grey(4 * 8 * 8, 128);
    const std::uint8_t palette[] = {0, 0, 0, 255, 255, 255};
    const std::uint8_t indices[64] = {};
    switch (stand) {
    case Stand::RandomBytes: return random_bytes();
    case Stand::HeaderBomb: return test::make_png(60000, 60000, 8, 6, std::vector<std::uint8_t>(5, 0));
    case Stand::JpegBytes: return test::make_jpeg(8, 8, grey);
    case Stand::GifBytes: return test::make_gif(8, 8, palette, indices);
    case Stand::DdsBytes: return test::make_dds(8, 8, grey, DxtFormat::Dxt1);
    default: return {};
    }
}

// Plants the stand-in at `path`; a copy of the file it links to goes to
// `outside`, a folder beside the tree.
void plant(const fs::path& path, Stand stand, const fs::path& outside) {
    std::vector<std::byte> first_half;
    if (stand == Stand::FirstHalf) {
        auto whole = read_file_bytes(path, kDsfFileMaxBytes);
        ASSERT_TRUE(whole) << path;
        first_half.assign(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(whole->size() / 2));
    }
    if (stand == Stand::OutsideLink) {
        fs::create_directories(outside);
        fs::copy_file(path, outside / path.filename());
    }
    fs::remove(path);
    switch (stand) {
    case Stand::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; break;
    case Stand::DeviceLink: fs::create_symlink("/dev/zero", path); break;
    case Stand::OutsideLink: fs::create_symlink(outside / path.filename(), path); break;
    case Stand::Folder: fs::create_directory(path); break;
    case Stand::FirstHalf: test::write_file(path, first_half); break;
    default: test::write_file(path, stand_in_bytes(stand)); break;
    }
}

// The one warning the start-up gives about `path`.
std::string expected_warning(const fs::path& path, Kind kind, Stand stand) {
    const std::string p = path.string();
    switch (stand) {
    case Stand::Pipe:
    case Stand::DeviceLink:
    case Stand::Folder: return fmt::format("warning|{}: not a regular file", p);
    case Stand::OutsideLink: return fmt::format("warning|{}: outside the installation folder", p);
    case Stand::FirstHalf: return fmt::format("warning|{}: cut short", p);
    case Stand::HeaderBomb: return fmt::format("warning|{}: PNG: size 60000x60000 out of range", p);
    case Stand::JpegBytes: return fmt::format("warning|{}: a JPEG picture named .png; read as JPEG", p);
    case Stand::GifBytes: return fmt::format("warning|{}: a GIF picture named .png; read as GIF", p);
    case Stand::DdsBytes: return fmt::format("warning|{}: a DDS picture named .png; read as DDS", p);
    case Stand::RandomBytes: break;
    }
    switch (kind) {
    case Kind::Picture: return fmt::format("warning|{}: not a PNG, JPEG, GIF or DDS picture", p);
    case Kind::Obj: return fmt::format("warning|Failed to parse OBJ8 {}", p);
    case Kind::TerrainTile:
    case Kind::OverlayTile: return fmt::format("warning|{}: not a DSF file", p);
    case Kind::Script: return fmt::format("warning|{}: not a text file", p);
    case Kind::Sound: return fmt::format("warning|{}: WAV: not a RIFF WAVE file", p);
    }
    return {};
}

// The warnings of every target that name `path`.
std::vector<std::string> warnings_naming(const std::vector<std::string>& records, const fs::path& path) {
    std::vector<std::string> out;
    for (const std::string& r : records)
        if (r.starts_with("warning|") && r.find(path.string()) != std::string::npos) out.push_back(r);
    return out;
}

TEST_P(RefusedFilesLogged, EveryFileReadByNameIsNamedWhateverStandsInItsPlace) {
    const std::vector<std::byte> noise = random_bytes();
    ASSERT_NE(std::find(noise.begin(), noise.end(), std::byte{0}), noise.end());
    // The stand-in planted in place of every kind it applies to; the
    // start-up must end (no read may wait on a pipe) and name each planted
    // file once.
    const StandIn& in = GetParam();
    SCOPED_TRACE(in.name);
    test::ScratchDir dir;
    const fs::path root = test::copy_demo(dir);
    std::vector<const NamedFile*> planted;
    for (const NamedFile& f : kNamedFiles) {
        if (!plants(in, f)) continue;
        ASSERT_TRUE(fs::exists(root / f.rel)) << "the demo tree no longer has " << f.rel;
        plant(root / f.rel, in.stand, dir / "outside");
        if (HasFatalFailure()) return;
        planted.push_back(&f);
    }

    test::LogCapture corvane, render("zph_render"), panel("zph_render::panel"), audio("zph_audio");
    const App app = start_up(root);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(app.aircraft.name.empty());

    std::vector<std::string> records;
    for (const test::LogCapture* log : {&corvane, &render, &panel, &audio}) {
        const std::vector<std::string> r = log->records();
        records.insert(records.end(), r.begin(), r.end());
    }
    for (const NamedFile* f : planted) {
        SCOPED_TRACE(f->what);
        EXPECT_EQ(warnings_naming(records, root / f->rel),
                  std::vector<std::string>{expected_warning(root / f->rel, f->kind, in.stand)});
    }
    // A file left as it is, read or not, is named nowhere: a whole overlay
    // tile, which the terrain search reads too when the terrain tile is
    // refused, has no raster either.
    for (const NamedFile& f : kNamedFiles) {
        if (std::find(planted.begin(), planted.end(), &f) != planted.end()) continue;
        EXPECT_EQ(warnings_naming(records, root / f.rel), std::vector<std::string>{}) << f.what;
    }
}

INSTANTIATE_TEST_SUITE_P(StandIns, RefusedFilesLogged, ::testing::ValuesIn(kStandIns),
                         [](const ::testing::TestParamInfo<StandIn>& row) { return std::string(row.param.id); });

}  // namespace
}  // namespace corvane
