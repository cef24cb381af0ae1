/*
 * Adds the muscles of the shoulder, arm, forearm and hand to a plan, along with the strap of
 * fascia at the wrist. The code is mostly data: a muscle has its names and notes, the bone it
 * comes from, the bone it goes to, and a flesh built by spindle, sheet or belly. Spindles and
 * sheets go through points of their own, while bellies are laid out about arm(). Neighbours are
 * fitted to one another by their numbers, so moving one muscle can open a gap beside it or bury
 * another.
 */
#include "content/figure/flesh.hpp"

namespace tamri::figure {
namespace {

// Points have y upwards, from about 142 at the shoulder to 79 among the fingers. z grows towards
// the front, and towards the palm in the hand.
constexpr vec3 kUpward{0.05, 1, 0.1};

void add_shoulder(Plan& plan) {
    // Five rows go from the front of the shoulder round to its back, z falling from 2.2 to -9.5
    // where they start, and draw together on the humerus between x 19.9 and 21.6. That makes the
    // cap over the joint.
    add_muscle(
        plan,
        {3,
         {"deltoid", "三角肌", "包绕肩关节，使臂外展，受腋神经支配。",
          "Caps the shoulder and abducts the arm; supplied by the axillary nerve."},
         "Scapula",
         "Humerus"},
        sheet({{{8.6, 141.2, 2.2, .4}, {12.2, 138.2, 3, 1}, {16, 133.4, 2.3, .9}, {19.9, 127, -0.8, .35}},
               {{12.6, 142.2, -1.2, .4}, {15.8, 140.4, 1.2, 1.1}, {18.8, 134.6, 1.5, 1.1}, {21, 126.2, -1.4, .35}},
               {{16.6, 142.3, -2.8, .4}, {20, 140, -2, 1.1}, {21.6, 134, -2.3, 1.2}, {21.6, 125, -2.6, .35}},
               {{15.6, 141.7, -6, .4}, {18.4, 139.4, -6.4, 1.1}, {20.3, 134, -6.3, 1.1}, {21.3, 126.2, -3.8, .35}},
               {{9, 138.8, -9.5, .3}, {13.4, 136.8, -8.9, .8}, {17.4, 132.6, -7.8, .9}, {20.5, 127, -4.6, .35}}},
              {.04, .1}));
    // Ends at y 140.8, just above the infraspinatus at 140 to 138.8 and the teres minor at 138.
    // The three meet the humerus in that order from the top down, so move their ends together.
    add_muscle(plan,
               {1,
                {"supraspinatus", "冈上肌", "肩袖肌之一，发动臂的外展。",
                 "A rotator cuff muscle that starts abduction of the arm."},
                "Scapula",
                "Humerus"},
               spindle({{7, 139.8, -8.2, .6}, {10.4, 140.6, -6.8, 1.2}, {14.4, 141, -4.2, .8}, {18, 140.8, -2.6, .5}},
                       {0, .3}, .8, kUpward));
    // The rows start 9 apart in height, from 137.2 to 128.2, and finish 1.2 apart, which makes a
    // fan that narrows to the joint.
    add_muscle(
        plan,
        {2,
         {"infraspinatus", "冈下肌", "肩袖肌之一，使肩关节旋外。", "A rotator cuff muscle that turns the arm outward."},
         "Scapula",
         "Humerus"},
        sheet({{{6.5, 137.2, -9.7, .3}, {11.4, 138.6, -8, .8}, {15.4, 140, -5.6, .5}, {18.4, 140, -3.6, .25}},
               {{6.7, 132.6, -10.6, .3}, {11, 135.2, -9, 1}, {15.4, 138.8, -5.9, .6}, {18.6, 139.4, -3.7, .25}},
               {{8, 128.2, -10.7, .3}, {11.6, 132.6, -8.6, .8}, {15.4, 137.6, -5.7, .5}, {18.6, 138.8, -3.7, .25}}},
              {0, .2}));
    add_muscle(
        plan,
        {2,
         {"teres minor", "小圆肌", "肩袖肌之一，使肩关节旋外。",
          "A slim rotator cuff muscle that turns the arm outward."},
         "Scapula",
         "Humerus"},
        spindle({{10.8, 131.6, -8.6, .5}, {13.6, 134.4, -7.2, 1}, {16.4, 136.8, -5.4, .8}, {18.4, 138, -3.6, .4}}));
    // Starts below the teres minor, and ends 4.6 lower and farther forward, at z -2 against -3.6.
    // This goes with turning the arm inward where the teres minor turns it outward.
    add_muscle(plan,
               {2,
                {"teres major", "大圆肌", "使肩关节后伸、内收和旋内。", "Extends, adducts and turns the arm inward."},
                "Scapula",
                "Humerus"},
               spindle({{8.8, 127.6, -10.4, .7}, {12.2, 130.4, -8, 1.5}, {15, 132.4, -4.8, 1.3}, {17.2, 133.4, -2, .6}},
                       {0, .15}));
    // Starts behind, at z -7.4 to -9.6, and ends near z -0.3, in front of the ends of the other
    // cuff muscles at about -3.
    add_muscle(plan,
               {1,
                {"subscapularis", "肩胛下肌", "位于肩胛骨前面的肩袖肌，使肩关节旋内。",
                 "The rotator cuff muscle in front of the scapula; turns the arm inward."},
                "Scapula",
                "Humerus"},
               sheet({{{7.2, 140, -7.4, .2}, {12, 139.4, -4, .6}, {16.6, 139.2, -0.3, .3}},
                      {{7, 134, -9.4, .2}, {12, 136, -4.8, .7}, {16.7, 138.4, -0.2, .3}},
                      {{8.6, 127.8, -9.6, .2}, {12.6, 133.6, -5, .6}, {16.8, 137.6, -0.4, .3}}}));
}

// A row of a belly starts with a height, falling from the muscle's origin to its end, followed by
// the two bounds of its arc round the limb. Arcs near 0 face the front, those near 180 the back,
// and 275 is the same direction as -85. The fifth number may be left out.
void add_arm(Plan& plan) {
    add_muscle(
        plan,
        {3,
         {"biceps brachii", "肱二头肌", "屈肘关节，并使前臂旋后。", "Flexes the elbow and turns the palm forward."},
         "Scapula",
         "Radius"},
        belly(arm(),
              {{139.5, -50, -30, .6, 1.2},
               {133, -60, 5, 1.5, 1},
               {127, -68, 30, 3.2},
               {121, -68, 42, 3.6, -.2},
               {116, -50, 30, 2.3, -.1},
               {112, -14, 12, .8, .3},
               {107.5, 0, 24, .6, 2.4}},
              {.16, .24}));
    // At height 118 its arc runs from -90 to 100, wider than the biceps' -68 to 42 just above, so
    // it shows on both sides of the muscle that covers it. The leading 2 against the biceps' 3
    // goes with lying deeper.
    add_muscle(plan,
               {2,
                {"brachialis", "肱肌", "位于肱二头肌深面，是主要的屈肘肌。",
                 "Lies under the biceps and is the main flexor of the elbow."},
                "Humerus",
                "Ulna"},
               belly(arm(),
                     {{128, 30, 90, .8, 2},
                      {123, -70, 100, 2.4, .7},
                      {118, -90, 100, 2.6, .4},
                      {113.5, -75, 50, 2, .4},
                      {109, -50, -10, .8, 1.8}},
                     {0, .15}));
    // Given by points and not by arcs about arm(), so a change to arm() does not carry it along as
    // it does the bellies around it.
    add_muscle(plan,
               {1,
                {"coracobrachialis", "喙肱肌", "使肩关节前屈和内收。", "Flexes and adducts the arm."},
                "Scapula",
                "Humerus"},
               spindle({{13.6, 139.2, 0, .35}, {14.9, 134.6, -1, 1}, {16.4, 129.6, -2, 1.1}, {18.2, 125, -2.8, .4}}));
    // The triceps is three muscles here because its heads differ in origin and notes. Their last
    // rows, at 112.4 to 112.6, cover 175 to 205, 165 to 195 and 170 to 210, and this overlap makes
    // them meet in one tendon at the ulna.
    add_muscle(plan,
               {3,
                {"long head of triceps brachii", "肱三头肌长头", "起自盂下结节，伸肘并协助肩关节后伸。",
                 "Arises from the scapula; extends the elbow and helps extend the shoulder."},
                "Scapula",
                "Ulna"},
               belly(arm(),
                     {{136.5, 230, 255, .8, .4},
                      {131, 185, 265, 2.6, .3},
                      {125.5, 172, 275, 3.2},
                      {120, 172, 262, 2.5},
                      {116, 170, 225, 1.3},
                      {112.4, 175, 205, .7}},
                     {.08, .28}));
    // Around height 125 this head covers 92 to 182 and the long head 172 to 275, so the two
    // overlap by 10 at the back of the arm and no gap shows between them.
    add_muscle(plan,
               {3,
                {"lateral head of triceps brachii", "肱三头肌外侧头", "起自肱骨后面，伸肘关节，受桡神经支配。",
                 "Extends the elbow; supplied by the radial nerve."},
                "Humerus",
                "Ulna"},
               belly(arm(),
                     {{135.5, 140, 170, .8, 2.6},
                      {130, 105, 180, 2.6, .5},
                      {125, 92, 182, 3, -.1},
                      {120, 105, 185, 2.3},
                      {116, 140, 190, 1.2},
                      {112.4, 165, 195, .7}},
                     {.05, .3}));
    // Starts at 129, lower than the other heads at 135.5 and 136.5. At 118 its arc from 105 to 278
    // reaches under both of them.
    add_muscle(plan,
               {2,
                {"medial head of triceps brachii", "肱三头肌内侧头", "位于另两个头的深面，伸肘关节。",
                 "The deep head of the triceps, active in all extension of the elbow."},
                "Humerus",
                "Ulna"},
               belly(arm(),
                     {{129, 190, 240, .8, 2.6},
                      {123, 130, 275, 2, 1},
                      {118, 105, 278, 2.2, .4},
                      {114.6, 115, 255, 1.6, .4},
                      {112.6, 170, 210, .7, .4}},
                     {0, .1}));
}

// Around height 101 the outer muscles follow one another round the limb with small overlaps:
// radial extensors to 114 and 138, finger extensor 132 to 182, ulnar extensor 178 to 222. On the
// palm side come -132 to -60, -62 to -32 and -36 to 16. Widening or shifting one arc means
// checking those beside it.
void add_forearm(Plan& plan) {
    constexpr vec3 kPalmar{0, 0.15, 1};
    // Starts at 120, well above the elbow, and swings forward to an arc of 10 to 82 before
    // returning to the thumb side. The upper part thus lies over the elbow's front, where it can
    // flex the joint.
    add_muscle(plan,
               {3,
                {"brachioradialis", "肱桡肌", "位于前臂桡侧浅层，屈肘关节。",
                 "Runs down the thumb side of the forearm and flexes the elbow."},
                "Humerus",
                "Radius"},
               belly(arm(),
                     {{120, 85, 105, .7, 1.2},
                      {115, 40, 100, 1.9, -.2},
                      {109.5, 10, 82, 2.6, -.3},
                      {103, 20, 82, 2, -.1},
                      {96, 55, 88, .8},
                      {89.6, 72, 95, .4}},
                     {0, .34}));
    add_muscle(
        plan,
        {3,
         {"extensor carpi radialis longus", "桡侧腕长伸肌", "伸腕并使腕外展。", "Extends and abducts the wrist."},
         "Humerus",
         "Second_Metacarpal"},
        belly(arm(),
              {{116, 95, 115, .7, .6},
               {111, 78, 122, 1.9, -.2},
               {105, 78, 114, 1.8},
               {98, 88, 110, .8},
               {91, 108, 126, .4},
               {86, 125, 140, .35}},
              {0, .45}));
    // Lies next to the long radial extensor and partly under it: at about 101 to 105 the arcs are
    // 100 to 138 and 78 to 114. Its leading number is 2 where that muscle has 3.
    add_muscle(plan,
               {2,
                {"extensor carpi radialis brevis", "桡侧腕短伸肌", "伸腕，其起点劳损可致网球肘。",
                 "Extends the wrist; strain at its origin causes tennis elbow."},
                "Humerus",
                "Third_Metacarpal"},
               belly(arm(),
                     {{112.4, 105, 120, .7, .6},
                      {107, 102, 140, 1.9, .1},
                      {101, 100, 138, 1.7},
                      {95, 112, 138, .9},
                      {90, 135, 152, .4},
                      {86, 155, 172, .35}},
                     {.06, .36}));
    // The slips start at y 88.8, a little above the belly's last row at 88.4, so the tendons begin
    // inside the flesh; move both together. Digits count from the thumb as 0, and the middle
    // finger, 2, comes first, as does the bone named here. The negated kPalmar puts the slips on
    // the back of the hand.
    add_muscle(plan,
               {3,
                {"extensor digitorum", "指伸肌", "分四条腱至第2至5指，伸指和伸腕。",
                 "Extends the four fingers and the wrist."},
                "Humerus",
                "Middle_Phalanx_Of_Middle_Finger"},
               with_slips(belly(arm(),
                                {{112.4, 112, 130, .7, .5},
                                 {107, 130, 172, 1.8},
                                 {101, 132, 182, 1.7},
                                 {95, 140, 195, 1},
                                 {88.4, 160, 205, .45}},
                                {.06, .25}),
                          {25.3, 88.8, -0.2}, fingers(), {2, 1, 3, 4}, -kPalmar));
    add_muscle(plan,
               {3,
                {"extensor carpi ulnaris", "尺侧腕伸肌", "伸腕并使腕内收。", "Extends and adducts the wrist."},
                "Humerus",
                "Fifth_Metacarpal"},
               belly(arm(),
                     {{112, 125, 142, .6, .5},
                      {106.5, 166, 204, 1.5},
                      {100.5, 178, 222, 1.5},
                      {94.5, 195, 238, .9},
                      {89.5, 228, 248, .4},
                      {86, 245, 262, .35}},
                     {.06, .34}));
    // Three rows carry it round the back of the elbow, from 120 to 140 on the outer side to 198 to
    // 216 over the ulna.
    add_muscle(plan,
               {2,
                {"anconeus", "肘肌", "肘后的三角形小肌，协助伸肘。",
                 "A small triangle behind the elbow that helps extend it."},
                "Humerus",
                "Ulna"},
               belly(arm(), {{112.6, 120, 140, .6, .4}, {110, 145, 198, 1.3, .1}, {105.5, 198, 216, .6, .3}}));
    // Crosses the front of the forearm, from an arc about -85 on the inner side to one about 40 on
    // the thumb side, while dropping from 113.4 to 101. That slant is what turns the palm.
    add_muscle(
        plan,
        {3,
         {"pronator teres", "旋前圆肌", "使前臂旋前并协助屈肘。", "Turns the palm backward and helps flex the elbow."},
         "Humerus",
         "Radius"},
        belly(arm(),
              {{113.4, -95, -75, .7, .5}, {109.6, -68, -12, 1.9}, {105.5, -30, 24, 1.7, .1}, {101, 25, 55, .7, 1}}));
    // This and the other flexors that come from the humerus start close together, between heights
    // 111.6 and 113.4 and arcs of -118 to -70. The extensors that begin at that height do so on
    // the opposite side, at 105 to 142.
    add_muscle(plan,
               {3,
                {"flexor carpi radialis", "桡侧腕屈肌", "屈腕并使腕外展，其腱外侧可摸到桡动脉。",
                 "Flexes and abducts the wrist; the pulse is felt beside its tendon."},
                "Humerus",
                "Second_Metacarpal"},
               belly(arm(),
                     {{112.4, -95, -78, .7, .4},
                      {107, -68, -25, 1.8},
                      {101.5, -36, 16, 1.7},
                      {96, -5, 34, 1},
                      {90.5, 14, 36, .45},
                      {86.4, 20, 40, .4}},
                     {.06, .4}));
    // Runs down to 85, lower than its neighbours, and ends around 0, in the middle of the palm.
    add_muscle(plan,
               {3,
                {"palmaris longus", "掌长肌", "肌腹小而腱细长，屈腕并紧张掌腱膜。",
                 "A slender wrist flexor that tightens the palmar aponeurosis."},
                "Humerus",
                "Third_Metacarpal"},
               belly(arm(),
                     {{112.2, -100, -85, .6, .4},
                      {107, -88, -60, 1.4},
                      {101.5, -62, -32, 1.3},
                      {96, -32, -12, .6},
                      {90.5, -14, 4, .35},
                      {85, -16, 12, .3}},
                     {.06, .48}));
    // Stops at 88, higher than the other wrist flexors, since its bone lies at the wrist. The
    // abductor of the little finger takes over from the same bone at y 87.
    add_muscle(plan,
               {3,
                {"flexor carpi ulnaris", "尺侧腕屈肌", "屈腕并使腕内收，受尺神经支配。",
                 "Flexes and adducts the wrist; supplied by the ulnar nerve."},
                "Humerus",
                "Pisiform"},
               belly(arm(),
                     {{112.2, -118, -98, .7, .4},
                      {107, -148, -84, 2},
                      {101, -132, -60, 1.8},
                      {95, -108, -48, 1.1},
                      {88, -72, -50, .5}},
                     {.06, .2}));
    // The arc of -80 to 40 at height 100 reaches under the palmaris longus and the radial flexor,
    // which cover -62 to 16 there. The slips begin at y 88, just inside the last row at 87.6, and
    // kPalmar puts them on the palm side.
    add_muscle(plan,
               {2,
                {"flexor digitorum superficialis", "指浅屈肌", "屈第2至5指的近侧指间关节。",
                 "Flexes the middle joints of the four fingers."},
                "Humerus",
                "Middle_Phalanx_Of_Middle_Finger"},
               with_slips(belly(arm(),
                                {{111.6, -95, -70, .7, 1},
                                 {106, -85, 10, 1.6, 1},
                                 {100, -80, 40, 1.5, .5},
                                 {94, -65, 45, 1.1, .25},
                                 {87.6, -30, 20, .5, .2}},
                                {.05, .2}),
                          {25.3, 88, 2.4}, fingers(), {2, 1, 3, 4}, kPalmar));
    // Has no slips, although its bone is a fingertip: the points end at y 86.4 by the wrist, and
    // cut_short wraps the spindle instead.
    add_muscle(plan,
               {1,
                {"flexor digitorum profundus", "指深屈肌", "屈第2至5指的远侧指间关节。",
                 "Flexes the last joints of the four fingers."},
                "Ulna",
                "Distal_Phalanx_Of_Middle_Finger"},
               cut_short(spindle({{21.2, 108, -3, .6},
                                  {22.2, 103, -1.8, 1.6},
                                  {23.6, 96, 0, 1.3},
                                  {24.9, 90, 1.8, .6},
                                  {25.4, 86.4, 2.1, .5}},
                                 {0, .35}, .75)));
    // Digit 0 is the thumb, so there is a single slip. It starts at y 88.6, just above the
    // spindle's end at 88.4.
    add_muscle(
        plan,
        {1,
         {"flexor pollicis longus", "拇长屈肌", "屈拇指的指间关节和掌指关节。", "Flexes the thumb."},
         "Radius",
         "Distal_Phalanx_Of_Thumb"},
        with_slips(spindle({{23.6, 105, -1.4, .4}, {25, 99, 0.2, 1.1}, {25.9, 93, 1.4, .9}, {26.5, 88.4, 2.3, .3}},
                           {0, .25}, .75),
                   {26.5, 88.6, 2.3}, fingers(), {0}, kPalmar));
    // Winds from the back of the forearm, 170 to 200 at height 103, to the thumb side, 70 to 86 at
    // the wrist. On the way it crosses the arcs of both radial extensors of the wrist.
    add_muscle(plan,
               {2,
                {"abductor pollicis longus", "拇长展肌", "使拇指外展。", "Draws the thumb away from the palm."},
                "Ulna",
                "First_Metacarpal"},
               belly(arm(),
                     {{103, 170, 200, .7, 1.6},
                      {98, 125, 175, 1.3, .4},
                      {93.5, 92, 130, 1, -.15},
                      {89.5, 80, 98, .45, -.15},
                      {86.4, 70, 86, .35}},
                     {0, .35}));
    // Switched after the forearm's muscles, since the strap is fascia and is filed with the
    // joints.
    plan.system = System::joints;
    // Two rings at heights 90.8 and 88.6 form the band, laid on arm(). They run from 0 to 362, 2
    // past a full turn, so that the ends overlap and leave no slit. A strap has no bones to name,
    // so it goes straight to plan.pair, which takes just the shape.
    plan.pair({"retinacula of wrist", "腕部支持带", "深筋膜在腕部增厚而成，约束屈、伸肌腱。",
               "Thickened fascia that straps the tendons down at the wrist."},
              sheet({{{0, 90.8, .08, .1}, {120, 90.8, .08, .1}, {240, 90.8, .08, .1}, {362, 90.8, .08, .1}},
                     {{0, 88.6, .08, .1}, {120, 88.6, .08, .1}, {240, 88.6, .08, .1}, {362, 88.6, .08, .1}}},
                    {2, 0}, on(arm()))
                  .shape);
}

void add_hand(Plan& plan) {
    // x rises from 26.4 to 30.2 towards the thumb, while the abductor of the little finger goes
    // from 23.6 to 22. The two form opposite edges of the palm.
    add_muscle(
        plan,
        {3,
         {"abductor pollicis brevis", "拇短展肌", "位于鱼际浅层，使拇指外展。",
          "Forms the ball of the thumb and abducts it."},
         "Scaphoid",
         "Proximal_Phalanx_Of_Thumb"},
        spindle({{26.4, 87.6, 2.5, .5}, {27.6, 85.4, 3.5, 1.25}, {29, 83.8, 4, .95}, {30.2, 82.8, 4.3, .35}}, {}, .75));
    // Two rows start 5.2 apart in height along the third metacarpal and end 0.6 apart at the
    // thumb, which gives the muscle its triangular shape.
    add_muscle(plan,
               {2,
                {"adductor pollicis", "拇收肌", "使拇指内收，以便捏持。", "Draws the thumb to the palm in a pinch."},
                "Third_Metacarpal",
                "Proximal_Phalanx_Of_Thumb"},
               sheet({{{25.8, 85.6, 2.2, .3}, {27.8, 84.4, 3, .5}, {29.9, 83.2, 3.8, .3}},
                      {{26.3, 80.4, 2.7, .3}, {28.3, 81.8, 3.3, .5}, {30, 82.6, 3.9, .3}}}));
    add_muscle(plan,
               {3,
                {"abductor digiti minimi", "小指展肌", "位于小鱼际，使小指外展。",
                 "Forms the inner edge of the palm and abducts the little finger."},
                "Pisiform",
                "Proximal_Phalanx_Of_Little_Finger"},
               spindle({{23.6, 87, 2.4, .4}, {23, 84.6, 2.7, 1}, {22.4, 82.2, 3, .8}, {22, 80.2, 3.1, .3}}));
    // The muscle in the gap between thumb and index finger is placed by hand; the loop adds the
    // other three to the same shape, so that the four make one structure.
    Flesh interossei = spindle({{27.6, 85.6, 1.9, .3}, {28.6, 83, 2.4, .95}, {29.1, 79.2, 2.8, .25}});
    // Stops before 4 because the body reads digit + 1, and the little finger is digit 4. Starting
    // from 1 leaves out the thumb's gap, which is already filled.
    for (int digit = 1; digit < 4; ++digit) {
        // Halfway between the same joint of two neighbouring fingers, so these follow the hand if
        // fingers() changes, unlike the spindle above.
        const auto between = [&](int joint) {
            return (fingers()[digit][joint].position + fingers()[digit + 1][joint].position) / 2.f;
        };
        // Runs from between the first joints to between the second, thickest at 0.55 of the way.
        // Just the shape is appended; whatever else a Flesh holds stays that of the first spindle.
        append(interossei.shape,
               spindle({{between(0), .25}, {glm::mix(between(0), between(1), 0.55f), .7}, {between(1), .3}}).shape);
    }
    // One pair of bones, those beside the first gap, stands for the whole group.
    add_muscle(plan,
               {1,
                {"dorsal interossei of hand", "手骨间背侧肌", "位于掌骨之间，使手指向两侧分开。",
                 "Lie between the metacarpals and spread the fingers."},
                "First_Metacarpal",
                "Proximal_Phalanx_Of_Index_Finger"},
               interossei);
}

}  // namespace

// The region is set first because the four functions share the plan and set none of their own.
// They run from the shoulder down to the hand.
void add_arm_muscles(Plan& plan) {
    plan.region = Region::upper_limb;
    for (auto add : {add_shoulder, add_arm, add_forearm, add_hand}) add(plan);
}

}  // namespace tamri::figure
