/*
 * Makes diseased organs and broken bones by reshaping the healthy structures of the sample figure.
 * Each function takes a structure's shape, splits its surface more finely where small detail needs
 * it, then stains, moves or cuts it by measures, which are functions from a point to a number.
 * Measures depend on the place alone, so the order of steps matters: a stain comes before a move
 * that would shift the points it is measured at. Coordinates are metres, with y up.
 */
#include "content/lesions.hpp"

#include <algorithm>
#include <cmath>

#include "content/figure/cutting.hpp"

namespace tamri::content {
namespace {

using figure::Measure;
using figure::Shape;
using figure::vec3;
using figure::vec4;

constexpr float kCentimetre = 0.01f;
constexpr vec4 kBlood{0.85, 0.16, 0.14, 1};

// As a measure for `refined`, which works where the value is below 0.
float everywhere(vec3) {
    return -1;
}

float wholly(vec3) {
    return 1;
}

/// From 1 at no distance to next to nothing at twice the width.
float bell(float distance, float width) {
    // At a distance equal to the width 0.37 is left, at twice the width 0.02. The square makes the
    // sign of the distance irrelevant.
    return std::exp(-distance * distance / (width * width));
}

/// From -1 to 1, in lumps about `size` across that do not repeat in any plain way.
float lumps(vec3 point, float size) {
    // A sine wave is then about 2.1 sizes long, so a single lump, half a wave, is about one size
    // across.
    const vec3 place = point * (3.f / size);
    const vec3 bent = place + 0.9f * glm::sin(vec3{place.y, place.z, place.x} * 0.61f);
    return (std::sin(bent.x) + std::sin(bent.y) + std::sin(bent.z)) / 3;
}

/// From 1 in the middle of a nodule to 0 in the furrows between them, which are about `size` apart.
float nodules(vec3 point, float size) {
    const vec3 place = point / size;
    float nearest = 1;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` pick one of the cell's eight corners: 5 gives (1, 0, 1).
        const vec3 cell = glm::floor(place) + vec3(corner & 1, corner >> 1 & 1, corner >> 2);
        // Scrambled from the corner alone, so all points around it agree on where its nodule is,
        // and so do repeated calls. The nodule lies up to 0.35 of a cell from the corner along
        // each axis.
        const vec3 jitter = glm::fract(std::sin(glm::dot(cell, vec3{12.9, 78.2, 37.7})) * vec3{437.5, 281.3, 653.1});
        nearest = std::min(nearest, glm::distance(place, cell + 0.7f * (jitter - 0.5f)));
    }
    // Half a cell from the nearest middle this gives 0.6; from about 0.8 of a cell on it is 0.
    return std::max(0.f, 1 - 1.6f * nearest * nearest);
}

/// Moves the surface outwards by what `height` says.
void swell(Shape& shape, const Measure& height) {
    for (std::size_t i = 0; i < shape.positions.size(); ++i) {
        shape.positions[i] += shape.normals[i] * height(shape.positions[i]);
    }
    // The old normals no longer fit the slopes of the moved surface.
    compute_normals(shape);
}

}  // namespace

Shape fractured(const Fracture& fracture) {
    constexpr float kEdge = 0.002f, kBruise = 0.005f, kTooth = 0.008f, kToothDepth = 0.004f;
    // Distance past the break, negative on the side that stays. The lumps make the broken face
    // ragged by up to 4 mm either way.
    const Measure beyond = [&](vec3 point) {
        return glm::dot(point - fracture.at * kCentimetre, glm::normalize(fracture.across)) +
               kToothDepth * lumps(point, kTooth);
    };
    // Only the band within 5 mm of the break is split up, so that the teeth and the bruise have
    // enough vertices to show.
    Shape bone = refined(figure::structure(fracture.bone).shape, kEdge,
                         [&](vec3 point) { return std::abs(beyond(point)) - kBruise; });
    stain(bone, kBlood, [&](vec3 point) { return 0.85f * bell(beyond(point), kBruise); });

    // `clipped` keeps what is below 0, hence the minus for the far side. The fragment has to be
    // taken before `bone` is cut down to the near side; the same measure makes both faces match.
    Shape fragment = clipped(bone, [&](vec3 point) { return -beyond(point); }, kBlood);
    for (vec3& point : fragment.positions) {
        // The shift fades along the fragment. With a reach of 20 cm, a point 5 cm past the break
        // moves by three quarters of it, and one 20 cm or more past it stays, which keeps the next
        // joint in place.
        point += fracture.shift * kCentimetre * std::max(0.f, 1 - beyond(point) / (fracture.reach * kCentimetre));
    }
    bone = clipped(bone, beyond, kBlood);
    append(bone, fragment);
    return bone;
}

Shape dislocated_humerus() {
    constexpr vec3 kShift{-0.024, -0.026, 0.03};
    const vec3 shoulder = figure::landmark("Shoulder_L"), elbow = figure::landmark("Elbow_L");
    Shape bone = figure::structure("Humerus_L").shape;
    // Before the move, while the head is still at the shoulder landmark.
    stain(bone, kBlood, [&](vec3 point) { return 0.5f * bell(glm::distance(point, shoulder), 0.04f); });
    // In full at the height of the shoulder, half as much midway, nothing at the elbow, so the
    // forearm still fits.
    for (vec3& point : bone.positions) point += kShift * (point.y - elbow.y) / (shoulder.y - elbow.y);
    return bone;
}

Shape herniated_disc() {
    Shape disc = refined(figure::structure("Intervertebral_Disc_L4_L5").shape, 0.002f, everywhere);
    const vec3 rupture = nearest_point(disc, bounds(disc).centre() + vec3{0.014, 0, -0.02}).position;
    const Measure near = [&](vec3 point) { return bell(glm::distance(point, rupture), 0.008f); };
    // Stained before it swells: the bulge carries its peak 8 mm from `rupture`, where `near` would
    // be down to 0.37.
    stain(disc, kBlood, [&](vec3 point) { return 2 * near(point); });
    swell(disc, [&](vec3 point) { return 0.008f * near(point); });
    return disc;
}

Shape aortic_aneurysm() {
    constexpr float kBelowRenalArteries = 1.06f;
    Shape aorta = refined(figure::structure("Abdominal_Aorta").shape, 0.003f, everywhere);
    // Measured by height alone, so the vessel widens all round: by 17 mm at the middle, by about 6
    // mm at 24 mm above or below it.
    swell(aorta, [](vec3 point) { return 0.017f * bell(point.y - kBelowRenalArteries, 0.024f); });
    return aorta;
}

Shape inflamed_appendix() {
    Shape appendix = figure::structure("Appendix").shape;
    swell(appendix, [](vec3) { return 0.0035f; });
    stain(appendix, {1, 0.3, 0.3, 1}, wholly);
    return appendix;
}

Shape cirrhotic_liver() {
    constexpr float kNodule = 0.015f;
    Shape liver = refined(figure::structure("Liver").shape, 0.0045f, everywhere);
    stain(liver, {0.55, 0.6, 0.45, 1}, [](vec3 point) { return 1 - nodules(point, kNodule); });
    // Never above 0: the tops of the nodules stay where they are and the furrows sink by up to 4
    // mm. The stain above follows the same pattern and so darkens just those furrows.
    swell(liver, [](vec3 point) { return 0.004f * (nodules(point, kNodule) - 1); });
    return liver;
}

Shape enlarged_spleen() {
    Shape spleen = figure::structure("Spleen").shape;
    // It grows downwards and forwards, from under the ribs.
    const figure::Bounds box = bounds(spleen);
    const vec3 upper_pole{box.high.x, box.high.y, box.low.z};
    // Scaled about a corner of the box, which stays fixed: a point 5 cm below it ends up 9.5 cm
    // below.
    for (vec3& point : spleen.positions) point = upper_pole + (point - upper_pole) * vec3{1.4, 1.9, 1.7};
    compute_normals(spleen);
    return spleen;
}

}  // namespace tamri::content
