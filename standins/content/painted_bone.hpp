#pragma once

#include <span>

#include "content/figure/figure.hpp"
#include "content/scene_row.hpp"
#include "engine/render/image.hpp"

// Paints named regions onto a bone of the sample figure, for the contents that pick by a colour mask.
namespace tamri::content {

/// An area of a bone: all of its surface within the knots' radii of the path through them. Lengths are the figure's
/// own centimetres, as in figure/proportions.hpp.
struct Patch {
    enum class Laid {
        OnSurface,  ///< the path is first moved onto the bone
        Through,    ///< the path runs inside the bone, which it paints all round
    };

    figure::Path path;
    Laid laid = Laid::OnSurface;
    /// If given, only surface that faces this way is painted: one side of a thin bone.
    Vec3 facing{0};
};

struct Region {
    Patch patch;
    Color key;   ///< in the mask
    Color tint;  ///< on the bone
};

/// Where a region came to lie, in the viewer's world.
struct RegionPlace {
    Bounds bounds;
    Vec3 normal{0};  ///< the mean over its area, so it is short for a region that goes all round
};

struct PaintedBone {
    Part part;     ///< plain bone, with a second UV set
    Part preview;  ///< with the regions in its vertex colours, for the catalogue's picture
    Image surface;
    Image mask;
    std::vector<RegionPlace> places;  ///< one for each region
};

/// Where regions overlap, the earlier one wins. Throws Error if one paints nothing.
PaintedBone paint_bone(const figure::Structure& bone, std::string name, std::span<const Region> regions, int pixels);

/// The `camera_params` text that looks at `target` from the direction `from`, with `height` of the world in view.
std::string pose_text(Vec3 target, Vec3 from, float height);

}  // namespace tamri::content
