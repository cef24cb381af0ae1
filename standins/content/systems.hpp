#pragma once

#include <span>
#include <string_view>

#include "engine/base/math.hpp"

// How structures are sorted, in the sample figure and in atlases alike.
namespace tamri::content {

/// The groups of the layer menu, in its order. Each value is the group's `rm_id`.
enum class MenuGroup { Skin = 1, Muscles, Bones, Joints, Organs, Arteries, Veins, Nerves, Lymphatics };
inline constexpr int kMenuLayers = 5;

struct BodySystem {
    std::string_view key;
    std::string_view chinese;  ///< its label in the search tree
    std::string_view english;
    MenuGroup group;
    Color colour;  ///< for structures that bring none of their own
    float gloss;
};

struct BodyRegion {
    std::string_view key;
    std::string_view chinese;
    std::string_view english;
};

/// The system of that key; for an unknown key, the one whose key is "other".
const BodySystem& body_system(std::string_view key);
/// Null for an unknown key.
const BodyRegion* body_region(std::string_view key);
/// From head to foot, in the order of figure::Region.
std::span<const BodyRegion> body_regions();

}  // namespace tamri::content
