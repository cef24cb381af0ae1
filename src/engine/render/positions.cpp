/*
 * Converts mesh positions between floats, which can be edited, and sixteen-bit steps within a
 * cube. Exactly one of the two vectors holds data unless there are no positions, and packed()
 * tells which by looking at the steps.
 */
#include "engine/render/positions.hpp"

#include <algorithm>

namespace tamri {

std::vector<Vec3>& Positions::edit() {
    // Replaces the whole object, so that the steps are emptied too and packed() turns false.
    if (packed()) *this = Positions(unpacked());
    return floats_;
}

std::vector<Vec3> Positions::unpacked() const {
    if (!packed()) return floats_;
    std::vector<Vec3> floats(size());
    for (std::size_t index = 0; index < floats.size(); ++index) floats[index] = (*this)[index];
    return floats;
}

void Positions::pack() {
    if (packed() || floats_.empty()) return;
    Bounds bounds;
    for (const Vec3& position : floats_) bounds.add(position);
    const Vec3 size = bounds.size();
    const float widest = std::max({size.x, size.y, size.z});
    low_ = bounds.min;
    // Positions that all coincide would otherwise divide by zero; with a side of 1 they all get
    // step 0.
    side_ = widest > 0 ? widest : 1.f;
    step_ = side_ / kLargestStep;
    const float steps_per_unit = kLargestStep / side_;
    steps_.resize(floats_.size());
    highest_ = Steps(0);
    // With a side of 2, a position 0.5 above low_ gives 16383.75, plus a half 16384.25, and is
    // kept as 16384.
    for (std::size_t index = 0; index < floats_.size(); ++index) {
        // Rounded to the nearest step by adding a half and cutting, which is quicker than a call for each axis.
        steps_[index] = Steps(glm::clamp((floats_[index] - low_) * steps_per_unit, 0.f, kLargestStep) + 0.5f);
        highest_ = glm::max(highest_, steps_[index]);
    }
    floats_ = std::vector<Vec3>();  // not {}, which would keep the memory
}

Bounds Positions::bounds() const {
    if (packed()) return {low_, unpack(highest_)};
    Bounds bounds;
    for (const Vec3& position : floats_) bounds.add(position);
    return bounds;
}

Mat4 Positions::unpacking() const {
    return Mat4(Vec4(step_, 0, 0, 0), Vec4(0, step_, 0, 0), Vec4(0, 0, step_, 0), Vec4(low_, 1));
}

}  // namespace tamri
