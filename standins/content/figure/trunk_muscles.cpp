/*
 * Fills a Plan with the muscles of the head, neck, chest, abdomen and back from literal tables of
 * control points, and builds the diaphragm and linea alba by hand. The exported function runs five
 * regional functions in turn; each sets the region, then hands descriptions and shapes to
 * add_muscle or plan.one. Region, colour and system are fields of the Plan that outlast the
 * function that set them, so the order of assignments matters. Points are x sideways, y up and z
 * forward plus a size, except in sheets laid on trunk(), which take an angle and a height.
 */
#include "content/figure/flesh.hpp"

namespace tamri::figure {
namespace {

// The first number belongs to the start of a row and the second to its end. Frontalis and
// occipitalis show this: they meet on the crown, where frontalis starts with {.33, 0} and
// occipitalis ends with {0, .66}. Zero at both ends asks for no tendon at all. That is a different
// request from {} or a missing argument, which take whatever defaults are declared with Tendons,
// spindle and sheet.
constexpr Tendons kFleshy{0, 0};
// Used by digastric alone, as the last argument of spindle. It leans a little off the x axis and
// is about 1.006 long, so code that needs a unit vector has to normalise it.
constexpr vec3 kSideways{1, 0.05, 0.1};

// Rows run from the bone named first to the bone named second, so reversing a row also means
// swapping the bone names and the two tendon values. Within one sheet the rows have equal numbers
// of knots and lie side by side. Masseter, for example, has three rows of three, from the cheek
// arch at about y = 157 to the jaw at about 152. A knot added to one row needs partners in the
// others to keep the grid regular.
void add_head(Plan& plan) {
    plan.region = Region::head;
    // The upper edge lies at z = -1 and repeats the x and y values of the front edge of
    // occipitalis, which comes forward to z = -0.8. The two sheets thus overlap by 0.2 across the
    // crown. If a knot such as 4.8, 169.6 moves in one, its twin in the other has to follow.
    add_muscle(
        plan,
        {3,
         {"frontalis", "额肌", "枕额肌的额腹，提眉并使额部出现皱纹。", "Raises the eyebrow and wrinkles the forehead."},
         "Frontal_Bone",
         "Frontal_Bone"},
        sheet({{{0, 172, -1, .1}, {0, 168.5, 5.5, .15}, {0, 161.6, 7.2, .25}},
               {{2.6, 171.5, -1, .1}, {2.8, 168, 5, .2}, {2.8, 161.9, 6.6, .25}},
               {{4.8, 169.6, -1, .1}, {4.9, 166.6, 3.4, .2}, {5, 162, 4.6, .2}}},
              {.33, 0}, on_cranium()));
    add_muscle(plan,
               {3,
                {"occipitalis", "枕肌", "枕额肌的枕腹，向后牵拉帽状腱膜。", "Draws the scalp backward."},
                "Occipital_Bone",
                "Parietal_Bone"},
               sheet({{{.3, 158.8, -11, .2}, {0, 165, -12, .2}, {0, 170, -8, .1}, {0, 172, -0.8, .1}},
                      {{3, 158.8, -10, .2}, {3, 165, -11, .2}, {2.8, 169.6, -7, .1}, {2.6, 171.5, -0.8, .1}},
                      {{5.2, 159.4, -7.6, .2}, {5.4, 164, -8.8, .2}, {5, 168.4, -6, .1}, {4.8, 169.6, -0.8, .1}}},
                     {0, .66}, on_cranium()));
    // The fan shape comes from the spacing of the rows. Their upper ends are spread from z = 3.7
    // back to z = -7.2, while their lower ends lie within 0.1 in x, 0.2 in y and 0.6 in z of each
    // other. Unlike the two scalp muscles, this sheet is not given on_cranium(), so its depth
    // rests on the knots themselves.
    add_muscle(plan,
               {2,
                {"temporalis", "颞肌", "起自颞窝的扇形咀嚼肌，上提并后退下颌骨。",
                 "A fan-shaped chewing muscle that raises and retracts the jaw."},
                "Temporal_Bone",
                "Mandible"},
               sheet({{{5.1, 165, 3.7, .15}, {5.3, 161.6, 3.3, .4}, {4.8, 158.8, 3, .4}, {4.6, 156.6, 2.3, .2}},
                      {{5.7, 168, 0.4, .15}, {6.6, 163.6, 1.2, .4}, {5.5, 159.6, 1.7, .5}, {4.7, 156.6, 2.1, .2}},
                      {{6.2, 167.8, -4.2, .15}, {7.15, 163.6, -2, .35}, {6.1, 160, 0.2, .45}, {4.7, 156.7, 1.9, .2}},
                      {{6.3, 162.6, -7.2, .15}, {6.7, 160.6, -3.8, .3}, {5.9, 159, -0.8, .3}, {4.7, 156.8, 1.7, .2}}},
                     {.05, .2}));
    add_muscle(plan,
               {3,
                {"masseter", "咬肌", "自颧弓至下颌角，有力地上提下颌骨。",
                 "Runs from the cheek arch to the angle of the jaw, and closes it."},
                "Zygomatic_Bone",
                "Mandible"},
               sheet({{{5, 156.8, 4.4, .3}, {4.6, 154.2, 3.6, .6}, {3.7, 151.3, 2.8, .3}},
                      {{5.8, 157.4, 2.6, .3}, {5.3, 154.6, 2, .65}, {4.4, 151.6, 1.3, .3}},
                      {{6.1, 157.8, 0.5, .3}, {5.3, 155, 0.1, .5}, {4.8, 152.4, 0, .3}}},
                     {.12, 0}));
    // Each row is a closed loop whose seventh knot repeats the first, such as 1.5, 159.6, 6.4, .15
    // in the inner one. The three loops are nested, and the hole in the smallest is the opening of
    // the eye. If a first knot is moved without the last, the ring springs open.
    add_muscle(plan,
               {3,
                {"orbicularis oculi", "眼轮匝肌", "环绕眼裂，收缩时闭眼。", "Rings the eye and closes the lids."},
                "Frontal_Bone",
                "Maxilla"},
               sheet({{{1.5, 159.6, 6.4, .15},
                       {2.2, 160.1, 6.5, .15},
                       {3.5, 160.2, 6.3, .15},
                       {4.4, 159.6, 5.5, .15},
                       {3.5, 159.1, 6.2, .15},
                       {2.2, 159.1, 6.4, .15},
                       {1.5, 159.6, 6.4, .15}},
                      {{1.1, 159.7, 6.7, .2},
                       {1.8, 161.1, 6.8, .2},
                       {3.9, 161.2, 6.3, .2},
                       {5.1, 159.7, 5.2, .2},
                       {3.9, 158.3, 6, .2},
                       {2, 158.4, 6.7, .2},
                       {1.1, 159.7, 6.7, .2}},
                      {{.6, 159.8, 7.1, .15},
                       {1.4, 162.3, 7.1, .15},
                       {4.3, 162.3, 5.9, .15},
                       {5.8, 159.8, 4.4, .15},
                       {4.4, 157.4, 5.7, .15},
                       {1.8, 157.6, 6.8, .15},
                       {.6, 159.8, 7.1, .15}}},
                     kFleshy));
    // Half a ring. Both rows start above the mouth at x = -.1, round the corner and return to x =
    // -.1 below it, so the sheet reaches just past the midline. The inner row starts at y = 153.7
    // and ends at 153.5, and that 0.2 is what parts the upper lip from the lower.
    add_muscle(plan,
               {3,
                {"orbicularis oris", "口轮匝肌", "环绕口裂，收缩时闭口、噘嘴。",
                 "Rings the mouth, and closes and purses the lips."},
                "Maxilla",
                "Mandible"},
               sheet({{{-.1, 153.7, 7.7, .25},
                       {1.3, 153.7, 7.3, .25},
                       {2.1, 153.6, 6.6, .25},
                       {1.3, 153.5, 7.2, .25},
                       {-.1, 153.5, 7.6, .25}},
                      {{-.1, 155.6, 7.6, .25},
                       {1.9, 155.2, 6.8, .25},
                       {3, 153.6, 5.5, .25},
                       {1.9, 152.1, 6.4, .25},
                       {-.1, 151.8, 7.1, .25}}},
                     kFleshy));
    // The rows end near x = 2, z = 6.3, just behind the corner of orbicularis oris at 2.1, 153.6,
    // 6.6. The leading 2, against 3 for the ring, agrees with the text, which places this muscle
    // deep in the cheek.
    add_muscle(
        plan,
        {2,
         {"buccinator", "颊肌", "位于面颊深部，使颊贴紧牙齿，协助咀嚼和吸吮。", "Presses the cheek against the teeth."},
         "Maxilla",
         "Mandible"},
        sheet({{{3.3, 156.4, 2, .2}, {3.3, 156.2, 4.6, .25}, {2, 155, 6.5, .2}},
               {{3.6, 153.8, 2, .2}, {3.3, 153.7, 4.4, .25}, {2.2, 153.6, 6.3, .2}},
               {{3.8, 151.8, 2.4, .2}, {3.1, 151.6, 4.4, .25}, {1.9, 152.3, 6.2, .2}}},
              kFleshy));
    add_muscle(plan,
               {3,
                {"zygomaticus major", "颧大肌", "向外上方牵拉口角，形成笑容。",
                 "Draws the corner of the mouth up in a smile."},
                "Zygomatic_Bone",
                "Maxilla"},
               sheet({{{5.5, 157.4, 4.5, .2}, {4.3, 155.2, 5.4, .25}, {2.5, 153.5, 6.3, .2}},
                      {{4.7, 157.5, 5.5, .2}, {3.6, 155.7, 6, .25}, {2.1, 154.1, 6.7, .2}}},
                     {.08, 0}));
    // Both ends name the same bone, as with frontalis and the two depressors below. The far end
    // lies in the lip, where there is no bone to name, so the entry uses the bone that the lip
    // covers.
    add_muscle(plan,
               {3,
                {"levator labii superioris", "提上唇肌", "起自眶下缘，上提上唇。", "Raises the upper lip."},
                "Maxilla",
                "Maxilla"},
               sheet({{{3.8, 157.7, 5.9, .15}, {2.9, 156.2, 6.2, .25}, {2, 154.7, 6.9, .15}},
                      {{.9, 159, 7.2, .15}, {1.4, 156.9, 7.2, .25}, {.9, 155.1, 7.5, .15}}},
                     kFleshy));
    add_muscle(plan,
               {3,
                {"depressor anguli oris", "降口角肌", "向下牵拉口角。", "Draws the corner of the mouth down."},
                "Mandible",
                "Mandible"},
               sheet({{{3.5, 150.9, 3.8, .15}, {3.2, 152.2, 5, .25}, {2.6, 153.6, 6.1, .2}},
                      {{2.2, 150.3, 5.7, .15}, {2.3, 151.8, 6, .25}, {2.2, 153.4, 6.5, .2}}},
                     kFleshy));
    add_muscle(plan,
               {3,
                {"depressor labii inferioris", "降下唇肌", "向下牵拉下唇。", "Draws the lower lip down."},
                "Mandible",
                "Mandible"},
               sheet({{{2.4, 150.3, 5.5, .15}, {2, 151.4, 6.2, .25}, {1.6, 152.5, 6.7, .15}},
                      {{.3, 150.1, 6.8, .15}, {.2, 151.2, 7.1, .25}, {.1, 152.3, 7.2, .15}}},
                     kFleshy));
}

// Eight of the ten neck muscles are spindles: a single row of knots whose fourth numbers swell and
// shrink to form the belly. Mylohyoid and splenius capitis are flat and use sheet instead.
void add_neck(Plan& plan) {
    plan.region = Region::neck;
    add_muscle(plan,
               {3,
                {"sternocleidomastoid", "胸锁乳突肌", "一侧收缩使头屈向同侧、面转向对侧。",
                 "Tilts the head to its own side and turns the face to the other."},
                "Sternum",
                "Temporal_Bone"},
               spindle({{1.5, 140, 4.3, .5},
                        {2.5, 143.4, 2.8, 1.25},
                        {3.9, 148, 0.4, 1.65},
                        {4.9, 152.6, -2.2, 1.55},
                        {5.6, 157, -4.2, 1.1}},
                       {.14, .12}, .55, {1, 0, .7}));
    add_muscle(plan,
               {2,
                {"sternohyoid", "胸骨舌骨肌", "颈前的带状肌，下降舌骨。", "A strap muscle that lowers the hyoid bone."},
                "Sternum",
                "Hyoid_Bone"},
               spindle({{1.1, 139.8, 2.9, .8}, {1.1, 143.5, 2.4, .95}, {.9, 147.5, 2.9, .85}, {.7, 150, 2.4, .55}},
                       {0, .06}, .35));
    // The two bellies come from the fourth numbers, which go .55, .4, .65. The waist at 3.2, 144.6
    // is also where the line stops running mainly inwards and turns up to the hyoid bone. Evening
    // out these sizes would merge the bellies into one.
    add_muscle(plan,
               {2,
                {"omohyoid", "肩胛舌骨肌", "有上、下两个肌腹，下降舌骨。",
                 "A two-bellied strap muscle that lowers the hyoid bone."},
                "Scapula",
                "Hyoid_Bone"},
               spindle({{10.6, 140.6, -5.4, .4},
                        {6.6, 142.8, -0.6, .55},
                        {3.2, 144.6, 1.2, .4},
                        {2.2, 147.4, 2, .65},
                        {1.5, 150.2, 1.7, .4}},
                       kFleshy, .6));
    // Rows run from the inside of the jaw to x = 0, the front row first, so the sheet closes the
    // floor of the mouth exactly on the midline. Keep the last knot of a row at 0, because a
    // positive x would leave a slit along the middle.
    add_muscle(
        plan,
        {1,
         {"mylohyoid", "下颌舌骨肌", "构成口底，上提舌骨。", "Forms the floor of the mouth and raises the hyoid bone."},
         "Mandible",
         "Hyoid_Bone"},
        sheet({{{.8, 150.6, 5.8, .2}, {.4, 150.4, 5.7, .2}, {0, 150.4, 5.6, .2}},
               {{2.8, 151.4, 3.6, .2}, {1.5, 150.5, 3.6, .25}, {0, 150.2, 3.6, .2}},
               {{3.9, 152.6, 0.8, .2}, {2.3, 151, 1.2, .25}, {0, 150.4, 2.2, .2}}},
              kFleshy));
    // Two bellies again, with sizes .7 and .55 on either side of a waist of .25. The 1 before
    // kSideways has to be written out because the direction comes after it in the argument list.
    add_muscle(
        plan,
        {2,
         {"digastric", "二腹肌", "有前、后两腹，下降下颌骨并上提舌骨。", "Opens the jaw and raises the hyoid bone."},
         "Temporal_Bone",
         "Mandible"},
        spindle({{4.7, 156, -3.2, .4},
                 {3.6, 153, -0.8, .7},
                 {1.9, 150.7, 1.6, .25},
                 {1.3, 150.1, 3.7, .55},
                 {.7, 150.2, 5.6, .35}},
                kFleshy, 1, kSideways));
    // Leaves room for the brachial plexus, which vessels.cpp draws through x = 5.4, z = -1.5 at
    // about this height. Scalenus anterior passes in front, with its third knot at z = -0.2, and
    // scalenus medius behind, at z = -2.5. Thickening either one or shifting it in z closes the
    // passage.
    add_muscle(plan,
               {1,
                {"scalenus anterior", "前斜角肌", "上提第1肋助吸气，臂丛从其后方穿出。",
                 "Raises the first rib; the brachial plexus emerges behind it."},
                "Fourth_Cervical_Vertebra",
                "First_Rib"},
               spindle({{2.4, 150, -2.2, .4}, {3.2, 146, -1.4, 1}, {4.2, 142.8, -0.2, .9}, {5.2, 140.3, 1, .4}}));
    add_muscle(
        plan,
        {1,
         {"scalenus medius", "中斜角肌", "最大的斜角肌，使颈侧屈并上提第1肋。",
          "The largest scalene; bends the neck sideways and raises the first rib."},
         "Axis",
         "First_Rib"},
        spindle({{2.6, 153, -2.9, .5}, {3.5, 148.5, -2.9, 1.2}, {4.9, 144.4, -2.5, 1.3}, {6.6, 141.4, -1.8, .6}}));
    add_muscle(plan,
               {2,
                {"levator scapulae", "肩胛提肌", "上提肩胛骨，肩胛固定时使颈侧屈。", "Raises the scapula."},
                "Atlas",
                "Scapula"},
               spindle({{3.5, 154.6, -3.4, .4}, {3.9, 150, -4.4, 1}, {5.3, 145, -5.8, 1.1}, {6.9, 141.4, -7.5, .6}}));
    add_muscle(plan,
               {2,
                {"splenius capitis", "头夹肌", "一侧收缩使头转向同侧，两侧收缩使头后仰。",
                 "Turns the head to its own side; both together extend it."},
                "Seventh_Cervical_Vertebra",
                "Temporal_Bone"},
               sheet({{{.2, 150, -6.8, .2}, {2, 154, -7.6, .5}, {3.2, 158, -9, .3}},
                      {{.2, 145, -7.8, .2}, {3, 151.4, -6, .55}, {4.8, 157.4, -7, .3}},
                      {{.2, 139, -9.2, .2}, {3.6, 148.6, -4.8, .5}, {5.3, 156.4, -4.2, .3}}}));
    add_muscle(
        plan,
        {1,
         {"semispinalis capitis", "头半棘肌", "项部深层的强大伸肌，使头后仰。", "A deep, strong extensor of the head."},
         "Third_Thoracic_Vertebra",
         "Occipital_Bone"},
        spindle({{2, 139, -7.2, .7}, {1.7, 145, -5.8, 1.4}, {1.6, 151, -5.4, 1.6}, {1.9, 156.6, -7.6, 1.6}}, {.1, 0},
                .8));
}

// Two kinds of table alternate here. The pectoral sheets give plain x, y and z, while serratus
// anterior and the intercostals pass on(trunk()) and give an angle, a height, a distance from the
// trunk surface and a size. In the second kind 0 degrees is the front, so {142, 135, .3, .3} is a
// point well round towards the back at height 135. A knot copied from one kind to the other
// without conversion would land far from its place.
void add_chest(Plan& plan) {
    plan.region = Region::thorax;
    // The fibres twist on their way to the arm. Down the table the origins fall from y = 141 to
    // 125.2, while the insertions rise from 131.6 to 135, so the lowest fibres end highest.
    // Sorting the insertions to match the origins would remove the twist.
    add_muscle(plan,
               {3,
                {"pectoralis major", "胸大肌", "胸前的扇形大肌，使肩关节内收、旋内和前屈。",
                 "The fan of the chest: adducts, flexes and turns the arm inward."},
                "Sternum",
                "Humerus"},
               sheet({{{8.2, 141, 2.5, .4}, {11.4, 138.4, 2.9, .9}, {15, 134.8, 1.9, .8}, {18.2, 131.6, -1.2, .3}},
                      {{2.2, 139.8, 4.5, .4}, {8, 137.6, 5.6, 1.1}, {13.6, 134.6, 3.2, 1}, {18, 132.6, -1.2, .3}},
                      {{.6, 135, 7.3, .4}, {7, 134.2, 8, 1.1}, {13, 133.4, 4.2, 1.1}, {17.8, 133.6, -1.2, .3}},
                      {{.6, 130, 9.3, .4}, {7.4, 129.8, 9.4, 1.2}, {13, 131.6, 4.6, 1.2}, {17.6, 134.4, -1.3, .3}},
                      {{1.3, 125.2, 10.4, .4}, {8.6, 125, 9.2, 1.1}, {13.2, 129.6, 4, 1.1}, {17.5, 135, -1.4, .3}}},
                     {.03, .1}, over_trunk(.95)));
    // The {} takes the default tendons and is needed to reach the argument after it. The .3 for
    // over_trunk, against .95 for pectoralis major, goes with this muscle's place underneath; keep
    // it the smaller of the two.
    add_muscle(plan,
               {2,
                {"pectoralis minor", "胸小肌", "位于胸大肌深面，拉肩胛骨向前下方。",
                 "Lies under pectoralis major and draws the scapula forward and down."},
                "Fourth_Rib",
                "Scapula"},
               sheet({{{6, 133.4, 7, .2}, {9.6, 136.4, 3.8, .4}, {13.1, 139.7, 0.3, .25}},
                      {{7, 130, 7.6, .2}, {10.2, 134.4, 3.8, .45}, {13.4, 139.5, 0.3, .25}},
                      {{9.2, 127, 7, .2}, {11.2, 133, 3.2, .4}, {13.6, 139.2, 0.2, .25}}},
                     {}, over_trunk(.3)));
    // The saw-toothed front edge is made by rows that alternately reach forward and hold back.
    // From the third row on the front angles are 50, 66, 54, 72, 62, 80, 74, and the reaching rows
    // are thicker, at .5 or .6 against .3. The rear ends stay between 136 and 142 degrees, along
    // the edge of the scapula. Adding or removing a single row breaks the alternation.
    add_muscle(plan,
               {2,
                {"serratus anterior", "前锯肌", "拉肩胛骨向前并使其紧贴胸廓，瘫痪时出现翼状肩。",
                 "Draws the scapula forward and holds it against the chest."},
                "Fifth_Rib",
                "Scapula"},
               sheet({{{70, 138, .2, .3}, {105, 139, .3, .3}, {136, 139.6, .4, .3}},
                      {{58, 131.6, .2, .4}, {100, 133.6, .4, .45}, {142, 135, .3, .3}},
                      {{50, 126, .3, .5}, {98, 128.6, .5, .5}, {142, 131, .3, .3}},
                      {{66, 125, .3, .3}, {99, 126.8, .5, .3}, {141, 130, .3, .3}},
                      {{54, 122.4, .4, .6}, {100, 125.2, .5, .6}, {140, 129, .3, .3}},
                      {{72, 121.8, .4, .3}, {102, 123.6, .5, .3}, {140, 128.4, .3, .3}},
                      {{62, 119, .5, .6}, {103, 122.2, .5, .6}, {139, 127.6, .3, .3}},
                      {{80, 118.6, .5, .3}, {105, 121, .5, .3}, {139, 127.2, .3, .3}},
                      {{74, 115.6, .5, .6}, {108, 119.4, .5, .5}, {138, 126.6, .3, .3}}},
                     kFleshy, on(trunk())));
    // One thin sheet stands for the muscles of the whole series of spaces, so the two rib names
    // mark the top and bottom of the sheet, not the ends of one muscle. The distances are
    // negative, -.25 and then -.4 in the rearmost row, which keeps it beneath serratus anterior at
    // .2 to .5.
    add_muscle(plan,
               {1,
                {"intercostal muscles", "肋间肌", "填充肋间隙，升降肋以助呼吸。",
                 "Fill the spaces between the ribs and move them in breathing."},
                "First_Rib",
                "Tenth_Rib"},
               sheet({{{14, 139, -.25, .13}, {8, 134, -.25, .13}, {7, 129, -.25, .13}, {5, 125.4, -.25, .13}},
                      {{44, 139.2, -.25, .13}, {36, 133, -.25, .13}, {32, 126, -.25, .13}, {30, 119.6, -.25, .13}},
                      {{76, 140.6, -.25, .13}, {70, 132, -.25, .13}, {66, 122, -.25, .13}, {62, 112.4, -.25, .13}},
                      {{112, 142.4, -.25, .13}, {110, 132, -.25, .13}, {106, 120, -.25, .13}, {102, 109.2, -.25, .13}},
                      {{150, 142.6, -.4, .13}, {156, 133, -.4, .13}, {156, 123, -.4, .13}, {152, 114, -.4, .13}}},
                     kFleshy, on(trunk())));

    // The diaphragm goes in through plan.one, so its base colour has to be in the plan beforehand.
    // This function does not put the old colour back, and later code that reads plan.colour sees
    // kTendon until something assigns it again.
    plan.colour = kTendon;
    // Takes a shell of the abdominal dome, 0.45 thick, and trims it with a sloping plane through
    // 0, 116, 1. The normal {0, 1, -0.5} makes the cut climb towards the front: it lies at y = 113
    // where z = -5 and at y = 120 where z = 9. The rim is therefore low at the spine and high at
    // the breastbone.
    const Field dome = overlap(shell(abdominal_dome(), 0.45f), 0.3f, {beyond({0, 116, 1}, {0, 1, -0.5})});
    // Tints by height alone. At or below y = 123.8 the result is the red, at or above 125 it is
    // white, and between them the blend is smooth, with an even mix at 124.4. If the dome is
    // raised or lowered, these two limits have to move with it or the pale centre changes size.
    const auto central_tendon = [](vec3 p) {
        return glm::mix(rgb(0xC44C44), vec3{1}, glm::smoothstep(123.8f, 125.f, p.y));
    };
    // The result is bound by reference, so the attachments written below land in the plan's own
    // entry and not in a copy. Finish with the reference before adding another structure, since
    // adding one may move the stored entries.
    Structure& diaphragm = plan.one({"diaphragm", "膈", "分隔胸腔与腹腔的穹隆形扁肌，是主要的呼吸肌。",
                                     "The dome between chest and abdomen, and the chief muscle of breathing."},
                                    Solid{dome, 0.25f, central_tendon})
                               .structure;
    // plan.one receives no bone names, unlike add_muscle, so both attachments are filled in by
    // hand with explicit points: the low one by the spine, the high one in front at z = 9.5.
    diaphragm.origin = Attachment{"First_Lumbar_Vertebra", {0, 113, 0}};
    diaphragm.insertion = Attachment{"Sternum", {0, 123.5, 9.5}};
}

// The side wall is layered by the third number of its knots: transversus at -.5, internal oblique
// from -.1 to 0, external oblique from .2 to .7. A changed value has to stay between those of the
// neighbouring layers, or the sheets pass through one another.
void add_abdomen(Plan& plan) {
    plan.region = Region::abdomen;
    // Two rows make the strap, an inner edge at 1 to 3 degrees and an outer one that widens from
    // 20 degrees at the pubis to 40. The start at 1 leaves the middle to the linea alba. The third
    // tendon value is given for this muscle alone, the one whose text describes tendinous bands
    // across it.
    add_muscle(
        plan,
        {3,
         {"rectus abdominis", "腹直肌", "被腱划分成数个肌腹，使脊柱前屈并增加腹压。",
          "The segmented strap of the belly, which bends the trunk forward."},
         "Hip_Bone",
         "Fifth_Costal_Cartilage"},
        sheet(
            {{{1, 88.6, .1, .4}, {1.5, 101, .5, .7}, {2, 108.5, .5, .75}, {2, 116.5, .5, .75}, {3, 126.4, .4, .4}},
             {{20, 88.8, .1, .4}, {38, 101, .5, .7}, {40, 108.5, .5, .75}, {40, 116.5, .5, .75}, {40, 126.4, .4, .4}}},
            {.05, 0, 3}, on(trunk())));
    add_muscle(plan,
               {3,
                {"external oblique", "腹外斜肌", "肌纤维斜向前下，使躯干转向对侧并增加腹压。",
                 "Runs down and forward; turns the trunk to the opposite side."},
                "Eighth_Rib",
                "Hip_Bone"},
               sheet({{{56, 126.4, .3, .2}, {46, 124.6, .3, .3}, {38, 122.4, .3, .25}, {30, 120, .2, .15}},
                      {{76, 122, .3, .2}, {60, 117.4, .4, .4}, {44, 112.4, .4, .35}, {30, 108, .2, .15}},
                      {{98, 117, .3, .2}, {74, 110, .5, .5}, {48, 102.4, .4, .4}, {24, 96, .2, .15}},
                      {{114, 113, .3, .2}, {90, 106, .7, .6}, {58, 97.6, .4, .4}, {12, 88.8, .2, .15}},
                      {{122, 111, .3, .2}, {104, 105, .7, .6}, {76, 98.6, .6, .4}, {50, 91.6, .2, .15}},
                      {{132, 109.6, .3, .2}, {126, 106, .4, .4}, {112, 102.6, .7, .4}, {78, 97.4, .5, .15}}},
                     {0, .27}, on(trunk())));
    // Its third row climbs forward from {92, 100.6} to {4, 123}, whereas the fourth row of
    // external oblique drops from {114, 113} to {12, 88.8}, so the fibres of the two layers cross.
    // The last row is the exception and runs down to the pubis.
    add_muscle(plan,
               {2,
                {"internal oblique", "腹内斜肌", "肌纤维斜向前上，使躯干转向同侧。",
                 "Runs up and forward; turns the trunk to its own side."},
                "Hip_Bone",
                "Tenth_Costal_Cartilage"},
               sheet({{{138, 102.4, 0, .2}, {128, 106, -.1, .25}, {112, 109.4, -.1, .2}},
                      {{112, 102.4, 0, .2}, {90, 107, -.1, .25}, {62, 112.4, -.1, .2}},
                      {{92, 100.6, 0, .2}, {55, 109, -.1, .25}, {4, 123, -.1, .15}},
                      {{78, 98, 0, .2}, {42, 101, -.1, .25}, {1, 104, -.1, .15}},
                      {{60, 93.6, 0, .2}, {32, 91, -.1, .25}, {2, 88.8, -.1, .15}}},
                     {0, .35}, on(trunk())));
    add_muscle(plan,
               {1,
                {"transversus abdominis", "腹横肌", "腹壁最深层的扁肌，纤维横行，维持腹压。",
                 "The deepest flat muscle, whose level fibres compress the abdomen."},
                "Hip_Bone",
                "Hip_Bone"},
               sheet({{{145, 111, -.5, .15}, {85, 111, -.5, .18}, {40, 117, -.5, .18}, {0, 124.4, -.5, .12}},
                      {{148, 106.5, -.5, .15}, {95, 106, -.5, .18}, {45, 106, -.5, .18}, {0, 106, -.5, .12}},
                      {{142, 102.4, -.5, .15}, {90, 100.4, -.5, .18}, {50, 92.4, -.5, .18}, {0, 88.8, -.5, .12}}},
                     {.1, .28}, on(trunk())));
    add_muscle(plan,
               {1,
                {"quadratus lumborum", "腰方肌", "位于腹后壁，下降第12肋并使脊柱侧屈。",
                 "Steadies the twelfth rib and bends the spine sideways."},
                "Hip_Bone",
                "Twelfth_Rib"},
               sheet({{{4, 101, -5.6, .4}, {3.4, 108, -4, .6}, {2.8, 115, -4.8, .3}},
                      {{9, 102.6, -5.8, .4}, {7.6, 107, -4.8, .6}, {7, 112, -6, .3}}}));
    // The line comes forward to z = 2 at y = 90.6 to clear the rim of the pelvis, then turns back
    // to z = -3.2 at the femur. Without that forward knot it would cut straight through the bone.
    add_muscle(plan,
               {1,
                {"psoas major", "腰大肌", "与髂肌合称髂腰肌，是最有力的屈髋肌。",
                 "With iliacus, the strongest flexor of the hip."},
                "First_Lumbar_Vertebra",
                "Femur"},
               spindle({{2.3, 113.6, -1.8, .5},
                        {3.6, 106, -1.4, 1.6},
                        {5.2, 98, -0.8, 1.8},
                        {7.4, 90.6, 2, 1.4},
                        {8.8, 85.6, 0.4, 1},
                        {9.8, 82.6, -3.2, .5}}));
    // The region changes halfway through the function: iliacus and levator ani count as pelvis,
    // although psoas major, which works with iliacus, stays under abdomen.
    plan.region = Region::pelvis;
    // The lower ends gather near 10, 82.6, -2.4, beside the last knot of psoas major at 9.8, 82.6,
    // -3.2, because the two muscles share their attachment on the femur. Move them together.
    add_muscle(plan,
               {1,
                {"iliacus", "髂肌", "起自髂窝，与腰大肌共同屈髋。",
                 "Lines the iliac fossa and flexes the hip with psoas major."},
                "Hip_Bone",
                "Femur"},
               sheet({{{6, 100.4, -7.2, .3}, {6.8, 95.4, -2.6, .8}, {8, 90.4, 1.6, .8}, {9.6, 83, -2.6, .3}},
                      {{10.6, 102, -3.8, .3}, {9, 96.6, -1.8, .9}, {9, 90.4, 2.2, .9}, {10, 82.6, -2.4, .3}},
                      {{11.9, 98, 1.9, .3}, {10.6, 94.6, 2, .7}, {10.4, 89.6, 2, .8}, {10.4, 82.4, -2.2, .3}}}));
    add_muscle(plan,
               {1,
                {"levator ani", "肛提肌", "构成盆膈的主体，承托盆腔脏器。",
                 "The main muscle of the pelvic floor, which supports the pelvic organs."},
                "Hip_Bone",
                "Coccyx"},
               sheet({{{1, 86.4, 1.8, .2}, {.6, 84.6, -1, .3}, {0, 83.8, -3, .2}},
                      {{5.4, 87.6, -2.4, .2}, {3, 84.8, -4, .3}, {0, 83.6, -6, .2}},
                      {{5, 88.4, -6.2, .2}, {2.8, 86.8, -8, .3}, {0, 85.6, -9, .2}}},
                     kFleshy));
    // The linea alba is filed with the joints, not the muscles, and the region has to return from
    // pelvis to abdomen. Both assignments must come before plan.one.
    plan.system = System::joints;
    plan.region = Region::abdomen;
    // A strap down the front at angle 0, whose knots are asked of trunk() so that it follows the
    // belly's outline. The function passed last gives one fixed direction, straight forward, for
    // the whole length, which keeps the band from turning on its way down.
    plan.one({"linea alba", "白线", "两侧腹肌腱膜在前正中线交织而成。",
              "The seam where the flat tendons of the two sides of the belly interlace."},
             strap({trunk().knot(0, 124, .3, .6), trunk().knot(0, 114, .4, .8), trunk().knot(0, 104, .4, .8),
                    trunk().knot(0, 96, .4, .5), trunk().knot(0, 89, .2, .4)},
                   0.5f, [](vec3) { return vec3{0, 0, 1}; }));
}

// Depth on the back is mostly written straight into z, where a more negative value is nearer the
// skin. Near y = 130 trapezius lies at -11.9, rhomboid major at -10.9 and longissimus at -9.2.
// Keep that order when moving one of them.
void add_back(Plan& plan) {
    plan.region = Region::back;
    add_muscle(plan,
               {3,
                {"trapezius", "斜方肌", "使肩胛骨上提、下降并向脊柱靠拢，受副神经支配。",
                 "Raises, lowers and retracts the scapula; supplied by the accessory nerve."},
                "Seventh_Cervical_Vertebra",
                "Scapula"},
               sheet({{{3, 158.4, -9.6, .2}, {3.6, 151, -6, .5}, {6, 145.2, -3, .7}, {10.6, 142.3, -0.8, .3}},
                      {{0, 158.8, -10.7, .2}, {1.6, 151.4, -7.6, .5}, {6.6, 145.4, -5.2, .8}, {14.6, 142.8, -3.4, .3}},
                      {{0, 151, -7.7, .2}, {3, 147.4, -7.9, .6}, {8.5, 143.8, -6.9, .8}, {15, 142, -6, .3}},
                      {{0, 144, -9, .2}, {4, 142.8, -9.3, .6}, {8.5, 141.6, -9, .7}, {12.6, 140.7, -8, .3}},
                      {{0, 136, -10.7, .2}, {3.4, 137, -11.2, .5}, {6.6, 138.2, -10.8, .5}, {9.6, 139.3, -9.6, .3}},
                      {{0, 127, -11.1, .2}, {3, 130.4, -11.9, .5}, {5.8, 134.4, -11.5, .5}, {8.4, 138.4, -10.1, .3}},
                      {{0, 116, -9.9, .2}, {3.2, 123.6, -11.9, .5}, {6.2, 131.4, -11.7, .5}, {8.4, 137.8, -10.2, .3}}},
                     {.07, .06}));
    // Twisted like pectoralis major: the origins descend from y = 129 to 94 and then step out to
    // the hip bone, while the insertions rise from 134 to 135.2. The ends crowd into a narrow band
    // on the humerus and together form the rear fold of the armpit.
    add_muscle(plan,
               {3,
                {"latissimus dorsi", "背阔肌", "全身最大的扁肌，使肩关节后伸、内收和旋内。",
                 "The broadest muscle: extends, adducts and turns the arm inward."},
                "First_Lumbar_Vertebra",
                "Humerus"},
               sheet({{{.1, 129, -10.4, .2}, {7, 128.6, -11.1, .4}, {12.6, 129.6, -7.6, .8}, {16.9, 134, -2, .3}},
                      {{0, 118, -9.5, .2}, {7.6, 121.6, -10, .4}, {13.2, 127.4, -6.2, .9}, {16.9, 134.4, -1.8, .3}},
                      {{0, 107, -7.8, .2}, {7.6, 114, -8, .4}, {13.4, 124.6, -4.6, .9}, {16.8, 134.8, -1.7, .3}},
                      {{0, 94, -9.4, .2}, {6.2, 105.6, -7.6, .4}, {13, 120, -3.8, .8}, {16.7, 135, -1.6, .3}},
                      {{8.6, 102.6, -6.8, .2}, {11.2, 110.6, -3.8, .4}, {13.6, 122, -2, .7}, {16.6, 135.2, -1.5, .3}}},
                     {.2, .08}, over_trunk(1.05)));
    add_muscle(plan,
               {2,
                {"rhomboid major", "大菱形肌", "位于斜方肌深面，拉肩胛骨向内上方。",
                 "Lies under trapezius and draws the scapula towards the spine."},
                "Third_Thoracic_Vertebra",
                "Scapula"},
               sheet({{{.2, 141, -9, .2}, {3.2, 139.2, -9.6, .35}, {6.2, 137, -9.6, .3}},
                      {{.2, 133, -10.5, .2}, {4, 130.4, -10.9, .35}, {8, 127.4, -10.5, .3}}},
                     {.12, 0}));
    // Its lower row runs 0.4 above the upper row of rhomboid major at the spine, 141.4 against
    // 141, and 0.3 above it at the scapula. That narrow step is what keeps the two visible as
    // separate muscles.
    add_muscle(plan,
               {2,
                {"rhomboid minor", "小菱形肌", "位于大菱形肌上方，使肩胛骨后缩。",
                 "Lies above rhomboid major and retracts the scapula."},
                "Seventh_Cervical_Vertebra",
                "Scapula"},
               sheet({{{.2, 145, -8, .2}, {3.4, 142.6, -8.4, .35}, {6.5, 139.8, -8.5, .3}},
                      {{.2, 141.4, -8.9, .2}, {3.2, 139.5, -9.5, .35}, {6.2, 137.3, -9.5, .3}}},
                     {.12, 0}));
    add_muscle(plan,
               {1,
                {"longissimus", "最长肌", "竖脊肌的中间列，使脊柱后伸。",
                 "The middle column of the erector spinae, which extends the spine."},
                "Sacrum",
                "First_Thoracic_Vertebra"},
               spindle({{1.4, 93, -8.6, .6},
                        {2.2, 101, -6.9, 1.9},
                        {2.3, 110, -6.5, 2.1},
                        {2.4, 120, -8.3, 1.9},
                        {2.4, 130, -9.2, 1.6},
                        {2.5, 137, -8.2, 1.3},
                        {2.6, 143, -5.8, .5}},
                       {.2, .08}, .7));
    add_muscle(plan,
               {1,
                {"iliocostalis", "髂肋肌", "竖脊肌的外侧列，使脊柱后伸和侧屈。",
                 "The outer column of the erector spinae, which extends and side-bends the spine."},
                "Hip_Bone",
                "Second_Rib"},
               spindle({{4.4, 99, -8, .7},
                        {5.2, 106, -6.3, 1.7},
                        {5.4, 114, -7.5, 1.7},
                        {5.3, 123, -9.3, 1.3},
                        {5, 132, -9.3, 1},
                        {4.6, 141, -6.8, .4}},
                       {.12, .15}, .6));
}

}  // namespace

void add_trunk_muscles(Plan& plan) {
    // The braced list makes auto deduce a single type, so a function added here must also take a
    // Plan& and return void. Each one sets its own region first, which lets them follow one
    // another without a reset in between.
    for (auto add : {add_head, add_neck, add_chest, add_abdomen, add_back}) add(plan);
}

}  // namespace tamri::figure
