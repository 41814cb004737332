#pragma once
// The UI benchmarks' input: no pointer over any window, a 1280 × 800 screen,
// no platform output.
#include <cfloat>

#include <imgui.h>

#include "corvane/app/app.hpp"

namespace corvane::bench {

class NoPointer final : public UiInputBridge {
public:
    UiScreen screen() const override { return {}; }
    void take_input(ImGuiIO& io) override { io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX); }
    void apply_output(ImGuiIO&, CockpitCursor) override {}
};

}  // namespace corvane::bench
