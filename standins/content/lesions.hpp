#pragma once

#include "content/figure/figure.hpp"

// Diseased forms of the sample figure's structures, in its coordinates. Any thread may call these.
namespace tamri::content {

/// A break across a bone of the left side. Lengths are centimetres.
struct Fracture {
    const char* bone;
    figure::vec3 at;      ///< a point of the break
    figure::vec3 across;  ///< from there into the fragment that moves
    figure::vec3 shift;   ///< of that fragment's broken end
    float reach;          ///< how far from the break the fragment is still in place
};
inline constexpr Fracture kFemoralNeckFracture{"Femur_L", {10, 87.9, -1.5}, {0.8, -0.6, 0}, {1, 0.7, 0.3}, 42};
inline constexpr Fracture kFemoralShaftFracture{"Femur_L", {10.5, 67, -1}, {0.5, -1, 0}, {1.5, -0.5, 0.4}, 20};
inline constexpr Fracture kHumeralNeckFracture{"Humerus_L", {17.5, 134.5, -2.6}, {0.25, -1, 0}, {-0.8, -0.6, 0.5}, 22};
inline constexpr Fracture kClavicleFracture{"Clavicle_L", {9, 141, 1}, {1, 0.25, -0.5}, {0.3, -0.9, 0}, 9};
inline constexpr Fracture kTibialShaftFracture{"Tibia_L", {7.4, 20, -2}, {0.9, -1, 0}, {0.9, -0.4, 0.2}, 10};
inline constexpr Fracture kScapularFracture{"Scapula_L", {10, 133, -9}, {0.3, -1, 0}, {0.2, -0.5, -0.2}, 40};

figure::Shape fractured(const Fracture& fracture);

/// The left humerus with its head under the coracoid process.
figure::Shape dislocated_humerus();
/// The disc between the last two lumbar vertebrae, bulging backwards and to the left.
figure::Shape herniated_disc();
figure::Shape aortic_aneurysm();
figure::Shape inflamed_appendix();
figure::Shape cirrhotic_liver();
figure::Shape enlarged_spleen();

}  // namespace tamri::content
