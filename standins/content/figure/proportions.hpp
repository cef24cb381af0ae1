#pragma once

#include <array>
#include <vector>

#include "content/figure/field.hpp"

// The measures, in centimetres, that bones, muscles, organs and skin share, so that they fit each other.
namespace tamri::figure {

/// The outline of the trunk or a limb, as a stack of rounded cross-sections. A place on it is given by a
/// height, an angle in degrees (0 in front, 90 towards +X, 180 behind) and a lift above the surface.
class Form {
public:
    struct Section {
        float y, x, half_width, front, back;
    };

    /// Sections run from top to bottom. A squareness of 2 makes them ellipses, and more makes them boxier.
    Form(float squareness, const std::vector<Section>& sections);

    vec3 at(float angle, float y, float lift = 0) const;
    Knot knot(float angle, float y, float lift, float radius) const { return {at(angle, y, lift), radius}; }
    /// The level direction from the form's axis to the point.
    vec3 outward(vec3 point) const;
    /// How far the point is outside the form, measured that way.
    float lift_of(vec3 point) const;
    Field solid(float lift) const;

private:
    /// The centre (x, z) and the two radii at a height.
    vec4 slice(float y) const;
    float radius(vec4 slice, vec3 direction) const;

    float squareness_;
    float top_, bottom_;
    std::vector<vec4> slices_;
};

/// Through the ribs, and under the muscles of the belly.
const Form& trunk();
/// The left limbs, over their muscles.
const Form& arm();
const Form& leg();

constexpr int kVertebrae = 24;
constexpr int kFirstThoracic = 7;
constexpr int kFirstLumbar = 19;
/// The centre of a vertebra's body, from 0 (the atlas) to kVertebrae (the top of the sacrum), and half its width.
Knot vertebra_body(int index);
/// The middle of the vertebral canal behind it.
vec3 vertebral_canal(int index);
/// The middle line of a left rib (1 to 12), from its head to its cartilage; radii are half its height.
Path rib_line(int number);

/// The joints of each left finger or toe, from the base of its metacarpal or metatarsal to its tip; thumb or great toe
/// first. Radii are those of the bones' ends.
const std::array<Path, 5>& fingers();
const std::array<Path, 5>& toes();

/// The outside of the brain case.
Field cranium();
/// The room inside it.
Field cranial_cavity();
/// The left ear and the left half of the soft part of the nose, with their skin.
Field auricle();
Field external_nose();
/// All that lies under the diaphragm.
Field abdominal_dome();

}  // namespace tamri::figure
