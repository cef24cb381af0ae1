#pragma once

#include <gmock/gmock.h>

#include "engine/base/math.hpp"

namespace glm {

template <length_t Length>
void PrintTo(const vec<Length, float>& vector, std::ostream* out) {
    for (length_t i = 0; i < Length; ++i) *out << (i == 0 ? "(" : ", ") << vector[i];
    *out << ")";
}

}  // namespace glm

namespace tamri {

/// Matches a vector or a colour within `tolerance` of `expected`.
MATCHER_P2(IsWithin, tolerance, expected, "") {
    return glm::distance(arg, expected) <= tolerance;
}

template <class Vector>
auto IsAbout(Vector expected) {
    return IsWithin(1e-4f, expected);
}

}  // namespace tamri
