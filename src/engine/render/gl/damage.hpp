#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gl/objects.hpp"

namespace tamri::gl {

/// One thing on the screen: a signature of all that decides its look, and the pixels that it may touch.
struct Patch {
    std::uint64_t signature;
    Region area;

    bool operator==(const Patch&) const = default;
};

/// A few regions that do not overlap, outside which two screens look the same. Each lists its patches back to front.
std::vector<Region> damage_between(std::span<const Patch> before, std::span<const Patch> after);

}  // namespace tamri::gl
