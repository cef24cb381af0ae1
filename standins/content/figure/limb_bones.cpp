/*
 * Models the bones of the limbs and the hip, with some ligaments, as recipes in centimetres, pairs
 * by their left side. Larger bones are fields: rods, plates and eggs are blended, and sockets,
 * grooves and notches are cut last, so that no later part fills them. Digits and ligaments are
 * made as shapes at once. Bones that meet in a joint repeat each other's coordinates, so a change
 * to one has to be carried to the other. The plan's system, colour and region are set ahead of the
 * entries they are meant for, which fixes the order of the calls.
 */
#include <fmt/format.h>

#include "content/figure/plan.hpp"
#include "content/figure/proportions.hpp"

namespace tamri::figure {
namespace {

// The blade's rim repeats its first knot at the end, which closes the plate around its hub; so
// does the acromion's. Radii are half thicknesses: 0.2 at the blade's hub makes it 0.4 cm thick
// there, against 1.2 cm next to the socket.
Field scapula() {
    const Field blade = plate({10, 135, -8.3, .2}, {{13.4, 138.8, -4.4, .6},
                                                    {11.2, 140.2, -5.8, .22},
                                                    {7.1, 141.4, -7.4, .26},
                                                    {6.2, 138, -9.2, .26},
                                                    {6.8, 132, -10.3, .26},
                                                    {8.4, 126.8, -10.3, .4},
                                                    {10.8, 131, -8.3, .48},
                                                    {12.8, 135.6, -5.6, .55},
                                                    {13.4, 138.8, -4.4, .6}});
    const Field spine =
        plate({12.2, 138.6, -5.8, .3}, {{6.4, 137.8, -9.3, .3}, {10.8, 139.6, -8.7, .42}, {14.6, 141.2, -6.6, .45}});
    const Field acromion = plate({15.6, 141.9, -4.6, .38}, {{14.4, 141.1, -6.7, .42},
                                                            {16.6, 141.6, -5.4, .4},
                                                            {16.9, 142, -2.8, .36},
                                                            {15.2, 142.2, -2.6, .36},
                                                            {14.4, 141.1, -6.7, .42}});
    const Field coracoid = rod({{12.8, 139.6, -4, .7}, {12.6, 140.6, -1.9, .52}, {13.6, 139.5, 0.1, .42}});
    const Field glenoid = egg({13.9, 138.6, -3.7}, {1, 1.9, 1.4});
    // The socket is hollowed by a ball about the same centre as the head in humerus(). Its radius
    // of 2.5 against 2.3 leaves a gap of 0.2 cm for the joint. Cutting after the blend takes the
    // ball out of all the parts alike.
    return cut(blend(0.5f, {blade, spine, acromion, coracoid, glenoid}), 0.2f, {ball({16.5, 139, -2.7}, 2.5f)});
}

Field humerus() {
    const Field shaft = rod({{17.3, 138, -2.4, 1.7},
                             {18, 133.5, -2.6, 1.15},
                             {19, 127, -2.8, 1.08},
                             {20.2, 119, -3.3, .95},
                             {20.9, 114.4, -3.6, .95}});
    const Field flare =
        plate({20.4, 119, -3.4, .6}, {{18.5, 112.5, -3.8, .6}, {21, 112.6, -3.6, .7}, {23.3, 112.9, -3.6, .6}});
    const Field upper = blend(0.5f, {ball({16.5, 139, -2.7}, 2.3f), egg({18.1, 139.2, -2.3}, {1.15, 1.5, 1.4}),
                                     egg({16.8, 138.3, -0.9}, {.7, 1.1, .8})});
    // The rod narrows from 1.15 to 0.85 and widens again to 1, which gives a spool for the ulna to
    // run on; the ball beside it faces the head of the radius.
    const Field condyle =
        blend(0.3f, {rod({{19.7, 111.5, -3.2, 1.15}, {20.7, 111.7, -3.2, .85}, {21.4, 111.7, -3.2, 1}}),
                     ball({22.7, 111.9, -3}, 1)});
    // The egg hollows the back of the lower end, and the thin rod runs a groove down the front
    // between the two tubercles.
    return cut(blend(0.8f, {shaft, flare, upper, condyle, egg({19.5, 127, -2.6}, {.6, 2, .6})}), 0.4f,
               {egg({20.8, 113.5, -4.8}, {1, 1, .9}), rod({{17.7, 139.5, -0.4, .3}, {18, 135, -0.9, .25}})});
}

Field ulna() {
    const Field shaft = rod({{20.6, 112.3, -4.9, .9},
                             {20.8, 109.5, -4.2, 1.05},
                             {21.4, 104, -3.3, .72},
                             {22.6, 96, -1.3, .55},
                             {23.5, 90.4, 0.5, .52}});
    // The notch is cut by a rod of radius 1.05 that lies along the spool in humerus(), at nearly
    // the same height and at the same z of -3.2, so the two bones fit as a hinge. Moving one means
    // moving both.
    return cut(blend(0.5f, {shaft, egg({20.6, 109.9, -3}, {.9, .7, 1}), ball({23.6, 89.4, 0.8}, 0.8f),
                            ball({23.2, 88.4, 0.5}, 0.3f)}),
               0.2f, {rod({{19, 111.6, -3.2, 1.05}, {22, 111.6, -3.2, 1.05}})});
}

// The blocks' rounding stays just under their least half size: 0.44 of 0.45 turns the upper one
// into a disc 2 cm wide and 0.9 cm high with a round edge. Its top, at y = 110.75, lies just below
// the ball of the humerus, which reaches down to 110.9.
Field radius() {
    return blend(0.5f, {rod({{22.9, 110, -2.9, .6},
                             {23.2, 107, -2.4, .6},
                             {24.9, 100.5, -1.1, .68},
                             {25.9, 93.5, 0.4, .72},
                             {26.1, 90.2, 1.1, 1.05}}),
                        block({22.8, 110.3, -2.9}, {1, .45, 1}, 0.44f), egg({22.7, 106.9, -2.2}, {.5, .9, .5}),
                        block({26, 89.5, 1.2}, {1.55, .8, .95}, 0.7f), ball({27.3, 88.7, 1.3}, 0.42f)});
}

Field hip_bone() {
    const Path crest{{12, 97, 2.7, .6},     {13.2, 100, 0.4, .6},    {12.2, 102.2, -3, .6},
                     {9, 102.6, -6.4, .55}, {5.8, 100.6, -8.6, .65}, {4.4, 97.6, -9.3, .7}};
    // The knots must follow one another around the edge: two that lead up to the crest, the crest
    // itself from front to back, then four that lead down again to the starting point and close
    // the loop.
    Path rim{{9.6, 92.4, 0.8, .75}, {10.7, 95, 1.5, .4}};
    rim.insert(rim.end(), crest.begin(), crest.end());
    rim.insert(rim.end(), {{5, 94.6, -8.4, .5}, {6.3, 94, -5.6, .7}, {7, 91, -3.6, 1}, {9.6, 92.4, 0.8, .75}});
    const Field ilium = plate({9, 96.6, -4, .3}, rim);
    const Field brim =
        rod({{5.6, 96.6, -6.8, 1}, {6.7, 93, -3, 1}, {6, 90, 0.4, 1}, {3.4, 88.5, 2.2, .82}, {1.2, 88.1, 2.7, .88}});
    // This rod and `brim` part at the socket and come together again at x = 1.2, which leaves an
    // opening between them. With radii of about 0.9 they end some 0.3 cm from the midline, within
    // the disc of the pubic symphysis, which extends 0.5 cm to either side.
    const Field ischium = rod({{7.2, 90, -3.8, 1.4},
                               {6.5, 86.6, -4.8, 1.2},
                               {5.6, 84.1, -4.6, 1.25},
                               {3.7, 83.9, -1.6, .75},
                               {1.8, 85.4, 1.1, .75},
                               {1.2, 87.2, 2.3, .9}});
    const Field spine = rod({{6.4, 89, -4.8, .7}, {5, 88.4, -6.3, .25}});
    // The first hole shares its centre with the head in femur(): 2.3 against 2.25 leaves 0.05 cm
    // of play. The ball around it sits 0.4 further inward and 0.5 higher, so the wall is thicker
    // on the inner side. The wide rod then opens the socket downward and outward, where the neck
    // of the femur leaves it.
    return cut(blend(0.9f, {ilium, brim, ischium, spine, ball({8.2, 89.5, -1.8}, 2.95f)}), 0.3f,
               {ball({8.6, 89, -1.8}, 2.3f), rod({{11, 87.3, -1, 3}, {12.4, 86.2, -0.6, 3}})});
}

Field femur() {
    const Field shaft = rod(
        {{12.9, 85.6, -2.6, 1.8}, {12.2, 80, -2, 1.45}, {10.8, 70, -0.9, 1.35}, {9.2, 59, -1, 1.45}, {8, 51, -1.8, 2}});
    const Field neck = rod({{9, 88.7, -1.8, 1.45}, {10.8, 87.2, -2, 1.3}, {12.6, 85.2, -2.4, 1.6}});
    const Field trochanters =
        blend(0.3f, {egg({13.6, 87, -3}, {1.4, 2.2, 1.6}), rod({{12, 83, -2.7, 1.4}, {10.3, 82.6, -3.6, .75}})});
    const Field condyles = blend(0.6f, {egg({5.7, 46.8, -2.7}, {1.6, 2.3, 3}), egg({9.9, 46.9, -2.5}, {1.6, 2.3, 3}),
                                        rod({{4.9, 47.8, -2.6, .9}, {10.7, 47.8, -2.6, .9}})});
    // The head is joined with a fillet of 0.4, less than the 0.8 between neck and trochanters, so
    // that it stays close to the ball that fits the hip bone's socket.
    const Field upper = blend(0.4f, {ball({8.6, 89, -1.8}, 2.25f), blend(0.8f, {neck, trochanters})});
    // The fillet of 2 lets the shaft widen gradually into the condyles. The notch is centred at x
    // = 7.8, midway between the condyles at 5.7 and 9.9, and set towards the back; the cruciate
    // ligaments run through it.
    return cut(blend(0.9f, {blend(2, {shaft, condyles}), upper}), 0.5f, {egg({7.8, 45.3, -4.2}, {.8, 2.3, 2.8})});
}

Field tibia() {
    const Field shaft = rod(
        {{7.7, 41.5, -2.3, 2.1}, {7.6, 36, -2, 1.45}, {7.3, 26, -2.1, 1.2}, {7, 16, -2.6, 1.1}, {7, 9.6, -2.9, 1.6}});
    const Field plateau = blend(0.6f, {egg({5.9, 43.3, -2.6}, {2, 1.5, 2.4}), egg({9.6, 43.3, -2.6}, {1.9, 1.5, 2.3})});
    const Field crest = rod({{8, 39.8, 0, .8}, {7.7, 34, -0.5, .45}, {7.3, 24, -0.9, .35}, {6.8, 14, -1.8, .3}});
    // The block ends at y = 8, just above the talus, whose block has its top at 7.9. The egg hangs
    // lower on the inner side, as the fibula's lower egg does on the outer side, so the two clasp
    // the talus.
    const Field ankle = blend(0.6f, {block({7, 8.9, -2.9}, {2, .9, 1.7}, 0.8f), egg({5.2, 7.6, -2.6}, {.7, 1.4, 1.1})});
    // Takes off all above y = 44.1. The eggs of the plateau reach up to 44.8, so this leaves flat
    // tops about 0.4 cm under the femur's condyles, which begin at 44.5. The menisci lie in that
    // gap.
    return cut(blend(1.1f, {shaft, plateau, crest, ankle}), 0.3f, {beyond({0, 44.1, 0}, {0, 1, 0})});
}

Field fibula() {
    return blend(0.7f, {rod({{11.1, 41, -4, .7},
                             {10.9, 36, -4.2, .55},
                             {10.4, 24, -4.3, .6},
                             {9.6, 12, -4, .52},
                             {9.6, 8, -3.9, .65}}),
                        egg({11.1, 41.4, -4}, {.95, 1.2, 1}), egg({9.7, 6.6, -3.9}, {.7, 1.6, 1})});
}

/// A little long bone between two joints: a waist between a base and a head.
Shape digit_bone(const Knot& base, const Knot& head) {
    // The joints must not coincide, as a zero length has no direction. Each end is drawn in by 0.8
    // of its radius, to make room for the next bone at the joint, but by no more than 30% of the
    // length. At length 4 and radii 0.8 and 0.6 the insets are 0.64 and 0.48; at length 1.5 both
    // are held to 0.45, and 0.6 remains between them.
    const vec3 ahead = glm::normalize(head.position - base.position);
    const float room = glm::distance(base.position, head.position) * 0.3f;
    const vec3 from = base.position + ahead * std::min(base.radius * 0.8f, room);
    const vec3 to = head.position - ahead * std::min(head.radius * 0.8f, room);
    const float waist = (base.radius + head.radius) * 0.31f;
    return tube({{from, base.radius},
                 {glm::mix(from, to, 0.28f), waist * 1.1f},
                 {glm::mix(from, to, 0.74f), waist},
                 {to, head.radius}},
                8, 2);
}

struct DigitWords {
    const char *long_bone, *long_bone_chinese, *note, *note_english, *phalanx_chinese;
    std::array<const char*, 5> english, chinese;
};

void add_digits(Plan& plan, const std::array<Path, 5>& rays, const DigitWords& words) {
    const Text kPhalanges[] = {{"proximal", "近节", "最靠近掌或跖的一节，分底、体和滑车。",
                                "The first bone of the digit, with a base, a shaft and a head."},
                               {"middle", "中节", "位于近节与远节之间，两端参与构成屈戌关节。",
                                "Lies between the two hinge joints of the digit."},
                               {"distal", "远节", "最末一节，远端膨大成粗隆，承托甲床。",
                                "The last bone of the digit, which supports the nail bed."}};
    for (int digit = 0; digit < 5; ++digit) {
        // A ray's knots are its joints: the first two bound the long bone, and each further one
        // ends a phalanx.
        const Path& ray = rays[digit];
        plan.pair({fmt::format("{} {}", ordinal(digit + 1), words.long_bone),
                   fmt::format("第{}{}", digit + 1, words.long_bone_chinese), words.note, words.note_english},
                  digit_bone(ray[0], ray[1]));
        for (std::size_t joint = 1; joint + 1 < ray.size(); ++joint) {
            // The last bone is distal whatever its number. With four knots, joint 1 is proximal
            // and joint 2 distal, so the middle one is left out; with five, joints 1, 2 and 3 take
            // the three kinds in turn.
            const Text& kind = kPhalanges[joint + 2 == ray.size() ? 2 : joint - 1];
            plan.pair({fmt::format("{} phalanx of {}", kind.english, words.english[digit]),
                       words.chinese[digit] + kind.chinese + words.phalanx_chinese, kind.note, kind.note_english},
                      digit_bone(ray[joint], ray[joint + 1]));
        }
    }
}

// The rounding follows the smallest half size, so it stays within the block: 0.42 gives 0.336. The
// block is modelled about the origin because placed() turns it there before moving it.
Solid pebble(vec3 centre, vec3 half_size, float tilt = 0) {
    const float least = std::min({half_size.x, half_size.y, half_size.z});
    return {placed(block({0, 0, 0}, half_size, least * 0.8f), centre, tilt, {1, 0, 0}), 0.2f};
}

// Each carpal is a recipe of its own, so no fillet runs between them. Neighbours nearly touch: the
// scaphoid begins at x = 25.8 and the lunate ends at 25.77, so enlarging one can push it into the
// next.
void add_hand(Plan& plan) {
    plan.pair({"scaphoid", "手舟骨", "近侧列腕骨，是最易骨折的腕骨。", "The carpal bone that breaks most often."},
              pebble({26.6, 87.8, 1.5}, {.8, .55, .65}));
    plan.pair(
        {"lunate", "月骨", "半月形的近侧列腕骨，与桡骨相关节。", "A crescent-shaped carpal that meets the radius."},
        pebble({25.15, 88, 1.3}, {.62, .55, .7}));
    plan.pair(
        {"triquetrum", "三角骨", "位于近侧列腕骨的尺侧。", "Lies on the ulnar side of the proximal row of carpals."},
        pebble({23.95, 87.6, 1.3}, {.58, .55, .6}));
    plan.pair(
        {"pisiform", "豌豆骨", "尺侧腕屈肌腱内的籽骨。", "A sesamoid bone in the tendon of flexor carpi ulnaris."},
        pebble({23.7, 87.3, 2.3}, {.42, .48, .42}));
    plan.pair({"trapezium", "大多角骨", "与第1掌骨构成鞍状关节。", "Forms the saddle joint of the thumb."},
              pebble({27.4, 86.8, 2}, {.55, .52, .6}));
    plan.pair({"trapezoid", "小多角骨", "远侧列腕骨，与第2掌骨相关节。",
               "A small distal carpal that meets the second metacarpal."},
              pebble({26.5, 86.5, 1.4}, {.48, .65, .6}));
    plan.pair({"capitate", "头状骨", "最大的腕骨，位于腕的中央。", "The largest carpal, in the centre of the wrist."},
              pebble({25.45, 86.5, 1.3}, {.55, .92, .7}));
    plan.pair({"hamate", "钩骨", "远侧列腕骨，掌面有钩状突起。", "A distal carpal with a hook on its palmar side."},
              pebble({24.25, 86.4, 1.5}, {.66, .66, .75}));
    add_digits(plan, fingers(),
               {"metacarpal",
                "掌骨",
                "构成手掌的支架，底接腕骨，头接指骨。",
                "A bone of the palm, between the carpals and a digit.",
                "指骨",
                {"thumb", "index finger", "middle finger", "ring finger", "little finger"},
                {"拇指", "示指", "中指", "环指", "小指"}});
}

void add_foot(Plan& plan) {
    plan.pair({"talus", "距骨", "与胫、腓骨构成踝关节，把体重传向足。",
               "Forms the ankle joint and passes the body's weight to the foot."},
              Solid{blend(0.6f, {block({7.4, 6.3, -3}, {1.5, 1.6, 2}, 1.3f),
                                 rod({{7.3, 6, -2, 1.1}, {7.1, 5.7, -0.9, 1.25}})})});
    plan.pair({"calcaneus", "跟骨", "最大的跗骨，后端的跟骨结节供跟腱附着。",
               "The heel bone, into which the calcaneal tendon inserts."},
              Solid{blend(1, {egg({6.8, 2.8, -6.5}, {1.55, 2.1, 1.7}), rod({{7, 3, -5.5, 1.5}, {8.7, 3.5, -2.4, 1.3}}),
                              rod({{7.6, 3.8, -3.4, 1}, {6.2, 4.2, -3, .6}})})});
    // This bone, the cuboid and the three cuneiforms share a tilt of 18 degrees, which keeps them
    // in line with one another.
    plan.pair({"navicular", "足舟骨", "位于距骨与三块楔骨之间。", "Lies between the talus and the three cuneiforms."},
              pebble({7.4, 5.5, 0.5}, {1.7, 1.15, .65}, 18));
    plan.pair({"cuboid", "骰骨", "位于足外侧，在跟骨与第4、5跖骨之间。",
               "Lies between the calcaneus and the two outer metatarsals."},
              pebble({9.7, 3.5, -0.1}, {1.15, 1.1, 1.25}, 18));
    plan.pair({"medial cuneiform", "内侧楔骨", "最大的楔骨，与第1跖骨相关节。",
               "The largest cuneiform, behind the first metatarsal."},
              pebble({6.7, 4.8, 2.1}, {.85, 1.35, 1.05}, 18));
    plan.pair({"intermediate cuneiform", "中间楔骨", "最小的楔骨，与第2跖骨相关节。",
               "The smallest cuneiform, behind the second metatarsal."},
              pebble({8.15, 5.4, 1.8}, {.62, .9, .8}, 18));
    plan.pair({"lateral cuneiform", "外侧楔骨", "位于中间楔骨与骰骨之间，与第3跖骨相关节。",
               "Lies beside the cuboid, behind the third metatarsal."},
              pebble({9.25, 4.9, 1.2}, {.62, .9, .95}, 18));
    add_digits(plan, toes(),
               {"metatarsal",
                "跖骨",
                "位于跗骨与趾骨之间，参与构成足弓。",
                "A long bone of the arch of the foot, between the tarsals and a toe.",
                "趾骨",
                {"great toe", "second toe", "third toe", "fourth toe", "little toe"},
                {"足拇趾", "第2趾", "第3趾", "第4趾", "小趾"}});
}

void add_ligaments(Plan& plan) {
    plan.system = System::joints;
    plan.colour = kCartilage;
    plan.region = Region::pelvis;
    plan.one({"pubic symphysis", "耻骨联合", "借纤维软骨盘连结两侧耻骨。",
              "The disc of fibrocartilage between the two pubic bones."},
             ellipsoid({0, 87.7, 2.65}, {.5, 1.4, .85}));
    plan.region = Region::lower_limb;
    // The two menisci open towards each other. The ends of this one are 3.2 cm apart and those of
    // the lateral one 2.1, which makes the first a C and the second nearly a ring.
    plan.pair({"medial meniscus", "内侧半月板", "C形纤维软骨，加深膝关节窝并缓冲压力。",
               "A C-shaped cartilage that deepens and cushions the knee."},
              tube({{7, 44.3, -1, .2},
                    {5.4, 44.4, -0.9, .35},
                    {4.3, 44.4, -2.6, .4},
                    {5.4, 44.4, -4.4, .4},
                    {7, 44.3, -4.2, .2}}));
    plan.pair({"lateral meniscus", "外侧半月板", "近似O形的纤维软骨，活动度较内侧半月板大。",
               "An almost round cartilage, more mobile than the medial one."},
              tube({{8.4, 44.3, -1.6, .2},
                    {9.9, 44.4, -0.9, .35},
                    {11.1, 44.4, -2.6, .4},
                    {9.9, 44.4, -4.3, .4},
                    {8.4, 44.3, -3.7, .2}}));
    plan.colour = kTendon;
    // Lays a flat band on the leg: the direction it faces is a function of the point, so the band
    // turns with the surface.
    const auto ligament = [&](const Text& text, const Path& path) {
        plan.pair(text, strap(path, 0.35f, [](vec3 point) { return leg().outward(point); }));
    };
    ligament({"patellar ligament", "髌韧带", "股四头肌腱的延续，自髌骨止于胫骨粗隆。",
              "Continues the quadriceps tendon from the patella to the tibia."},
             {{8, 45.6, 1.8, 1.3}, {8, 42.8, 1.3, 1.1}, {8, 39.9, 0.7, .9}});
    ligament({"tibial collateral ligament", "胫侧副韧带", "位于膝关节内侧，防止膝外翻。",
              "Braces the inner side of the knee."},
             {{3.9, 47.6, -2.6, .6}, {3.7, 44, -2.4, .8}, {5.7, 39, -1.9, .6}});
    ligament({"fibular collateral ligament", "腓侧副韧带", "连接股骨外上髁与腓骨头，防止膝内翻。",
              "Braces the outer side of the knee."},
             {{11.7, 47.6, -2.6, .45}, {11.9, 44.6, -3.3, .38}, {11.7, 42, -4, .45}});
    // Rises from the front of the tibia to the back of the femur, and the posterior one the other
    // way, so the two cross. Their ends stay within x = 7 to 8.6, the width of the egg that cuts
    // the notch in femur().
    plan.pair({"anterior cruciate ligament", "前交叉韧带", "位于膝关节内，防止胫骨前移。",
               "Keeps the tibia from sliding forward."},
              tube({{7.5, 44.1, -1.4, .4}, {8.6, 46.8, -3.8, .4}}));
    plan.pair({"posterior cruciate ligament", "后交叉韧带", "位于膝关节内，防止胫骨后移。",
               "Keeps the tibia from sliding backward."},
              tube({{7.9, 43.6, -4.6, .45}, {7, 46.6, -2.6, .45}}));
    plan.region = Region::pelvis;
    plan.pair({"inguinal ligament", "腹股沟韧带", "由腹外斜肌腱膜下缘形成，连髂前上棘与耻骨结节。",
               "The lower edge of the external oblique aponeurosis, from ilium to pubis."},
              tube({{12, 97, 3.1, .28}, {7.6, 91.8, 4.3, .28}, {2, 88.8, 3.4, .28}}));
    plan.pair({"sacrotuberous ligament", "骶结节韧带", "连接骶骨与坐骨结节，稳定骨盆。",
               "Ties the sacrum to the ischial tuberosity."},
              tube({{3.2, 91.6, -9.2, .65}, {4.3, 87.6, -7.8, .4}, {5.5, 84.4, -5.6, .55}}));
}

}  // namespace

void add_limb_bones(Plan& plan) {
    plan.system = System::skeleton;
    plan.colour = kBone;
    plan.region = Region::upper_limb;
    plan.pair({"clavicle", "锁骨", "呈S形，是上肢与躯干之间唯一的骨性连接。",
               "The S-shaped strut that is the arm's only bony link to the trunk."},
              tube({{2, 140.3, 3.7, .9},
                    {4.4, 140.7, 3.6, .6},
                    {8, 141.3, 2, .52},
                    {11.4, 142.1, -1.4, .52},
                    {14.4, 142.5, -2.8, .6}},
                   12));
    // A cell of 0.17 puts about two cells into the blade where it is 0.4 cm thick; the much
    // stouter femur makes do with 0.24.
    plan.pair({"scapula", "肩胛骨", "贴于胸廓后外侧的三角形扁骨，关节盂与肱骨头相关节。",
               "The flat triangular shoulder blade, whose glenoid cavity takes the humerus."},
              Solid{scapula(), 0.17f});
    plan.pair({"humerus", "肱骨", "上肢最长的骨，参与构成肩关节和肘关节。",
               "The bone of the arm, between shoulder and elbow."},
              Solid{humerus()});
    plan.pair({"ulna", "尺骨", "位于前臂内侧，上端的鹰嘴形成肘尖。",
               "The inner bone of the forearm, whose olecranon is the point of the elbow."},
              Solid{ulna()});
    plan.pair({"radius", "桡骨", "位于前臂外侧，绕尺骨转动使前臂旋前、旋后。",
               "The outer bone of the forearm, which turns about the ulna."},
              Solid{radius()});
    // Must come while the region is still the upper limb, as add_hand sets none itself.
    add_hand(plan);

    plan.region = Region::pelvis;
    plan.pair({"hip bone", "髋骨", "由髂骨、坐骨和耻骨融合而成，三骨会合于髋臼。",
               "Ilium, ischium and pubis, fused at the socket of the hip."},
              Solid{hip_bone(), 0.22f});
    plan.region = Region::lower_limb;
    plan.pair({"femur", "股骨", "人体最长、最结实的骨，约占身高的四分之一。",
               "The longest and strongest bone, about a quarter of the body's height."},
              Solid{femur(), 0.24f});
    plan.pair({"patella", "髌骨", "人体最大的籽骨，位于股四头肌腱内。",
               "The kneecap: the largest sesamoid bone, in the quadriceps tendon."},
              Solid{blend(0.8f, {egg({8, 47.4, 1.5}, {2, 1.7, .95}), ball({8, 45.7, 1.6}, 0.5f)})});
    plan.pair({"tibia", "胫骨", "位于小腿内侧的承重骨，下端形成内踝。",
               "The weight-bearing shin bone, which ends in the medial malleolus."},
              Solid{tibia(), 0.24f});
    plan.pair({"fibula", "腓骨", "位于小腿外侧的细长骨，下端形成外踝。",
               "The slender outer bone of the leg, which ends in the lateral malleolus."},
              Solid{fibula()});
    add_foot(plan);
    // Comes last because it changes the plan's system and colour, which the bones above still
    // need.
    add_ligaments(plan);
}

}  // namespace tamri::figure
