#include "content/figure/figure.hpp"

#include <algorithm>
#include <stdexcept>

namespace tamri::figure {

const std::vector<Structure>& body() {
    static const auto all = [] {
        std::vector<Structure> parts;
        const auto pair = [&](std::string name, std::string chinese, std::string english, System system, Region region,
                              vec4 colour, const char* from, const char* to, float radius, float forward) {
            const vec3 shift{0, 0, forward};
            const Shape shape = tube({{landmark(from) + shift, radius}, {landmark(to) + shift, radius}});
            parts.push_back({name + "_L", "左" + chinese, "Left " + english, chinese + "。", "The " + english + ".",
                             system, region, Side::left, 1, colour, shape});
            parts.push_back({name + "_R", "右" + chinese, "Right " + english, chinese + "。", "The " + english + ".",
                             system, region, Side::right, 1, colour, mirrored(shape)});
        };
        const vec4 bone{0.9, 0.86, 0.76, 1}, flesh{0.7, 0.25, 0.2, 1};
        using enum System;
        using enum Region;
        pair("Humerus", "肱骨", "humerus", skeleton, upper_limb, bone, "Shoulder_L", "Elbow_L", 0.015, 0);
        pair("Radius", "桡骨", "radius", skeleton, upper_limb, bone, "Elbow_L", "Wrist_L", 0.01, 0);
        pair("Femur", "股骨", "femur", skeleton, lower_limb, bone, "Hip_L", "Knee_L", 0.02, 0);
        pair("Tibia", "胫骨", "tibia", skeleton, lower_limb, bone, "Knee_L", "Ankle_L", 0.02, 0);
        pair("Biceps_Brachii", "肱二头肌", "biceps brachii", muscles, upper_limb, flesh, "Shoulder_L", "Elbow_L", 0.02,
             0.03);
        parts.push_back({"Skin",
                         "皮肤",
                         "Skin",
                         "覆盖全身。",
                         "Covers the body.",
                         skin,
                         thorax,
                         Side::middle,
                         1,
                         {0.9, 0.72, 0.6, 1},
                         ellipsoid({0, 1.3, 0}, {0.15, 0.43, 0.11})});
        return parts;
    }();
    return all;
}

const Structure* find_structure(std::string_view name) {
    const auto found = std::ranges::find(body(), name, &Structure::name);
    return found == body().end() ? nullptr : &*found;
}

const Structure& structure(std::string_view name) {
    if (const Structure* found = find_structure(name)) return *found;
    throw std::out_of_range("The figure has no structure " + std::string{name});
}

}  // namespace tamri::figure
