#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/math.hpp"

namespace tamri {

/// A direction in four bytes rather than twelve: ten bits for each axis, in the form that a GPU reads as a normalised
/// GL_INT_2_10_10_10_REV, so that vertices take it as it is. Any direction comes back as a unit vector within a tenth
/// of a degree of what it was; a zero vector stays zero.
class PackedNormal {
public:
    PackedNormal() = default;
    PackedNormal(Vec3 direction);  // NOLINT(google-explicit-constructor): stored wherever a direction is given
    operator Vec3() const;         // NOLINT(google-explicit-constructor): read wherever a direction is

    /// x in the lowest ten bits, then y and z, each a signed number of 511ths; the top two bits are zero.
    std::uint32_t bits() const { return bits_; }

    bool operator==(const PackedNormal&) const = default;

private:
    std::uint32_t bits_ = 0;
};

static_assert(sizeof(PackedNormal) == 4);

std::vector<PackedNormal> packed_normals(std::span<const Vec3> directions);
std::vector<Vec3> unpacked_normals(std::span<const PackedNormal> normals);

}  // namespace tamri
