#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/base/math.hpp"

namespace tamri {

/// Where the vertices of a mesh are. While a mesh is built they are floats. Packed, as a shared mesh keeps them, each
/// takes six bytes instead of twelve: sixteen bits an axis, in steps of a cube that begins at the low corner of their
/// bounds and is as wide as their widest side. A position is then off by at most half a step, 1/131070 of that side.
/// The GPU's vertices take the same steps, so what a ray meets is what is drawn.
class Positions {
public:
    using Steps = glm::u16vec3;
    static constexpr float kLargestStep = UINT16_MAX;

    Positions() = default;
    Positions(std::vector<Vec3> floats) : floats_(std::move(floats)) {}  // NOLINT(google-explicit-constructor)
    Positions(std::initializer_list<Vec3> floats) : floats_(floats) {}

    std::size_t size() const { return packed() ? steps_.size() : floats_.size(); }
    bool empty() const { return size() == 0; }
    /// Const, so that changing what it gives cannot compile as if it changed the mesh: that takes `edit`.
    const Vec3 operator[](std::size_t index) const { return packed() ? unpack(steps_[index]) : floats_[index]; }

    /// Goes through them as a range of Vec3, unpacked one by one.
    class Iterator {
    public:
        using value_type = Vec3;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const Positions* positions, std::size_t index) : positions_(positions), index_(index) {}
        const Vec3 operator*() const { return (*positions_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) { return {positions_, index_++}; }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const Positions* positions_ = nullptr;
        std::size_t index_ = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    bool packed() const { return !steps_.empty(); }
    /// The floats, to change or add to; packed positions are unpacked first.
    std::vector<Vec3>& edit();
    std::vector<Vec3> unpacked() const;

    /// Packs them, unless they are already. Their bounds must be finite.
    void pack();
    /// Empty unless packed.
    std::span<const Steps> steps() const { return steps_; }
    /// The position of these steps. Larger steps never give a smaller position, so a box of steps unpacks to a box.
    Vec3 unpack(Steps steps) const { return low_ + Vec3(steps) * step_; }
    /// Of the positions as they are kept: the floats, or once packed the steps unpacked.
    Bounds bounds() const;
    /// From steps as they are stored, whole numbers from 0 to kLargestStep, to the mesh's coordinates. It scales all
    /// axes alike, so that normals keep their directions through it.
    Mat4 unpacking() const;

    bool operator==(const Positions& other) const {
        return floats_ == other.floats_ && steps_ == other.steps_ && low_ == other.low_ && side_ == other.side_;
    }

private:
    std::vector<Vec3> floats_;
    std::vector<Steps> steps_;
    Steps highest_{0};  ///< on each axis; the lowest is 0, at `low_`
    Vec3 low_{0};
    float side_ = 1;
    float step_ = 1 / kLargestStep;  ///< the side over kLargestStep
};

}  // namespace tamri
