// The aids to finding points: the bone-proportional measurements, and the landmarks that can be felt.
#include <fmt/format.h>

#include "content/acupoints/acupoint_parts.hpp"
#include "content/sample_body.hpp"

namespace tamri::content {
namespace {

using figure::vec3;

/// A distance that is taken as so many cun. Its ends are in the figure's centimetres, clear of the skin.
struct Measure {
    const char* name;
    int cun;
    vec3 from, to;
    // The side the rule is read from: the marks lie square to it, and it decides the side of the
    // plate.
    vec3 facing{0, 0, 1};
};

// The cun follow the body's proportions and not kCun: the 21 cm from the breastbone to the navel
// count as 8, about 2.6 cm each, while the 18 cm between the nipples also count as 8, 2.25 cm
// each.
const Measure kMeasures[] = {
    {"两额角发际之间", 9, {-5.4, 168, 8.6}, {5.4, 168, 8.6}},
    {"胸骨上窝至剑胸结合", 9, {0, 141, 8}, {0, 125, 13}},
    {"剑胸结合至脐中", 8, {0, 125, 13}, {0, 104, 13}},
    {"脐中至耻骨联合上缘", 5, {0, 104, 13}, {0, 89, 10}},
    {"两乳头之间", 8, {9, 127.6, 13.6}, {-9, 127.6, 13.6}},
    {"腋前纹头至肘横纹", 9, {24.8, 130, 0}, {27.4, 111.6, 0}},
    {"肘横纹至腕横纹", 12, {27.8, 111.6, 0}, {30.6, 88, 2}},
    {"股骨大转子至腘横纹", 19, {18, 87, 6}, {15.4, 46, 2}},
    {"腘横纹至外踝尖", 16, {15.4, 46, 2}, {13.4, 6.4, 0}},
    {"耻骨联合上缘至髌底", 18, {-7, 89, 9.6}, {-7, 49.6, 7}},
    {"胫骨内侧髁下方至内踝尖", 13, {-1.2, 40.6, 1}, {-2, 7, 0}},
    {"肩胛骨内侧缘至后正中线", 3, {7, 134, -14}, {0, 134, -14}, {0, 0, -1}},
    {"两乳突之间", 9, {6.4, 155.6, -12.6}, {-6.4, 155.6, -12.6}, {0, 0, -1}},
    {"臀沟至腘横纹", 14, {9, 79, -12}, {8, 46, -10}, {0, 0, -1}},
};

struct Landmark {
    const char* key;
    const char* chinese;
    const char* english;
};

// A paired landmark stands on one side only, left or right by the ending of its key. The key has
// to be one that figure::landmark() knows.
constexpr Landmark kLandmarks[] = {
    {"Glabella", "眉间", "Glabella"},
    {"Mastoid_Process_L", "乳突", "Mastoid"},
    {"Occipital_Protuberance", "枕外隆凸", "Inion"},
    {"Spinous_Process_C7", "第7颈椎棘突", "C7 spine"},
    {"Jugular_Notch", "胸骨上窝", "Jugular notch"},
    {"Sternal_Angle", "胸骨角", "Sternal angle"},
    {"Xiphoid_Process", "剑突", "Xiphoid"},
    {"Navel", "脐", "Navel"},
    {"Pubic_Symphysis", "耻骨联合", "Pubis"},
    {"Acromion_R", "肩峰", "Acromion"},
    {"Scapular_Spine_L", "肩胛冈", "Scapular spine"},
    {"Scapular_Inferior_Angle_L", "肩胛下角", "Inferior angle"},
    {"Anterior_Superior_Iliac_Spine_R", "髂前上棘", "ASIS"},
    {"Posterior_Superior_Iliac_Spine_L", "髂后上棘", "PSIS"},
    {"Humeral_Lateral_Epicondyle_R", "肱骨外上髁", "Epicondyle"},
    {"Olecranon_R", "肘尖", "Olecranon"},
    {"Radial_Styloid_L", "桡骨茎突", "Styloid"},
    {"Greater_Trochanter_R", "股骨大转子", "Trochanter"},
    {"Patella_R", "髌骨", "Patella"},
    {"Tibial_Tuberosity_R", "胫骨粗隆", "Tibial tuberosity"},
    {"Fibular_Head_L", "腓骨头", "Fibular head"},
    {"Medial_Malleolus_L", "内踝尖", "Medial malleolus"},
    {"Lateral_Malleolus_R", "外踝尖", "Lateral malleolus"},
};

/// A rule with a mark at every cun.
NodeTemplate rule_of(const Measure& measure) {
    constexpr float kRadius = 0.0028f, kMarkRadius = 0.0014f, kMark = 0.007f, kEndMark = 0.014f;
    // From centimetres to the unit of the radii: a height of 168 becomes 1.68.
    const vec3 from = measure.from / 100.f, to = measure.to / 100.f;
    // Square to both the rule and the way it faces. A measure must therefore not run along its
    // facing, where the cross product would be zero and have no direction.
    const vec3 across = glm::normalize(glm::cross(to - from, measure.facing));
    figure::Shape shape = figure::tube({{from, kRadius}, {to, kRadius}}, 6, 1);
    // Both ends count, so 9 cun get 10 marks.
    for (int mark = 0; mark <= measure.cun; ++mark) {
        const vec3 middle = glm::mix(from, to, static_cast<float>(mark) / measure.cun);
        // The remainder is 0 at the first and the last mark, which are thus twice as long as those
        // between.
        const vec3 half = across * (mark % measure.cun ? kMark : kEndMark);
        append(shape, figure::tube({{middle - half, kMarkRadius}, {middle + half, kMarkRadius}}, 4, 1));
    }
    // On a rule of 8 cun this lies at 4.4, between two marks rather than on the middle one.
    const SkinPlace middle{to_world(glm::mix(from, to, 0.55f)), measure.facing};
    // The sign of facing.z mirrors the test for rules on the back, where the viewer's left and
    // right change places. A rule within 0.05 of the midline has its plate on the right.
    const bool outwards = middle.position.x * measure.facing.z <= 0.05f;
    const std::string cun = std::to_string(measure.cun);
    return {.name = fmt::format("{}：{}寸", measure.name, cun),
            .tag = "gudufencun",
            .mesh = share_mesh(to_world(shape)),
            .material = make_material(colors::kWhite, Shader::Unlit),
            .collision = NodeTemplate::Collision::Box,
            .children = {{.name = "Middle",
                          .transform = standing_on(middle),
                          .children = {name_plate("Plate", cun + "寸", cun + " cun", outwards)}}}};
}

}  // namespace

NodeTemplate measurement_model() {
    NodeTemplate model{.name = "Measurements"};
    for (const Measure& measure : kMeasures) model.children.push_back(rule_of(measure));
    return model;
}

NodeTemplate landmark_model() {
    const MeshPtr knob = sphere_mesh(0.009f);
    NodeTemplate model{.name = "Landmarks"};
    for (const Landmark& landmark : kLandmarks) {
        // Moves the landmark to the nearest point of the skin, whose normal then says which way
        // the knob and its plate stand.
        const auto felt = figure::nearest_point(figure::structure("Skin").shape, figure::landmark(landmark.key));
        const SkinPlace place{to_world(felt.position), to_world_direction(felt.normal)};
        // Only a normal that points well to the back swaps the sides; one that points sideways,
        // with z near 0, counts as the front and so still has a clear sign.
        const bool outwards = place.position.x * (place.normal.z < -0.5f ? -1 : 1) <= 0.01f;
        model.children.push_back({.name = landmark.chinese,
                                  .tag = "jiegoubiaozhi",
                                  .transform = standing_on(place),
                                  .mesh = knob,
                                  .material = tissue_material(colors::kBlue, 0.6f),
                                  .collision = NodeTemplate::Collision::Sphere,
                                  .children = {name_plate("Plate", landmark.chinese, landmark.english, outwards)}});
    }
    return model;
}

}  // namespace tamri::content
