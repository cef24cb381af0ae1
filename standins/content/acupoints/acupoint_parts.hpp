#pragma once

#include "content/content.hpp"
#include "content/meridians.hpp"
#include "content/part.hpp"

// The pieces of the "acu" contents. modules/acupoints/acupoint_model.hpp describes the model's layout.
namespace tamri::content {

/// The body inch by which points are found and needles are measured, for this figure's limbs.
inline constexpr float kCun = 0.021f;
/// The content row of the structures that lie over the points of the flank.
inline constexpr const char* kArmsRow = "AA_ARMS";

/// The names of a point's spheres: "LI4_L" and "LI4_R", or "CV12" alone.
std::vector<std::string> sphere_names(const Meridian& meridian, const Acupoint& point);
/// Empty for a point that must not be needled.
std::string needle_name(const Acupoint& point, const std::string& sphere);
std::string line_name(const Meridian& meridian);

/// The skin in the regions that needling takes away, for the archive "skin_regions".
std::vector<Part> skin_regions();
/// The lines, points, boards and needles of all meridians: the model's first child.
NodeTemplate meridian_layer();
NodeTemplate measurement_model();
NodeTemplate landmark_model();
/// Sections through well-known points, each named by the point's code.
Bytes section_archive();

// What these share.

/// A node on the skin, with +z along its normal.
Transform standing_on(const SkinPlace& place, float lift = 0);
/// A thin tube along each course, just above the skin.
Mesh cords(const std::vector<std::vector<SkinPlace>>& courses, float radius);
/// A small sphere that is cheap to draw by the hundred.
Mesh bead(float radius);
/// A needle whose tip is `depth` past `entry` in the direction `inward`.
NodeTemplate needle(std::string name, Vec3 entry, Vec3 inward, float depth);
NodeTemplate world_text(const std::string& chinese, const std::string& english, float height);
/// A plate that faces the camera beside its parent, to the right or else to the left; its first child is its face.
NodeTemplate name_plate(std::string name, const std::string& chinese, const std::string& english, bool to_the_right);

}  // namespace tamri::content
