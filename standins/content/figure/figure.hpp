#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/figure/shape.hpp"

/// The sample body: a schematic adult, 1.73 m tall, in the anatomical position. Right-handed, in metres, +Y up, soles
/// at y = 0, facing +Z, the body's left at +X. Everything here may be called from any thread.
namespace tamri::figure {

enum class System {
    skeleton,
    joints,  ///< Discs, cartilages, ligaments and fasciae.
    muscles,
    arteries,
    veins,
    nerves,  ///< Brain, spinal cord and peripheral nerves.
    lymphatics,
    heart,
    respiratory,
    digestive,
    urinary,
    endocrine,
    senses,
    skin,
};
enum class Region { head, neck, thorax, abdomen, pelvis, back, upper_limb, lower_limb };
enum class Side { middle, left, right };

/// Where a muscle is fixed: a point on a bone. An end in skin or in a tendinous sheet is given on the bone beneath it.
struct Attachment {
    std::string bone;  ///< The name of a structure.
    vec3 point;
};

/// One named part of the body.
struct Structure {
    std::string name;     ///< ASCII and unique; a pair ends in "_L" and "_R": "Femur_L", "Biceps_Brachii_R", "Skin".
    std::string chinese;  ///< With the side, if it is one of a pair: "左股骨".
    std::string english;  ///< "Left femur".
    std::string note;     ///< One line, in Chinese.
    std::string note_english;
    System system = System::skeleton;
    Region region = Region::thorax;
    Side side = Side::middle;
    int layer = 1;   ///< Within its system, from 1 (deepest) to at most 3.
    vec4 colour{1};  ///< sRGB, as are the shape's colours, which multiply it.
    Shape shape;
    std::optional<Attachment> origin;  ///< Muscles only.
    std::optional<Attachment> insertion;
};

/// Every structure, in the order of `System`. Built on first use, on all cores, and the same every time.
const std::vector<Structure>& body();
/// Null if there is no such structure.
const Structure* find_structure(std::string_view name);
/// Throws std::out_of_range if there is no such structure.
const Structure& structure(std::string_view name);

/// The colour to use without the shape's colours, or for a cut face: a muscle's own `colour` is that of its tendon.
vec4 tissue_colour(const Structure& structure);

/// Joint centres and bony points by name. A pair ends in "_L" and "_R": "Elbow_L", "Acromion_R", "Vertex".
const std::map<std::string, vec3, std::less<>>& landmarks();
/// Throws std::out_of_range if there is no such landmark.
vec3 landmark(std::string_view name);

}  // namespace tamri::figure
