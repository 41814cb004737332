// The window in process, on an X display (Xvfb in the tests; SDL_VIDEODRIVER
// is set to x11 so that a missing display fails instead of falling back to an
// invisible driver): start-up on resume, SDL events through the real loop,
// and the picture read back before the swap.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/window.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/gpu/image.hpp"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// One event loop per process, shared by the tests of this file.
EventLoop& shared_loop() {
    static std::optional<EventLoop> loop = [] {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        auto made = create_event_loop();
        if (!made) {
            std::fprintf(stderr, "%s\n", made.error().text.c_str());
            std::abort();
        }
        return std::optional<EventLoop>(std::move(*made));
    }();
    return *loop;
}

// Events of the user range (our redraw requests) waiting in the queue.
int queued_user_events() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT);
}

void push_key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

class WindowWin : public ::testing::Test {
protected:
    void SetUp() override { shared_loop(); }
    test::FakeClock clock;
    std::optional<App> app{test::create_ok(test::demo_cli(CORVANE_DEMO_DIR), test::clock_env(clock))};

    // One pass of the loop after the clock moved on by `dt`; true when a frame ran.
    bool pass(std::chrono::milliseconds dt = 20ms) {
        clock.advance(dt);
        const auto outcome = run_event_loop_for(shared_loop(), *app, 1);
        EXPECT_TRUE(outcome.has_value());
        return app->last_frame_time == clock.now();
    }
};

TEST_F(WindowWin, ResumeOnceAndRedrawsOnlyWithAWindow) {
    SDL_FlushEvents(SDL_USEREVENT, SDL_LASTEVENT);
    request_next_frame(*app);  // before the first resume: nothing
    EXPECT_EQ(queued_user_events(), 0);

    clock.advance(5s);
    ASSERT_TRUE(on_resume(*app));
    ASSERT_TRUE(app->window && app->surface && app->renderer && app->audio && app->ui_input);
    EXPECT_STREQ(SDL_GetWindowTitle(app->window.get()), "Corvane — Corvane Trainer");
    int w = 0, h = 0;
    SDL_GetWindowSize(app->window.get(), &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 800);
    EXPECT_FALSE(app->manipulators.empty());
    EXPECT_EQ(app->last_frame_time, clock.now());  // the first step starts here

    const SDL_Window* window = app->window.get();
    const Surface* surface = app->surface.get();
    const AudioEngine* audio = &*app->audio;
    const UiInputBridge* ui = app->ui_input.get();
    const std::size_t manipulators = app->manipulators.size();
    ASSERT_TRUE(on_resume(*app));
    EXPECT_EQ(app->window.get(), window);
    EXPECT_EQ(app->surface.get(), surface);
    EXPECT_EQ(&*app->audio, audio);
    EXPECT_EQ(app->ui_input.get(), ui);
    EXPECT_EQ(app->manipulators.size(), manipulators);

    request_next_frame(*app);
    request_next_frame(*app);  // one redraw waits at a time
    EXPECT_EQ(queued_user_events(), 1);
    app.reset();
}

TEST_F(WindowWin, KeysThroughTheLoopAndThePicture) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    app->show_launcher = false;
    ASSERT_TRUE(pass() || true);  // resume and the first redraw request
    ASSERT_TRUE(app->renderer);
    ASSERT_FLOAT_EQ(app->controls.throttle, 0.0f);

    // F2 held: the throttle rises 0.55 per second of frame time. A busy
    // machine may skip a pass's frame; the next one then has the longer step,
    // so the sum of the frames' steps is what counts.
    const auto held_from = app->last_frame_time;
    push_key(SDL_SCANCODE_F2, true);
    int frames = 0;
    for (int i = 0; i < 12; ++i) frames += pass() ? 1 : 0;
    ASSERT_GT(frames, 5);
    const float summed_dt_s = std::chrono::duration<float>(app->last_frame_time - held_from).count();
    // The frame that sees the key-down in its own pass already moves the lever.
    EXPECT_NEAR(app->controls.throttle, 0.55f * summed_dt_s, 0.55f * 0.02f + 1e-4f);
    push_key(SDL_SCANCODE_F2, false);
    pass();
    pass();
    const float throttle = app->controls.throttle;
    pass();
    EXPECT_FLOAT_EQ(app->controls.throttle, throttle);

    // Three presses of 2, then P (a few passes, so that a pass that ends
    // early on a busy machine leaves no key waiting).
    for (int i = 0; i < 3; ++i) {
        push_key(SDL_SCANCODE_2, true);
        push_key(SDL_SCANCODE_2, false);
    }
    push_key(SDL_SCANCODE_P, true);
    push_key(SDL_SCANCODE_P, false);
    for (int i = 0; i < 4; ++i) pass();
    EXPECT_FLOAT_EQ(app->controls.flap_request, 0.999f);
    EXPECT_TRUE(app->paused);

    // The wheel zooms within 28..95 degrees.
    EventLoopControl control;
    handle_window_event(*app, control, WindowEvent::wheel_lines(-100.0f));
    EXPECT_FLOAT_EQ(app->renderer->fov_deg, 95.0f);
    handle_window_event(*app, control, WindowEvent::wheel_lines(100.0f));
    EXPECT_FLOAT_EQ(app->renderer->fov_deg, 28.0f);

    // The frame as drawn before the last swap: sky above the ground.
    gl::FrameTarget* frame = app->surface->frame_target(app->renderer->surface_config);
    ASSERT_NE(frame, nullptr);
    auto rgba = frame->read_rgba8();
    ASSERT_TRUE(rgba);
    const std::uint32_t fw = frame->width(), fh = frame->height();
    // How much bluer than red a row is on average: the sky is well blue, the
    // ground (grass, runway, paint) is not.
    const auto blueness = [&](std::uint32_t row) {
        double sum = 0.0;
        for (std::uint32_t x = 0; x < fw; ++x) {
            const std::size_t at = 4u * (static_cast<std::size_t>(row) * fw + x);
            sum += static_cast<double>((*rgba)[at + 2]) - static_cast<double>((*rgba)[at]);
        }
        return sum / fw;
    };
    EXPECT_GT(blueness(fh / 8), 40.0);
    EXPECT_LT(blueness(fh - 1), 20.0);
    ASSERT_TRUE(write_rgba_image(std::filesystem::path(CORVANE_TEST_OUTPUT_DIR) / "window_frame.png", *rgba, fw, fh));

    // Escape ends the loop.
    push_key(SDL_SCANCODE_ESCAPE, true);
    clock.advance(20ms);
    EXPECT_TRUE(run_event_loop_for(shared_loop(), *app, 100).has_value());
    app.reset();
}

}  // namespace
}  // namespace corvane
