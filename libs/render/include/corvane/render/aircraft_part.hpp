#pragma once
// One loaded part of the user aircraft's 3D model: a parsed OBJ8 object, its
// mesh on the GPU and where it sits on the aircraft.
#include <cstdint>
#include <string>

#include "corvane/fdm/vec.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/render/gpu_mesh.hpp"

namespace corvane {

struct AircraftPart {
    // An attached object's path as the aircraft file writes it, or a cockpit
    // object's file name.
    std::string name;
    // Kept whole: its commands drive animation and cockpit picking.
    ObjModel model;
    GpuMesh mesh;
    // The part's origin relative to the centre of gravity, aircraft frame, m.
    Vec3 offset;
    // 0 ordinary part, 1 inner cockpit object, 2 outer cockpit object.
    std::uint8_t cockpit_kind = 0;
};

}  // namespace corvane
