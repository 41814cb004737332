#pragma once
// A capture mode's script run through the harness's recording path, for the
// GL tests that read where its shots put cameras, scenes and values: every
// shot's records on the test program's shared device, no pictures. The test
// parameter is the mode's row index (capture_row); a mode whose script is
// not built is skipped.
#include <filesystem>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "capture_gl_settings.hpp"
#include "corvane/capture/capture_rows.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace corvane::test {

class RecordedCapture : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_NE(test_gpu_device(), nullptr);
        row = capture_row(GetParam());
        ASSERT_NE(row, nullptr);
        script = capture_script(row->version);
        if (!script) GTEST_SKIP() << row->option() << " is not built";
    }
    void TearDown() override { test_gpu_device(); }

    // The mode's script run on a fresh App of the demo tree, recording only;
    // `ui_tap` sees the App as each UI output is about to be drawn.
    Result<CaptureRun> record(std::function<void(const App&, const FrameRecord&)> ui_tap = {}) {
        CaptureSettings settings = capture_test_settings();
        settings.record_only = true;
        settings.ui_frame_tap = std::move(ui_tap);
        App app = create_ok(demo_cli(CORVANE_DEMO_DIR));
        app_aircraft_path = app.aircraft_path;
        auto run = CaptureRun::start(std::move(app), *row, dir / "out", settings);
        if (!run) return run;
        if (auto done = script(*run); !done) return tl::make_unexpected(done.error());
        return run;
    }

    const CaptureRow* row = nullptr;
    CaptureScript script = nullptr;
    // The aircraft file the App flew when the run started (the run gives it
    // the aircraft its UI outputs draw).
    std::filesystem::path app_aircraft_path;
    ScratchDir dir;
};

}  // namespace corvane::test
