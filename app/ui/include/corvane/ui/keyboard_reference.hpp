#pragma once
// "Keyboard & Controls Reference (1:1 Zephra)" apart from its drawing: its
// fixed rows, in the two-column row record the joystick window's button and
// key tabs use too. The body is `ui_keyboard_reference`
// (keyboard_reference.cpp).
#include <span>
#include <string_view>

namespace corvane {

// One row of a fixed two-column table: a button or key, and the command
// or action it stands for.
struct KeyActionRow {
    std::string_view key;
    std::string_view action;
};

// The fourteen rows of key and action, in order (doubled spaces are part of
// the texts).
std::span<const KeyActionRow> keyboard_reference_rows();

}  // namespace corvane
