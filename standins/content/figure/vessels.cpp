/*
 * Adds arteries, veins, nerves and lymphatics to a Plan, mostly as tubes along hand-placed paths.
 * The exported function walks a table, sets system and colour for a group, and hands the plan,
 * wrapped in Lines, to that group's function. Lines then sets the region and adds a single or a
 * paired structure. Lines for fingers, toes, ribs, spine and limb surfaces are computed from the
 * body's own measures and follow them, while literal knots stay put. Vessels join because
 * neighbours repeat the same end knot. Groups that raise the layer set it to 1 again before they
 * return.
 */
#include "content/figure/plan.hpp"
#include "content/figure/proportions.hpp"

namespace tamri::figure {
namespace {

using Paths = std::vector<Path>;
using enum Region;

/// Names a set of tubes in the plan's current system.
struct Lines {
    // A reference, so the plan must outlive this wrapper. Constness does not pass through it:
    // functions that receive a const Lines& can still change the plan, as those that set
    // add.plan.layer do.
    Plan& plan;

    // For structures on the midline or different on the two sides. Their paths are written out in
    // full, with positive x for the body's left and negative x for its right.
    void one(Region region, const Text& text, const Paths& paths) const {
        plan.region = region;
        plan.one(text, tubes(paths));
    }
    // The paths describe one side, the one with positive x, and plan.pair supplies the other. The
    // region is assigned before the structure is added and stays set afterwards.
    void pair(Region region, const Text& text, const Paths& paths) const {
        plan.region = region;
        plan.pair(text, tubes(paths));
    }
};

/// A line along each of the chosen fingers or toes, `offset` from its bones, all starting from `root`.
Paths along_digits(const std::array<Path, 5>& rays, std::initializer_list<int> digits, Knot root, vec3 offset,
                   Paths paths = {}) {
    // Digits count from 0 at the thumb or big toe to 4 at the little one. The index is not
    // checked, and a value outside that range would read past the array.
    for (int digit : digits) {
        const Path& ray = rays[digit];
        // The second knot lies 60% of the way from the first to the second point of the ray and is
        // pushed out by the offset times the radius plus 0.1. With offset {0.7, 0, 0.7} and radius
        // 0.5 the shift is 0.42 in x and z. The offsets in use are close to unit length, so the
        // line ends up near the surface of the digit. A ray needs at least two points.
        Path line{root, {glm::mix(ray[0].position, ray[1].position, 0.6f) + offset * (ray[1].radius + 0.1f), 0.11f}};
        // Starts at 1 because the knot just placed already stands in for the base of the ray. Here
        // the 0.1 is left out, so the line draws closer to the bone: a radius of 0.5 now gives a
        // shift of 0.35.
        for (std::size_t joint = 1; joint < ray.size(); ++joint)
            line.emplace_back(ray[joint].position + offset * ray[joint].radius, 0.08f);
        paths.push_back(line);
    }
    // Paths passed in by the caller come first and the digit lines follow, so a limb vessel and
    // its branches become one structure with one name.
    return paths;
}

/// A line under each rib that has a space below it.
Paths under_ribs(float drop, float radius) {
    Paths paths;
    // Both limits are included, which gives ten lines, for ribs 2 to 11.
    for (int number = 2; number <= 11; ++number) {
        Path line = rib_line(number);
        // Lowers the knot by drop and draws it 0.35 inwards, against the trunk's outward direction
        // at the rib itself. The right-hand side is worked out before the assignment, so both uses
        // of knot.position still see the rib's own point.
        for (Knot& knot : line)
            knot = {knot.position - vec3{0, drop, 0} - trunk().outward(knot.position) * 0.35f, radius};
        // Removes the second knot, so the first is followed directly by what was the third. The
        // rib line must have at least two points for this to be valid.
        line.erase(line.begin() + 1);
        paths.push_back(line);
    }
    return paths;
}

// The aorta is cut into four named parts, and each takes up the last knot of the one before, size
// included. The arch, for instance, starts at 0, 136.4, 2.3, 1.25, where the ascending part stops.
// Change such a knot in both places or a step appears in the vessel.
void add_trunk_arteries(const Lines& add) {
    add.one(thorax,
            {"ascending aorta", "升主动脉", "起自左心室，根部发出左、右冠状动脉。",
             "Leaves the left ventricle and gives off the coronary arteries."},
            {{{1, 131, 2.4, 1.3}, {-0.2, 134, 2.8, 1.3}, {0, 136.4, 2.3, 1.25}}});
    add.one(thorax,
            {"aortic arch", "主动脉弓", "发出头臂干、左颈总动脉和左锁骨下动脉。",
             "Gives off the three great arteries to the head and arms."},
            {{{0, 136.4, 2.3, 1.25}, {1, 138.1, 0.6, 1.2}, {2.1, 137.9, -2, 1.15}, {2.4, 135.6, -3.7, 1.1}}});
    add.one(thorax,
            {"thoracic aorta", "胸主动脉", "沿脊柱左前方下行，穿膈的主动脉裂孔。",
             "Descends beside the spine and passes through the diaphragm."},
            {{{2.4, 135.6, -3.7, 1.1}, {2.1, 129, -3.5, 1.05}, {1.5, 122, -1.7, 1}, {0.9, 116.5, 0.3, .95}}});
    add.one(abdomen,
            {"abdominal aorta", "腹主动脉", "在第4腰椎平面分为左、右髂总动脉。",
             "Ends at the fourth lumbar vertebra by dividing into the iliac arteries."},
            {{{0.9, 116.5, 0.3, .95}, {0.8, 109.5, 1.7, .88}, {0.4, 103.2, 1.6, .8}}});
    // One thick trunk, then a branch to each lung and a smaller one to each upper lobe. The upper
    // branches start slightly off the knots of the main ones, but inside their thickness, so no
    // joint shows.
    add.one(thorax,
            {"pulmonary trunk", "肺动脉干", "起自右心室，分为左、右肺动脉，输送静脉血入肺。",
             "Carries oxygen-poor blood from the right ventricle to both lungs."},
            {{{2, 132.8, 4.4, 1.2}, {2.5, 134.8, 2.6, 1.15}, {2.4, 135.5, 0.4, 1.05}},
             {{2.4, 135.5, 0.4, .9}, {4.6, 135, -1.2, .7}, {6.6, 132, -2.4, .4}, {8, 127.6, -4, .16}},
             {{2.4, 135.4, 0.4, .9}, {-1.6, 134.9, -0.2, .8}, {-5.4, 133.6, -1.2, .55}, {-8, 128, -3.4, .16}},
             {{4.4, 135, -1, .45}, {6, 137, -0.6, .3}, {6.4, 139.6, -1, .14}},
             {{-4, 134.4, -0.8, .45}, {-5.8, 136.8, -0.6, .3}, {-6.4, 139.6, -1, .14}}});
    // back() is the entry just added, so this has to stay directly after the pulmonary trunk. It
    // changes that entry alone: plan.colour is still the arterial one for the vessels that follow.
    add.plan.recipes.back().structure.colour = {kVein, 1};  // plates colour a vessel by the blood in it
    // Ends at x = -1.9, the mirror image of the point where the root of the left common carotid
    // ends. The paired common carotid starts at x = 1.9, so its left half continues that root and
    // its right half continues this trunk.
    add.one(thorax,
            {"brachiocephalic trunk", "头臂干", "主动脉弓最大的分支，分为右颈总动脉和右锁骨下动脉。",
             "Divides into the right common carotid and subclavian arteries."},
            {{{0.2, 137.6, 1.6, .65}, {-1.1, 139.6, 1.3, .6}, {-1.9, 141, 0.6, .55}}});
    add.one(thorax,
            {"root of left common carotid artery", "左颈总动脉胸段", "直接起自主动脉弓。",
             "Springs directly from the aortic arch."},
            {{{1.1, 138.4, 0.5, .45}, {1.9, 141, 0.6, .42}}});
    add.one(thorax,
            {"root of left subclavian artery", "左锁骨下动脉胸段", "主动脉弓的第三个分支。",
             "The third branch of the aortic arch."},
            {{{1.9, 138.4, -1.2, .5}, {2.2, 141, 0.2, .46}}});
    // A drop of 0.75 here and 1 for the intercostal nerves puts the nerve 0.25 below the artery.
    // Both tubes have a radius of 0.11, so they lie close together without coinciding.
    add.pair(thorax,
             {"posterior intercostal arteries", "肋间后动脉", "沿肋沟前行，供应胸壁。",
              "Run under the ribs and supply the chest wall."},
             under_ribs(0.75f, 0.11f));
    add.one(
        abdomen,
        {"coeliac trunk", "腹腔干", "分支供应胃、肝、脾和胰。", "Supplies the stomach, liver, spleen and pancreas."},
        {{{0.9, 115.4, 0.8, .4}, {0.8, 115.2, 2.6, .36}},
         {{0.8, 115.2, 2.6, .3}, {3.4, 114.4, 1.4, .28}, {5.6, 115.6, -0.6, .26}, {8.4, 117, -2.4, .22}},
         {{0.8, 115.2, 2.6, .3}, {-1.4, 115.6, 3, .26}, {-3, 118.4, 2.4, .2}},
         {{0.8, 115.2, 2.6, .2}, {2.2, 118.6, 2.2, .18}, {3.4, 117, 4, .12}}});
    Paths mesenteric{
        {{0.8, 113.4, 1.4, .38}, {0.6, 111, 3.9, .36}, {0, 104, 3.6, .28}, {-3, 98.6, 3, .2}, {-7, 97.6, 2, .12}}};
    // Each height adds two branches, one to either side of the stem. For y = 108 the left one
    // falls to 106.8 and 104.6, and the right one to 107.8 and 107. The f suffix on 1.2 and 3.4
    // keeps the sums in float, since braces refuse to narrow a double that is not a constant.
    for (float y : {108.f, 105.6f, 103.2f}) {
        mesenteric.push_back({{0.2, y, 3.8, .18}, {2.8, y - 1.2f, 4.2, .15}, {5.4, y - 3.4f, 4.2, .1}});
        mesenteric.push_back({{0.2, y, 3.8, .16}, {-3.6, y - 0.2f, 3.4, .13}, {-7.2, y - 1, 2.2, .1}});
    }
    add.one(abdomen,
            {"superior mesenteric artery", "肠系膜上动脉", "供应小肠和结肠的右半。",
             "Supplies the small intestine and the right half of the colon."},
            mesenteric);
    add.one(abdomen,
            {"inferior mesenteric artery", "肠系膜下动脉", "供应降结肠、乙状结肠和直肠上部。",
             "Supplies the left colon and the upper rectum."},
            {{{0.8, 106.4, 2, .24}, {2.4, 102, 2.2, .2}, {1.6, 96, -0.6, .16}, {0.4, 93.6, -3, .12}},
             {{2, 103.4, 2.2, .16}, {5.4, 104.4, 1.6, .13}, {8, 107, 1, .1}}});
    add.pair(
        abdomen,
        {"renal artery", "肾动脉", "起自腹主动脉，横行入肾门。", "Runs from the aorta to the hilum of the kidney."},
        {{{-0.2, 112, 1.1, .34}, {2.6, 112, -0.2, .32}, {5.2, 111.8, -2.6, .28}}});
    // Ends at 3.6, 97, -0.2, where both the internal and the external iliac artery begin. The
    // external one then runs on through femoral and popliteal, each starting at the last knot of
    // the one before.
    add.pair(pelvis,
             {"common iliac artery", "髂总动脉", "在骶髂关节前方分为髂内、外动脉。",
              "Divides into the internal and external iliac arteries."},
             {{{0, 103.2, 1.6, .62}, {2.2, 100, 1, .56}, {3.6, 97, -0.2, .52}}});
    add.pair(pelvis,
             {"internal iliac artery", "髂内动脉", "供应盆腔脏器、盆壁和臀部。",
              "Supplies the pelvic organs and the buttock."},
             {{{3.6, 97, -0.2, .36}, {4, 94, -3.4, .32}, {4.4, 90, -5, .22}, {3, 86.6, -3.4, .12}},
              {{4, 94, -3.4, .24}, {6.4, 92.6, -7, .2}, {10, 94, -7.6, .1}}});
    add.pair(pelvis,
             {"external iliac artery", "髂外动脉", "沿腰大肌内侧下行，过腹股沟韧带后改称股动脉。",
              "Becomes the femoral artery under the inguinal ligament."},
             {{{3.6, 97, -0.2, .48}, {5.2, 93.6, 1.4, .46}, {6.4, 90.2, 3.2, .45}}});
}

void add_head_and_limb_arteries(const Lines& add) {
    add.pair(neck,
             {"common carotid artery", "颈总动脉", "头颈部的动脉主干，在甲状软骨上缘分为两支。",
              "The main artery of the head; divides at the top of the larynx."},
             {{{1.9, 141, 0.6, .42}, {2.3, 145, 0.2, .4}, {2.6, 149.6, -0.1, .44}}});
    add.pair(neck,
             {"internal carotid artery", "颈内动脉", "入颅供应脑和眼。",
              "Enters the skull to supply the brain and the eye."},
             {{{2.6, 149.6, -0.1, .36}, {2.8, 153.6, -1.2, .3}, {2.4, 157.4, -1.2, .28}, {1.3, 160.4, 0.6, .24}}});
    add.pair(head,
             {"external carotid artery", "颈外动脉", "供应颈前部、面部和颅顶的软组织。",
              "Supplies the face, the scalp and the front of the neck."},
             {{{2.6, 149.6, -0.1, .32}, {3.8, 152.6, -0.6, .28}, {5.6, 156, -1.2, .22}, {6.6, 158.6, -0.9, .18}}});
    add.pair(head,
             {"superficial temporal artery", "颞浅动脉", "在耳前上行，可在此摸到搏动。",
              "Climbs in front of the ear, where its pulse can be felt."},
             {{{6.6, 158.6, -0.9, .17}, {7.3, 162, -0.4, .15}, {6.7, 165, 1.9, .12}, {4.8, 167.4, 4, .08}},
              {{7.3, 162, -0.4, .14}, {7.4, 165.4, -2.6, .12}, {5.7, 168.8, -4, .08}}});
    add.pair(head,
             {"facial artery", "面动脉", "绕过下颌骨下缘，迂曲行至内眦。",
              "Crosses the jaw and winds up the face to the corner of the eye."},
             {{{3.2, 151.2, -0.3, .18},
               {3.7, 150.7, 3, .16},
               {3.6, 153.4, 5.2, .14},
               {2, 156.4, 7, .11},
               {1, 159.4, 7.2, .08}}});
    // Ends at x = 0, so the left and right arteries meet on the midline and run together there.
    // The optic nerves meet the same way.
    add.pair(neck,
             {"vertebral artery", "椎动脉", "穿颈椎横突孔入颅，供应脑干和小脑。",
              "Climbs through the cervical vertebrae to the brainstem and cerebellum."},
             {{{3.2, 142, -0.2, .22},
               {2, 146.6, -2, .2},
               {2.1, 153.4, -2.4, .2},
               {1.4, 156, -3.4, .2},
               {0, 158, -0.8, .2}}});
    add.pair(neck,
             {"subclavian artery", "锁骨下动脉", "弓形越过第1肋，延续为腋动脉。",
              "Arches over the first rib towards the arm."},
             {{{2, 141, 0.4, .48}, {4.8, 142.4, -0.9, .45}, {8.4, 140.8, -0.2, .43}}});
    add.pair(upper_limb,
             {"axillary artery", "腋动脉", "穿行于腋窝，周围有臂丛环绕。",
              "Crosses the armpit among the cords of the brachial plexus."},
             {{{8.4, 140.8, -0.2, .43}, {12.6, 137.2, -1.2, .4}, {15.2, 131.6, -2.2, .36}}});
    add.pair(upper_limb,
             {"brachial artery", "肱动脉", "沿肱二头肌内侧下行，是测量血压的部位。",
              "Runs inside the biceps; blood pressure is measured on it."},
             {{{15.2, 131.6, -2.2, .36}, {16.4, 123, -2.2, .33}, {18.6, 115.6, -1.2, .31}, {21.4, 109.6, -0.8, .3}},
              {{15.5, 129.4, -2.3, .2}, {18.4, 126, -4.4, .17}, {21.6, 120, -3.8, .14}, {23, 114, -2.4, .1}}});
    // The stem ends at 27, 87, 2.4 and the digit lines leave from the same point, a little
    // thinner. Digits 0 and 1 are served here and the other three by the ulnar artery, so no
    // finger gets two arterial lines.
    add.pair(upper_limb,
             {"radial artery", "桡动脉", "在腕部位置表浅，是常用的诊脉部位。",
              "Lies just under the skin at the wrist, where the pulse is taken."},
             along_digits(fingers(), {0, 1}, {27, 87, 2.4, .16}, {0.7, 0, 0.7},
                          {{{21.4, 109.6, -0.8, .24}, {24, 102, 0.8, .22}, {26, 94, 1.8, .2}, {27, 87, 2.4, .18}}}));
    // The digit lines leave from the fifth knot of the stem, not from its end. The last knot, at
    // 27.4, 83.8, carries on across the palm towards the thumb side and forms the arch.
    add.pair(upper_limb,
             {"ulnar artery", "尺动脉", "沿前臂尺侧下行，入手掌形成掌浅弓。",
              "Runs down the inner forearm and forms the superficial palmar arch."},
             along_digits(fingers(), {2, 3, 4}, {24.8, 83.2, 3.2, .14}, {0.7, 0, 0.7},
                          {{{21.4, 109.6, -0.8, .25},
                            {21.2, 103, -0.8, .23},
                            {22.8, 95, 0.9, .21},
                            {24.1, 87.4, 2.7, .19},
                            {24.8, 83.2, 3.2, .17},
                            {27.4, 83.8, 3.2, .14}}}));
    add.pair(lower_limb,
             {"femoral artery", "股动脉", "下肢的动脉主干，在腹股沟中点下方可摸到搏动。",
              "The main artery of the leg; its pulse is felt in the groin."},
             {{{6.4, 90.2, 3.2, .45}, {6.6, 82, 3.4, .43}, {5.6, 71, 1.6, .4}, {5.6, 60, -2.6, .38}}});
    add.pair(lower_limb,
             {"deep femoral artery", "股深动脉", "股动脉最大的分支，供应大腿肌。",
              "The largest branch of the femoral artery; supplies the thigh muscles."},
             {{{6.6, 85.6, 3.4, .32}, {8.6, 80.6, 0.2, .29}, {8.8, 72, -2.4, .22}, {8.8, 63, -3.4, .12}},
              {{7.8, 83, 1.8, .22}, {11.6, 81.6, 1.6, .19}, {13.2, 73, 1, .15}, {12, 60, 0.4, .1}}});
    add.pair(lower_limb,
             {"popliteal artery", "腘动脉", "位于腘窝深部，分为胫前、后动脉。",
              "Lies deep behind the knee and divides into the tibial arteries."},
             {{{5.6, 60, -2.6, .38}, {7.4, 52, -4.6, .36}, {7.8, 45, -5.5, .34}, {8.2, 39, -5, .32}}});
    // The offset {0.6, 0.8, 0} points upwards, which lays the lines on top of the toes. The tibial
    // nerve uses {0.7, -0.6, 0} and runs beneath them.
    add.pair(lower_limb,
             {"anterior tibial artery", "胫前动脉", "沿小腿前群肌深面下行，续为足背动脉。",
              "Runs down the front of the leg and on to the top of the foot."},
             along_digits(toes(), {0, 1, 2, 3}, {8.2, 6.6, 2, .15}, {0.6, 0.8, 0},
                          {{{8.2, 39, -5, .24},
                            {9.7, 36.4, -2.6, .23},
                            {9.2, 23, -2, .21},
                            {8, 9.6, -0.8, .19},
                            {8.2, 6.6, 2, .16}}}));
    add.pair(lower_limb,
             {"posterior tibial artery", "胫后动脉", "经内踝后方入足底。",
              "Passes behind the medial malleolus to the sole."},
             {{{8.2, 39, -5, .28},
               {7, 26, -5.2, .25},
               {5.7, 12, -5.1, .22},
               {5.3, 4.6, -4.2, .2},
               {9.6, 2.1, 1.6, .16},
               {9, 2, 7, .1}}});
    add.pair(lower_limb,
             {"fibular artery", "腓动脉", "沿腓骨内侧下行，供应小腿外侧部。",
              "Runs beside the fibula and supplies the outer leg."},
             {{{8, 36, -5.1, .2}, {9.6, 29, -5.1, .18}, {9.2, 16, -4.9, .15}, {8.8, 6, -5.2, .1}}});
}

// The limb and neck veins are listed in the direction of flow, towards the heart, so their sizes
// grow along the path, where those of the arteries shrink.
void add_deep_veins(const Lines& add) {
    add.one(thorax,
            {"superior vena cava", "上腔静脉", "收集上半身的静脉血，注入右心房。",
             "Returns blood from the upper body to the right atrium."},
            {{{-2.3, 138, 1.9, .9}, {-2.4, 135, 1.8, .95}, {-2.3, 132, 2, 1}}});
    // Unequal sides, so both are written out: the left vein crosses the midline in front of the
    // arch's branches, while the right one drops almost straight down. They meet at -2.3, 138,
    // 1.9, the first knot of the superior vena cava.
    add.one(thorax,
            {"brachiocephalic veins", "头臂静脉", "由颈内静脉与锁骨下静脉汇成，左、右合成上腔静脉。",
             "Left and right join to form the superior vena cava."},
            {{{3.4, 140.8, 1.6, .68}, {0.6, 139.2, 2.5, .7}, {-2.3, 138, 1.9, .75}},
             {{-3.4, 140.8, 1.6, .68}, {-2.3, 138, 1.9, .75}}});
    add.one(abdomen,
            {"inferior vena cava", "下腔静脉", "人体最大的静脉，收集下半身的静脉血。",
             "The largest vein; returns blood from the lower body."},
            {{{-1, 101.4, 0.7, .9}, {-1.6, 110, 1.5, 1}, {-2.2, 120, 0.6, 1.1}, {-2.2, 128.6, 1.6, 1.1}}});
    add.pair(thorax,
             {"pulmonary veins", "肺静脉", "把含氧丰富的血液从肺送回左心房。",
              "Return oxygen-rich blood from the lung to the left atrium."},
             {{{7.6, 135.6, 0.6, .16}, {4.8, 133.8, -0.6, .45}, {0.8, 133.2, -1, .55}},
              {{8, 128.6, -2.4, .16}, {4.8, 131.4, -1.6, .45}, {0.8, 132.4, -1.2, .55}}});
    // The pulmonary veins carry oxygen-rich blood and so take the arterial colour, the counterpart
    // of the change made to the pulmonary trunk. It must follow the call that added them.
    add.plan.recipes.back().structure.colour = {kArtery, 1};
    add.one(abdomen,
            {"hepatic portal vein", "肝门静脉", "把胃肠和脾的静脉血送入肝。",
             "Carries blood from the gut and spleen to the liver."},
            {{{-1.4, 100, 3.4, .2}, {-0.7, 106, 3.7, .4}, {-0.7, 112.4, 3.2, .55}, {-2.8, 118.4, 1.9, .58}},
             {{8.4, 116.2, -2.4, .3}, {4, 113.4, 0.6, .36}, {-0.7, 112.6, 3, .42}}});
    add.pair(
        abdomen,
        {"renal vein", "肾静脉", "位于肾动脉前方，注入下腔静脉。", "Drains the kidney into the inferior vena cava."},
        {{{5.2, 111, -2, .42}, {2.8, 111.1, 1, .46}, {1.2, 111.1, 2.4, .46}, {-0.6, 111.1, 2.2, .46}}});
    // Three veins share the point 3.4, 140.8, 1.6: this one and the subclavian end there, and the
    // brachiocephalic starts there. The thoracic duct also ends close by, at 3.8, 141.2, 1.4, so
    // moving the junction affects four structures.
    add.pair(neck,
             {"internal jugular vein", "颈内静脉", "颈部最大的静脉，收集脑和面部的血液。",
              "The largest vein of the neck; drains the brain and face."},
             {{{3.2, 157, -2.4, .45}, {3.4, 151, -0.9, .52}, {3.3, 145.4, 0.3, .58}, {3.4, 140.8, 1.6, .64}}});
    add.pair(neck,
             {"subclavian vein", "锁骨下静脉", "腋静脉的延续，常用于中心静脉置管。",
              "Continues the axillary vein under the clavicle."},
             {{{8.4, 139.9, 0.8, .52}, {5.8, 140.8, 1.5, .55}, {3.4, 140.8, 1.6, .6}}});
    add.pair(
        upper_limb,
        {"axillary vein", "腋静脉", "位于腋动脉前内侧，收集上肢的血液。", "Drains the whole arm through the armpit."},
        {{{14.8, 131, -1.6, .42}, {12.2, 136.4, -0.5, .48}, {8.4, 139.9, 0.8, .52}}});
    add.pair(
        upper_limb,
        {"brachial vein", "肱静脉", "与肱动脉伴行的深静脉。", "The deep vein that accompanies the brachial artery."},
        {{{25.6, 92, 1.8, .13},
          {23.6, 102, 0.5, .18},
          {21, 109.6, -1.2, .24},
          {18.2, 115.6, -1.6, .27},
          {16.2, 123, -1.6, .3},
          {14.8, 131, -1.6, .36}}});
    add.pair(pelvis,
             {"iliac vein", "髂静脉", "髂外、髂内静脉汇成髂总静脉，收集下肢和盆部的血液。",
              "The external and common iliac veins, which drain the leg and pelvis."},
             {{{5.4, 90, 2.9, .52}, {4.2, 93.6, 0.6, .56}, {2.4, 97.6, -0.5, .62}, {-0.5, 101.4, 0.6, .7}}});
    add.pair(lower_limb,
             {"femoral vein", "股静脉", "与股动脉伴行，在腹股沟处位于其内侧。",
              "Accompanies the femoral artery, on its inner side in the groin."},
             {{{6, 60, -3.3, .42}, {5.4, 71, 0.7, .46}, {5.7, 82, 2.9, .5}, {5.4, 90, 2.9, .52}}});
    add.pair(lower_limb,
             {"popliteal vein", "腘静脉", "由胫前、后静脉汇成，上续股静脉。",
              "Gathers the deep veins of the leg behind the knee."},
             {{{6.2, 10, -5.2, .16},
               {7.5, 26, -5.5, .24},
               {8.6, 39, -5.6, .34},
               {8.3, 45, -6, .38},
               {7.9, 52, -5.2, .4},
               {6, 60, -3.3, .42}}});
}

void add_superficial_veins(const Lines& add) {
    // These helpers take an angle round the limb and a height, so the veins follow the arm and leg
    // forms. Positive angles run towards the thumb side or outer side, negative ones towards the
    // inner side. Where a vein leaves the limb's surface, plain knots take over in the same list.
    const auto on_arm = [](float angle, float y, float radius) { return arm().knot(angle, y, 0.1f, radius); };
    const auto on_leg = [](float angle, float y, float radius) { return leg().knot(angle, y, 0.15f, radius); };
    // Applies to the structures added from here on, until the layer is assigned again at the end
    // of the function.
    add.plan.layer = 2;
    add.pair(neck,
             {"external jugular vein", "颈外静脉", "颈部最大的浅静脉，斜越胸锁乳突肌。",
              "The surface vein that crosses the sternocleidomastoid."},
             {{{5.3, 153.4, -0.6, .2}, {5.2, 149, -0.2, .24}, {5, 144.6, 0.4, .26}, {5.4, 141, 1.5, .28}}});
    add.pair(upper_limb,
             {"cephalic vein", "头静脉", "沿上肢桡侧上行的浅静脉，注入腋静脉。",
              "The surface vein along the thumb side of the arm."},
             {{on_arm(130, 86, .14),
               on_arm(85, 93, .17),
               on_arm(45, 102, .2),
               on_arm(30, 111, .22),
               on_arm(42, 119, .22),
               on_arm(22, 127, .23),
               {15, 133.6, 2.9, .24},
               {11.2, 138.8, 3.4, .25},
               {9, 140, 1, .26}}});
    add.pair(upper_limb,
             {"basilic vein", "贵要静脉", "沿上肢尺侧上行的浅静脉，在臂中部穿入深层。",
              "The surface vein along the little-finger side of the arm."},
             {{on_arm(-140, 86, .14),
               on_arm(-105, 94, .17),
               on_arm(-75, 104, .2),
               on_arm(-58, 113, .24),
               on_arm(-78, 120, .26),
               {15.4, 127, -1.7, .28}}});
    // Bridges the two arm veins across the front of the elbow. It starts at 34 degrees and height
    // 108, on the course of the cephalic vein between its knots at 45 and 30 degrees, and ends at
    // -58 degrees and 114, beside the basilic knot at 113. Its ends must follow if either vein
    // moves.
    add.pair(upper_limb,
             {"median cubital vein", "肘正中静脉", "在肘窝连接头静脉和贵要静脉，常用于采血。",
              "Crosses the front of the elbow; blood is usually drawn from it."},
             {{on_arm(34, 108, .19), on_arm(-10, 111, .2), on_arm(-58, 114, .2)}});
    // The angles stay negative, on the inner side of the leg, and swing furthest back at the knee,
    // to -108 at height 47. The last knot, 5.5, 87, 3.1, lies on the course of the femoral vein,
    // into which it opens.
    add.pair(lower_limb,
             {"great saphenous vein", "大隐静脉", "全身最长的静脉，经内踝前方沿下肢内侧上行。",
              "The longest vein, from the front of the inner ankle to the groin."},
             {{{10.8, 3.8, 6, .13},
               {7.2, 4.8, 5.4, .16},
               {5.6, 6.4, 0.6, .19},
               on_leg(-55, 12, .2),
               on_leg(-72, 23, .22),
               on_leg(-88, 35, .23),
               on_leg(-108, 47, .24),
               on_leg(-88, 60, .26),
               on_leg(-66, 73, .27),
               on_leg(-44, 83, .28),
               {5.5, 87, 3.1, .3}}});
    add.pair(lower_limb,
             {"small saphenous vein", "小隐静脉", "经外踝后方沿小腿后面上行，注入腘静脉。",
              "Climbs the back of the calf to the popliteal vein."},
             {{{12.2, 3.2, 3, .12},
               {10.6, 3.8, -3.4, .15},
               on_leg(140, 11, .17),
               on_leg(170, 22, .19),
               on_leg(180, 33, .2),
               on_leg(180, 42, .21),
               {8.2, 48, -5.8, .22}}});
    // Sets the layer to 1 whatever it was on entry. Without this the nerves, which come next,
    // would be added with the surface vessels' layer.
    add.plan.layer = 1;
}

void add_central_nerves(const Lines& add) {
    constexpr int kCordEnd = kFirstLumbar + 1;
    Path cord;
    Paths roots, cauda;
    // The thin tip depends on the loop landing exactly on kCordEnd. Steps of two from 0 do so
    // while that index is even; with an odd one the cord would stop a vertebra early and keep its
    // full 0.5 at the end.
    for (int index = 0; index <= kCordEnd; index += 2)
        cord.emplace_back(vertebral_canal(index), index == kCordEnd ? 0.2f : 0.5f);
    // Each root leaves the canal at a vertebra and passes out level with the midpoint to the next
    // one, the gap between the two. The last pass asks for the canal at index kVertebrae, so
    // vertebral_canal has to accept that value as well.
    for (int index = 1; index < kVertebrae; ++index) {
        const vec3 canal = vertebral_canal(index), gap = (canal + vertebral_canal(index + 1)) / 2.f;
        roots.push_back({{canal, .14}, {gap + vec3{1.5, 0, 0.3}, .18}, {gap + vec3{3, -0.7, 0.4}, .12}});
    }
    // Four strands that spread as they descend. The outermost starts 0.225 from the midline,
    // widens to 0.45 two vertebrae lower and ends at 1.35. They begin one vertebra above the end
    // of the cord, so the thin tip is wrapped in them and no gap shows.
    for (float x : {-0.45f, -0.15f, 0.15f, 0.45f}) {
        cauda.push_back({{vertebral_canal(kCordEnd - 1) + vec3{x / 2, 0, 0}, .13},
                         {vertebral_canal(kCordEnd + 1) + vec3{x, 0, 0}, .13},
                         {vertebral_canal(kVertebrae - 1) + vec3{x, 0, 0}, .13},
                         {x * 3, 94, -7.4, .1}});
    }
    add.one(back,
            {"spinal cord", "脊髓", "位于椎管内，成人下端约平第1腰椎下缘。",
             "Runs in the vertebral canal, down to the first or second lumbar vertebra."},
            {cord});
    add.one(back,
            {"cauda equina", "马尾", "在脊髓末端以下下行的腰、骶、尾神经根。",
             "The nerve roots that descend below the end of the cord."},
            cauda);
    add.pair(back,
             {"spinal nerves", "脊神经", "共31对，经椎间孔离开椎管。",
              "Thirty-one pairs leave the canal between the vertebrae."},
             roots);
    add.pair(thorax,
             {"intercostal nerves", "肋间神经", "胸神经前支，分布于胸腹壁的肌和皮肤。",
              "Supply the muscles and skin of the chest and belly wall."},
             under_ribs(1, 0.11f));
    add.pair(head,
             {"optic nerve", "视神经", "第2对脑神经，传导视觉。", "The second cranial nerve, which carries sight."},
             {{{2.8, 159.7, 4.1, .22}, {1.6, 160.2, 2.2, .22}, {0, 160.9, 0.9, .24}}});
    add.pair(head,
             {"facial nerve", "面神经", "第7对脑神经，支配表情肌。",
              "The seventh cranial nerve, which moves the muscles of expression."},
             {{{4.4, 156.8, -2.4, .13}, {5.9, 155.4, -0.4, .12}, {6.7, 158.4, 1.8, .09}, {5.8, 161.6, 4, .07}},
              {{5.9, 155.4, -0.4, .1}, {6, 155.4, 2.4, .09}, {4, 155.4, 5.6, .07}},
              {{5.9, 155.4, -0.4, .1}, {5.3, 152.6, 1.4, .09}, {3.2, 151.6, 5, .07}}});
    add.pair(neck,
             {"vagus nerve", "迷走神经", "第10对脑神经，行程最长，支配胸腹腔的多数脏器。",
              "The tenth cranial nerve, which supplies most organs of the chest and abdomen."},
             {{{1, 157.6, -2.8, .13},
               {2.9, 154.6, -1.8, .14},
               {2.8, 146, -0.4, .14},
               {2.4, 139.6, -0.6, .14},
               {1, 132, -2.8, .13},
               {1, 123, -0.4, .12}}});
}

void add_limb_nerves(const Lines& add) {
    // The meeting point of the brachial plexus. The plexus lines end on this knot and the five arm
    // nerves below start from it, so moving it here moves them all together.
    const Knot cords{13, 136.8, -1.9, .3};
    Paths brachial, lumbosacral;
    for (int index = 3; index <= kFirstThoracic; ++index) {
        const vec3 root = vertebra_body(index).position + vec3{1.6, -0.8, -0.6};
        // The lines close up in stages. Index 3 passes heights 144.1 and then 141.3, index 5
        // passes 143.2 and 140.8: neighbours are 0.45 apart at first, then 0.25, and then meet at
        // cords. Index 5 is the middle line, from which the others fan out.
        brachial.push_back({{root, .17},
                            {5.4, 143.2f + (5 - index) * 0.45f, -1.5, .2},
                            {9, 140.8f + (5 - index) * 0.25f, -1.1, .22},
                            cords});
    }
    // Four roots converge on 6.8, 89, -6.4, where the sciatic nerve begins. The middle knot lies
    // 55% of the way to an inner target; the first root, for example, passes through 4.2, 95.3,
    // -4.5.
    for (vec3 root : {vec3{2, 101.8, -3.4}, vec3{2.2, 98.6, -4}, vec3{1.9, 95.3, -5.4}, vec3{1.8, 93.2, -6.8}}) {
        lumbosacral.push_back({{root, .2}, {glm::mix(root, vec3{6, 90, -5.4}, 0.55f), .26}, {6.8, 89, -6.4, .4}});
    }
    add.pair(neck,
             {"brachial plexus", "臂丛", "由第5至8颈神经和第1胸神经前支组成，支配上肢。",
              "The network from C5 to T1 that supplies the arm."},
             brachial);
    // The offset has -0.7 in x where the finger arteries have 0.7, so nerve and artery run along
    // opposite sides of the same finger, both towards the palm.
    add.pair(upper_limb,
             {"median nerve", "正中神经", "经腕管入手，支配前臂多数屈肌和鱼际肌。",
              "Passes through the carpal tunnel; supplies most forearm flexors and the thumb."},
             along_digits(fingers(), {0, 1, 2}, {25.7, 86, 2.7, .16}, {-0.7, 0, 0.7},
                          {{cords,
                            {15.6, 130, -1.5, .23},
                            {16.8, 121, -1.6, .22},
                            {20, 111.4, -1, .22},
                            {23.2, 100, 0.2, .2},
                            {25.7, 86, 2.7, .19}}}));
    add.pair(upper_limb,
             {"ulnar nerve", "尺神经", "经肱骨内上髁后方下行，支配手的多数小肌。",
              "Passes behind the medial epicondyle; supplies most small muscles of the hand."},
             along_digits(fingers(), {3, 4}, {23.8, 86.6, 2.7, .14}, {-0.7, 0, 0.7},
                          {{cords,
                            {15, 130, -2.9, .21},
                            {16.6, 120, -3.6, .2},
                            {18.4, 112, -4.7, .2},
                            {20.8, 101, -1.6, .18},
                            {23.8, 86.6, 2.7, .16}}}));
    add.pair(upper_limb,
             {"radial nerve", "桡神经", "绕肱骨桡神经沟下行，支配上肢的伸肌。",
              "Winds behind the humerus and supplies the extensors of the arm."},
             {{cords,
               {16, 131, -3.8, .24},
               {19.2, 126, -4.3, .23},
               {21.8, 120, -3, .22},
               {23, 112.4, -1.4, .2},
               {25.8, 101, -0.2, .16},
               {27.5, 90, 0.6, .12},
               {28.4, 84, 1.6, .08}}});
    add.pair(
        upper_limb, {"musculocutaneous nerve", "肌皮神经", "支配臂前群肌。", "Supplies the flexors of the upper arm."},
        {{cords, {16.4, 131, -0.9, .17}, {19.6, 121, -0.9, .16}, {22.6, 112.6, -0.4, .13}, {25.4, 101, 1.3, .08}}});
    add.pair(upper_limb,
             {"axillary nerve", "腋神经", "绕肱骨外科颈，支配三角肌和小圆肌。",
              "Winds round the neck of the humerus to the deltoid."},
             {{cords, {15.8, 135.4, -4.2, .18}, {18.6, 135, -4.4, .16}, {19.8, 135, -1.8, .1}}});
    add.pair(pelvis,
             {"sacral plexus", "骶丛", "由腰骶干和骶神经前支组成，位于梨状肌前面。",
              "The network in front of piriformis from which the sciatic nerve arises."},
             lumbosacral);
    add.pair(lower_limb,
             {"femoral nerve", "股神经", "腰丛最大的分支，支配股四头肌。",
              "The largest branch of the lumbar plexus; supplies the quadriceps."},
             {{{2.2, 108, -2.6, .2}, {5.6, 100, -2, .26}, {7.6, 91, 3.1, .28}, {8.4, 84, 3.4, .22}, {10, 70, 3.2, .1}},
              {{8.2, 86, 3.4, .16}, {11.6, 80, 2.6, .14}, {13, 68, 1.6, .08}}});
    add.pair(lower_limb,
             {"saphenous nerve", "隐神经", "股神经最长的皮支，分布于小腿和足的内侧。",
              "Carries feeling from the inner side of the leg and foot."},
             {{{8, 87, 3.4, .15},
               {5.8, 72, 2.2, .14},
               {3.7, 55, -2.4, .13},
               {3.3, 43, -3.4, .12},
               {4, 25, -2.6, .11},
               {5, 9, -1.4, .08}}});
    add.pair(lower_limb,
             {"obturator nerve", "闭孔神经", "穿闭膜管，支配大腿内收肌群。", "Supplies the adductors of the thigh."},
             {{{2.2, 105, -2.8, .16},
               {4.4, 95, -2.4, .17},
               {4.6, 87.4, 0.2, .17},
               {4.2, 80, 0.4, .14},
               {4, 70, -0.6, .08}}});
    // Ends at 8.8, 58, -4.8, the starting point of both the tibial and the common fibular nerve.
    // Their sizes there, .32 and .26, are each smaller than its .42.
    add.pair(lower_limb,
             {"sciatic nerve", "坐骨神经", "全身最粗大的神经，在腘窝上方分为胫神经和腓总神经。",
              "The thickest nerve; divides above the knee into tibial and common fibular."},
             {{{6.8, 89, -6.4, .52}, {9, 84, -6, .52}, {9.4, 72, -4.6, .46}, {8.8, 58, -4.8, .42}}});
    add.pair(lower_limb, {"tibial nerve", "胫神经", "支配小腿后群肌和足底肌。", "Supplies the calf and the sole."},
             along_digits(toes(), {0, 1, 2, 3, 4}, {7.6, 2.2, 0.6, .15}, {0.7, -0.6, 0},
                          {{{8.8, 58, -4.8, .32},
                            {7.7, 46, -6.2, .29},
                            {7.4, 30, -5.7, .25},
                            {6, 12, -5.6, .22},
                            {5.4, 4.4, -4.8, .2},
                            {7.6, 2.2, 0.6, .16}}}));
    add.pair(lower_limb,
             {"common fibular nerve", "腓总神经", "绕腓骨颈，损伤后出现足下垂。",
              "Winds round the neck of the fibula; its injury causes foot drop."},
             {{{8.8, 58, -4.8, .26},
               {10.6, 47, -5.4, .23},
               {12, 39.6, -4, .21},
               {10.6, 30, -2.4, .17},
               {9.2, 12, -1.2, .13},
               {9.6, 5.8, 2.4, .08}}});
}

/// Nodes scattered along a line, with the vessel that strings them together.
Shape node_chain(const Path& line, int count) {
    Path vessel;
    Shape nodes;
    for (int i = 0; i < count; ++i) {
        // Spreads the nodes evenly from one end of the line to the other, both ends included. With
        // a count of 1 this would divide zero by zero, so at least 2 are needed; the smallest
        // count used here is 2.
        const auto [centre, radius] = along(line, i / (count - 1.f));
        // Sine stands in for a random scatter, so the same input gives the same nodes on each run.
        // The shift stays within 0.7 of the local radius on each axis. Node 0 is not shifted at
        // all, since the sine of 0 is 0; node 1 with radius 0.4 moves by about 0.19, 0.27 and
        // -0.19.
        const vec3 place = centre + radius * 0.7f * glm::sin(vec3{2.4, 1.3, 3.9} * static_cast<float>(i));
        append(nodes, ellipsoid(place, radius * vec3{0.85, 1.25, 0.75}, 8));
        // Uses the scattered position, not the point on the line, so the connecting vessel passes
        // through the centre of each node.
        vessel.emplace_back(place, 0.08f);
    }
    append(nodes, tubes({vessel}));
    return nodes;
}

/// A few fine vessels side by side just under a form's surface, given as angle and height, that end in one place.
Paths lymph_vessels(const Form& form, const std::vector<vec2>& course, vec3 end) {
    Paths paths;
    for (float spread : {-22.f, 0.f, 22.f}) {
        // The reference is good until paths grows again, so it must not be kept beyond this pass
        // of the loop.
        Path& path = paths.emplace_back();
        // Shifts the whole course round the limb by 22 degrees to either side. A course that
        // starts at angle 0 gives vessels at -22, 0 and 22, which run side by side until the
        // shared end point.
        for (vec2 place : course) path.push_back(form.knot(place.x + spread, place.y, 0.1f, 0.08f));
        path.emplace_back(end, 0.09f);
    }
    return paths;
}

void add_lymphatics(const Lines& add) {
    // Does the work of Lines::pair again because that takes paths, whereas node_chain returns a
    // finished shape. The region must be set here for the same reason.
    const auto nodes = [&](Region region, const Text& text, const Path& line, int count) {
        add.plan.region = region;
        add.plan.pair(text, node_chain(line, count));
    };
    add.one(thorax,
            {"thoracic duct", "胸导管", "最大的淋巴管，收集全身约四分之三的淋巴，注入左静脉角。",
             "The largest lymph vessel; drains three quarters of the body into the left venous angle."},
            {{{-0.4, 113, 0.5, .22},
              {-0.4, 122, -2.2, .19},
              {-0.2, 132, -3.7, .18},
              {1.4, 140, -2, .18},
              {3, 143, -0.2, .18},
              {3.8, 141.2, 1.4, .18}}});
    // The sac is a short tube that swells from .25 to .55 and back. Its top, at y = 113.4, reaches
    // 0.4 above the start of the thoracic duct, so the two run into each other.
    add.one(
        abdomen,
        {"cisterna chyli", "乳糜池", "胸导管起始处的膨大，接受腰干和肠干。", "The sac where the thoracic duct begins."},
        {{{-0.4, 110, 1, .25}, {-0.4, 111.6, 0.9, .55}, {-0.4, 113.4, 0.5, .25}}});
    nodes(neck,
          {"cervical lymph nodes", "颈淋巴结", "沿颈内静脉排列，收纳头颈部的淋巴。",
           "Lie along the internal jugular vein and drain the head and neck."},
          {{4.3, 153.4, -1.6, .36}, {4.1, 148, -0.8, .4}, {4.2, 142, 0.8, .36}}, 8);
    nodes(head,
          {"submandibular lymph nodes", "下颌下淋巴结", "收纳面部和口腔的淋巴。", "Drain the face and the mouth."},
          {{1.8, 150.1, 4, .3}, {3.7, 151.2, 0.6, .36}}, 4);
    nodes(upper_limb,
          {"axillary lymph nodes", "腋淋巴结", "收纳上肢、胸壁和乳房的淋巴。",
           "Drain the arm, the chest wall and the breast."},
          {{14.2, 130.6, -1, .45}, {12.6, 134.4, -0.6, .5}, {9, 139, 1.4, .38}}, 8);
    nodes(upper_limb,
          {"cubital lymph nodes", "肘淋巴结", "位于内上髁上方，收纳手和前臂尺侧的淋巴。",
           "Drain the inner side of the hand and forearm."},
          {{17.8, 114.4, -1.8, .3}, {17.2, 116.6, -2, .3}}, 2);
    nodes(thorax,
          {"tracheobronchial lymph nodes", "气管支气管淋巴结", "位于气管杈周围，收纳肺的淋巴。",
           "Lie round the fork of the trachea and drain the lungs."},
          {{4, 133, -1.4, .38}, {1.6, 136, -1.4, .42}, {1.3, 140.4, -0.4, .32}}, 6);
    nodes(abdomen,
          {"lumbar lymph nodes", "腰淋巴结", "沿腹主动脉和下腔静脉排列。",
           "Lie along the aorta and the inferior vena cava."},
          {{2.6, 101.6, 1.4, .42}, {2.5, 106, 1.6, .44}, {1.8, 111, 1.4, .4}}, 7);
    nodes(pelvis,
          {"iliac lymph nodes", "髂淋巴结", "沿髂血管排列，收纳下肢和盆腔脏器的淋巴。",
           "Lie along the iliac vessels and drain the leg and pelvis."},
          {{6.6, 91.4, 3.4, .42}, {4.8, 96, 0.9, .42}, {2.9, 100.6, 1.4, .4}}, 6);
    nodes(lower_limb,
          {"inguinal lymph nodes", "腹股沟淋巴结", "收纳下肢、会阴和腹前壁下部的淋巴。",
           "Drain the leg, the perineum and the lower belly wall."},
          {{4.8, 84.4, 4, .42}, {5.8, 88.4, 4.1, .48}, {9.4, 91.6, 4, .38}}, 7);
    nodes(lower_limb,
          {"popliteal lymph nodes", "腘淋巴结", "位于腘窝，收纳足和小腿的部分淋巴。",
           "Lie behind the knee and drain part of the foot and calf."},
          {{8.6, 47, -6, .34}, {8, 51.4, -5.8, .34}}, 3);
    // The nodes above keep the layer the function was entered with; the two sets of fine vessels
    // below take 2, like the surface veins they accompany.
    add.plan.layer = 2;
    // The end point is the first knot of the axillary node line. Node 0 is not scattered, so the
    // vessels run into its centre.
    add.pair(upper_limb,
             {"lymph vessels of arm", "上肢浅淋巴管", "伴浅静脉上行，注入腋淋巴结。",
              "Run up with the surface veins to the axillary nodes."},
             lymph_vessels(arm(), {{0, 88}, {-8, 97}, {-20, 106}, {-42, 115}, {-62, 124}}, {14.2, 130.6, -1}));
    add.pair(lower_limb,
             {"lymph vessels of leg", "下肢浅淋巴管", "伴大隐静脉上行，注入腹股沟淋巴结。",
              "Run up with the great saphenous vein to the inguinal nodes."},
             lymph_vessels(leg(), {{-30, 9}, {-58, 21}, {-78, 34}, {-95, 47}, {-76, 60}, {-54, 73}}, {4.8, 84.4, 4.2}));
    add.plan.layer = 1;
}

}  // namespace

void add_vessels_and_nerves(Plan& plan) {
    struct Group {
        System system;
        vec3 colour;
        void (*add)(const Lines&);
    };
    // A system with two functions appears twice, with the same colour both times. The layer has no
    // column here, so a function that changes it has to restore it for the rows that follow.
    constexpr Group kGroups[] = {
        {System::arteries, kArtery, add_trunk_arteries}, {System::arteries, kArtery, add_head_and_limb_arteries},
        {System::veins, kVein, add_deep_veins},          {System::veins, kVein, add_superficial_veins},
        {System::nerves, kNerve, add_central_nerves},    {System::nerves, kNerve, add_limb_nerves},
        {System::lymphatics, kLymph, add_lymphatics}};
    for (const auto& [system, colour, add] : kGroups) {
        // System and colour are written before the call because Lines sets neither of them; the
        // structures added by the function depend on these values.
        plan.system = system;
        plan.colour = colour;
        // The braces build a temporary Lines round the plan, which lasts until the call returns.
        // The functions must not keep a reference to it.
        add({plan});
    }
}

}  // namespace tamri::figure
