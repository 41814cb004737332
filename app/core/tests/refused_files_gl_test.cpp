// The start-up over a copy of the demo tree in which a file of every kind
// the program reads is one it must refuse (too large, a pipe, a folder, a
// picture of too many pixels): the program starts with its fallbacks, and
// the log names each refused file once, with the reason.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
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

enum class Bad { Oversize, Pipe, Folder, HugePicture };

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
};

// The reason the log gives after the path.
std::string reason(const RefusedFile& f) {
    switch (f.bad) {
    case Bad::Oversize: return fmt::format("larger than {} MiB", f.limit / kMiB);
    case Bad::Pipe:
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
    case Bad::Folder: fs::create_directory(path); break;
    case Bad::HugePicture: test::write_file(path, test::make_black_grey_png(16384)); break;
    }
}

class RefusedFilesLogged : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(test::test_gpu_device(), nullptr); }
    void TearDown() override { test::test_gpu_device(); }
};

TEST_F(RefusedFilesLogged, TheStartUpNamesEveryRefusedFileOnce) {
    test::ScratchDir dir;
    const fs::path root = test::copy_demo(dir);
    for (const RefusedFile& f : kRefused) {
        SCOPED_TRACE(f.kind);
        ASSERT_TRUE(fs::exists(root / f.rel)) << "the demo tree no longer has " << f.rel;
        make_bad(root / f.rel, f);
        if (HasFatalFailure()) return;
    }

    // The start-up as the window runs it: the App, the renderer with its
    // world, scenery and aircraft, and the engine sounds.
    test::LogCapture log;
    App app = test::create_ok(test::demo_cli(root));
    auto device = test::adopt_test_device();
    ASSERT_TRUE(device);
    auto renderer = Renderer::new_offscreen(std::move(*device), 160, 90);
    ASSERT_TRUE(renderer);
    renderer->build_airport_world(app.scene, app.sim_root);
    renderer->load_scenery(app.scene, app.sim_root, app.scenery_library, kSceneryRadiusM, kSceneryInstanceLimit);
    load_aircraft_model(app, *renderer);
    test::FakeLog sounds;
    AudioEngine audio = AudioEngine::create_with(std::make_unique<test::FakeOutput>(sounds), false);
    audio.load_engine_sounds(root / kTrainer);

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

}  // namespace
}  // namespace corvane
