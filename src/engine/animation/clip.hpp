#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.hpp"

// Animation as plain data, which any thread may make or read. A name here means the first node of that name below the
// model's root, and the empty name the root itself.
namespace tamri {

/// How one part of one node's local transform changes with time.
struct Curve {
    enum class Property { Position, Rotation, Scale };
    enum class Interpolation { Linear, Step, Cubic };

    std::string target;
    Property property = Property::Rotation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  ///< ascending
    /// One for each time: a vector, or a rotation as x, y, z, w. A cubic curve has three: slope in, value, slope out.
    std::vector<Vec4> values;

    void add_key(float time, Vec3 vector);
    void add_key(float time, Quat rotation);
    /// Throws Error unless the times ascend from 0 or later, and the values fit them.
    void check() const;
    /// Writes the value at `time` into `transform`. The first and last values hold before and after the keys.
    void apply(float time, Transform& transform) const;
};

struct AnimationClip {
    std::string name;
    std::vector<Curve> curves;
    bool loop = false;

    float duration() const;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

/// Clips that run side by side, each on a model of its own.
struct Timeline {
    std::vector<ClipPtr> tracks;

    float duration() const;
};

/// The nodes that bend a mesh; Mesh::joints are places in these lists.
struct Skin {
    std::vector<std::string> joints;
    /// For each joint, from the mesh's space into the joint's, in the pose in which the mesh was made.
    std::vector<Mat4> inverse_binds;
};

}  // namespace tamri
