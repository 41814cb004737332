#pragma once
// The fixture of the showcase GL tests: a run of one mode on the software
// GPU at 320 × 180 over the demo tree (or a scratch copy without some
// aircraft), the check that it wrote exactly its files with their "Saved"
// records, PNG sizes and GIF sizes, delays and loop, and its reference
// picture.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "capture_gl_settings.hpp"
#include "corvane/capture/capture_dispatch.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/fdm/attitude.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/testing/gif_file.hpp"
#include "corvane/testing/gl_device.hpp"
#include "corvane/testing/golden.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "showcase_test_support.hpp"

namespace corvane::test {

namespace fs = std::filesystem;

// The attitude of the last frame drawn with the UI: what the displays read
// once a run is over.
inline AttitudeDeg last_ui_attitude(const std::vector<CaptureRecord>& records) {
    Quat drawn{};
    for (const CaptureRecord& record : records)
        for (const FrameRecord& frame : record.frames)
            if (frame.with_ui) drawn = frame.aircraft_rotation;
    return attitude_deg(drawn);
}

// One expected output: a still, or a GIF with its delay in hundredths.
struct Output {
    std::string file;
    int delay_cs = 0;
};

// Exactly these files in `folder`, in the order of `records` and of the
// "Saved" records: PNGs of the frame size, GIFs of 144 × 81 (720 × 405
// scaled to the 320-pixel frame), 24 frames at their delay, looping.
inline void expect_outputs(const fs::path& folder, const std::vector<CaptureRecord>& records, const LogCapture& log,
                           const std::vector<Output>& outputs) {
    std::vector<std::string> files, saved, on_disk;
    for (const Output& o : outputs) {
        files.push_back(o.file);
        saved.push_back(o.delay_cs ? fmt::format("info|Saved {} (24 frames)", o.file) : "info|Saved " + o.file);
    }
    std::vector<std::string> recorded;
    for (const CaptureRecord& r : records) recorded.push_back(r.file);
    EXPECT_EQ(recorded, files);
    EXPECT_EQ(log.starting_with("info|Saved "), saved);
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder)) on_disk.push_back(entry.path().filename().string());
    std::sort(on_disk.begin(), on_disk.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(on_disk, files);

    for (const Output& o : outputs) {
        SCOPED_TRACE(o.file);
        if (!o.delay_cs) {
            const auto png = load_image_rgba8(folder / o.file);
            ASSERT_TRUE(png.has_value());
            EXPECT_EQ(png->width, kCaptureTestWidth);
            EXPECT_EQ(png->height, kCaptureTestHeight);
            continue;
        }
        const auto gif = read_gif_summary(folder / o.file);
        ASSERT_TRUE(gif.has_value());
        EXPECT_EQ(gif->width, 144);
        EXPECT_EQ(gif->height, 81);
        EXPECT_EQ(gif->delays_cs, std::vector<int>(24, o.delay_cs));
        EXPECT_EQ(gif->loop, 0);
    }
}

class ShowcaseGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(test_gpu_device(), nullptr); }
    void TearDown() override { test_gpu_device(); }

    // A copy of the demo tree without the given aircraft files.
    fs::path demo_without(std::initializer_list<std::string_view> missing) {
        const fs::path root = copy_demo(dir);
        for (const std::string_view file : missing) fs::remove(root / file);
        return root;
    }
    static App demo_app(const fs::path& root) { return create_ok(demo_cli(root)); }
    // The demo App whose airport has lost its runways.
    static App without_runways(const fs::path& root) {
        App app = demo_app(root);
        app.scene.runways.clear();
        return app;
    }

    // Runs `script` on a run of `version`'s row into `out` and expects
    // exactly `outputs` there; with a reference, the still of that name (the
    // reference's name + ".png") matches it, rendered with the shadow passes.
    // The run stays for its records.
    std::optional<CaptureRun> run_mode(int version, CaptureScript script, App app, const std::vector<Output>& outputs,
                                       std::string_view reference = {}) {
        const LogCapture log;
        auto run = CaptureRun::start(std::move(app), *capture_row(version), out, settings);
        if (!run) {
            ADD_FAILURE() << run.error().text;
            return std::nullopt;
        }
        run->renderer.shadows_enabled = !reference.empty();
        const auto done = script(*run);
        EXPECT_TRUE(done) << (done ? "" : done.error().text);
        expect_outputs(out, run->records, log, outputs);
        if (!reference.empty()) expect_png_matches(out / fmt::format("{}.png", reference), reference);
        return std::move(*run);
    }

    // Keeps frame `i` of the GIF `file` in `tapped` when the next run_mode
    // renders it.
    void tap_gif_frame(std::string file, int i) {
        settings.gif_frame_tap = [this, file = std::move(file), i](std::string_view f, int k,
                                                                   std::span<const std::uint8_t> rgba) {
            if (f == file && k == i) tapped.assign(rgba.begin(), rgba.end());
        };
    }
    // The tapped frame compared with the reference `name`.
    void expect_tapped_matches(std::string_view name) {
        ASSERT_EQ(tapped.size(), std::size_t{kCaptureTestWidth} * kCaptureTestHeight * 4) << "no frame tapped";
        expect_image_matches(name, tapped, kCaptureTestWidth, kCaptureTestHeight);
    }

    ScratchDir dir;
    fs::path out = dir / "out";
    CaptureSettings settings = capture_test_settings();
    std::vector<std::uint8_t> tapped;
};

}  // namespace corvane::test
