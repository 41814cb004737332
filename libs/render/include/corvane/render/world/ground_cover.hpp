#pragma once
// The ground left out where no eye above it can see it: under the runways.
//
// A runway's surface is drawn a few centimetres over the terrain ground
// (ground_grid.hpp) and hides it. On a software rasteriser the hidden
// ground still costs its full shading, fragment by fragment, whatever the
// depth test says; seen from the runway it is most of the screen.
// cut_ground_under takes out of a ground grid the ground lying more than
// kCoverMarginM inside a cover's edges, where the whole of it lies under
// the cover's surface. What can be seen (the ground beside a cover, and
// through the gap between cover and ground at its edges) is drawn as
// before: the triangles left are on the same planes, with the same
// attributes, up to rounding.
//
// Every new corner lies on a cover's inner outline, hidden under it. Where
// that outline crosses a side shared by two of the grid's triangles, both
// compute the crossing alike (from the side's lower vertex number), so the
// two still meet without a gap.
#include <array>
#include <span>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/render/gpu_mesh.hpp"
#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

// A flat, opaque surface over the ground: a convex quad (corners in either
// turning direction, x-z) on one plane that is not upright.
struct GroundCover {
    std::array<Vec3, 4> corners;
};

// The ground this far inside a cover's edges may go: beyond the ground
// seen from beside it through the gap at its edges. A ray through a gap g
// reaches that far in only below g / kCoverMarginM (under 0.7° for a
// runway's 8 cm), from where the gap is at most g² f / (h kCoverMarginM)
// pixels high (f the focal length in pixels, h the eye's height over the
// cover): under a pixel for every eye 1 m up or more.
inline constexpr float kCoverMarginM = 10.0f;
// The ground left out lies at least this far under its cover, and the
// whole cover at most kCoverMaxGapM over the ground under it: a runway laid
// on the ground, not one bridging a dip.
inline constexpr float kCoverClearanceM = 0.01f;
inline constexpr float kCoverMaxGapM = 0.12f;

struct CutGround {
    MeshBuilder mesh;
    // The grid's blocks (ground_grid_blocks) in order, as runs of `mesh`.
    std::vector<MeshRange> blocks;
};

// `grid`, a whole ground grid (build_ground_grid), without the ground under
// `covers` (see above). A cover is skipped when it is not a convex flat
// quad, when its inner outline is empty, when the ground anywhere under
// that outline does not lie kCoverClearanceM below it, or when the cover
// lies more than kCoverMaxGapM over the ground anywhere. A triangle whose
// cut cannot be made cleanly (a cover wholly inside it, points on an
// outline's corner) is kept whole. Anything but a whole grid is returned
// as it is, without blocks.
CutGround cut_ground_under(const MeshBuilder& grid, std::span<const GroundCover> covers);

}  // namespace corvane
