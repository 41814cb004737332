#pragma once
// Physical key codes, the key's place on a US layout whatever the keyboard's
// language: the USB HID keyboard usage ids, which are also SDL2's scancodes.
// `HeldKeys` holds them, and the UI's input queue hands them to the UI
// toolkit.
#include <cstdint>

namespace corvane {

using KeyCode = std::uint32_t;

inline constexpr KeyCode kKeyA = 4;
inline constexpr KeyCode kKeyD = 7;
inline constexpr KeyCode kKeyE = 8;
inline constexpr KeyCode kKeyQ = 20;
inline constexpr KeyCode kKeyS = 22;
inline constexpr KeyCode kKeyW = 26;
inline constexpr KeyCode kKeyX = 27;
inline constexpr KeyCode kKeyZ = 29;
inline constexpr KeyCode kKeyBackspace = 42;
inline constexpr KeyCode kKeyTab = 43;
inline constexpr KeyCode kKeySpace = 44;
inline constexpr KeyCode kKeyMinus = 45;
inline constexpr KeyCode kKeyEquals = 46;
inline constexpr KeyCode kKeyLeftBracket = 47;
inline constexpr KeyCode kKeyRightBracket = 48;
inline constexpr KeyCode kKeyComma = 54;
inline constexpr KeyCode kKeyPeriod = 55;
inline constexpr KeyCode kKeyF1 = 58;
inline constexpr KeyCode kKeyF2 = 59;
inline constexpr KeyCode kKeyF5 = 62;
inline constexpr KeyCode kKeyF6 = 63;
inline constexpr KeyCode kKeyInsert = 73;
inline constexpr KeyCode kKeyHome = 74;
inline constexpr KeyCode kKeyPageUp = 75;
inline constexpr KeyCode kKeyDelete = 76;
inline constexpr KeyCode kKeyEnd = 77;
inline constexpr KeyCode kKeyPageDown = 78;
inline constexpr KeyCode kKeyRight = 79;
inline constexpr KeyCode kKeyLeft = 80;
inline constexpr KeyCode kKeyDown = 81;
inline constexpr KeyCode kKeyUp = 82;
inline constexpr KeyCode kKeyKeypadEnter = 88;
inline constexpr KeyCode kKeyLeftCtrl = 224;
inline constexpr KeyCode kKeyLeftShift = 225;
inline constexpr KeyCode kKeyLeftAlt = 226;
inline constexpr KeyCode kKeyLeftGui = 227;  // the Windows or Command key
inline constexpr KeyCode kKeyRightCtrl = 228;
inline constexpr KeyCode kKeyRightShift = 229;
inline constexpr KeyCode kKeyRightAlt = 230;
inline constexpr KeyCode kKeyRightGui = 231;

}  // namespace corvane
