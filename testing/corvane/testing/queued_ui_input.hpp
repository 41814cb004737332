#pragma once
// The UI input of a window without one: a screen, a pointer and the UI input
// queue, filled by hand (tests, benchmarks) and handed to each UI pass as the
// window's bridge hands them.
#include <cfloat>

#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/app/ui_input_queue.hpp"

namespace corvane::test {

class QueuedUiInput final : public UiInputBridge {
public:
    UiScreen screen_size;
    ImVec2 pointer{-FLT_MAX, -FLT_MAX};  // -FLT_MAX: no pointer over the window
    UiInputQueue queue;

    UiScreen screen() const override { return screen_size; }
    void take_input(ImGuiIO& io) override {
        io.MousePos = pointer;
        queue.apply(io);
    }
    void apply_output(ImGuiIO&, CockpitCursor) override {}
};

}  // namespace corvane::test
