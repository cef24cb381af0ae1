#pragma once

#include "content/part.hpp"

namespace tamri::content {

/// A hinge joint of the sample figure, which bends from straight and straightens again. Lengths are in metres.
struct Hinge {
    struct Muscle {
        std::string name;
        /// How far above and below the joint it slides freely. Beyond that it keeps to the bone.
        float free_above = 1, free_below = 1;
        /// How much thicker its belly gets, beyond what its shortening gives.
        float bulge = 0;
        /// From 0, for one that is drawn straight like a bowstring, to 1, for one that is held to the joint.
        float held = 0.2f;
    };
    /// Bones that turn together, by a share of the angle.
    struct Link {
        Parts bones;
        float share = 1;
    };

    std::string name;
    Vec3 pivot{0};
    float degrees = 0;  ///< about the world's x axis: a positive angle swings the limb backwards
    float seconds = 0;  ///< there and back
    Parts still;
    std::vector<Link> links;
    std::vector<Muscle> muscles;
    std::string muscle_material;  ///< its name, which tells the viewer the body region

    Vec3 centre{0};  ///< the point of the figure that comes to lie at the model's origin
    float yaw = 0;   ///< of the model
};

/// A skinned model with the groups "Skeleton" and "Muscles", and the clip that moves it.
struct LimbRig {
    NodeTemplate model;
    ClipPtr clip;
    /// The nodes that have to be on for the bones to show.
    std::vector<std::string> skeleton;
};

LimbRig rig_limb(const Hinge& hinge);
/// The name of the node that shows a structure of the figure in a rig.
std::string rigged_name(std::string_view structure);

}  // namespace tamri::content
