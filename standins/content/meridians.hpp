#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/base/math.hpp"

// The fourteen meridians and their chief points, placed on the skin of the sample figure. Places are in the viewer's
// world and on the body's left; `on_right` gives the other side. Any thread may call these.
namespace tamri::content {

/// A place on the skin, with the outward normal there.
struct SkinPlace {
    Vec3 position{0};
    Vec3 normal{0, 0, 1};
};

inline SkinPlace on_right(const SkinPlace& left) {
    constexpr Vec3 kMirror{-1, 1, 1};
    return {left.position * kMirror, left.normal * kMirror};
}

/// How a point is needled.
struct Needling {
    std::string text;  ///< "直刺0.5～0.8寸。"
    float angle = 90;  ///< to the skin, in degrees
    float depth = 0;   ///< the least, in cun; 0 for a point that must not be needled
};

struct Acupoint {
    std::string code;      ///< "LI4"
    std::string chinese;   ///< "合谷"
    std::string pinyin;    ///< "Hegu"
    std::string category;  ///< "原穴"; may be empty
    std::string location;
    std::string indications;  ///< as tradition gives them
    Needling needling;
    SkinPlace place;
};

struct Meridian {
    std::string code;     ///< "LI"
    std::string chinese;  ///< "手阳明大肠经"
    std::string english;  ///< "Large intestine meridian"
    Color colour;
    bool paired = true;  ///< false for the two vessels in the midline
    bool yin = false;
    std::vector<Acupoint> points;
    /// Its line over the skin, in steps of about a centimetre. A meridian that branches has several stretches.
    std::vector<std::vector<SkinPlace>> courses;
};

/// In the order of their flow, then the governor and conception vessels. Built on first use.
const std::vector<Meridian>& meridians();

/// The smooth line over the skin through `stops`, which lie on it or near it.
std::vector<SkinPlace> course_over_skin(std::span<const Vec3> stops);

}  // namespace tamri::content
