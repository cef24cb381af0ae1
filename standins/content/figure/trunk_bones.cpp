/*
 * Models the spine, sacrum, coccyx, ribs, costal cartilages and sternum and adds them to a plan.
 * Vertebrae are generated from one parametric recipe: an index selects the region of the spine,
 * and the positions of the neighbours set height and tilt. They are built about the origin and
 * then placed on the spine's line, while ribs and cartilages are flat straps that follow the
 * trunk's surface. The spine comes first, because the rib cage uses the plan settings it leaves
 * behind.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "content/figure/plan.hpp"
#include "content/figure/proportions.hpp"

namespace tamri::figure {
namespace {

constexpr float kBodyShare = 0.74f;  // of the step from one vertebra to the next; the rest is disc

struct SpinePart {
    int first;
    char letter;
    const char *english, *chinese, *note, *note_english;
};
// Sorted by first index, as part_of requires. The sacral entry leaves both notes null; it is
// reached only as the lower neighbour of the last disc, for its letter and name.
constexpr SpinePart kSpineParts[] = {
    {0, 'C', "cervical", "颈", "椎体较小，横突有孔。", "Has a small body and a foramen in each transverse process."},
    {kFirstThoracic, 'T', "thoracic", "胸", "椎体侧面有肋凹，与肋相关节。", "Bears facets for the heads of the ribs."},
    {kFirstLumbar, 'L', "lumbar", "腰", "椎体粗壮以承重，棘突呈板状水平后伸。",
     "Has a massive weight-bearing body and a broad, level spinous process."},
    {kVertebrae, 'S', "sacral", "骶"},
};

const SpinePart& part_of(int index) {
    // Counts the boundaries that index has reached: kFirstLumbar passes two of them and selects
    // entry 2, the lumbar one.
    return kSpineParts[(index >= kFirstThoracic) + (index >= kFirstLumbar) + (index >= kVertebrae)];
}

int number_of(int index) {
    // Numbers restart at 1 in each part, so index kVertebrae gives 1 and the last disc is labelled
    // as ending at S1.
    return index - part_of(index).first + 1;
}

/// A waisted drum about the origin, wider than deep.
Field drum(float radius, float half_height, float waist) {
    return {{-vec3{radius, half_height, radius}, {radius, half_height, radius}}, [=](vec3 p) {
                constexpr float kRounding = 0.15f;
                // Capped at 1, or the waist term below would turn negative beyond the ends and
                // widen the drum there.
                const float level = std::min(1.f, std::abs(p.y) / half_height);
                // Dividing z by 0.78 makes the depth 78% of the width. The waist is full at
                // mid-height and fades to nothing at the ends: radius 2 with waist 0.24 narrows to
                // 1.76. A negative waist bulges instead, as the discs do.
                const float side = glm::length(vec2{p.x, p.z / 0.78f}) - radius + waist * (1 - level * level);
                const vec2 q = vec2{side, std::abs(p.y) - half_height} + kRounding;
                // The profile is treated as a box shrunk by kRounding and then grown by the same
                // amount, which rounds its edges without changing its size.
                return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - kRounding;
            }};
}

/// Sets a solid across the line of the spine between two places on it.
Field across_spine(Field solid, vec3 centre, vec3 above, vec3 below) {
    // The angle is the lean of the line from the vertical in the y-z plane: 0 when above is
    // straight over below, and 45 degrees when it is as far forward as it is up.
    return placed(std::move(solid), centre, glm::degrees(std::atan2(above.z - below.z, above.y - below.y)), {1, 0, 0});
}

Field atlas() {
    const Field ring = rod({{0, 0, 1, .3}, {1.5, 0, 0.2, .4}, {1.7, 0, -1.6, .3}, {0, 0, -3.1, .33}});
    const Field half =
        blend(0.3f, {ring, egg({1.6, 0.1, -0.4}, {0.7, 0.7, 1}), rod({{1.8, 0, -0.5, .4}, {3.6, 0, -0.6, .32}})});
    return placed(symmetric(half), vertebra_body(0).position, 0, {1, 0, 0});
}

Field vertebra(int index) {
    // The atlas has no neighbour above, so it must return before vertebra_body(index - 1) is read.
    // At the other end, index + 1 reaches kVertebrae, the place where the sacrum's base sits.
    if (index == 0) return atlas();
    const auto [centre, radius] = vertebra_body(index);
    const vec3 above = vertebra_body(index - 1).position, below = vertebra_body(index + 1).position;
    const float step = glm::distance(above, below) / 2;
    // The last thoracic vertebra already takes the lumbar form, though with shorter wings (2.2
    // instead of 4); its name still comes from part_of.
    const bool cervical = index < kFirstThoracic, lumbar = index >= kFirstLumbar - 1;
    // From here on places are relative to the body's centre, with negative z towards the back.
    const float canal = vertebral_canal(index).z - centre.z;
    const float thick = 0.16f + radius * 0.12f;
    const float arch = canal - 1;

    const vec3 wing = cervical ? vec3{2.6, 0, -0.4}
                      : lumbar ? vec3{index < kFirstLumbar ? 2.2 : 4, 0.2, canal - 0.5f}
                               : vec3{3.1, 0.4, canal - 1.5f};
    const float length = cervical ? 1.5f + std::max(0, index - 3) * 0.45f : lumbar ? 2.5f : 2.4f;
    // Thoracic processes slope most in the middle of the chest: the droop is 1 at the first, about
    // 2.3 five further down, and nearly 1.2 five after that.
    const float droop = cervical ? 0.6f : lumbar ? 0.5f : 1 + 1.3f * std::sin((index - kFirstThoracic) * 0.3f);
    const float blade = lumbar ? 0.55f : 0.12f;
    // The rods and the wing are drawn for the left side only. The fourth solid runs from 0.48 of a
    // step above the centre to 0.55 below, slightly more than a whole step, so it overlaps in
    // height with its counterpart on the next vertebra and passes behind it.
    std::vector<Field> parts{
        drum(radius, step * kBodyShare / 2, radius * 0.12f),
        rod({{radius * 0.55f, 0.2, -radius * 0.4f, thick}, {1.15, 0.1, canal, thick}, {0, -0.2, arch, thick}}),
        rod({{1.1, 0.1, cervical ? -0.5f : canal - 0.2f, thick * 1.1f}, {wing, thick * 0.9f}}),
        rod({{1.35, step * 0.48f, canal - 0.2f, thick}, {1.1, -step * 0.55f, canal - 0.6f, thick}}),
        plate({0, 0.1, arch, thick * 0.8f}, {{0, blade - droop, arch - length, thick * 0.8f},
                                             {0, -blade - droop, arch - length + 0.1f, thick * 0.9f},
                                             {0, -step * 0.3f, arch - 0.1f, thick * 0.7f}})};
    if (index == 1) parts.push_back(rod({{0, 0.3, 0.1, .5}, {0, 2.1, 0.2, .4}}));  // the dens of the axis
    return across_spine(symmetric(blend(0.3f, parts)), centre, above, below);
}

Text vertebra_text(int index) {
    if (index == 0)
        return {"atlas", "寰椎", "第1颈椎，呈环状，无椎体，承托颅。",
                "The ring-shaped first cervical vertebra, which carries the skull."};
    if (index == 1)
        return {"axis", "枢椎", "第2颈椎，其齿突是头部旋转的轴。",
                "The second cervical vertebra, whose dens is the pivot of the head."};
    const SpinePart& part = part_of(index);
    return {fmt::format("{} {} vertebra", ordinal(number_of(index)), part.english),
            fmt::format("第{}{}椎", number_of(index), part.chinese), part.note, part.note_english};
}

void add_disc_below(Plan& plan, int index) {
    const Knot above = vertebra_body(index), below = vertebra_body(index + 1);
    // The extra 0.08 sinks the disc into both bodies. For vertebrae evenly 3 apart, the disc's
    // half height is 0.39 + 0.08 = 0.47 and a body's is 1.11, together 1.58 across a half step of
    // 1.5.
    const float half_height = glm::distance(above.position, below.position) * (1 - kBodyShare) / 2 + 0.08f;
    const SpinePart &upper = part_of(index), &lower = part_of(index + 1);
    plan.one({fmt::format("intervertebral disc {}{}-{}{}", upper.letter, number_of(index), lower.letter,
                          number_of(index + 1)),
              fmt::format("{}{}-{}{}椎间盘", upper.chinese, number_of(index), lower.chinese, number_of(index + 1)),
              "由纤维环和髓核构成，连结相邻椎体并缓冲震荡。",
              "A fibrous ring with a soft core that joins and cushions two vertebrae."},
             Solid{across_spine(drum(above.radius * 0.97f, half_height, -0.06f),
                                (above.position + below.position) / 2.f, above.position, below.position)});
}

Field sacrum() {
    const Field wing = plate({0, 94.4, -7, 1.1}, {{0, 97.2, -4.4, 1.1},
                                                  {4.4, 97.4, -5.6, 1.3},
                                                  {4.2, 94, -7.4, .9},
                                                  {3, 90.8, -9.3, .55},
                                                  {1.4, 88, -9.7, .45},
                                                  {0, 87.4, -9.6, .45}});
    // Only the direction between the last two points counts; it leans the base forward by about 31
    // degrees.
    const Field base = across_spine(drum(2.35, 1.1, 0.1), vertebra_body(kVertebrae).position, {0, 2, 1.2}, {0, 0, 0});
    const Field crest = rod({{0, 97, -7.6, .45}, {0, 94, -9, .45}, {0, 90.5, -10.2, .3}});
    std::vector<Field> foramina;
    for (vec3 at : {vec3{1.9, 95.7, -6}, vec3{1.75, 93.6, -7.5}, vec3{1.5, 91.6, -8.6}, vec3{1.25, 89.7, -9.3}}) {
        // Each hole runs from low in front to higher behind, 4 units in z, so it opens on both
        // faces of the bone.
        foramina.push_back(rod({{at + vec3{0.2, -1, 2}, 0.44f}, {at - vec3{0, -1, 2}, 0.33f}}));
    }
    return symmetric(cut(blend(0.8f, {wing, base, crest}), 0.25f, foramina));
}

void add_spine(Plan& plan) {
    for (int index = 0; index < kVertebrae; ++index) {
        plan.region = index < kFirstThoracic ? Region::neck : Region::back;
        plan.system = System::joints;
        plan.colour = kCartilage;
        // The atlas and axis have no disc between them, so the first disc lies below index 1.
        if (index > 0) add_disc_below(plan, index);
        plan.system = System::skeleton;
        plan.colour = kBone;
        plan.one(vertebra_text(index), Solid{vertebra(index), index < kFirstThoracic ? 0.16f : 0.2f});
    }
    plan.region = Region::pelvis;
    plan.one({"sacrum", "骶骨", "由5块骶椎融合而成，构成骨盆后壁。",
              "Five fused vertebrae that form the back wall of the pelvis."},
             Solid{sacrum()});
    plan.one({"coccyx", "尾骨", "由3至4块退化的尾椎融合而成。", "The tailbone: three or four small fused vertebrae."},
             Solid{blend(0.2f, {egg({0, 86.6, -9.5}, {1.1, .5, .5}), egg({0, 85.8, -9.2}, {.7, .45, .45}),
                                egg({0, 85.1, -8.8}, {.5, .4, .4}), ball({0, 84.6, -8.3}, 0.33f)}),
                   0.15f});
}

/// From the end of a rib to the sternum, or to the cartilage above.
Path cartilage_line(int number) {
    // Angles on the trunk and heights, half way and at the end.
    static const vec4 kCourse[] = {{33, 138.9, 20, 138.8}, {21, 135.6, 9, 135.8},  {20, 132.5, 8, 133},
                                   {21, 129.3, 8, 130.4},  {24, 126, 8, 128.2},    {27, 122.8, 7, 126.6},
                                   {31, 119.8, 4, 125.4},  {44, 116.5, 25, 120.4}, {58, 113.6, 41, 116.6},
                                   {72, 111, 56, 113.4}};
    // The table has ten rows, for numbers 1 to 10; the caller must skip the two floating ribs
    // before calling.
    const vec4 course = kCourse[number - 1];
    // Starting from the rib's own last knot leaves no gap between bone and cartilage. Numbers 8 to
    // 10 end thinner, close to the middle of the one above: the ninth ends at 41 degrees and
    // height 116.6, the eighth's middle is at 44 and 116.5.
    return {rib_line(number).back(), trunk().knot(course.x, course.y, -0.15f, 0.55f),
            trunk().knot(course.z, course.w, -0.15f, number > 7 ? 0.3f : 0.45f)};
}

Field sternum() {
    const auto at = [](float x, float y, float radius) {
        return Knot{trunk().at(0, y, -0.1f) + vec3{x, 0, 0}, radius};
    };
    const Field manubrium = plate(at(0, 138, .55), {at(0, 139.5, .5), at(1.5, 139.8, .55), at(2.3, 138.7, .45),
                                                    at(1.2, 136.3, .45), at(0, 136.2, .45)});
    // The two plates share the edge at y = 130.5, so the body of the sternum is continuous there.
    const Field body = blend(0.1f, {plate(at(0, 133, .48), {at(0, 135.4, .45), at(1, 135.3, .42), at(1.1, 133, .42),
                                                            at(1.25, 130.5, .42), at(0, 130.5, .48)}),
                                    plate(at(0, 128, .48), {at(0, 130.5, .48), at(1.25, 130.5, .42), at(1.4, 128, .42),
                                                            at(0.7, 125.8, .4), at(0, 125.6, .4)})});
    return symmetric(blend(0.25f, {manubrium, body, rod({at(0.2, 125, .42), at(0, 123.3, .22)})}));
}

void add_rib_cage(Plan& plan) {
    const auto outward = [](vec3 point) { return trunk().outward(point); };
    const std::pair<const char*, const char*> kNotes[] = {
        {"真肋，借肋软骨直接连于胸骨。", "A true rib, joined to the sternum by its own cartilage."},
        {"假肋，其肋软骨连于上位肋软骨，构成肋弓。",
         "A false rib, whose cartilage joins the one above in the costal arch."},
        {"浮肋，前端游离于腹壁肌层中。", "A floating rib, which ends freely in the muscles of the body wall."}};
    plan.region = Region::thorax;
    plan.one({"sternum", "胸骨", "位于胸前壁正中，分胸骨柄、胸骨体和剑突。",
              "The breastbone: manubrium, body and xiphoid process."},
             Solid{sternum()});
    for (int number = 1; number <= 12; ++number) {
        // Ribs 1 to 7 select note 0, 8 to 10 note 1, and 11 and 12 note 2.
        const auto [note, note_english] = kNotes[(number > 7) + (number > 10)];
        plan.colour = kBone;
        plan.pair({ordinal(number) + " rib", fmt::format("第{}肋骨", number), note, note_english},
                  strap(rib_line(number), 0.52f, outward));
        if (number > 10) continue;
        plan.colour = kCartilage;
        plan.pair({ordinal(number) + " costal cartilage", fmt::format("第{}肋软骨", number),
                   "位于肋骨前端的透明软骨，使胸廓富有弹性。",
                   "Hyaline cartilage at the front of a rib, which keeps the chest elastic."},
                  strap(cartilage_line(number), 0.55f, outward, 8, 5));
    }
}

}  // namespace

// The order matters: add_rib_cage sets neither the system nor the sternum's colour, and relies on
// add_spine ending with skeleton and bone.
void add_trunk_bones(Plan& plan) {
    add_spine(plan);
    add_rib_cage(plan);
}

}  // namespace tamri::figure
