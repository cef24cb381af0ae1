/*
 * Models the internal organs and adds them, with their texts, to a plan. Coordinates are those of
 * the body: x runs to its left, y up and z forward, and a knot is a position followed by a radius.
 * The builders set system, region and colour on the plan, where they stay until changed, so the
 * order of calls matters. Organs are either tubes along knots or solids combined from distance
 * fields; a field such as the heart or the stomach also serves to shape its neighbours. Organs
 * that meet do so through matching coordinates, which have to be edited together.
 */
#include <cmath>

#include "content/figure/plan.hpp"
#include "content/figure/proportions.hpp"

namespace tamri::figure {
namespace {

constexpr float kCell = 0.3f;

/// A tube whose girth swells `count` times by `share` of itself, as the colon's and the windpipe's do.
Shape ringed(const Path& path, int count, float share) {
    // Four knots make one ring: narrow, middling, wide, middling. With a radius of 0.9 and a share
    // of 0.07 they measure 0.837, 0.925, 0.963 and 0.925. The loop includes the last knot, so both
    // ends are narrow. `count` must be above zero, as it divides.
    constexpr float kProfile[] = {-1, 0.4f, 1, 0.4f};
    Path rings;
    for (int i = 0; i <= count * 4; ++i) {
        Knot knot = along(path, i / (count * 4.f));
        knot.radius *= 1 + share * kProfile[i % 4];
        rings.push_back(knot);
    }
    return tube(rings, 12, 1);
}

// Takes the solid, shrunk by the wall, out of itself, so the outer surface stays where it was. A
// part no thicker than twice the wall gets no cavity: the left ventricle's tip, of radius 1.5,
// keeps a cavity of radius 0.4 inside a wall of 1.1.
Field hollow(const Field& solid, float wall) {
    return cut(solid, 0, {grown(solid, -wall)});
}

Field left_ventricle() {
    return rod({{2.6, 131, 1.6, 2.7}, {4.4, 129, 3, 2.7}, {6.2, 127.2, 5, 1.5}});
}

// The first rod is the body of the chamber and the second its outlet, which climbs to y = 133. The
// form runs into the left ventricle here; add_heart() trims it.
Field right_ventricle() {
    return blend(1.2f, {rod({{0.2, 129.2, 4.2, 2.4}, {2.4, 128.2, 5.2, 2.1}, {4.6, 127, 5.9, 1.2}}),
                        rod({{1.4, 130, 4.8, 1.9}, {2, 133, 4.4, 1.3}})});
}

Field right_atrium() {
    return blend(0.6f, {egg({-2.2, 130.4, 2.4}, {1.9, 3, 2.3}), rod({{-1.9, 132, 3.6, 1.1}, {-0.4, 132.9, 4.7, .55}})});
}

Field left_atrium() {
    return blend(0.6f, {egg({1.2, 132.8, -1}, {2.8, 1.9, 1.8}), rod({{3.2, 133.4, 0.4, 1}, {4.3, 133.2, 3, .55}})});
}

// The chambers are joined filled, not hollow, because the callers need only the outer surface. A
// change to any chamber also moves the coronary arteries and the hollows in the lungs.
Field heart() {
    return blend(0.2f, {left_ventricle(), right_ventricle(), right_atrium(), left_atrium()});
}

/// Drops the knots of a smooth path onto a solid.
Path laid_on(const Field& solid, const Path& path) {
    Path line = smoothed(path, 2);
    for (Knot& knot : line) {
        // Steps along the normal by the distance read, which is negative inside, so knots move to
        // the surface from either side. It is repeated because a blended field gives only an
        // approximate distance and one step may fall short. The centre line ends up on the
        // surface, which leaves the vessel half sunk.
        for (int step = 0; step < 4; ++step) knot.position -= solid.normal(knot.position, 0.2f) * solid(knot.position);
    }
    return line;
}

void add_heart(Plan& plan) {
    plan.system = System::heart;
    plan.region = Region::thorax;
    plan.colour = rgb(0xB04442);
    plan.one({"left ventricle", "左心室", "壁最厚的心腔，把血液泵入主动脉。",
              "The thickest-walled chamber, which pumps blood into the aorta."},
             Solid{hollow(left_ventricle(), 1.1f)});
    plan.colour = rgb(0xBA544E);
    // Cut first and hollowed second, so that the face towards the left ventricle gets a wall of
    // its own. The cutter is shrunk by 0.2, which lets the two chambers overlap slightly instead
    // of leaving a gap.
    plan.one({"right ventricle", "右心室", "构成心前面的大部，把血液泵入肺动脉。",
              "Forms most of the front of the heart and pumps blood to the lungs."},
             Solid{hollow(cut(right_ventricle(), 0.3f, {grown(left_ventricle(), -0.2f)}), 0.5f)});
    plan.colour = rgb(0x9E4A56);
    plan.one({"right atrium", "右心房", "接受上、下腔静脉和冠状窦回流的血液。",
              "Receives blood from the venae cavae and the coronary sinus."},
             Solid{hollow(right_atrium(), 0.4f)});
    plan.one({"left atrium", "左心房", "位于心的后部，接受四条肺静脉的血液。",
              "Lies at the back of the heart and receives the four pulmonary veins."},
             Solid{hollow(left_atrium(), 0.4f)});

    plan.system = System::arteries;
    plan.colour = kArtery;
    const Field wall = heart();
    // The last branch starts at the second knot of the first, {4.2, 131, 5.2}, so the two stay
    // joined after both are laid on the wall.
    plan.one({"left coronary artery", "左冠状动脉", "分为前室间支和旋支，主要供应左半心。",
              "Divides into anterior interventricular and circumflex branches."},
             tubes({laid_on(wall,
                            {{3, 133.2, 3.2, .24}, {4.2, 131, 5.2, .22}, {5, 128.8, 6.4, .18}, {5.8, 126.4, 6.8, .12}}),
                    laid_on(wall, {{3.4, 133, 3.2, .2}, {5.4, 132, 2, .18}, {5, 130.6, -0.8, .12}}),
                    laid_on(wall, {{4.2, 131, 5.2, .16}, {6, 130, 5, .13}, {7.4, 128, 4.8, .09}})}));
    plan.one(
        {"right coronary artery", "右冠状动脉", "行于右侧冠状沟，供应右半心和窦房结。",
         "Runs in the coronary groove and supplies the right heart."},
        tubes({laid_on(wall,
                       {{0.2, 132, 5.2, .24}, {-1.4, 130.6, 5.4, .22}, {-2, 128.2, 4.8, .2}, {-1, 126.8, 2.6, .14}}),
               laid_on(wall, {{-1.6, 129.6, 5.4, .16}, {0.4, 128, 6.8, .13}, {3, 126.8, 7, .09}})}));
}

/// `side` is 1 for the left lung and -1 for the right.
Field lung(float side) {
    const Field mediastinum = blend(
        2, {rod({{0, 146, -2.4, 2.4}, {0, 134, -3.6, 3}, {0, 116, -2.6, 3.4}}), block({0, 130, -8}, {3, 16, 3}, 1)});
    // The lung starts as an egg and is limited by the inside of the trunk, a plane 0.9 from the
    // midline and a sloping floor. The floor is lower at the back: y is 118 at z = -5 and 121 at z
    // = 5.
    const Field room = overlap(
        egg({side * 6, 123, -0.5}, {8.6, 21, 13}), 1,
        {trunk().solid(-0.75f), beyond({side * 0.9f, 0, 0}, {side, 0, 0}), beyond({0, 119.5, 0}, {0, 1, -0.3})});
    // The dome and the heart are enlarged before they are cut away, which leaves a gap of 0.15 and
    // 0.35 between them and the lung.
    std::vector<Field> neighbours{grown(abdominal_dome(), 0.15f), grown(heart(), 0.35f), mediastinum,
                                  egg({0.4, 135, 4}, {3.2, 6, 6})};
    if (side > 0) neighbours.push_back(egg({3, 128, 7}, {4.6, 4.6, 5}));  // the cardiac notch
    return cut(room, 0.8f, neighbours);
}

void add_airways(Plan& plan) {
    plan.system = System::respiratory;
    plan.colour = rgb(0xE3A0A0);
    // The oblique plane climbs towards the back: y is 123.8 at z = 5.5 and 135.2 at z = -6.5.
    // Lobes on its two sides use the same plane with opposite normals, so they fill the lung
    // without overlapping, and the rounded overlap opens a groove along the fissure.
    const vec3 oblique{0, 129.5, -0.5}, above_oblique{0, 1, 0.95}, horizontal{0, 131.4, 0}, up{0, 1, 0};
    const auto lobe = [&](const Text& text, Side side, std::vector<Field> limits) {
        plan.one(text, Solid{overlap(lung(side == Side::left ? 1 : -1), 0.5f, std::move(limits)), kCell}, side);
    };
    lobe({"superior lobe of left lung", "左肺上叶", "位于斜裂前上方，前缘有心切迹。",
          "Lies above the oblique fissure and is notched by the heart."},
         Side::left, {beyond(oblique, above_oblique)});
    lobe({"inferior lobe of left lung", "左肺下叶", "位于斜裂后下方，底面贴膈。",
          "Lies behind the oblique fissure and rests on the diaphragm."},
         Side::left, {beyond(oblique, -above_oblique)});
    lobe({"superior lobe of right lung", "右肺上叶", "位于水平裂上方，肺尖伸入颈根部。",
          "Lies above the horizontal fissure; its apex reaches the neck."},
         Side::right, {beyond(oblique, above_oblique), beyond(horizontal, up)});
    // The two planes meet at z = -2.5, where the oblique one reaches y = 131.4, so this lobe is a
    // wedge in front of that line.
    lobe({"middle lobe of right lung", "右肺中叶", "位于水平裂与斜裂之间，为右肺所特有。",
          "The wedge between the two fissures of the right lung."},
         Side::right, {beyond(oblique, above_oblique), beyond(horizontal, -up)});
    lobe({"inferior lobe of right lung", "右肺下叶", "位于斜裂后下方，隔膈与肝相邻。",
          "Lies behind the oblique fissure, over the liver."},
         Side::right, {beyond(oblique, -above_oblique)});

    plan.colour = rgb(0xD5DAD6);
    Shape bronchi = ringed({{0, 136.6, -1.4, .8}, {2.2, 134.8, -2.2, .65}, {4.6, 133, -2.4, .55}}, 6, 0.07f);
    // Branches start on or inside the tube that carries them, with a smaller radius there; the
    // third starts at the very end of the main bronchus. This hides the joints.
    append(bronchi, tubes({{{4.2, 133.3, -2.4, .45}, {5.8, 136, -1.8, .32}, {5.6, 140, -2, .14}},
                           {{5.4, 135.2, -2, .3}, {7.6, 135.4, 0.4, .22}, {8, 134.6, 3, .12}},
                           {{4.6, 133, -2.4, .5}, {6.6, 130, -3.6, .36}, {7.4, 126.4, -6, .14}},
                           {{5.6, 131.6, -3, .32}, {8.6, 130.4, -0.6, .24}, {9.6, 128, 2.4, .12}},
                           {{6.4, 130.4, -3.4, .3}, {9, 128.4, -3.6, .22}, {10.4, 126, -3.6, .12}},
                           {{5.2, 132.2, -2.8, .3}, {6, 132.8, -5, .22}, {6.2, 133, -7, .12}}}));
    plan.pair({"bronchial tree", "支气管树", "主支气管入肺后反复分支，把空气送到各肺段。",
               "The main bronchus and its branches, which carry air into the lung."},
              bronchi);
    plan.region = Region::neck;
    // The lower end lies almost on the first knot of the bronchi, 0.2 below it, and is a little
    // wider, so the two run into each other.
    plan.one({"trachea", "气管", "由C形软骨环支撑，在胸骨角平面分为左、右主支气管。",
              "The windpipe, held open by C-shaped rings of cartilage."},
             ringed({{0, 146, 0.8, .9}, {0, 141.4, 0, .9}, {0, 136.8, -1.3, .92}}, 15, 0.07f));
    plan.colour = kCartilage;
    // Only the half with x from 0 up is modelled, and symmetric() supplies the other. The rim ends
    // with its first knot again to close the outline.
    const Field shield = plate({0.9, 148.4, 1.9, .18}, {{0, 148.9, 2.7, .2},
                                                        {0.7, 149.5, 2.3, .18},
                                                        {1.7, 149.5, 0.4, .18},
                                                        {1.4, 147.2, 0.5, .18},
                                                        {0, 147.2, 2.1, .2},
                                                        {0, 148.9, 2.7, .2}});
    plan.one({"larynx", "喉", "以软骨为支架，既是呼吸道，又是发音器官。",
              "The voice box: a frame of cartilages that guards the airway."},
             Solid{symmetric(blend(0.2f, {shield, rod({{0, 146.5, 1.8, .28}, {1, 146.6, 1, .3}, {0, 146.9, -0.1, .4}}),
                                          rod({{0, 146.6, 0.9, .85}, {0, 149, 1, .9}})})),
                   0.14f});
}

/// Loops of gut that fill the belly from side to side, `rows` times from a height downward.
Path coils(float top, int rows, float first_side) {
    constexpr int kKnotsPerRow = 16;
    constexpr float kRowHeight = 3.6f;
    Path path;
    for (int i = 0; i < rows * kKnotsPerRow; ++i) {
        const int row = i / kKnotsPerRow;
        // Runs from -0.94 to 0.94 along a row, and odd rows run backwards, so a row starts on the
        // side where the last one ended. With `first_side` at -1 the first row starts on the
        // body's left.
        const float across = (2 * (i % kKnotsPerRow + 0.5f) / kKnotsPerRow - 1) * (row % 2 ? -first_side : first_side);
        // The phase gains about 1.2 per knot, so a loop takes some five knots and a row holds
        // about three. The slow sine keeps the loops from looking regular, and `top` makes the two
        // calls differ.
        const float phase = i * 1.2f + top + 0.3f * std::sin(i * 0.47f);
        const float y = top - row * kRowHeight + 1.45f * std::sin(phase);
        // Below y = 97 the rows narrow with the pelvis: at y = 94 the half width is 4.8 instead of
        // 6.6. Heights must stay above 86, or the width would turn negative and swap the sides.
        const float x = 0.5f + across * std::min(6.6f, (y - 86) * 0.6f) + 0.5f * std::sin(2 * phase);
        // Depth is measured from the trunk's outline at this height and falls back towards the
        // sides, by about 1 at x = 6.
        path.emplace_back(x, y, trunk().at(0, y).z - 3.3f - x * x * 0.028f + 0.9f * std::cos(phase), 1.15f);
    }
    return path;
}

// Relies on add_digestion() having set the system, and leaves the region at the pelvis.
void add_gut(Plan& plan) {
    plan.region = Region::abdomen;
    plan.colour = rgb(0xE5A892);
    Path jejunum = coils(105.6f, 2, -1), ileum = coils(98.2f, 2, -1);
    // This is the last knot of the duodenum, and the jejunum in turn ends on the first knot of the
    // ileum, so the three tubes meet without gaps. The ileum's own last knot leads to the caecum.
    jejunum.insert(jejunum.begin(), {2.8, 109.4, 2.6, 1.05});
    jejunum.push_back(ileum.front());
    ileum.emplace_back(-7.4, 97, 2.2, 0.95);
    plan.one({"duodenum", "十二指肠", "呈C形包绕胰头，接受胆汁和胰液。",
              "Curves round the head of the pancreas and receives bile and pancreatic juice."},
             tube({{-2, 114.3, 4.4, 1.05},
                   {-4.6, 113.6, 2.6, 1.15},
                   {-5, 109.6, 1.9, 1.15},
                   {-2.6, 107.2, 2.8, 1.1},
                   {1.4, 107.6, 3.2, 1.05},
                   {2.8, 109.4, 2.6, 1.05}},
                  12));
    plan.one({"jejunum", "空肠", "约占空回肠的近侧五分之二，是吸收营养的主要部位。",
              "The upper coils of the small intestine, where most food is absorbed."},
             tube(jejunum, 10, 4));
    plan.colour = rgb(0xE0A096);
    plan.one({"ileum", "回肠", "小肠的末段，吸收胆盐和维生素B12。",
              "The last part of the small intestine; absorbs bile salts and vitamin B12."},
             tube(ileum, 10, 4));

    constexpr float kHaustra = 0.11f;
    plan.colour = rgb(0xC98E74);
    // From here to the rectum each part starts at the exact position where the one before it ends,
    // with nearly the same radius. Moving a bend means changing it in both lists. The appendix
    // starts inside the caecum, which hides its open end.
    plan.one({"caecum", "盲肠", "大肠的起始部，位于右髂窝。", "The pouch where the large intestine begins."},
             ringed({{-8, 96.4, 2, 1.9}, {-8.4, 98.8, 1.8, 2.05}}, 1, kHaustra), Side::right);
    plan.one({"appendix", "阑尾", "连于盲肠的蚓状盲管，富含淋巴组织。",
              "A narrow blind tube on the caecum, rich in lymphoid tissue."},
             tube({{-7.4, 95, 2, .4}, {-6.4, 93.2, 2.6, .36}, {-5, 92.4, 2, .34}, {-4.6, 91.2, 1.4, .3}}), Side::right);
    plan.one(
        {"ascending colon", "升结肠", "沿右侧腹后壁上行至肝下。", "Climbs the right side of the abdomen to the liver."},
        ringed({{-8.4, 98.8, 1.8, 1.95}, {-8.6, 104.6, 1.4, 1.9}, {-8.3, 110.4, 2.4, 1.85}}, 6, kHaustra), Side::right);
    plan.one({"transverse colon", "横结肠", "自结肠右曲横行至左曲，活动度较大。",
              "Crosses the abdomen below the liver and stomach."},
             ringed({{-8.3, 110.4, 2.4, 1.8},
                     {-5, 110, 5.8, 1.75},
                     {0, 109, 6.5, 1.7},
                     {5.4, 109.8, 5.8, 1.7},
                     {9.4, 112.6, 1.8, 1.65}},
                    12, kHaustra));
    plan.one({"descending colon", "降结肠", "沿左侧腹后壁下行至左髂窝。", "Runs down the left side of the abdomen."},
             ringed({{9.4, 112.6, 1.8, 1.6}, {9.1, 105.4, 0.6, 1.55}, {8.8, 98, 1.2, 1.5}}, 8, kHaustra), Side::left);
    plan.region = Region::pelvis;
    plan.one({"sigmoid colon", "乙状结肠", "呈乙字形弯曲，在第3骶椎平面续于直肠。",
              "The S-shaped loop that leads to the rectum."},
             ringed({{8.8, 98, 1.2, 1.5}, {6.2, 94.2, 1.6, 1.4}, {2.4, 93, 0, 1.4}, {0, 93, -4.2, 1.4}}, 8, kHaustra));
    plan.one({"rectum", "直肠", "位于骶骨前方，暂时贮存粪便。", "Lies in front of the sacrum and stores faeces."},
             tube({{0, 93, -4.2, 1.35}, {0, 90, -6.4, 1.7}, {0, 86.8, -6.2, 1.6}, {0, 84.4, -5.6, .7}}, 12));
}

void add_digestion(Plan& plan) {
    plan.system = System::digestive;
    plan.region = Region::head;
    plan.colour = rgb(0xD07A78);
    plan.one({"tongue", "舌", "肌性器官，参与咀嚼、吞咽、发音并感受味觉。",
              "A muscular organ of chewing, swallowing, speech and taste."},
             Solid{blend(1, {egg({0, 153.4, 3.8}, {1.8, .9, 2.5}), egg({0, 152.4, 2.2}, {1.6, 1.6, 1.5})})});
    plan.colour = rgb(0xE2B48E);
    plan.pair({"parotid gland", "腮腺", "最大的唾液腺，位于耳的前下方。",
               "The largest salivary gland, in front of and below the ear."},
              Solid{furrowed(egg({5.4, 155, -0.9}, {.8, 2, 1.2}), 0.7f, 0.12f), 0.16f});
    plan.region = Region::neck;
    plan.colour = rgb(0xD48A7E);
    plan.one({"pharynx", "咽", "消化道与呼吸道的共同通道。", "The throat: the passage shared by food and air."},
             strap(
                 {{0, 155.4, -0.3, 1.5}, {0, 151.4, -0.3, 1.6}, {0, 147, -0.6, .9}}, 0.55f,
                 [](vec3) { return vec3{0, 0, 1}; }, 12));
    plan.region = Region::thorax;
    // Starts within the lower end of the pharynx and ends inside the first knot of the stomach, so
    // neither joint shows.
    plan.one({"oesophagus", "食管", "长约25厘米的肌性管道，连接咽与胃。",
              "The muscular tube, about 25 cm long, from pharynx to stomach."},
             tube({{0, 147, -0.7, .6},
                   {0.3, 141, -1.5, .62},
                   {0, 134, -3, .7},
                   {0.4, 127, -1.8, .7},
                   {1.8, 122.6, 0, .75},
                   {4, 120.6, 1, 1}},
                  10));

    plan.region = Region::abdomen;
    // Kept filled because it is used twice: hollowed as the organ itself, and slightly enlarged to
    // press its shape into the liver.
    const Field stomach = rod({{5.8, 120.8, 0.6, 3},
                               {6.8, 117, 3, 3.2},
                               {4.4, 113.9, 5.2, 2.6},
                               {0.6, 113.4, 5.8, 1.7},
                               {-2, 114.3, 4.4, 1}});
    plan.colour = rgb(0xE3A08E);
    plan.one({"stomach", "胃", "消化管最膨大的部分，容纳并初步消化食物。",
              "The widest part of the gut, which stores food and begins to digest it."},
             Solid{hollow(stomach, 0.55f), 0.25f});
    plan.colour = rgb(0x8E4538);
    // Fills the dome 0.5 below its surface, while the lungs stay 0.15 above it. The plane is the
    // lower border, which rises towards the left: at z = 5 it is at y = 112.8 for x = -8 and at y
    // = 119 for x = 5.
    const Field liver = overlap(grown(abdominal_dome(), -0.5f), 0.9f,
                                {beyond({0, 116.6, 5}, {-0.48, 1, 0.33}), egg({-6, 120, 3}, {13, 14, 12})});
    // The thick rod makes room along the spine, and the thin one scores a groove down the front,
    // close to the midline.
    plan.one({"liver", "肝", "人体最大的腺体，分泌胆汁并参与代谢和解毒。",
              "The largest gland: makes bile, and processes nutrients and poisons."},
             Solid{cut(liver, 0.7f,
                       {grown(stomach, 0.1f), rod({{0, 128, -4.6, 3}, {0, 112, -1.4, 3}}),
                        rod({{-0.8, 116, 9.2, .5}, {-0.6, 121, 9, .15}, {-0.3, 125, 6, .1}})}),
                   kCell});
    plan.colour = rgb(0x6C9A58);
    plan.one({"gallbladder", "胆囊", "位于肝下面，贮存和浓缩胆汁。",
              "Lies under the liver, and stores and concentrates bile."},
             tube({{-5.4, 113.4, 6.6, 1.25}, {-4.6, 114.8, 4.8, 1.1}, {-3.2, 116.2, 3, .4}}, 12), Side::right);
    // Passes the neck of the gallbladder and ends inside the second bend of the duodenum.
    plan.one({"bile duct", "胆总管", "把胆汁送入十二指肠。", "Carries bile to the duodenum."},
             tube({{-2.4, 118, 2.6, .3}, {-3, 115.6, 2.6, .32}, {-3.2, 112.6, 1.6, .3}, {-4.4, 110.4, 1.8, .28}}));
    plan.colour = rgb(0xE6C284);
    plan.one(
        {"pancreas", "胰", "横卧于胃后方，分泌胰液和胰岛素。",
         "Lies behind the stomach and makes digestive juice and insulin."},
        Solid{furrowed(rod({{-2.6, 110.4, 2.6, 1.8}, {0.4, 112, 3, 1.2}, {4, 113, 1.4, 1.2}, {7.6, 114.8, -1.4, .8}}),
                       0.9f, 0.16f)});
    add_gut(plan);
}

void add_kidneys_and_glands(Plan& plan) {
    plan.system = System::urinary;
    plan.region = Region::abdomen;
    plan.colour = rgb(0x9C4640);
    // Shaped upright at the origin and turned afterwards, so the notch can be cut in simple
    // coordinates. It is on the -x side, which faces the spine once the kidney stands at x = 6.2.
    // The ureter starts in this notch and the adrenal gland sits on top, both in body coordinates,
    // so they don't follow if the kidney is moved.
    const Field bean = cut(egg({0, 0, 0}, {2.7, 5.1, 1.8}), 1, {egg({-2.8, 0, 0.4}, {1.5, 1.5, 2})});
    plan.pair({"kidney", "肾", "位于腹后壁脊柱两侧，滤过血液生成尿液。",
               "Lies beside the spine and filters the blood to make urine."},
              Solid{placed(bean, {6.2, 111.4, -2.9}, 13, {-0.5, 0, 1}), 0.22f});
    plan.colour = rgb(0xE4CB92);
    plan.pair({"ureter", "输尿管", "细长的肌性管道，把尿液从肾输送到膀胱。",
               "The muscular tube that carries urine to the bladder."},
              tube({{5, 111.2, -2.4, .75},
                    {4, 108.6, -0.4, .32},
                    {4, 102, 0.8, .26},
                    {4.4, 95, -0.6, .26},
                    {4, 90.6, -2.6, .26},
                    {1.8, 88.4, -1.6, .26}}));
    plan.region = Region::pelvis;
    plan.colour = rgb(0xDDA588);
    plan.one({"urinary bladder", "膀胱", "位于耻骨联合后方，贮存尿液。",
              "Lies behind the pubic symphysis and stores urine."},
             Solid{hollow(blend(1.2f, {egg({0, 88.9, -0.7}, {3, 2, 2.6}), ball({0, 86.8, -1}, 0.8f)}), 0.5f)});

    plan.system = System::endocrine;
    plan.region = Region::abdomen;
    plan.colour = rgb(0xE0AC54);
    plan.pair(
        {"adrenal gland", "肾上腺", "位于肾的上端，分泌皮质激素和肾上腺素。",
         "Caps the kidney and makes steroid hormones and adrenaline."},
        Solid{plate({4.6, 116.8, -3.4, .7}, {{3.4, 115.2, -3, .35}, {4, 118.2, -3.4, .3}, {6.2, 116.6, -3.6, .35}})});
    plan.region = Region::neck;
    plan.colour = rgb(0xB85C54);
    // The second rod starts on the midline, so its two mirrored halves meet and bridge the lobes
    // in front of the trachea.
    plan.one({"thyroid gland", "甲状腺", "位于喉和气管两侧，分泌调节代谢的甲状腺激素。",
              "Wraps the upper trachea and makes the hormones that set the metabolic rate."},
             Solid{symmetric(blend(0.5f, {rod({{1.4, 144.8, 1, .75}, {1.7, 147.2, 0.6, .4}}),
                                          rod({{0, 144.7, 1.7, .38}, {1.2, 144.8, 1.3, .45}})})),
                   0.16f});
    plan.region = Region::head;
    plan.one({"pituitary gland", "垂体", "位于蝶骨的垂体窝内，调控多种内分泌腺。",
              "Hangs under the brain and governs many other glands."},
             ellipsoid({0, 160.2, 0.4}, {.6, .45, .5}));

    plan.system = System::lymphatics;
    plan.region = Region::abdomen;
    plan.colour = rgb(0x84465C);
    // Unlike the kidney, it is cut after it is placed, because the ball is given in body
    // coordinates: it lies where the top of the stomach is and hollows the face towards it.
    plan.one({"spleen", "脾", "最大的淋巴器官，滤血并清除衰老的红细胞。",
              "The largest lymphoid organ; filters the blood and removes old red cells."},
             Solid{cut(placed(egg({0, 0, 0}, {2, 4.4, 2.9}), {9.2, 117.8, -3}, -30, {1, 0, -0.3}), 0.8f,
                       {ball({5.8, 119, -0.4}, 3.2f)}),
                   0.24f},
             Side::left);
    plan.region = Region::thorax;
    plan.colour = rgb(0xDDB0A0);
    plan.one({"thymus", "胸腺", "位于胸骨柄后方，是T淋巴细胞成熟的场所。",
              "Lies behind the manubrium; T lymphocytes mature in it."},
             Solid{symmetric(rod({{0.5, 139, 2.8, .45}, {0.8, 136.6, 4.4, .75}, {0.9, 134.8, 5.4, .65}}))});
}

Field cerebellum() {
    return overlap(symmetric(egg({2, 158.6, -6.4}, {3, 2.1, 3.2})), 0.4f, {grown(cranial_cavity(), -0.1f)});
}

void add_brain(Plan& plan) {
    plan.system = System::nerves;
    plan.region = Region::head;
    const Field lateral_sulcus =
        plate({4.2, 162.4, 0, .12}, {{4.6, 161.2, 3.2, .25}, {6.6, 162.6, 0, .22}, {6.8, 164.2, -4, .12}});
    const Field hemisphere = overlap(grown(cranial_cavity(), -0.02f), 0.7f,
                                     {beyond({0.1, 0, 0}, {1, 0, 0}), beyond({0, 159, 0}, {0, 1, 0.1})});
    // The furrows are added after the cuts, so the cut faces are folded too, and before the lobes
    // are divided, so a furrow runs on unbroken from one lobe to the next.
    const Field cortex = furrowed(
        cut(hemisphere, 0.5f, {cerebellum(), lateral_sulcus, egg({0, 159, -1.2}, {2, 3.4, 2.8})}), 1.45f, 0.38f);
    // Three planes divide the cortex, and neighbouring lobes use the same plane with opposite
    // normals. The central one slopes down and forward, from z = -3.4 at y = 171 to about -0.2 at
    // y = 162. It stays well ahead of the occipital plane, so the frontal lobe needs no limit at
    // the back.
    const vec3 central{0, 171, -3.4}, forward{0, 0.36, 1}, lateral{0, 162.6, 0}, upward{0, 1, 0.3},
        occipital{0, 164, -8}, ahead{0, 0.15, 1};
    const auto lobe = [&](const Text& text, unsigned colour, std::vector<Field> limits) {
        plan.colour = rgb(colour);
        plan.pair(text, Solid{overlap(cortex, 0.3f, std::move(limits)), 0.2f, nullptr, cortex});
    };
    lobe({"frontal lobe", "额叶", "位于中央沟前方，主管随意运动、语言表达和计划。",
          "Lies before the central sulcus; governs movement, speech and planning."},
         0xE8B4A8, {beyond(central, forward), beyond(lateral, upward)});
    lobe({"parietal lobe", "顶叶", "位于中央沟后方，处理躯体感觉。",
          "Lies behind the central sulcus and interprets touch and position."},
         0xE6BEA6, {beyond(central, -forward), beyond(lateral, upward), beyond(occipital, ahead)});
    lobe({"temporal lobe", "颞叶", "位于外侧沟下方，与听觉和记忆有关。",
          "Lies under the lateral sulcus; serves hearing and memory."},
         0xDFABAA, {beyond(lateral, -upward), beyond(occipital, ahead)});
    lobe({"occipital lobe", "枕叶", "位于大脑半球后部，是视觉中枢所在。",
          "The back of the hemisphere, which serves vision."},
         0xDDB2B4, {beyond(occipital, -ahead)});

    plan.colour = rgb(0xD49C8C);
    // The wave adds between 0 and 0.16 to the distance and so only carves inwards, which keeps the
    // smooth field's bounds valid. The folds lie about 0.8 apart in height. The lambda holds its
    // own copy of the field, so it can outlive this function.
    const Field smooth = cerebellum();
    const Field folded{smooth.bounds,
                       [smooth](vec3 p) { return smooth(p) + 0.08f * (1 + std::sin(8 * (p.y + 0.25f * p.z))); }};
    plan.one({"cerebellum", "小脑", "位于颅后窝，维持平衡并协调运动。",
              "Lies under the back of the brain; keeps balance and coordinates movement."},
             Solid{folded, 0.15f});
    plan.colour = rgb(0xEBD2B4);
    plan.one({"brainstem", "脑干", "由中脑、脑桥和延髓组成，含呼吸和心血管中枢。",
              "Midbrain, pons and medulla, with the centres for breathing and circulation."},
             Solid{blend(0.4f, {rod({{0, 162, -1.6, 1.3}, {0, 158.6, -2.6, 1.05}, {0, 155.6, -4, .58}}),
                                egg({0, 159.2, -1.7}, {1.5, 1.25, 1.2})})});
    // The band faces away from a point below it, so it turns as it arches: almost straight up at
    // the top and mostly forward at the front end.
    plan.one({"corpus callosum", "胼胝体", "连接两侧大脑半球的最大纤维束。",
              "The great band of fibres between the two hemispheres."},
             strap({{0, 163.4, 2, .9}, {0, 165, 1.2, 1.1}, {0, 165.6, -2, 1.1}, {0, 164, -5, 1.1}}, 0.4f,
                   [](vec3 p) { return p - vec3{0, 162, -1.5}; }));
}

void add_ear_and_nose(Plan& plan) {
    plan.colour = kCartilage;
    plan.system = System::senses;
    // Shrinks the outer form, so the cartilage lies 0.12 beneath the skin of the ear; the nose
    // below does the same with 0.22.
    plan.pair({"auricular cartilage", "耳郭软骨", "构成耳郭支架的弹性软骨，有助于收集声波。",
               "The elastic frame of the outer ear, which gathers sound."},
              Solid{grown(auricle(), -0.12f), 0.12f});
    plan.system = System::joints;
    plan.one({"nasal cartilages", "鼻软骨", "构成外鼻下部和鼻翼的支架。", "Shape the tip and the wings of the nose."},
             Solid{symmetric(grown(external_nose(), -0.22f)), 0.12f});
}

void add_eye(Plan& plan) {
    constexpr vec3 kCentre{2.95, 159.7, 5.15};
    constexpr float kRadius = 1.2f;
    // Made looking up, so that the rings of vertices are the rings of the iris.
    Shape eye = ellipsoid({0, 0, 0}, vec3{kRadius}, 40);
    for (vec3& position : eye.positions) {
        // Read before the position is overwritten, while y still points ahead. With the radius of
        // 1.2 the limit of 0.98 gives a pupil of radius 0.24, and 0.88 an iris of radius 0.57.
        const float ahead = position.y / kRadius;
        eye.colours.emplace_back(ahead > 0.98f ? rgb(0x101010) : ahead > 0.88f ? rgb(0x6A4A30) : vec3{1}, 1);
        // A quarter turn about x brings the pole from y round to z, which points forward. It is a
        // rotation and not a reflection, so the triangles still face outward.
        position = kCentre + vec3{position.x, -position.z, position.y};
    }
    // The normals made with the ellipsoid still point as they did before the turn.
    compute_normals(eye);
    plan.system = System::senses;
    plan.colour = rgb(0xF6F4F0);
    plan.pair({"eyeball", "眼球", "视觉器官，把光线聚焦在视网膜上。",
               "The organ of sight, which focuses light on the retina."},
              eye);
}

}  // namespace

void add_organs(Plan& plan) {
    // The order matters, because some builders use what an earlier one left on the plan.
    // add_airways() doesn't set a region and takes the thorax from add_heart(); add_eye() and
    // add_ear_and_nose() take the head from add_brain(). A builder put in between must not change
    // the region, or those that follow must set it themselves.
    for (auto add :
         {add_heart, add_airways, add_digestion, add_kidneys_and_glands, add_brain, add_eye, add_ear_and_nose})
        add(plan);
}

}  // namespace tamri::figure
