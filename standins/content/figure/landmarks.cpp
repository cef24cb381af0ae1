/*
 * Turns a table of points in centimetres, given for the midline and the left side, into a map in
 * metres that also holds the right side. The map is made on the first call, and both functions
 * read the same one. A point off the midline has two entries, so it is found by its suffixed names
 * alone.
 */
#include <stdexcept>

#include "content/figure/figure.hpp"

namespace tamri::figure {
namespace {

/// In centimetres. A point off the midline is the left one of a pair.
const std::pair<const char*, vec3> kLandmarks[] = {
    // Joint centres
    {"Jaw", {5, 157.6, -0.4}},
    {"Shoulder", {16.6, 139, -2.6}},
    {"Elbow", {21.2, 111.6, -3.4}},
    {"Wrist", {25.4, 88.4, 1.2}},
    {"Hip", {8.6, 89, -1.8}},
    {"Knee", {7.8, 46.6, -2.4}},
    {"Ankle", {7.2, 7.2, -3}},
    // Head and trunk
    {"Vertex", {0, 171.8, -2.5}},
    {"Glabella", {0, 162.2, 7.3}},
    {"Chin", {0, 150.2, 6.6}},
    {"Mastoid_Process", {5.5, 155.6, -3.4}},
    {"Occipital_Protuberance", {0, 159.6, -11.2}},
    {"Spinous_Process_C7", {0, 144.6, -8.2}},
    {"Jugular_Notch", {0, 140, 3.8}},
    {"Sternal_Angle", {0, 135.8, 6.6}},
    {"Xiphoid_Process", {0, 123.2, 10}},
    {"Navel", {0, 104, 10.4}},
    {"Pubic_Symphysis", {0, 87.4, 2.8}},
    {"Iliac_Crest", {12.4, 102.6, -3}},
    {"Anterior_Superior_Iliac_Spine", {12, 97, 3.2}},
    {"Posterior_Superior_Iliac_Spine", {4.2, 97.6, -9.8}},
    {"Ischial_Tuberosity", {5.6, 83.4, -5.4}},
    // Scapula
    {"Acromion", {16.8, 142.2, -3.2}},
    {"Coracoid_Process", {13.6, 139.4, 0.4}},
    {"Glenoid_Cavity", {14.2, 138.6, -3.6}},
    {"Scapular_Spine", {11, 139.8, -8.6}},
    {"Scapular_Superior_Angle", {7, 141.6, -7.4}},
    {"Scapular_Inferior_Angle", {8.4, 126.4, -10.6}},
    // Arm and hand
    {"Humeral_Head", {15, 140.4, -3.2}},
    {"Greater_Tubercle", {19.1, 139.4, -2.4}},
    {"Lesser_Tubercle", {16.9, 138.4, -0.2}},
    {"Deltoid_Tuberosity", {20.1, 127, -2.6}},
    {"Humeral_Medial_Epicondyle", {18, 112.4, -3.8}},
    {"Humeral_Lateral_Epicondyle", {23.9, 112.8, -3.6}},
    {"Olecranon", {20.6, 112.4, -5.8}},
    {"Radial_Tuberosity", {22.4, 106.8, -2.2}},
    {"Radial_Styloid", {27.7, 88.4, 1.3}},
    {"Ulnar_Styloid", {23.2, 88.2, 0.6}},
    {"Middle_Fingertip", {27.7, 70.8, 5.4}},
    // Leg and foot
    {"Femoral_Head", {7.2, 90.6, -1.6}},
    {"Femoral_Neck", {11, 87.4, -1}},
    {"Greater_Trochanter", {15, 87.2, -3}},
    {"Lesser_Trochanter", {9.6, 82.4, -4}},
    {"Femoral_Medial_Epicondyle", {3.9, 47.6, -2.6}},
    {"Femoral_Lateral_Epicondyle", {11.6, 47.6, -2.6}},
    {"Patella", {8, 47, 2.5}},
    {"Tibial_Tuberosity", {8, 39.6, 0.9}},
    {"Fibular_Head", {11.8, 41.6, -4}},
    {"Medial_Malleolus", {4.6, 7, -2.6}},
    {"Lateral_Malleolus", {10.2, 6, -4}},
    {"Heel", {6.6, 2.6, -8.2}},
    {"Great_Toe_Tip", {8.2, 1.4, 14.6}},
};

}  // namespace

const std::map<std::string, vec3, std::less<>>& landmarks() {
    // Initialised once, even if several threads call at the same time, and const from then on, so
    // callers may keep references to it while the program runs.
    static const auto all = [] {
        std::map<std::string, vec3, std::less<>> points;
        for (const auto& [name, centimetres] : kLandmarks) {
            const vec3 point = centimetres * 0.01f;
            // The exact comparison works because midline points are written as 0, which scaling
            // leaves at 0. Any other x, however small, makes a pair.
            if (point.x == 0) {
                // If a name were listed twice, the later point would replace the earlier one.
                points[name] = point;
            } else {
                // `Elbow` at x = 21.2 becomes `Elbow_L` at 0.212 and `Elbow_R` at -0.212; y and z
                // are the same for both.
                points[name + std::string{"_L"}] = point;
                points[name + std::string{"_R"}] = point * vec3{-1, 1, 1};
            }
        }
        return points;
    }();
    return all;
}

// The map's transparent comparison takes a string_view without building a string first. `Vertex`
// is found as it stands, while `Elbow` without a side throws.
vec3 landmark(std::string_view name) {
    const auto found = landmarks().find(name);
    if (found == landmarks().end()) throw std::out_of_range("The figure has no landmark " + std::string{name});
    return found->second;
}

}  // namespace tamri::figure
