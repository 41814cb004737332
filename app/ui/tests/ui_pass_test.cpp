// The program's UI pass on the App's UI context, without a window.
#include <gtest/gtest.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane {
namespace {

TEST(UiPass, StatusOverlayIsDrawnAndNothingIsRequested) {
    App app;
    app.ui_ctx = create_ui_context();
    app.status_text = "Ready";
    app.alert_text = "TEST ALERT";
    ImGui::SetCurrentContext(app.ui_ctx.get());
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280.0f, 800.0f);
    io.DeltaTime = 0.02f;
    UiRequests requests;
    for (int frame = 0; frame < 2; ++frame) {  // an auto-sized window shows from its second frame
        ImGui::NewFrame();
        requests = ui_pass(app);
        ImGui::EndFrame();
        ImGui::Render();
    }
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
    EXPECT_FALSE(requests.airport_icao);
    EXPECT_FALSE(requests.aircraft_path);
    EXPECT_FALSE(requests.quit);
    ImGui::SetCurrentContext(nullptr);
}

}  // namespace
}  // namespace corvane
