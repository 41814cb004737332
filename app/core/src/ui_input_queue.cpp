// The UI's input queue (see the header for the rules of a frame's share).
#include "corvane/app/ui_input_queue.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstring>
#include <iterator>
#include <utility>

#include <imgui.h>

#include "corvane/app/window_events.hpp"

namespace corvane {

namespace {

// Room for the waiting events of a busy stretch without growing.
constexpr std::size_t kReservedEvents = 256;

// The toolkit's editing and shortcut keys on our key codes.
constexpr std::pair<ImGuiKey_, KeyCode> kToolkitKeys[] = {
    {ImGuiKey_Tab, kKeyTab},
    {ImGuiKey_LeftArrow, kKeyLeft},
    {ImGuiKey_RightArrow, kKeyRight},
    {ImGuiKey_UpArrow, kKeyUp},
    {ImGuiKey_DownArrow, kKeyDown},
    {ImGuiKey_PageUp, kKeyPageUp},
    {ImGuiKey_PageDown, kKeyPageDown},
    {ImGuiKey_Home, kKeyHome},
    {ImGuiKey_End, kKeyEnd},
    {ImGuiKey_Insert, kKeyInsert},
    {ImGuiKey_Delete, kKeyDelete},
    {ImGuiKey_Backspace, kKeyBackspace},
    {ImGuiKey_Space, kKeySpace},
    {ImGuiKey_Enter, kKeyReturn},
    {ImGuiKey_Escape, kKeyEscape},
    {ImGuiKey_KeyPadEnter, kKeyKeypadEnter},
    {ImGuiKey_A, kKeyA},
    {ImGuiKey_C, kKeyC},
    {ImGuiKey_V, kKeyV},
    {ImGuiKey_X, kKeyX},
    {ImGuiKey_Y, kKeyY},
    {ImGuiKey_Z, kKeyZ},
};
static_assert(std::size(kToolkitKeys) == ImGuiKey_COUNT, "every key of the toolkit is mapped");

// How the toolkit reads a key:
//   Unread   it reads no state of it (it types through its text only);
//   Read     it reads its state (Shift: selections, Shift+click; the letters
//            of the shortcuts, which act only with Ctrl or Super held; Space,
//            which types through its text in a field);
//   Editing  also what it does with the frame's text depends on it: the
//            editing keys, and Ctrl, Alt and Super, with which typed text is
//            not inserted.
enum class KeyRole : std::uint8_t { Unread, Read, Editing };

constexpr std::array<KeyRole, UiInputQueue::kKeyCodes> kKeyRoles = [] {
    std::array<KeyRole, UiInputQueue::kKeyCodes> roles{};
    for (const auto& [toolkit_key, code] : kToolkitKeys)
        roles[code] = toolkit_key >= ImGuiKey_A || toolkit_key == ImGuiKey_Space ? KeyRole::Read : KeyRole::Editing;
    for (const KeyCode code : {kKeyLeftShift, kKeyRightShift}) roles[code] = KeyRole::Read;
    for (const KeyCode code : {kKeyLeftCtrl, kKeyRightCtrl, kKeyLeftAlt, kKeyRightAlt, kKeyLeftGui, kKeyRightGui})
        roles[code] = KeyRole::Editing;
    return roles;
}();
static_assert(UiInputQueue::kKeyCodes == sizeof(ImGuiIO::KeysDown) / sizeof(ImGuiIO::KeysDown[0]),
              "the queue keeps a state for every key the toolkit has");
static_assert(UiInputQueue::kButtons == sizeof(ImGuiIO::MouseDown) / sizeof(ImGuiIO::MouseDown[0]),
              "the queue keeps a state for every button the toolkit has");

bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

}  // namespace

// What a frame has taken so far.
struct UiInputQueue::FrameShare {
    std::bitset<kKeyCodes> keys;
    std::bitset<kButtons> buttons;
    bool editing_key = false;  // a key of the Editing role changed
    bool text = false;
    bool wheel = false;
    bool pointer = false;
    ImVec2 pointer_pt;
};

UiInputQueue::UiInputQueue() { events_.reserve(kReservedEvents); }

void UiInputQueue::key(KeyCode code, bool down) {
    if (code >= kKeyCodes || keys_latest_.test(code) == down) return;
    keys_latest_.set(code, down);
    Event e;
    e.kind = Kind::Key;
    e.code = code;
    e.down = down;
    events_.push_back(e);
}

void UiInputQueue::button(std::size_t button, bool down, float x_pt, float y_pt) {
    if (button >= kButtons || buttons_latest_.test(button) == down) return;
    buttons_latest_.set(button, down);
    Event e;
    e.kind = Kind::Button;
    e.code = static_cast<std::uint32_t>(button);
    e.down = down;
    e.x = x_pt;
    e.y = y_pt;
    events_.push_back(e);
}

void UiInputQueue::wheel(float dx, float dy) {
    if (!events_.empty() && events_.back().kind == Kind::Wheel) {
        events_.back().x += dx;
        events_.back().y += dy;
        return;
    }
    Event e;
    e.kind = Kind::Wheel;
    e.x = dx;
    e.y = dy;
    events_.push_back(e);
}

void UiInputQueue::text(std::string_view utf8) {
    while (!utf8.empty()) {
        std::size_t bytes = std::min(utf8.size(), kTextBytes - 1);
        // Cut before a character's first byte, unless one character alone
        // is longer than an event holds (not valid UTF-8).
        while (bytes < utf8.size() && bytes > 0 && is_utf8_continuation(utf8[bytes])) --bytes;
        if (bytes == 0) bytes = std::min(utf8.size(), kTextBytes - 1);
        Event e;
        e.kind = Kind::Text;
        std::memcpy(e.text.data(), utf8.data(), bytes);
        events_.push_back(e);
        utf8.remove_prefix(bytes);
    }
}

void UiInputQueue::focus_lost() {
    for (std::size_t code = 0; code < kKeyCodes; ++code)
        if (keys_latest_.test(code)) key(static_cast<KeyCode>(code), false);
    for (std::size_t b = 0; b < kButtons; ++b)
        if (buttons_latest_.test(b)) button(b, false, -FLT_MAX, -FLT_MAX);
}

bool UiInputQueue::fits(const Event& e, const FrameShare& share) {
    switch (e.kind) {
    case Kind::Key: {
        const KeyRole role = kKeyRoles[e.code];
        if (share.keys.test(e.code)) return false;
        if (role == KeyRole::Editing && share.text) return false;
        return role == KeyRole::Unread || share.buttons.none();
    }
    case Kind::Button: return !share.buttons.test(e.code) && !share.text && !share.wheel;
    case Kind::Wheel: return share.buttons.none();
    case Kind::Text: return !share.editing_key && share.buttons.none();
    }
    return false;
}

void UiInputQueue::take(const Event& e, FrameShare& share, ImGuiIO& io) {
    switch (e.kind) {
    case Kind::Key:
        keys_shown_.set(e.code, e.down);
        share.keys.set(e.code);
        share.editing_key = share.editing_key || kKeyRoles[e.code] == KeyRole::Editing;
        break;
    case Kind::Button:
        buttons_shown_.set(e.code, e.down);
        share.buttons.set(e.code);
        share.pointer = true;
        share.pointer_pt = ImVec2(e.x, e.y);
        break;
    case Kind::Wheel:
        io.MouseWheelH += e.x;
        io.MouseWheel += e.y;
        share.wheel = true;
        break;
    case Kind::Text:
        io.AddInputCharactersUTF8(e.text.data());
        share.text = true;
        break;
    }
}

void UiInputQueue::apply(ImGuiIO& io) {
    FrameShare share;
    std::size_t taken = 0;
    while (taken < events_.size() && fits(events_[taken], share)) take(events_[taken++], share, io);
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(taken));

    for (const auto& [toolkit_key, code] : kToolkitKeys) io.KeyMap[toolkit_key] = static_cast<int>(code);
    for (std::size_t code = 0; code < kKeyCodes; ++code) io.KeysDown[code] = keys_shown_.test(code);
    io.KeyCtrl = keys_shown_.test(kKeyLeftCtrl) || keys_shown_.test(kKeyRightCtrl);
    io.KeyShift = keys_shown_.test(kKeyLeftShift) || keys_shown_.test(kKeyRightShift);
    io.KeyAlt = keys_shown_.test(kKeyLeftAlt) || keys_shown_.test(kKeyRightAlt);
    io.KeySuper = keys_shown_.test(kKeyLeftGui) || keys_shown_.test(kKeyRightGui);
    for (std::size_t b = 0; b < kButtons; ++b) io.MouseDown[b] = buttons_shown_.test(b);
    // A focus loss lets go of the buttons nowhere: the pointer stays as it is.
    if (share.pointer && share.pointer_pt.x > -FLT_MAX) io.MousePos = share.pointer_pt;
}

}  // namespace corvane
