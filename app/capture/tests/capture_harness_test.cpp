// The capture harness without a GPU: the rows of the options, the set-up's
// stops before and at the GPU, and the pose helpers.
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/capture/capture_dispatch.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/capture_rows.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/vec3_near.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

// The rows as the three tables of the capture set-ups give them, written as
// rules over the version: the switches of each family (the texts are the
// row's own, made from the version).
CaptureRow expected_row(int v) {
    CaptureRow r;
    r.version = v;
    if (v == kScreenshotSet) {
        r.folder = FolderPolicy::None;
        r.gif_width = 800;
        r.gif_height = 450;
        return r;
    }
    r.visibility_m = 28000.0f;
    if (v == kFirstShowcaseSet) return r;
    if (v >= 68 && v <= 106 && v != 108) r.visibility_m = 32000.0f;
    r.folder = v >= 62 ? FolderPolicy::CreateOrStop : FolderPolicy::CreateIgnoreFailure;
    r.menu_bar_always = (v >= 66 && v <= 100) || v == 108 || v == 110;
    r.dialog_ui_state = v >= 104;
    return r;
}

TEST(CaptureHarness, RowsFollowTheSetUpTables) {
    std::vector<int> order;
    for (int v = 110; v >= 46; v -= 2) order.push_back(v);
    order.push_back(kFirstShowcaseSet);
    order.push_back(kScreenshotSet);
    ASSERT_EQ(kCaptureRows.size(), order.size());

    for (std::size_t i = 0; i < order.size(); ++i) {
        const int v = order[i];
        const CaptureRow& row = kCaptureRows[i];
        SCOPED_TRACE(fmt::format("version {}", v));
        const CaptureRow want = expected_row(v);
        EXPECT_EQ(row.version, v);
        EXPECT_EQ(capture_row(v), &row);
        if (v > 0) {
            EXPECT_EQ(row.option(), fmt::format("capture-showcase-v{}", v));
            EXPECT_EQ(row.device_label(), fmt::format("corvane_showcase_v{}", v));
            EXPECT_EQ(row.adapter_failure(), fmt::format("No GPU adapter found for v{}.{} showcase", v / 10, v % 10));
            EXPECT_EQ(row.folder_failure(), v >= 62 ? fmt::format("create v{} showcase dir", v) : "");
        } else {
            EXPECT_EQ(row.folder_failure(), "");
        }
        EXPECT_EQ(row.folder, want.folder);
        EXPECT_EQ(row.visibility_m, want.visibility_m);
        EXPECT_EQ(row.menu_bar_always, want.menu_bar_always);
        EXPECT_EQ(row.dialog_ui_state, want.dialog_ui_state);
        EXPECT_EQ(row.gif_width, want.gif_width);
        EXPECT_EQ(row.gif_height, want.gif_height);
    }
    EXPECT_EQ(capture_row(47), nullptr);
    EXPECT_EQ(capture_row(112), nullptr);
}

// ---------------------------------------------------------------------------
// Set-up stops
// ---------------------------------------------------------------------------

// A device factory that records its calls and fails as told.
struct FailingFactory {
    std::vector<std::string> calls;  // "<adapter text>|<label>"
    std::string device_error;        // empty: fail as having no adapter

    CaptureSettings settings() {
        CaptureSettings s;
        s.device_factory = [this](std::string_view adapter, std::string_view label) -> Result<GpuDevice> {
            calls.push_back(fmt::format("{}|{}", adapter, label));
            if (device_error.empty()) return fail(std::string(adapter));
            return fail(device_error);
        };
        return s;
    }
};

TEST(CaptureHarness, FolderStopsComeBeforeTheGpu) {
    test::ScratchDir dir;
    const fs::path file = dir.write("plain_file", "x");
    const fs::path under_file = file / "out";

    // A stop row names its folder and the system's reason; the GPU is never asked.
    FailingFactory gpu;
    auto v62 = CaptureRun::start(App(), *capture_row(62), under_file, gpu.settings());
    ASSERT_FALSE(v62);
    EXPECT_EQ(v62.error().text, fmt::format("create v62 showcase dir: --capture-showcase-v62: output folder \"{}\": "
                                            "Not a directory",
                                            under_file.string()));
    EXPECT_TRUE(gpu.calls.empty());

    // The screenshot set leaves its folder to its writers: the folder that
    // will hold it takes a file, so the set goes on to the GPU.
    auto shots = CaptureRun::start(App(), *capture_row(kScreenshotSet), dir / "shots" / "deeper", gpu.settings());
    ASSERT_FALSE(shots);
    EXPECT_FALSE(fs::exists(dir / "shots"));
    EXPECT_EQ(gpu.calls, (std::vector<std::string>{"No GPU adapter found for headless screenshots|corvane_headless"}));

    // An existing folder is used as it is, and the write probe leaves nothing.
    dir.write("existing/old.png", "keep");
    auto reuse = CaptureRun::start(App(), *capture_row(110), dir / "existing", gpu.settings());
    ASSERT_FALSE(reuse);
    EXPECT_EQ(reuse.error().text, "No GPU adapter found for v11.0 showcase");
    EXPECT_EQ(dir.read("existing/old.png"), "keep");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "existing"), fs::directory_iterator()), 1);
}

// Every mode, into a folder that can't be made (under a file) or that
// exists but takes no file (/proc/self, refused even to root), stops before
// the GPU is asked, with its row's folder text or the general one.
TEST(CaptureOutputDir, AFolderThatTakesNoFileStopsEveryModeBeforeTheGpu) {
    test::ScratchDir dir;
    const fs::path under_file = dir.write("plain_file", "x") / "out";
    const fs::path no_files = "/proc/self";
    ASSERT_TRUE(fs::is_directory(no_files));
    for (const CaptureRow& row : kCaptureRows)
        for (const fs::path& folder : {under_file, no_files}) {
            SCOPED_TRACE(fmt::format("{} into {}", row.option(), folder.string()));
            FailingFactory gpu;
            auto run = CaptureRun::start(App(), row, folder, gpu.settings());
            ASSERT_FALSE(run);
            EXPECT_TRUE(gpu.calls.empty());
            std::string what = fmt::format("--{}: output folder \"{}\": ", row.option(), folder.string());
            if (!row.folder_failure().empty()) what = fmt::format("{}: {}", row.folder_failure(), what);
            EXPECT_TRUE(run.error().text.starts_with(what)) << run.error().text;
        }
    EXPECT_FALSE(fs::exists(under_file));
}

// Every mode refuses, before the GPU is asked and without writing a file
// anywhere, a folder that is no place for its outputs: an empty name (it
// would be the working folder), a dangling symbolic link (as the folder or
// on its path), a folder under a file. The stop names the option and the
// folder as given, quoted with its control bytes escaped (main prints it
// and ends with status 101).
TEST(CaptureFolders, EveryOptionRefusesAFolderThatIsNoPlaceForItsOutputs) {
    test::ScratchDir dir;
    const fs::path file = dir.write("plain_file", "x");
    fs::create_symlink(dir.path / "gone", dir.path / "dangling");
    fs::create_symlink("gone", dir.path / "dangling_relative");
    fs::create_symlink(dir.path / "loop", dir.path / "loop");
    struct Case {
        const char* name;
        fs::path folder;
        std::string shown;   // the folder in the text
        std::string reason;  // after "output folder <shown>: "
    };
    const std::string d = dir.path.string();
    const Case cases[] = {
        {"empty name", fs::path(), "\"\"", "the folder name is empty"},
        {"dangling link", dir.path / "dangling", fmt::format("\"{}/dangling\"", d),
         fmt::format("\"{0}/dangling\" is a symbolic link to \"{0}/gone\", which does not exist", d)},
        {"dangling link on the path", dir.path / "dangling_relative" / "out",
         fmt::format("\"{}/dangling_relative/out\"", d),
         fmt::format("\"{}/dangling_relative\" is a symbolic link to \"gone\", which does not exist", d)},
        {"under a file", file / "out", fmt::format("\"{}/plain_file/out\"", d), "Not a directory"},
        {"a file", file, fmt::format("\"{}/plain_file\"", d), "Not a directory"},
        {"link loop", dir.path / "loop" / "out", fmt::format("\"{}/loop/out\"", d),
         "Too many levels of symbolic links"},
        {"control bytes", file / "K\x01\x1b[2J", fmt::format("\"{}/plain_file/K\\x01\\x1b[2J\"", d),
         "Not a directory"},
    };
    for (const CaptureRow& row : kCaptureRows)
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{}: {}", row.option(), c.name));
            FailingFactory gpu;
            auto run = CaptureRun::start(App(), row, c.folder, gpu.settings());
            ASSERT_FALSE(run);
            EXPECT_TRUE(gpu.calls.empty());
            std::string text = fmt::format("--{}: output folder {}: {}", row.option(), c.shown, c.reason);
            if (!row.folder_failure().empty()) text = fmt::format("{}: {}", row.folder_failure(), text);
            EXPECT_EQ(run.error().text, text);
        }
    // Nothing was made: no link's target, no folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 4);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path / "gone")));
}

// A folder whose path the system cannot hold, a name of 5,000 characters or
// a path of 5,000 in parts of 100: every mode stops before the GPU is asked,
// the screenshot set too (it leaves the folder to its writers), and nothing
// is left made.
TEST(CaptureFolders, AFolderPathTooLongIsRefusedBeforeTheGpu) {
    test::ScratchDir dir;
    fs::path deep = dir.path;
    while (deep.native().size() < 5000) deep /= std::string(99, 'd');
    const fs::path folders[] = {dir.path / std::string(5000 - dir.path.native().size() - 1, 'n'), deep};
    for (const CaptureRow& row : kCaptureRows)
        for (const fs::path& folder : folders) {
            SCOPED_TRACE(fmt::format("{} into {} characters", row.option(), folder.native().size()));
            FailingFactory gpu;
            auto run = CaptureRun::start(App(), row, folder, gpu.settings());
            ASSERT_FALSE(run);
            EXPECT_TRUE(gpu.calls.empty());
            EXPECT_TRUE(run.error().text.ends_with(": File name too long")) << run.error().text;
            EXPECT_TRUE(fs::is_empty(dir.path));
        }
}

// A link to a folder is a folder: every mode goes on to the GPU with it, the
// screenshot set also through a link on the path of a folder still to make.
TEST(CaptureFolders, ALinkToAFolderIsTaken) {
    test::ScratchDir dir;
    dir.mkdir("real");
    fs::create_symlink(dir.path / "real", dir.path / "link");
    for (const CaptureRow& row : kCaptureRows) {
        SCOPED_TRACE(row.option());
        FailingFactory gpu;
        const fs::path folder = dir.path / "link" / (row.folder == FolderPolicy::None ? "later" : row.option());
        auto run = CaptureRun::start(App(), row, folder, gpu.settings());
        ASSERT_FALSE(run);
        EXPECT_EQ(run.error().text, row.adapter_failure());
        EXPECT_EQ(fs::is_directory(folder), row.folder != FolderPolicy::None);
    }
}

TEST(CaptureHarness, DeviceFailureStopsWithItsText) {
    test::ScratchDir dir;
    FailingFactory gpu;
    gpu.device_error = "Failed to request GPU device: eglCreateContext failed";
    auto run = CaptureRun::start(App(), *capture_row(66), dir / "out", gpu.settings());
    ASSERT_FALSE(run);
    EXPECT_EQ(run.error().text, "Failed to request GPU device: eglCreateContext failed");
    EXPECT_TRUE(fs::is_directory(dir / "out"));
}

// ---------------------------------------------------------------------------
// Poses
// ---------------------------------------------------------------------------

constexpr test::Vec3Near expect_harness_near{1e-6f};

TEST(CaptureHarness, BodyVectorsAreUnitOrZero) {
    const float half = std::numbers::pi_v<float> / 2.0f;
    struct Case {
        const char* name;
        Quat q;
        Vec3 fwd;
        Vec3 right;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"level north", Quat{}, {0, 0, -1}, {1, 0, 0}},
        {"turned west", quat_about_y(half), {-1, 0, 0}, {0, 0, -1}},
        {"twice the length", Quat{0, 0, 0, 2}, {0, 0, -1}, {1, 0, 0}},
        {"zero", Quat{0, 0, 0, 0}, {}, {}},
        {"reciprocal overflows", Quat{0, 0, 0, 1e-20f}, {}, {}},
        {"not a number", Quat{nan, 0, 0, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyVectors b = body_vectors(c.q);
        expect_harness_near(b.fwd, c.fwd);
        expect_harness_near(b.right, c.right);
    }
}

TEST(CaptureHarness, YawRollPitchGivesTheDialogCapturesOrientations) {
    struct Case {
        float yaw, roll, pitch;
        Quat q;
    };
    const Case cases[] = {
        {0.42f, -0.08f, 0.03f, {0.006322945f, 0.2076831f, -0.04223069f, 0.9772637f}},
        {0.45f, -0.12f, 0.05f, {0.0109493f, 0.2211741f, -0.06400134f, 0.9730703f}},
        {0.42f, -0.10f, 0.04f, {0.009118302f, 0.2071802f, -0.05303511f, 0.9768217f}},
    };
    for (const Case& c : cases) {
        const Quat q = yaw_roll_pitch(c.yaw, c.roll, c.pitch);
        EXPECT_NEAR(q.x, c.q.x, 1e-6f);
        EXPECT_NEAR(q.y, c.q.y, 1e-6f);
        EXPECT_NEAR(q.z, c.q.z, 1e-6f);
        EXPECT_NEAR(q.w, c.q.w, 1e-6f);
    }
}

TEST(CaptureHarness, CockpitPointTurnsEyeAndOffsetWithTheAircraft) {
    // Nose west: body x (right) points north (−z), body −z (nose) points west.
    const Quat west = quat_about_y(std::numbers::pi_v<float> / 2.0f);
    const Vec3 p{100.0f, 20.0f, -50.0f};
    const Vec3 eye_offset{-0.4f, 1.1f, -2.0f};
    expect_harness_near(cockpit_point(p, west, eye_offset, {0.2f, -0.1f, 0.5f}), {100.0f - 1.5f, 21.0f, -50.0f + 0.2f},
                1e-5f);
    expect_harness_near(cockpit_point(p, Quat{}, eye_offset, {}), p + eye_offset);
}

TEST(CaptureHarness, RunwayPlacementStandsDownTheFirstRunway) {
    SceneRunway east;  // from (100, 5, -40) towards the east, heading 90°
    east.end_1 = {100.0f, 5.0f, -40.0f};
    east.end_2 = {1100.0f, 5.0f, -40.0f};
    east.heading_rad = std::numbers::pi_v<float> / 2.0f;
    SceneRunway north = east;
    north.end_2 = {100.0f, 5.0f, -1040.0f};
    north.heading_rad = 0.0f;
    struct Case {
        const char* name;
        std::vector<SceneRunway> runways;
        float x, z;
        Vec3 fwd;
    };
    const Case cases[] = {
        {"no runway: the origin, facing north", {}, 0.0f, 0.0f, {0, 0, -1}},
        {"the first of two", {east, north}, 135.0f, -40.0f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneWorld scene;
        scene.runways = c.runways;
        App app;
        place_on_first_runway(app.flight_model, scene);
        const FlightModel& fm = app.flight_model;
        EXPECT_NEAR(fm.position.x, c.x, 1e-4f);
        EXPECT_NEAR(fm.position.z, c.z, 1e-4f);
        EXPECT_TRUE(fm.on_ground);
        expect_harness_near(body_vectors(fm.orientation).fwd, c.fwd);
    }
}

}  // namespace
}  // namespace corvane
