// Feeds arbitrary bytes to the OBJ8 reader and checks what it promises to
// every consumer: each index names an existing vertex, each TRIS range lies
// inside the index list, and manipulator, tooltip and key-frame queries are
// safe on whatever came out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "corvane/formats/obj8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const auto model = parse_obj8(std::span<const std::byte>(reinterpret_cast<const std::byte*>(data), size));
    if (!model) return 0;
    for (const std::uint32_t i : model->indices)
        if (i >= model->vertices.size()) std::abort();
    for (const ObjCommand& c : model->commands) {
        if (const auto* t = c.get<ObjCommand::Tris>()) {
            if (std::uint64_t{t->offset} + t->count > model->indices.size()) std::abort();
        } else if (const auto* r = c.get<ObjCommand::RotateKeys>()) {
            (void)interpolate_rotate_keys(r->keys, 0.5f);
        } else if (const auto* k = c.get<ObjCommand::TranslateKeys>()) {
            (void)interpolate_trans_keys(k->keys, -1.0f);
        }
        (void)c.tooltip();
    }
    (void)model->manipulators();
    return 0;
}
