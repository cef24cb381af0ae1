/*
 * Builds the fixed table of fourteen meridians, each with its code, its names and one or two lines
 * of stops on the sample figure. Small helpers turn body measures, such as an angle and a height
 * on the arm, into an aim, which is a start and a direction and not yet a place on the skin.
 * Others write the needling advice together with its angle and depth. One function per line lists
 * the stops in the order of its course, and meridian_table gathers them. Nothing is cached, so
 * each call builds the table anew from the shapes in figure.
 */
#include "content/meridian_table.hpp"

#include <fmt/format.h>

#include "content/figure/proportions.hpp"

namespace tamri::content {
namespace {

using figure::vec3;
using Stops = std::vector<MeridianStop>;

// The axes of the figure: y points up, z to the front and x to the outer side. No position written
// out in this table has a negative x, so the rows describe one side of the body and its midline.
constexpr vec3 kForward{0, 0, 1}, kBackward{0, 0, -1}, kUp{0, 1, 0}, kDown{0, -1, 0};
constexpr vec3 kOutward{1, 0, 0}, kInward{-1, 0, 0};

/// Angles are in degrees: 0 in front, 90 at the outer side, 180 behind, 270 at the inner side.
vec3 bearing(float angle, float elevation = 0) {
    // The standard sine and cosine take radians, while the table is written in degrees.
    const float around = glm::radians(angle), up = glm::radians(elevation);
    // The result has length 1 for any input. An angle of 30 on the level gives about (0.5, 0,
    // 0.87), mostly forwards and a little outwards. At an elevation of 90 the angle would no
    // longer matter, since both level parts shrink to zero.
    return {std::sin(around) * std::cos(up), std::sin(up), std::cos(around) * std::cos(up)};
}

// The same angle picks the start on the form and the level direction, so the aim leads straight
// out on the side that was asked for. The height y is that of the whole figure, not a distance
// along the limb.
Aim out_of(const figure::Form& form, float angle, float y) {
    constexpr float kToTheAxis = -100;
    return {form.at(angle, y, kToTheAxis), bearing(angle)};
}
// Angle 0 is the palm side here, because the figure holds its palms forwards: 大陵 on the front of
// the wrist is at 0 and 阳池 on its back at 194. Heights of 88 and about 111.6 are the creases of
// wrist and elbow, which makes about 2 units to a cun on the forearm.
Aim arm(float angle, float y) {
    return out_of(figure::arm(), angle, y);
}
// Angles above 180 are the inner side of the leg, as in 三阴交 at 274, and those below it the outer
// side, as in 悬钟 at 82. The crease behind the knee is at height 46 in each meridian that has a
// point there.
Aim leg(float angle, float y) {
    return out_of(figure::leg(), angle, y);
}
Aim trunk(float angle, float y) {
    return out_of(figure::trunk(), angle, y);
}
// Unlike the limbs, the neck asks no form for its start, which lies on the midline at the given
// height. Points of one height differ by the angle alone: 人迎 and 扶突 both start at 148 and part at
// 42 and 68 degrees.
Aim neck(float angle, float y) {
    return {{0, y, -2}, bearing(angle)};
}
// All points of the head share this one start, so the two angles alone tell them apart. For 百会,
// 180 and 84 give about (0, 0.99, -0.10), almost straight up and slightly to the back. Moving the
// start would shift every one of them.
Aim head(float angle, float elevation) {
    return {{0, 162, -2}, bearing(angle, elevation)};
}
// The direction runs along z only, so x and y are already those of the finished point, however far
// out the skin lies.
Aim front(float x, float y) {
    return {{x, y, -2}, kForward};
}
// As with the front, x and y stay as given; only the way along z is reversed.
Aim back(float x, float y) {
    return {{x, y, -3}, kBackward};
}
// Here x and z stay as given and the height is left open, which suits the top of the shoulder,
// where the skin faces upwards.
Aim shoulder(float x, float z) {
    return {{x, 139, z}, kUp};
}
/// From a place on the bones of a digit: 0 is the base of its metacarpal or metatarsal, 1 its knuckle, and so on.
Aim digit(const figure::Path& ray, float joint, vec3 toward) {
    // Turns a count of joints into a share of the whole path. On a ray of five points, joint 3.7
    // becomes 3.7 / 4 = 0.925, close to the tip. The ray needs at least two points, or the divisor
    // is not a usable number of segments.
    return {figure::along(ray, joint / static_cast<float>(ray.size() - 1)).position, toward};
}
// Index 0 is the thumb and 4 the little finger. With the palm forwards, a positive x faces the
// thumb side and a positive z the palm. The directions given here are mostly not of length 1,
// unlike those from bearing, so code that reads an aim can't count on a unit vector.
Aim finger(int index, float joint, vec3 toward) {
    return digit(figure::fingers()[index], joint, toward);
}
// Index 0 is the big toe and 4 the little one. A positive x faces the little toe's side and a
// positive y the top of the foot.
Aim toe(int index, float joint, vec3 toward) {
    return digit(figure::toes()[index], joint, toward);
}

// Writes the advice and the numbers from the same arguments, so that the two can't drift apart.
// The text gives the whole range, but the depth stored beside it is the lesser bound: slanted(.5,
// .8, kLung) reads "斜刺0.5～0.8寸。不可深刺，以免伤及肺。" and keeps 45 degrees and 0.5.
Needling needled(const char* way, float angle, float least, float most, const char* caution) {
    // The caution follows the full stop directly, so it has to be a whole sentence with its own
    // stop, or empty. The bounds stay float: fmt then prints .8f as 0.8, where the same value
    // widened to double would show its rounding error.
    return {fmt::format("{}{}～{}寸。{}", way, least, most, caution), angle, least};
}
// The angle is the one between needle and skin, so 90 goes straight in.
Needling straight(float least, float most, const char* caution = "") {
    return needled("直刺", 90, least, most, caution);
}
Needling slanted(float least, float most, const char* caution = "") {
    return needled("斜刺", 45, least, most, caution);
}
// The shallowest of the three angles, used over thin tissue such as that on the skull, the
// breastbone and the shin.
Needling flat(float least, float most, const char* caution = "") {
    return needled("平刺", 15, least, most, caution);
}
// The depth is written twice, in the text and as a number, because this advice has no range and
// doesn't go through needled. Change both together.
Needling pricked() {
    return {"浅刺0.1寸，或点刺出血。", 90, 0.1f};
}
// Sets the text alone and leaves angle and depth at their defaults. It serves the two points that
// take no needle, 乳中 and 神阙.
Needling never(const char* text) {
    return {text};
}

// Shared by points of the chest, the upper back and the hollow above the collarbone. Down the back
// it is used as far as 肝俞; from 脾俞 the warning about the organs takes over.
constexpr const char* kLung = "不可深刺，以免伤及肺。";
constexpr const char* kOrgans = "不可深刺，以免伤及内脏。";
constexpr const char* kArtery = "避开动脉。";
// A change here doesn't reach 中极, whose caution joins the same words to another instruction in a
// string of its own.
constexpr const char* kPregnancy = "孕妇禁针。";

// clang-format off
Stops lung() {
    // A stop with an aim alone, such as arm(5, 135), has no point: it only guides the line, here
    // from the chest over to the arm. The others add number, names, kind, place, uses and
    // needling, in that order. Numbers may skip, as from 3 to 5, because the table holds a
    // selection. The line runs down to the thumb, so the joints of the digit rise from .5 to 2.75.
    return {
        {front(13, 137), 1, "中府", "Zhongfu", "肺募穴", "胸部，平第1肋间隙，锁骨下窝外侧，前正中线旁开6寸。", "咳嗽、气喘、胸痛", slanted(.5, .8, kLung)},
        {front(13.2, 139.6), 2, "云门", "Yunmen", "", "锁骨下窝凹陷中，喙突内缘，前正中线旁开6寸。", "咳嗽、气喘、肩痛", slanted(.5, .8, kLung)},
        {arm(5, 135)},
        {arm(30, 124), 3, "天府", "Tianfu", "", "臂前区，腋前纹头下3寸，肱二头肌桡侧缘。", "咳喘、鼻衄、上臂痛", straight(.5, 1)},
        {arm(18, 111.6), 5, "尺泽", "Chize", "合穴", "肘横纹上，肱二头肌腱桡侧缘凹陷中。", "咳嗽、咽痛、肘臂挛痛", straight(.8, 1.2)},
        {arm(28, 102), 6, "孔最", "Kongzui", "郄穴", "前臂前区，腕掌侧远端横纹上7寸，尺泽与太渊连线上。", "咯血、咳嗽、咽痛", straight(.5, 1)},
        {arm(62, 91.2), 7, "列缺", "Lieque", "络穴；八脉交会穴", "腕掌侧远端横纹上1.5寸，拇短伸肌腱与拇长展肌腱之间。", "咳嗽、头痛、项强", slanted(.5, .8)},
        {arm(42, 88), 9, "太渊", "Taiyuan", "输穴；原穴；脉会", "桡骨茎突与手舟骨之间，拇长展肌腱尺侧凹陷中。", "咳嗽、气喘、腕痛", straight(.3, .5, kArtery)},
        {finger(0, .5, {.3, 0, 1}), 10, "鱼际", "Yuji", "荥穴", "第1掌骨桡侧中点，赤白肉际处。", "咽痛、失音、咳嗽", straight(.5, .8)},
        {finger(0, 2.75, {1, .4, .3}), 11, "少商", "Shaoshang", "井穴", "拇指末节桡侧，指甲根角侧上方0.1寸。", "咽喉肿痛、发热", pricked()}};
}

// This line climbs from the index finger to the nose, so its joints fall from 3.7 to .5 before the
// arm begins. Its 扶突 and the stomach's 伏兔 are both "Futu" in pinyin, so that name can't serve as a
// key; the meridian's code with the number can.
Stops large_intestine() {
    // The start of 肩髃 is also that of 肩髎 on the triple energizer line. Only the z of the direction
    // parts them, .45 to the front here and -.7 to the back there, so a shift of the shoulder
    // concerns both.
    return {
        {finger(1, 3.7, {1, 0, -.6}), 1, "商阳", "Shangyang", "井穴", "示指末节桡侧，指甲根角侧上方0.1寸。", "齿痛、咽痛、热病", pricked()},
        {finger(1, .85, {1, 0, -.8}), 3, "三间", "Sanjian", "输穴", "手背，第2掌指关节桡侧近端凹陷中。", "齿痛、咽痛", straight(.3, .5)},
        {finger(1, .5, {.7, 0, -1}), 4, "合谷", "Hegu", "原穴", "手背，第2掌骨桡侧的中点处。", "头痛、齿痛、发热", straight(.5, 1, kPregnancy)},
        {arm(112, 87.6), 5, "阳溪", "Yangxi", "经穴", "腕背侧远端横纹桡侧，桡骨茎突远端，鼻烟窝凹陷中。", "头痛、腕痛", straight(.5, .8)},
        {arm(108, 94), 6, "偏历", "Pianli", "络穴", "腕背侧远端横纹上3寸，阳溪与曲池连线上。", "耳鸣、手臂酸痛", straight(.5, .8)},
        {arm(84, 107.6), 10, "手三里", "Shousanli", "", "肘横纹下2寸，阳溪与曲池连线上。", "肘臂痛、腹痛", straight(.8, 1.2)},
        {arm(68, 111.8), 11, "曲池", "Quchi", "合穴", "肘区，尺泽与肱骨外上髁连线的中点处。", "热病、瘾疹、肘臂痛", straight(1, 1.5)},
        {arm(72, 126), 14, "臂臑", "Binao", "", "臂部，曲池上7寸，三角肌前缘处。", "肩臂痛、目疾", straight(.8, 1.5)},
        {{{16.6, 139, -2.6}, {1, .8, .45}}, 15, "肩髃", "Jianyu", "", "肩峰外侧缘前端与肱骨大结节之间的凹陷中。", "肩臂挛痛", straight(.8, 1.5)},
        {shoulder(13.5, -3.6)}, {shoulder(8, -1.4)},
        {neck(68, 148), 18, "扶突", "Futu", "", "平喉结，胸锁乳突肌前、后缘中间。", "咽痛、暴喑", straight(.5, .8, kArtery)},
        {neck(36, 151.6)}, {front(1.5, 155.1)},
        {front(2, 156.8), 20, "迎香", "Yingxiang", "", "鼻翼外缘中点旁，鼻唇沟中。", "鼻塞、鼻衄", slanted(.3, .5)}};
}

// Three widths shape this line: the stop at x 2.8 leads down the throat, x 9 is 4 cun from the
// midline on the chest, and x 4.6 is 2 cun on the belly. The bare stop at (4.6, 119.6) makes the
// step from chest to belly.
Stops stomach() {
    // Below the knee 2.4 units make a cun: 足三里, 3 cun under 犊鼻, is at 44.4 - 7.2 = 37.2, and 上巨虚,
    // 6 cun under it, at 44.4 - 14.4 = 30.
    return {
        {front(3, 157.7), 2, "四白", "Sibai", "", "面部，眶下孔处。", "目赤痛、面痛", straight(.3, .5)},
        {front(3.1, 153.6), 4, "地仓", "Dicang", "", "口角旁开0.4寸。", "口角歪斜、流涎", slanted(.5, .8)},
        {neck(34, 151.4)},
        {neck(42, 148), 9, "人迎", "Renying", "", "平喉结，胸锁乳突肌前缘，颈总动脉搏动处。", "咽痛、气喘", straight(.3, .8, kArtery)},
        {front(2.8, 142.4)},
        {front(8.6, 142), 12, "缺盆", "Quepen", "", "锁骨上大窝，锁骨上缘凹陷中，前正中线旁开4寸。", "咳喘、缺盆中痛", straight(.3, .5, kLung)},
        {front(9, 134.2), 15, "屋翳", "Wuyi", "", "第2肋间隙，前正中线旁开4寸。", "咳喘、胸胁胀痛", slanted(.5, .8, kLung)},
        {front(9, 127.6), 17, "乳中", "Ruzhong", "", "胸部，乳头中央。", "只作胸腹部取穴的标志", never("不针不灸。")},
        {front(9, 124), 18, "乳根", "Rugen", "", "第5肋间隙，前正中线旁开4寸。", "乳少、胸痛", slanted(.5, .8, kLung)},
        {front(4.6, 119.6)},
        {front(4.6, 114.4), 21, "梁门", "Liangmen", "", "脐中上4寸，前正中线旁开2寸。", "胃痛、呕吐", straight(.8, 1.2)},
        {front(4.6, 104), 25, "天枢", "Tianshu", "大肠募穴", "平脐中，前正中线旁开2寸。", "腹痛、泄泻、便秘", straight(1, 1.5)},
        {front(4.6, 92), 29, "归来", "Guilai", "", "脐中下4寸，前正中线旁开2寸。", "少腹痛、月经不调", straight(1, 1.5)},
        {leg(22, 83), 31, "髀关", "Biguan", "", "股直肌近端、缝匠肌与阔筋膜张肌之间的凹陷中。", "下肢痿痹", straight(1, 2)},
        {leg(22, 62.4), 32, "伏兔", "Futu", "", "髌底上6寸，髂前上棘与髌底外侧端的连线上。", "腰膝冷痛", straight(1, 2)},
        {leg(28, 53.8), 34, "梁丘", "Liangqiu", "郄穴", "髌底上2寸，股外侧肌与股直肌肌腱之间。", "胃痛、膝痛", straight(1, 1.2)},
        {leg(24, 44.4), 35, "犊鼻", "Dubi", "", "膝前区，髌韧带外侧凹陷中。", "膝痛、屈伸不利", slanted(.5, 1)},
        {leg(24, 37.2), 36, "足三里", "Zusanli", "合穴；胃下合穴", "小腿外侧，犊鼻下3寸，犊鼻与解溪连线上。", "胃痛、腹胀、虚劳", straight(1, 2)},
        {leg(22, 30), 37, "上巨虚", "Shangjuxu", "大肠下合穴", "犊鼻下6寸，犊鼻与解溪连线上。", "腹痛、泄泻", straight(1, 2)},
        {leg(42, 25.4), 40, "丰隆", "Fenglong", "络穴", "外踝尖上8寸，胫骨前肌的外缘。", "痰多、眩晕", straight(1, 1.5)},
        {leg(8, 8.4), 41, "解溪", "Jiexi", "经穴", "踝关节前面中央凹陷中，拇长伸肌腱与趾长伸肌腱之间。", "踝痛、头痛", straight(.5, 1)},
        {toe(1, .1, kUp)},
        {toe(1, 1.3, {.5, 1, 0}), 44, "内庭", "Neiting", "荥穴", "足背，第2、3趾间，趾蹼缘后方赤白肉际处。", "齿痛、咽痛", straight(.5, .8)},
        {toe(1, 3.7, {.6, 1, 0}), 45, "厉兑", "Lidui", "井穴", "第2趾末节外侧，趾甲根角侧后方0.1寸。", "齿痛、多梦", pricked()}};
}

// Carries the points 6 to 8, which the main line passes over between 4 and 9, from the jaw up to
// the corner of the forehead.
Stops stomach_branch() {
    // The first stop repeats neck(34, 151.4) from the main line, which is where the branch leaves
    // it. If one of the two moves and the other doesn't, the branch starts beside the line.
    return {
        {neck(34, 151.4)},
        {neck(60, 153.4), 6, "颊车", "Jiache", "", "下颌角前上方一横指。", "齿痛、颊肿", straight(.3, .5)},
        {neck(64, 157.8), 7, "下关", "Xiaguan", "", "颧弓下缘中央与下颌切迹之间的凹陷中。", "牙关不利、面痛", straight(.5, 1)},
        {head(44, 36), 8, "头维", "Touwei", "", "额角发际直上0.5寸，头正中线旁开4.5寸。", "头痛、目眩", flat(.5, 1)}};
}

// Runs up the inner side, from the big toe to the chest. The last stop is lower than the one
// before it, 121 after 134, since the line turns back down to reach 大包 at the side of the ribs.
Stops spleen() {
    // On the inner shin a cun is 2.6 units: 地机 lies 3 cun under 阴陵泉, at 40.4 - 7.8 = 32.6.
    return {
        {toe(0, 2.7, {-1, .6, 0}), 1, "隐白", "Yinbai", "井穴", "大趾末节内侧，趾甲根角侧后方0.1寸。", "月经过多、腹胀", pricked()},
        {toe(0, .8, kInward), 3, "太白", "Taibai", "输穴；原穴", "第1跖趾关节近端，赤白肉际凹陷中。", "腹胀、泄泻", straight(.5, .8)},
        {toe(0, .2, {-1, -.4, 0}), 4, "公孙", "Gongsun", "络穴；八脉交会穴", "第1跖骨底的前下缘，赤白肉际处。", "胃痛、呕吐", straight(.6, 1.2)},
        {leg(308, 5.8), 5, "商丘", "Shangqiu", "经穴", "内踝前下方，舟骨粗隆与内踝尖连线中点的凹陷中。", "腹胀、踝痛", straight(.5, .8)},
        {leg(274, 14.8), 6, "三阴交", "Sanyinjiao", "足三阴经交会穴", "内踝尖上3寸，胫骨内侧缘后际。", "月经不调、泄泻、失眠", straight(1, 1.5, kPregnancy)},
        {leg(292, 32.6), 8, "地机", "Diji", "郄穴", "阴陵泉下3寸，胫骨内侧缘后际。", "痛经、腹痛", straight(1, 1.5)},
        {leg(286, 40.4), 9, "阴陵泉", "Yinlingquan", "合穴", "胫骨内侧髁下缘与胫骨内侧缘之间的凹陷中。", "水肿、膝痛", straight(1, 2)},
        {leg(318, 53.8), 10, "血海", "Xuehai", "", "髌底内侧端上2寸，股内侧肌隆起处。", "月经不调、瘾疹", straight(1, 1.5)},
        {leg(328, 70)},
        {front(7.8, 89), 12, "冲门", "Chongmen", "", "腹股沟斜纹中，髂外动脉搏动处的外侧。", "腹痛、疝气", straight(.5, 1, kArtery)},
        {front(9, 104), 15, "大横", "Daheng", "", "脐中旁开4寸。", "腹痛、便秘", straight(1, 2)},
        {front(9, 112)}, {trunk(52, 124)}, {front(12.4, 134)},
        {trunk(70, 121), 21, "大包", "Dabao", "脾之大络", "胸外侧区，第6肋间隙，腋中线上。", "胁痛、全身疼痛", slanted(.5, .8, kLung)}};
}

// Follows the inner front of the arm, at angles from 302 to 318, down to the little finger. There
// it ends on the thumb's side, with a positive x, while the small intestine line begins at the
// same joint with a negative one.
Stops heart() {
    // 极泉 has its aim written out, because it faces forwards and inwards from the armpit, which
    // none of the helpers describes.
    return {
        {{{16.4, 128.6, -1}, {-.45, 0, 1}}, 1, "极泉", "Jiquan", "", "腋窝中央，腋动脉搏动处。", "心痛、肩臂痛", straight(.3, .5, kArtery)},
        {arm(302, 117.6), 2, "青灵", "Qingling", "", "肘横纹上3寸，肱二头肌内侧沟中。", "胁痛、肩臂痛", straight(.5, 1)},
        {arm(302, 111.6), 3, "少海", "Shaohai", "合穴", "平肘横纹，肱骨内上髁前缘。", "心痛、肘臂挛痛", straight(.5, 1)},
        {arm(314, 101)},
        {arm(318, 90.2), 5, "通里", "Tongli", "络穴", "腕掌侧远端横纹上1寸，尺侧腕屈肌腱的桡侧缘。", "心悸、暴喑", straight(.3, .5)},
        {arm(318, 88), 7, "神门", "Shenmen", "输穴；原穴", "腕掌侧远端横纹尺侧端，尺侧腕屈肌腱的桡侧缘。", "失眠、心悸、健忘", straight(.3, .5)},
        {finger(4, .75, {.5, 0, 1}), 8, "少府", "Shaofu", "荥穴", "手掌，平第5掌指关节近端，第4、5掌骨之间。", "心悸、掌中热", straight(.3, .5)},
        {finger(4, 3.7, {1, 0, -.3}), 9, "少冲", "Shaochong", "井穴", "小指末节桡侧，指甲根角侧上方0.1寸。", "心悸、热病", pricked()}};
}

// Over the shoulder blade the order of the stops makes a zigzag: height 131, up to 138.6, down to
// 135, up to 141 and on to 144. Sorting them by height or leaving out a bare stop would cut the
// corners.
Stops small_intestine() {
    return {
        {finger(4, 3.7, {-1, 0, -.6}), 1, "少泽", "Shaoze", "井穴", "小指末节尺侧，指甲根角侧上方0.1寸。", "乳少、咽痛", pricked()},
        {finger(4, .85, {-1, 0, -.2}), 3, "后溪", "Houxi", "输穴；八脉交会穴", "第5掌指关节尺侧近端，赤白肉际凹陷中。", "头项强痛、腰背痛", straight(.5, 1)},
        {arm(262, 85.8), 4, "腕骨", "Wangu", "原穴", "第5掌骨底与三角骨之间，赤白肉际凹陷中。", "指挛腕痛", straight(.3, .5)},
        {arm(232, 90.2), 6, "养老", "Yanglao", "郄穴", "腕背横纹上1寸，尺骨头桡侧凹陷中。", "目视不明、肩臂痛", slanted(.5, .8)},
        {arm(238, 98), 7, "支正", "Zhizheng", "络穴", "腕背侧远端横纹上5寸，尺骨尺侧与尺侧腕屈肌之间。", "头痛、肘臂痛", straight(.5, .8)},
        {arm(224, 112.2), 8, "小海", "Xiaohai", "合穴", "尺骨鹰嘴与肱骨内上髁之间的凹陷中。", "肘臂疼痛", straight(.3, .5)},
        {back(16, 131), 9, "肩贞", "Jianzhen", "", "肩关节后下方，腋后纹头直上1寸。", "肩臂疼痛", straight(1, 1.5)},
        {back(15.6, 138.6)},
        {back(10.4, 135), 11, "天宗", "Tianzong", "", "肩胛冈中点与肩胛骨下角连线的上1/3与下2/3交点凹陷中。", "肩胛疼痛", straight(.5, 1)},
        {back(10.6, 141)},
        {back(4.4, 144), 15, "肩中俞", "Jianzhongshu", "", "第7颈椎棘突下，后正中线旁开2寸。", "咳喘、肩背痛", slanted(.5, .8, kLung)},
        {neck(100, 148)}, {neck(76, 152.4)},
        {front(4.8, 156.4), 18, "颧髎", "Quanliao", "", "颧骨下缘，目外眦直下的凹陷中。", "口眼歪斜、面痛", straight(.3, .5)},
        {neck(76, 158.4), 19, "听宫", "Tinggong", "", "耳屏正中与下颌骨髁突之间的凹陷中。", "耳鸣、耳聋", straight(.5, 1, "张口取穴。")}};
}

/// On the bladder meridian's inner line down the back, and on its outer one.
Aim beside_spine(float y) {
    // 3.3 units stand for 1.5 cun, so a cun across the back is 2.2 units.
    return back(3.3, y);
}
Aim far_from_spine(float y) {
    // Twice the inner distance, for 3 cun. Change both together to keep that ratio.
    return back(6.6, y);
}

// Runs from the inner corner of the eye over the head, down the back and the leg to the little
// toe. The numbers jump from 40 to 57 because those between belong to the outer line. In the names
// of points 俞 is read shu, hence "Feishu" for 肺俞.
Stops bladder() {
    // Heights on the back stand for vertebrae and recur in other lines. 107.8, under the second
    // lumbar one, serves 肾俞 here, 志室 on the outer line and 命门 on the governor vessel, so a
    // corrected height has to be changed in all of them.
    return {
        {front(1.2, 160), 1, "睛明", "Jingming", "", "目内眦内上方，眶内侧壁凹陷中。", "目赤肿痛、视物不明", straight(.5, 1, "轻推眼球向外，缓慢进针，不提插。")},
        {front(1.4, 161.9), 2, "攒竹", "Cuanzhu", "", "眉头凹陷中，额切迹处。", "头痛、眉棱骨痛", flat(.5, .8)},
        {head(16, 38)},
        {head(48, 74), 7, "通天", "Tongtian", "", "前发际正中直上4寸，旁开1.5寸。", "头痛、鼻塞", flat(.3, .5)},
        {head(162, 48)}, {head(168, 0)},
        {back(2.4, 153.4), 10, "天柱", "Tianzhu", "", "平第2颈椎棘突上际，斜方肌外缘凹陷中。", "后头痛、项强", straight(.5, .8, "不可向内上方深刺。")},
        {beside_spine(141.6), 11, "大杼", "Dazhu", "骨会", "第1胸椎棘突下，后正中线旁开1.5寸。", "咳嗽、项背痛", slanted(.5, .8, kLung)},
        {beside_spine(136.8), 13, "肺俞", "Feishu", "背俞穴", "第3胸椎棘突下，后正中线旁开1.5寸。", "咳嗽、气喘", slanted(.5, .8, kLung)},
        {beside_spine(131.6), 15, "心俞", "Xinshu", "背俞穴", "第5胸椎棘突下，后正中线旁开1.5寸。", "心悸、失眠", slanted(.5, .8, kLung)},
        {beside_spine(126.2), 17, "膈俞", "Geshu", "血会", "第7胸椎棘突下，后正中线旁开1.5寸。", "呃逆、血证", slanted(.5, .8, kLung)},
        {beside_spine(121), 18, "肝俞", "Ganshu", "背俞穴", "第9胸椎棘突下，后正中线旁开1.5寸。", "胁痛、目疾", slanted(.5, .8, kLung)},
        {beside_spine(116.2), 20, "脾俞", "Pishu", "背俞穴", "第11胸椎棘突下，后正中线旁开1.5寸。", "腹胀、泄泻", slanted(.5, .8, kOrgans)},
        {beside_spine(113.6), 21, "胃俞", "Weishu", "背俞穴", "第12胸椎棘突下，后正中线旁开1.5寸。", "胃痛、呕吐", slanted(.5, .8, kOrgans)},
        {beside_spine(107.8), 23, "肾俞", "Shenshu", "背俞穴", "第2腰椎棘突下，后正中线旁开1.5寸。", "腰痛、耳鸣", straight(.5, 1)},
        {beside_spine(101.6), 25, "大肠俞", "Dachangshu", "背俞穴", "第4腰椎棘突下，后正中线旁开1.5寸。", "腰腿痛、便秘", straight(.8, 1.2)},
        {beside_spine(93.6), 28, "膀胱俞", "Pangguangshu", "背俞穴", "平第2骶后孔，骶正中嵴旁开1.5寸。", "小便不利、腰骶痛", straight(.8, 1.2)},
        {beside_spine(88)},
        {leg(184, 79), 36, "承扶", "Chengfu", "", "股后区，臀沟的中点。", "腰骶臀股痛", straight(1, 2)},
        {leg(182, 65), 37, "殷门", "Yinmen", "", "臀沟下6寸，股二头肌与半腱肌之间。", "腰痛、下肢痿痹", straight(1, 2)},
        {leg(180, 46), 40, "委中", "Weizhong", "合穴；膀胱下合穴", "膝后区，腘横纹中点。", "腰背痛、下肢痿痹", straight(1, 1.5, kArtery)},
        {leg(180, 26), 57, "承山", "Chengshan", "", "腓肠肌两肌腹与肌腱交角处。", "小腿转筋、痔疾", straight(1, 2)},
        {leg(150, 23), 58, "飞扬", "Feiyang", "络穴", "昆仑直上7寸，腓肠肌外下缘与跟腱移行处。", "头痛、腰腿痛", straight(1, 1.5)},
        {leg(134, 6.4), 60, "昆仑", "Kunlun", "经穴", "外踝尖与跟腱之间的凹陷中。", "头痛、项强、足跟痛", straight(.5, .8, kPregnancy)},
        {{{8, 3.4, -4}, kOutward}, 62, "申脉", "Shenmai", "八脉交会穴", "外踝尖直下，外踝下缘与跟骨之间的凹陷中。", "头痛、失眠", straight(.3, .5)},
        {toe(4, .15, kOutward), 64, "京骨", "Jinggu", "原穴", "第5跖骨粗隆前下方，赤白肉际处。", "头痛、腰腿痛", straight(.3, .5)},
        {toe(4, 3.7, {1, .6, 0}), 67, "至阴", "Zhiyin", "井穴", "小趾末节外侧，趾甲根角侧后方0.1寸。", "胎位不正、头痛", pricked()}};
}

// Carries points numbered 43 to 54, at twice the distance from the spine.
Stops bladder_outer_line() {
    // The first stop lies between 天柱 and 大杼 of the inner line, and the last repeats leg(180, 46),
    // the aim of 委中, where the two lines meet again. Move that one together with 委中.
    return {
        {back(2.8, 146.6)}, {far_from_spine(140)},
        {far_from_spine(134.2), 43, "膏肓", "Gaohuang", "", "第4胸椎棘突下，后正中线旁开3寸。", "咳喘、虚劳", slanted(.5, .8, kLung)},
        {far_from_spine(121)},
        {far_from_spine(107.8), 52, "志室", "Zhishi", "", "第2腰椎棘突下，后正中线旁开3寸。", "腰脊强痛", slanted(.5, .8, kOrgans)},
        {far_from_spine(89.6), 54, "秩边", "Zhibian", "", "平第4骶后孔，骶正中嵴旁开3寸。", "腰骶痛、下肢痿痹", straight(1.5, 2)},
        {leg(158, 78)}, {leg(156, 54)}, {leg(180, 46)}};
}

// The stops follow the course and not the numbers: 照海, number 6, comes before 太溪, number 3,
// because the line passes below the ankle first and then behind it. Sorting by number would make
// it double back.
Stops kidney() {
    // The foot's first four aims are written out. Their directions turn from down, through down
    // and inwards, to inwards, which takes the line from the sole round the inner edge.
    return {
        {{{9.6, 2.4, 6}, kDown}, 1, "涌泉", "Yongquan", "井穴", "足底，屈足卷趾时足心最凹陷处。", "头痛、眩晕、失眠", straight(.5, .8)},
        {{{7.6, 3, 2.6}, {-1, -1, 0}}},
        {{{7.4, 3.2, .4}, kInward}, 2, "然谷", "Rangu", "荥穴", "足舟骨粗隆下方，赤白肉际处。", "月经不调、咽痛", straight(.5, 1)},
        {{{7, 4.2, -3}, kInward}, 6, "照海", "Zhaohai", "八脉交会穴", "内踝尖下1寸，内踝下缘边际凹陷中。", "失眠、咽干", straight(.5, .8)},
        {leg(234, 7), 3, "太溪", "Taixi", "输穴；原穴", "内踝尖与跟腱之间的凹陷中。", "耳鸣、腰痛、失眠", straight(.5, 1)},
        {leg(232, 12.2), 7, "复溜", "Fuliu", "经穴", "内踝尖上2寸，跟腱的前缘。", "水肿、盗汗", straight(.5, 1)},
        {leg(240, 20), 9, "筑宾", "Zhubin", "阴维脉郄穴", "太溪直上5寸，比目鱼肌与跟腱之间。", "小腿内侧痛", straight(1, 1.5)},
        {leg(236, 33)},
        {leg(226, 46), 10, "阴谷", "Yingu", "合穴", "腘横纹上，半腱肌肌腱外侧缘。", "膝股内侧痛", straight(1, 1.5)},
        {leg(258, 60)}, {leg(290, 72)}, {leg(310, 81)},
        {front(1.3, 92), 12, "大赫", "Dahe", "", "脐中下4寸，前正中线旁开0.5寸。", "遗精、带下", straight(1, 1.5)},
        {front(1.4, 104), 16, "肓俞", "Huangshu", "", "脐中旁开0.5寸。", "腹痛、便秘", straight(1, 1.5)},
        {front(1.3, 119.6), 21, "幽门", "Youmen", "", "脐中上6寸，前正中线旁开0.5寸。", "呕吐、腹痛", straight(.5, 1, kOrgans)},
        {front(4.6, 124)},
        {front(4.6, 131), 24, "灵墟", "Lingxu", "", "第3肋间隙，前正中线旁开2寸。", "咳喘、胸胁胀痛", slanted(.5, .8, kLung)},
        {front(4.6, 139), 27, "俞府", "Shufu", "", "锁骨下缘，前正中线旁开2寸。", "咳喘、胸痛", slanted(.5, .8, kLung)}};
}

// Runs down the middle of the arm's palm side. 344 and 356 lie just to the inner side of 0, so the
// line wavers by a few degrees there and makes no turn round the arm.
Stops pericardium() {
    // The last aim points mainly down and forwards, since the hand hangs and 中冲 sits at the very
    // tip of the finger.
    return {
        {front(11.2, 127.6), 1, "天池", "Tianchi", "", "第4肋间隙，前正中线旁开5寸。", "胸闷、咳嗽", slanted(.3, .5, kLung)},
        {front(14.6, 133)},
        {arm(0, 126), 2, "天泉", "Tianquan", "", "腋前纹头下2寸，肱二头肌的长、短头之间。", "心痛、臂痛", straight(1, 1.5)},
        {arm(344, 111.6), 3, "曲泽", "Quze", "合穴", "肘横纹上，肱二头肌腱的尺侧缘凹陷中。", "心悸、胃痛", straight(1, 1.5, kArtery)},
        {arm(356, 98), 4, "郄门", "Ximen", "郄穴", "腕掌侧远端横纹上5寸，掌长肌腱与桡侧腕屈肌腱之间。", "心痛、心悸", straight(.5, 1)},
        {arm(0, 92), 6, "内关", "Neiguan", "络穴；八脉交会穴", "腕掌侧远端横纹上2寸，掌长肌腱与桡侧腕屈肌腱之间。", "心悸、呕吐、失眠", straight(.5, 1)},
        {arm(0, 88), 7, "大陵", "Daling", "输穴；原穴", "腕掌侧远端横纹中，掌长肌腱与桡侧腕屈肌腱之间。", "心痛、腕痛", straight(.3, .5)},
        {finger(2, .7, {.4, 0, 1}), 8, "劳宫", "Laogong", "荥穴", "平第3掌指关节近端，第2、3掌骨之间，偏于第3掌骨。", "心烦、口疮", straight(.3, .5)},
        {finger(2, 2.5, kForward)},
        {finger(2, 3.9, {.1, -1, .9}), 9, "中冲", "Zhongchong", "井穴", "中指末端最高点。", "昏厥、热病", pricked()}};
}

// Climbs the back of the arm, at angles from 156 to 194, between the large and the small intestine
// lines.
Stops triple_energizer() {
    // On the head the bare stops lead the line round the ear, from behind it at 116 degrees, over
    // its top at 92 and down in front at 72, before it ends at the eyebrow.
    return {
        {finger(3, 3.7, {-.7, 0, -1}), 1, "关冲", "Guanchong", "井穴", "环指末节尺侧，指甲根角侧上方0.1寸。", "头痛、咽痛", pricked()},
        {finger(3, .8, {-.6, 0, -1}), 3, "中渚", "Zhongzhu", "输穴", "手背，第4、5掌骨间，第4掌指关节近端凹陷中。", "耳鸣、头痛", straight(.3, .5)},
        {arm(194, 88), 4, "阳池", "Yangchi", "原穴", "腕背侧远端横纹上，指伸肌腱的尺侧缘凹陷中。", "腕痛、耳聋", straight(.3, .5)},
        {arm(178, 92), 5, "外关", "Waiguan", "络穴；八脉交会穴", "腕背侧远端横纹上2寸，尺骨与桡骨间隙中点。", "热病、头痛、胁痛", straight(.5, 1)},
        {arm(176, 94.2), 6, "支沟", "Zhigou", "经穴", "腕背侧远端横纹上3寸，尺骨与桡骨间隙中点。", "便秘、胁痛", straight(.5, 1)},
        {arm(168, 104)},
        {arm(182, 114.6), 10, "天井", "Tianjing", "合穴", "肘尖上1寸凹陷中。", "偏头痛、肘臂痛", straight(.5, 1)},
        {arm(156, 130)},
        {{{16.6, 139, -2.6}, {1, .7, -.7}}, 14, "肩髎", "Jianliao", "", "肩峰角与肱骨大结节之间的凹陷中。", "肩臂挛痛", straight(1, 1.5)},
        {shoulder(9, -6)}, {neck(122, 150)},
        {neck(94, 155), 17, "翳风", "Yifeng", "", "耳垂后方，乳突下端前方凹陷中。", "耳鸣、口眼歪斜", straight(.5, 1)},
        {head(116, -22)},
        {head(92, 2), 20, "角孙", "Jiaosun", "", "头部，耳尖正对发际处。", "头痛、齿痛", flat(.3, .5)},
        {head(72, -12)},
        {front(5.3, 161.5), 23, "丝竹空", "Sizhukong", "", "眉梢凹陷中。", "头痛、目眩", flat(.3, .5)}};
}

// Crosses the side of the head three times: back from the eye to 134 degrees, forward to 阳白 on the
// forehead, and back again to 风池 under the skull. The many bare stops there keep the three passes
// apart.
Stops gallbladder() {
    // 环跳 has the deepest needling of the table. Its range of 2 to 3 cun is stored as a depth of 2,
    // the lesser bound as elsewhere.
    return {
        {front(5.3, 159.7), 1, "瞳子髎", "Tongziliao", "", "目外眦外侧0.5寸凹陷中。", "头痛、目赤", flat(.3, .5)},
        {neck(77, 156.8), 2, "听会", "Tinghui", "", "耳屏间切迹与下颌骨髁突之间的凹陷中。", "耳鸣、齿痛", straight(.5, .8)},
        {head(62, 16)},
        {head(92, 22), 8, "率谷", "Shuaigu", "", "耳尖直上入发际1.5寸。", "偏头痛、眩晕", flat(.5, .8)},
        {head(124, 0)}, {neck(120, 155.4)}, {head(134, 10)}, {head(90, 44)},
        {front(3, 164.2), 14, "阳白", "Yangbai", "", "眉上1寸，瞳孔直上。", "前额痛、眼睑下垂", flat(.3, .5)},
        {head(30, 46)}, {head(100, 60)}, {head(150, 20)},
        {neck(144, 155), 20, "风池", "Fengchi", "", "枕骨之下，胸锁乳突肌上端与斜方肌上端之间的凹陷中。", "头痛、眩晕、感冒", slanted(.8, 1.2, "针尖朝向鼻尖，严格掌握深度。")},
        {neck(132, 148)},
        {shoulder(9, -4), 21, "肩井", "Jianjing", "", "第7颈椎棘突与肩峰最外侧点连线的中点。", "颈项强痛、肩背痛", straight(.3, .5, kLung)},
        {front(11.4, 140)}, {front(13.6, 131)}, {trunk(60, 124)},
        {front(9, 117), 24, "日月", "Riyue", "胆募穴", "第7肋间隙，前正中线旁开4寸。", "胁痛、黄疸", slanted(.5, .8, kOrgans)},
        {trunk(76, 113)},
        {trunk(112, 109), 25, "京门", "Jingmen", "肾募穴", "第12肋骨游离端的下际。", "腰痛、胁痛", straight(.5, 1, kOrgans)},
        {trunk(88, 104), 26, "带脉", "Daimai", "", "第11肋骨游离端垂线与脐水平线的交点上。", "带下、腰痛", straight(1, 1.5)},
        {leg(62, 93)},
        {leg(132, 87), 30, "环跳", "Huantiao", "", "股骨大转子最凸点与骶管裂孔连线的外1/3与内2/3交点处。", "腰腿痛、下肢痿痹", straight(2, 3)},
        {leg(100, 78)},
        {leg(92, 66), 31, "风市", "Fengshi", "", "直立垂手时中指尖所指凹陷中，髂胫束后缘。", "下肢痿痹、瘙痒", straight(1, 1.5)},
        {leg(92, 49)},
        {leg(72, 39.6), 34, "阳陵泉", "Yanglingquan", "合穴；筋会", "小腿外侧，腓骨头前下方凹陷中。", "胁痛、膝痛", straight(1, 1.5)},
        {leg(82, 18.6), 37, "光明", "Guangming", "络穴", "外踝尖上5寸，腓骨前缘。", "目痛、夜盲", straight(1, 1.5)},
        {leg(82, 13.6), 39, "悬钟", "Xuanzhong", "髓会", "外踝尖上3寸，腓骨前缘。", "项强、下肢痿痹", straight(.5, .8)},
        {leg(56, 5.4), 40, "丘墟", "Qiuxu", "原穴", "外踝的前下方，趾长伸肌腱的外侧凹陷中。", "胁痛、外踝痛", straight(.5, .8)},
        {toe(3, .35, {.7, 1, 0}), 41, "足临泣", "Zulinqi", "输穴；八脉交会穴", "第4、5跖骨底结合部的前方，第5趾长伸肌腱外侧凹陷中。", "偏头痛、胁痛", straight(.3, .5)},
        {toe(3, 3.7, {.6, 1, 0}), 44, "足窍阴", "Zuqiaoyin", "井穴", "第4趾末节外侧，趾甲根角侧后方0.1寸。", "头痛、耳鸣", pricked()}};
}

// Starts on the big toe at the same joint, 2.7, as the spleen line, but on the other side of the
// nail, so x is positive here and negative there.
Stops liver() {
    // The stop leg(272, 32) takes the line behind the spleen's. At height 20 it lies in front, at
    // 318 against about 279 degrees; at 32 the spleen line is near 291. Without this stop the two
    // would cross further up.
    return {
        {toe(0, 2.7, {.6, 1, 0}), 1, "大敦", "Dadun", "井穴", "大趾末节外侧，趾甲根角侧后方0.1寸。", "疝气、遗尿", pricked()},
        {toe(0, 1.3, {.7, 1, 0}), 2, "行间", "Xingjian", "荥穴", "第1、2趾间，趾蹼缘后方赤白肉际处。", "头痛、目赤", straight(.5, .8)},
        {toe(0, .5, {.5, 1, 0}), 3, "太冲", "Taichong", "输穴；原穴", "足背，第1、2跖骨间，跖骨底结合部前方凹陷中。", "头痛、眩晕、胁痛", straight(.5, 1)},
        {leg(332, 7.6), 4, "中封", "Zhongfeng", "经穴", "内踝前，胫骨前肌肌腱的内侧缘凹陷中。", "疝气、踝痛", straight(.5, .8)},
        {leg(318, 20), 5, "蠡沟", "Ligou", "络穴", "内踝尖上5寸，胫骨内侧面的中央。", "月经不调、小便不利", flat(.5, .8)},
        {leg(272, 32)},
        {leg(254, 46), 8, "曲泉", "Ququan", "合穴", "腘横纹内侧端，半腱肌肌腱内缘凹陷中。", "膝痛、小便不利", straight(1, 1.5)},
        {leg(288, 60)},
        {leg(328, 82.6), 11, "阴廉", "Yinlian", "", "股前区，气冲直下2寸。", "月经不调、股内侧痛", straight(.8, 1.5)},
        {front(5.8, 88)}, {front(10.4, 99)},
        {trunk(86, 108.4), 13, "章门", "Zhangmen", "脾募穴；脏会", "侧腹部，第11肋游离端的下际。", "腹胀、胁痛", slanted(.5, .8, kOrgans)},
        {front(9, 120.3), 14, "期门", "Qimen", "肝募穴", "第6肋间隙，前正中线旁开4寸。", "胸胁胀痛", slanted(.5, .8, kOrgans)}};
}

// Stays on the midline: x is 0 and the angles on the head are 180 or 0. 印堂, number 29, stands
// between 24 and 26 because the line comes down the forehead before it reaches the lip.
Stops governor() {
    return {
        {back(0, 86.4), 1, "长强", "Changqiang", "络穴", "尾骨下方，尾骨端与肛门连线的中点处。", "痔疾、脱肛", slanted(.5, 1, "紧靠尾骨前面进针。")},
        {back(0, 101.6), 3, "腰阳关", "Yaoyangguan", "", "后正中线上，第4腰椎棘突下凹陷中。", "腰骶疼痛", straight(.5, 1)},
        {back(0, 107.8), 4, "命门", "Mingmen", "", "后正中线上，第2腰椎棘突下凹陷中。", "腰痛、遗尿", straight(.5, 1)},
        {back(0, 126.2), 9, "至阳", "Zhiyang", "", "后正中线上，第7胸椎棘突下凹陷中。", "黄疸、脊背痛", slanted(.5, 1)},
        {back(0, 136.8), 12, "身柱", "Shenzhu", "", "后正中线上，第3胸椎棘突下凹陷中。", "咳喘、脊背痛", slanted(.5, 1)},
        {back(0, 143.8), 14, "大椎", "Dazhui", "诸阳之会", "后正中线上，第7颈椎棘突下凹陷中。", "热病、感冒、项强", slanted(.5, 1)},
        {back(0, 155.8), 16, "风府", "Fengfu", "", "枕外隆凸直下，两侧斜方肌之间的凹陷中。", "头痛、项强", slanted(.5, 1, "针尖朝向下颌，不可向上深刺。")},
        {head(180, 0)}, {head(180, 42)},
        {head(180, 84), 20, "百会", "Baihui", "", "头部，前发际正中直上5寸。", "头痛、眩晕、失眠", flat(.5, .8)},
        {head(0, 38), 24, "神庭", "Shenting", "", "前发际正中直上0.5寸。", "头痛、失眠", flat(.5, .8)},
        {front(0, 162), 29, "印堂", "Yintang", "", "两眉毛内侧端中间的凹陷中。", "头痛、鼻渊、失眠", flat(.3, .5)},
        {front(0, 157.2)},
        {front(0, 155.3), 26, "水沟", "Shuigou", "", "人中沟的上1/3与中1/3交点处。", "昏厥、腰脊强痛", slanted(.3, .5)}};
}

// Also on the midline, from the bottom of the trunk up to the chin. It ends below the mouth, where
// the governor vessel stops above it.
Stops conception() {
    // The belly has two scales, measured from the navel at 104. Above it a cun is 2.6 units, so 中脘
    // at 4 cun is 104 + 10.4 = 114.4. Below it a cun is 3 units, so 关元 at 3 cun is 104 - 9 = 95. A
    // new point needs the scale of its own side.
    return {
        {front(0, 88.6)},
        {front(0, 92), 3, "中极", "Zhongji", "膀胱募穴", "前正中线上，脐中下4寸。", "遗尿、小便不利", straight(1, 1.5, "排尿后进针，孕妇禁针。")},
        {front(0, 95), 4, "关元", "Guanyuan", "小肠募穴", "前正中线上，脐中下3寸。", "虚劳、痛经", straight(1, 1.5, kPregnancy)},
        {front(0, 99.5), 6, "气海", "Qihai", "", "前正中线上，脐中下1.5寸。", "乏力、腹痛", straight(1, 1.5, kPregnancy)},
        {front(0, 104), 8, "神阙", "Shenque", "", "脐区，脐中央。", "腹痛、久泻", never("禁针，多用隔物灸。")},
        {front(0, 109.2), 10, "下脘", "Xiawan", "", "前正中线上，脐中上2寸。", "腹胀、呕吐", straight(1, 1.5)},
        {front(0, 114.4), 12, "中脘", "Zhongwan", "胃募穴；腑会", "前正中线上，脐中上4寸。", "胃痛、腹胀", straight(1, 1.5)},
        {front(0, 119.6), 14, "巨阙", "Juque", "心募穴", "前正中线上，脐中上6寸。", "心痛、呕吐", slanted(.5, 1, kOrgans)},
        {front(0, 127.6), 17, "膻中", "Danzhong", "心包募穴；气会", "前正中线上，平第4肋间隙。", "胸闷、气喘", flat(.3, .5)},
        {front(0, 141.2), 22, "天突", "Tiantu", "", "前正中线上，胸骨上窝中央。", "咳嗽、咽痛", slanted(.5, 1, "先直刺0.2寸，再沿胸骨柄后缘向下。")},
        {neck(0, 148.4), 23, "廉泉", "Lianquan", "", "前正中线上，喉结上方，舌骨上缘凹陷中。", "失语、吞咽困难", slanted(.5, .8)},
        {front(0, 150.4)},
        {front(0, 152.2), 24, "承浆", "Chengjiang", "", "颏唇沟的正中凹陷处。", "口角歪斜、流涎", slanted(.3, .5)}};
}
// clang-format on

}  // namespace

std::vector<MeridianRow> meridian_table() {
    // The flag is true for the six meridians with 阴 in their Chinese name and for the conception
    // vessel, and false for the six with 阳 and the governor vessel. The last entry is a list of
    // separate lines: only ST and BL have two, and joining theirs into one would draw a stretch
    // from the end of the first to the start of the second.
    return {
        {"LU", "手太阴肺经", "Lung meridian", 0x1FA9C9, true, {lung()}},
        {"LI", "手阳明大肠经", "Large intestine meridian", 0x0E8A7D, false, {large_intestine()}},
        {"ST", "足阳明胃经", "Stomach meridian", 0xD97A00, false, {stomach(), stomach_branch()}},
        {"SP", "足太阴脾经", "Spleen meridian", 0x9C7A14, true, {spleen()}},
        {"HT", "手少阴心经", "Heart meridian", 0xDD2C34, true, {heart()}},
        {"SI", "手太阳小肠经", "Small intestine meridian", 0xE0508F, false, {small_intestine()}},
        {"BL", "足太阳膀胱经", "Bladder meridian", 0x2B6FE0, false, {bladder(), bladder_outer_line()}},
        {"KI", "足少阴肾经", "Kidney meridian", 0x3C3FA6, true, {kidney()}},
        {"PC", "手厥阴心包经", "Pericardium meridian", 0xA637B8, true, {pericardium()}},
        {"TE", "手少阳三焦经", "Triple energizer meridian", 0xEB5A24, false, {triple_energizer()}},
        {"GB", "足少阳胆经", "Gallbladder meridian", 0x4FA31C, false, {gallbladder()}},
        {"LR", "足厥阴肝经", "Liver meridian", 0x14753A, true, {liver()}},
        {"GV", "督脉", "Governor vessel", 0xA81E3C, false, {governor()}},
        {"CV", "任脉", "Conception vessel", 0x6D48D6, true, {conception()}},
    };
}

}  // namespace tamri::content
