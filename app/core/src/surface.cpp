/*
 * Gives a surface error its name as text, with "Unknown" for a value outside the four enumerators.
 */
#include "corvane/app/surface.hpp"

namespace corvane {

std::string_view surface_error_name(SurfaceError error) {
    switch (error) {
    case SurfaceError::Lost: return "Lost";
    case SurfaceError::OutOfMemory: return "OutOfMemory";
    case SurfaceError::Timeout: return "Timeout";
    case SurfaceError::Outdated: return "Outdated";
    }
    return "Unknown";
}

}  // namespace corvane
