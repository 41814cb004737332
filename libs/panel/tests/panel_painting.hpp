#pragma once
// Test support for the instrument painters: a small panel with one
// instrument, repainted from a store, and a copy of its pristine images to
// draw the expected picture into with the primitives.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "panel_canvas.hpp"

namespace corvane::test {

// A width × height panel: a grey base image and a black lit image.
inline PanelComposite blank_panel(std::int32_t width, std::int32_t height) {
    PanelComposite p;
    p.width = static_cast<std::uint32_t>(width);
    p.height = static_cast<std::uint32_t>(height);
    p.pristine_base = solid_bitmap(p.width, p.height, pack_color(60, 60, 60)).pixels;
    p.pristine_lit = solid_bitmap(p.width, p.height, pack_color(0, 0, 0)).pixels;
    p.base = p.pristine_base;
    p.lit = p.pristine_lit;
    return p;
}

inline PanelInstrument instrument(PanelInstrumentKind kind, float x, float y, float scale = 1.0f) {
    PanelInstrument i;
    i.kind = kind;
    i.x = x;
    i.y = y;
    i.scale = scale;
    return i;
}

inline DatarefMap store_of(std::initializer_list<std::pair<std::string_view, float>> values) {
    DatarefMap store;
    for (const auto& [name, value] : values) store.set(name, value);
    return store;
}

// `inst` alone on a blank panel, repainted from `store`.
inline PanelComposite paint_one(const PanelInstrument& inst, const DatarefMap& store, std::int32_t width,
                                std::int32_t height) {
    PanelComposite panel = blank_panel(width, height);
    panel.instruments.push_back(inst);
    repaint_panel(panel, store);
    return panel;
}

}  // namespace corvane::test
