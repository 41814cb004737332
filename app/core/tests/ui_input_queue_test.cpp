// The UI input queue without a window: events fed between two UI passes, as
// a slow frame sees them, reach a button and a text field once each and in
// order.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "corvane/app/frame.hpp"
#include "corvane/app/ui_input_queue.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/testing/queued_ui_input.hpp"

namespace corvane {
namespace {

// An App whose UI pass is one window with a button and a text field, its
// input fed through the queue. The pointer stays away: a button event
// brings it along.
struct QueueUi {
    App app;
    test::QueuedUiInput* input = nullptr;
    UiInputQueue& queue;
    int clicks = 0;
    std::string field;
    bool focus_field = false;
    ImVec2 button_centre;

    explicit QueueUi(std::string text = "KSEA") : queue(install()), field(std::move(text)) {
        app.ui_pass = [this](App&) {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(400.0f, 200.0f));
            ImGui::Begin("##queue_test", nullptr, ImGuiWindowFlags_NoDecoration);
            if (ImGui::Button("Tap", ImVec2(120.0f, 40.0f))) ++clicks;
            button_centre = ImVec2(0.5f * (ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x),
                                   0.5f * (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y));
            if (std::exchange(focus_field, false)) ImGui::SetKeyboardFocusHere();
            ImGui::InputText("##field", &field);
            ImGui::End();
            return UiRequests{};
        };
        passes(2);  // laid out
    }
    UiInputQueue& install() {
        app.ui_ctx = create_ui_context();
        auto made = std::make_unique<test::QueuedUiInput>();
        input = made.get();
        app.ui_input = std::move(made);
        return input->queue;
    }

    void pass() { run_ui_pass(app, 1.0f / 60.0f); }
    void passes(int n) {
        for (int i = 0; i < n; ++i) pass();
    }
    // Passes until nothing waits, then one more (the last release shows);
    // how many passes that took.
    int drain() {
        int n = 0;
        for (; queue.waiting() > 0 && n < 100; ++n) pass();
        pass();
        return n + 1;
    }
    // The field has the keyboard, the cursor at its end.
    void edit_field() {
        focus_field = true;
        passes(2);
        tap(kKeyEnd);
        drain();
    }

    void tap(KeyCode key) {
        queue.key(key, true);
        queue.key(key, false);
    }
    void chord(KeyCode modifier, KeyCode key) {
        queue.key(modifier, true);
        tap(key);
        queue.key(modifier, false);
    }
    void type(KeyCode key, std::string_view text) {
        queue.key(key, true);
        queue.text(text);
        queue.key(key, false);
    }
    void click() {
        queue.button(0, true, button_centre.x, button_centre.y);
        queue.button(0, false, button_centre.x, button_centre.y);
    }
};

TEST(InputQueue, TapBetweenTwoPassesClicksOnceAndDeletesOnce) {
    QueueUi ui;
    ui.click();
    ui.drain();
    EXPECT_EQ(ui.clicks, 1);

    ui.edit_field();
    ui.tap(kKeyBackspace);
    ui.pass();  // the press shows for one pass ...
    EXPECT_EQ(ui.field, "KSE");
    EXPECT_TRUE(ui.queue.key_shown_down(kKeyBackspace));
    ui.pass();  // ... the release in the next
    EXPECT_FALSE(ui.queue.key_shown_down(kKeyBackspace));
    ui.passes(3);
    EXPECT_EQ(ui.field, "KSE");
    EXPECT_EQ(ui.clicks, 1);
}

TEST(InputQueue, TenTapsBetweenTenPassesGiveTenEdits) {
    // Each tap needs a pass for its press and one for its release: ten taps
    // fed one per pass are all taken once the queue has caught up.
    QueueUi clicked;
    for (int i = 0; i < 10; ++i) {
        clicked.click();
        clicked.pass();
    }
    EXPECT_LE(clicked.drain(), 12);
    EXPECT_EQ(clicked.clicks, 10);

    QueueUi typed("0123456789AB");
    typed.edit_field();
    for (int i = 0; i < 10; ++i) {
        typed.tap(kKeyBackspace);
        typed.pass();
    }
    EXPECT_LE(typed.drain(), 12);
    EXPECT_EQ(typed.field, "01");
}

TEST(InputQueue, EditingKeysActOncePerPressInOrder) {
    // Each row: what the user did between two slow frames, on "KSEA" with
    // the cursor at its end.
    struct Case {
        const char* what;
        std::function<void(QueueUi&)> feed;
        std::string expected;
    };
    std::string letters;  // 20 two-byte letters: more than one event holds
    for (int i = 0; i < 20; ++i) letters += "é";
    const Case cases[] = {
        {"Backspace", [](QueueUi& u) { u.tap(kKeyBackspace); }, "KSE"},
        {"Left, Left, Backspace",
         [](QueueUi& u) {
             u.tap(kKeyLeft);
             u.tap(kKeyLeft);
             u.tap(kKeyBackspace);
         },
         "KEA"},
        {"Home, Delete",
         [](QueueUi& u) {
             u.tap(kKeyHome);
             u.tap(kKeyDelete);
         },
         "SEA"},
        {"Ctrl+A, Backspace",
         [](QueueUi& u) {
             u.chord(kKeyLeftCtrl, kKeyA);
             u.tap(kKeyBackspace);
         },
         ""},
        {"Backspace, then x typed",
         [](QueueUi& u) {
             u.tap(kKeyBackspace);
             u.type(kKeyX, "x");
         },
         "KSEx"},
        {"x typed while Backspace is still down",
         [](QueueUi& u) {
             u.queue.key(kKeyBackspace, true);
             u.queue.key(kKeyX, true);
             u.queue.text("x");
             u.queue.key(kKeyBackspace, false);
             u.queue.key(kKeyX, false);
         },
         "KSEx"},
        {"1 and 2 typed",
         [](QueueUi& u) {
             u.type(kKey1, "1");
             u.type(kKey2, "2");
         },
         "KSEA12"},
        {"Ctrl+A, Ctrl+C, End, Ctrl+V",
         [](QueueUi& u) {
             u.chord(kKeyLeftCtrl, kKeyA);
             u.chord(kKeyLeftCtrl, kKeyC);
             u.tap(kKeyEnd);
             u.chord(kKeyRightCtrl, kKeyV);
         },
         "KSEAKSEA"},
        {"an input method's 20 letters at once", [&](QueueUi& u) { u.queue.text(letters); }, "KSEA" + letters},
    };
    for (const Case& c : cases) {
        QueueUi ui;
        ui.edit_field();
        c.feed(ui);
        ui.drain();
        EXPECT_EQ(ui.field, c.expected) << c.what;
    }
}

TEST(InputQueue, TypingTakesAboutAPassALetter) {
    // Keys that only type keep no order with their text, Shift neither: a
    // word typed between two passes is in after a pass a letter (each key's
    // release shares a pass with the next letter), two with Shift, and the
    // pass that shows the last release.
    struct Case {
        bool shift;
        std::string expected;
        int most_passes;
    };
    for (const Case& c : {Case{false, "qwed", 4 + 1 + 1}, Case{true, "QWED", 2 * 4 + 1}}) {
        QueueUi ui("");
        ui.edit_field();
        const KeyCode keys[] = {kKeyQ, kKeyW, kKeyE, kKeyD};
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            if (c.shift) ui.queue.key(kKeyLeftShift, true);
            ui.type(keys[i], c.expected.substr(i, 1));
            if (c.shift) ui.queue.key(kKeyLeftShift, false);
        }
        EXPECT_LE(ui.drain(), c.most_passes) << c.expected;
        EXPECT_EQ(ui.field, c.expected);
    }
}

TEST(InputQueue, RepeatsChangeNothingAndFocusLossLetsGo) {
    QueueUi ui;
    ui.queue.key(kKeyLeftCtrl, true);
    ui.queue.key(kKeyLeftCtrl, true);  // auto-repeat
    ui.queue.key(kKeyRightShift, true);
    ui.queue.button(1, true, 10.0f, 10.0f);
    EXPECT_EQ(ui.queue.waiting(), 3u);
    ui.drain();
    ImGuiIO& io = ImGui::GetIO();
    EXPECT_TRUE(io.KeyCtrl);
    EXPECT_TRUE(io.KeyShift);
    EXPECT_TRUE(io.MouseDown[1]);

    ui.queue.focus_lost();
    ui.drain();
    EXPECT_FALSE(io.KeyCtrl);
    EXPECT_FALSE(io.KeyShift);
    EXPECT_FALSE(io.MouseDown[1]);
    EXPECT_FALSE(ui.queue.key_shown_down(kKeyLeftCtrl));
    EXPECT_EQ(ui.queue.waiting(), 0u);
}

}  // namespace
}  // namespace corvane
