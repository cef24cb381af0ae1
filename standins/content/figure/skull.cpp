/*
 * Models the skull, jaw, teeth and hyoid bone and adds them to a plan. The cranium and face are
 * first built as one solid, which add_cranial_bones then divides among the bones in a fixed order,
 * so that neighbours share one continuous surface. Most shapes are drawn for the left side, x > 0,
 * and reflected at the end. The plan's system, region and colour are set before the parts they
 * apply to and stay in force until changed.
 */
#include <cmath>

#include "content/figure/plan.hpp"
#include "content/figure/proportions.hpp"

namespace tamri::figure {
namespace {

constexpr float kCell = 0.15f;

/// The line of the left upper teeth, from the midline back; the lower ones stand a little inside it.
const Path kDentalArch{{0, 0, 7.15, 1}, {1.5, 0, 6.65, 1}, {2.25, 0, 5.3, 1}, {2.6, 0, 3.9, 1}, {2.75, 0, 2.6, 1}};

// Lifts the arch to height y, shifts it back by inset and replaces its radii. With y = 155.1 and
// inset = 0.25 the first knot lands at {0, 155.1, 6.9}.
Field gum_ridge(float y, float inset, float radius) {
    Path line;
    for (const Knot& knot : kDentalArch) line.emplace_back(knot.position + vec3{0, y, -inset}, radius);
    return rod(line);
}

/// The skull without its jaw, in one piece.
Field whole_skull() {
    const Field face = blend(0.9f, {egg({0, 159.2, 3.5}, {5.1, 3.3, 3.2}), egg({0, 156.4, 4.6}, {2.8, 1.9, 2.6}),
                                    gum_ridge(155.1, 0.25, 0.55), egg({0, 157.4, -0.8}, {3.6, 1.6, 3.4})});
    const Field temple = egg({7, 159.2, 1.5}, {2.1, 3.4, 2});
    // The temple is hollowed before the zygomatic arch is added: the arch's knot at {6.2, 158.1,
    // 0} lies inside the temple egg, and a later cut would remove it.
    const Field head = cut(blend(0.8f, {cranium(), face}), 0.9f, {temple});
    const Field orbital_rim = rod({{0.5, 161.8, 6.3, .55},
                                   {3, 161.8, 5.8, .55},
                                   {4.7, 161, 4.6, .5},
                                   {5.05, 159.3, 4.3, .48},
                                   {4.7, 157.8, 4.8, .7},
                                   {3.1, 157.6, 5.8, .55},
                                   {1.4, 158.2, 6.4, .5}});
    const Field cheek = egg({4.6, 157.2, 4.3}, {1.05, 1.05, 1.2});
    const Field zygomatic_arch =
        rod({{5.2, 157.5, 3.7, .55}, {6, 157.8, 1.9, .36}, {6.2, 158.1, 0, .34}, {5.8, 158.5, -1.8, .45}});
    const Field nose = plate({0, 161, 6.6, .45}, {{0, 159, 7.7, .3}, {0.9, 158, 7, .3}, {1.3, 156.6, 6.6, .35}});
    const Field mastoid = rod({{4.8, 158.2, -3.6, 1.1}, {5.1, 156.1, -3.2, .5}});
    const Field styloid = rod({{3.9, 157, -1.8, .3}, {3.5, 154.6, -1, .14}});
    const Field condyle = egg({1.6, 156, -3.3}, {0.7, 0.6, 1.2});
    const Field solid = blend(0.7f, {head, orbital_rim, cheek, zygomatic_arch, nose, mastoid, styloid, condyle});

    const Field orbit = blend(
        0.6f, {block({2.9, 159.7, 6.6}, {1.8, 1.65, 2.4}, 1.45f), rod({{2.8, 159.7, 4.8, 1.4}, {1.8, 160, 2.2, .5}})});
    const Field nasal_opening =
        blend(0.5f, {egg({0.6, 156.9, 6.5}, {0.62, 0.8, 3.4}), egg({0.3, 157.8, 6.5}, {0.5, 1.1, 3})});
    // The openings are cut from the finished blend, since smoothing in more solids afterwards
    // could fill them again.
    return symmetric(cut(solid, 0.25f,
                         {cranial_cavity(), orbit, nasal_opening, egg({0, 154.2, 4}, {1.9, 1.2, 2.3}),
                          rod({{7, 157.6, -1.9, .5}, {4.8, 157.6, -1.8, .35}}),
                          rod({{0, 154, -4.1, 1.3}, {0, 158, -4.1, 1.3}}), ball({2.7, 157, 6.35}, 0.18f)}));
}

/// The sockets are too wide to count as hollows, but a skull does not look like one unless they are dark.
vec3 orbit_shadow(vec3 point) {
    const float distance = glm::distance(vec3{std::abs(point.x), point.y, point.z}, vec3{2.5, 159.8, 3.4});
    // Brightness is halved within 1.7 of the centre and unchanged from 2.9 outwards; half way, at
    // 2.3, it is 0.75.
    return vec3{glm::mix(0.5f, 1.f, glm::smoothstep(1.7f, 2.9f, distance))};
}

/// Shares the skull out among its bones: each takes what is left of it within its territory.
void add_cranial_bones(Plan& plan) {
    struct Bone {
        Text text;
        bool paired;
        Field territory;
    };
    // The order decides who owns shared ground. The nasal block overlaps the maxilla's, so it
    // comes first, and the parietal bone's large block comes last to take what remains. Skull
    // outside all the territories would end up in no bone.
    const Bone bones[] = {
        {{"nasal bone", "鼻骨", "成对的长方形小骨片，构成鼻背。",
          "A small oblong bone that forms the bridge of the nose."},
         true,
         block({0, 159.7, 7.7}, {0.75, 1.4, 1.4}, 0.3f)},
        {{"zygomatic bone", "颧骨", "构成面颊的隆起和眶的外下壁。",
          "Forms the prominence of the cheek and the outer rim of the orbit."},
         true,
         block({5.6, 158.2, 4.3}, {2.1, 2.6, 2.7}, 0.8f)},
        {{"maxilla", "上颌骨", "容纳上列牙，参与构成眶、鼻腔和硬腭。",
          "Bears the upper teeth and helps form the orbit, nose and hard palate."},
         true,
         block({0, 156.8, 5.8}, {4.6, 3.9, 4}, 0.8f)},
        {{"frontal bone", "额骨", "构成前额和眶的上壁。", "Forms the forehead and the roofs of the orbits."},
         false,
         overlap(block({0, 167, 4}, {8, 6.6, 6.5}, 0.3f), 0.3f, {beyond({0, 162, 2}, {0, 0.3, 1})})},
        {{"temporal bone", "颞骨", "位于颅的侧面和底部，内藏中耳和内耳。",
          "Lies at the side and base of the skull and houses the middle and inner ear."},
         true,
         blend(0.5f, {egg({6.2, 159.4, -1.8}, {3.4, 4, 3.7}), egg({5.4, 156.6, -3}, {2.8, 3, 2.8}),
                      ball({6.3, 157.8, 1}, 1.2f)})},
        {{"sphenoid bone", "蝶骨", "位于颅底中央，形似蝴蝶，垂体窝容纳垂体。",
          "The butterfly-shaped bone in the skull base that cradles the pituitary gland."},
         false,
         block({0, 158, 2}, {7.5, 4.4, 3.2}, 0.5f)},
        {{"occipital bone", "枕骨", "位于颅的后下部，脊髓经其枕骨大孔与脑相续。",
          "Forms the back of the skull base, around the foramen magnum."},
         false,
         blend(0.5f, {egg({0, 157, -9}, {6, 8.6, 6}), block({0, 156, -3.5}, {5.5, 2.6, 4}, 1)})},
        {{"parietal bone", "顶骨", "四边形扁骨，构成颅顶的中部和侧壁。",
          "A four-sided plate that forms the roof and side of the cranium."},
         true,
         block({0, 165, -4}, {8.5, 8, 9}, 0)},
    };
    constexpr float kSuture = 0.12f;
    const Field skull = whole_skull();
    const Field left_half = block({5, 163, 0}, {5, 12, 14}, 0);
    std::vector<Field> taken;
    for (const auto& [text, paired, outline] : bones) {
        // Rippling comes before the reflection, so the wavy outline matches on both sides.
        const Field territory = symmetric(rippled(outline, 1.3f, 0.07f));
        // A bone may reach 0.03 past its own territory but stops at the ungrown edge of those
        // already taken. Neighbouring limits therefore overlap by 0.03 instead of leaving a gap,
        // while kSuture softens the edge where skull and limits meet.
        std::vector<Field> limits{cut(grown(territory, 0.03f), 0, taken)};
        // A paired bone is modelled on the left only. The half block starts at x = 0 and grows to
        // -0.03, so the two sides overlap slightly at the midline.
        if (paired) limits.push_back(grown(left_half, 0.03f));
        plan.one(text, Solid{overlap(skull, kSuture, limits), kCell, orbit_shadow, skull}).paired = paired;
        // The territory is recorded with both sides, even for a paired bone, so that a later
        // unpaired one keeps clear of both.
        taken.push_back(territory);
    }
}

Field mandible() {
    const Field body = blend(
        0.9f, {gum_ridge(152.2, 0.5, 0.5),
               rod({{0, 150.5, 6.3, .6}, {1.4, 150.5, 5.7, .55}, {3, 151.2, 3.3, .5}, {4.4, 152.2, 0.6, .42}}),
               rod({{0, 151.4, 6.2, .45}, {1.6, 151.4, 5.7, .45}, {2.9, 151.8, 3.5, .5}, {3.7, 152.6, 1.9, .45}})});
    // The rim ends on the point it began with, which closes the loop around the hub.
    const Field ramus = plate({4.4, 154.4, 1, .25}, {{3.2, 152, 2.8, .35},
                                                     {4.5, 152.3, 0.2, .3},
                                                     {4.8, 154.6, -0.4, .3},
                                                     {5, 157, -0.5, .32},
                                                     {4.7, 155.7, 0.8, .17},
                                                     {4.6, 157.1, 2.1, .17},
                                                     {4, 154.4, 2.3, .28},
                                                     {3.2, 152, 2.8, .35}});
    return symmetric(cut(blend(0.4f, {body, ramus, egg({5, 157.3, -0.5}, {0.85, 0.42, 0.48})}), 0.1f,
                         {ball({2.5, 151.4, 5.25}, 0.18f)}));
}

/// Seven teeth a side; `down` is 1 for the upper row, whose crowns point down, and -1 for the lower.
Shape teeth(float down) {
    struct Tooth {
        float place, half_width, half_depth;
    };
    // Places are positions along kDentalArch in [0, 1]. They must stay at or below 0.98, because
    // the loop also samples the arch 0.02 further on.
    constexpr Tooth kTeeth[] = {{.065, .4, .2},  {.19, .33, .2},  {.31, .35, .3}, {.44, .32, .38},
                                {.565, .32, .4}, {.73, .48, .46}, {.93, .46, .46}};
    Shape row;
    for (const auto& [place, half_width, half_depth] : kTeeth) {
        const vec3 foot = along(kDentalArch, place).position;
        // A short step along the arch gives its direction, and only the angle matters. The tooth
        // is built with its width along x, then turned about the vertical to follow the arch.
        const vec3 ahead = along(kDentalArch, place + 0.02f).position - foot;
        const Field tooth = blend(0.3f, {block({0, 0, 0}, {half_width, 0.44, half_depth}, 0.19f),
                                         rod({{0, 0.4f * down, -0.03, 0.24}, {0, 1.2f * down, -0.25, 0.12}})});
        // The rows meet at y = 153.62. Upper crowns are centred at 154.06 and lower ones at
        // 153.18, each 0.44 from that plane, which is also the block's half height. The lower row
        // stands 0.22 further back.
        const vec3 centre = foot + vec3{0, 153.62f + 0.44f * down, down > 0 ? 0 : -0.22f};
        append(row, mesh(placed(tooth, centre, glm::degrees(std::atan2(-ahead.z, ahead.x)), {0, 1, 0}), 0.08f, 0.02f));
    }
    // mirrored() takes its argument by value, so the reflection is a finished copy before append
    // starts to change row.
    append(row, mirrored(row));
    return row;
}

}  // namespace

void add_skull(Plan& plan) {
    plan.system = System::skeleton;
    plan.region = Region::head;
    plan.colour = kBone;
    add_cranial_bones(plan);
    plan.one({"mandible", "下颌骨", "面颅中最大的骨，与颞骨构成颞下颌关节。",
              "The lower jaw, which hinges on the temporal bones."},
             Solid{mandible(), kCell});
    plan.colour = rgb(0xFAF7EE);
    plan.one({"upper teeth", "上颌牙", "嵌于上颌骨牙槽内的切牙、尖牙、前磨牙和磨牙。",
              "The incisors, canines, premolars and molars of the maxillae."},
             teeth(1));
    plan.one({"lower teeth", "下颌牙", "嵌于下颌骨牙槽内，与上颌牙咬合以切磨食物。",
              "The teeth of the mandible, which bite against the upper row."},
             teeth(-1));
    // The teeth changed the colour, so it is set back to bone. The hyoid's path already runs from
    // x = -1.8 to 1.8 and needs no reflection.
    plan.colour = kBone;
    plan.region = Region::neck;
    plan.one({"hyoid bone", "舌骨", "马蹄形小骨，不与其他骨成关节，供舌肌附着。",
              "A U-shaped bone that anchors the tongue and meets no other bone."},
             tube({{-1.8, 151.2, -0.3, .16},
                   {-1.4, 150.6, 1.4, .22},
                   {0, 150.3, 2.3, .36},
                   {1.4, 150.6, 1.4, .22},
                   {1.8, 151.2, -0.3, .16}}));
}

}  // namespace tamri::figure
