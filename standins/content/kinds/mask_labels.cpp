// The two kinds that pick by a colour mask: the features of a bone, and the origins and insertions of muscles.
#include <fmt/format.h>

#include "content/kinds/kinds.hpp"
#include "content/painted_bone.hpp"
#include "content/parallel.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "data/records/modules.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

// Makes two contents in which a colour in a mask tells what was tapped. Each area of a bone gets a
// tint, painted on the surface that is seen, and a key colour, painted on a mask of the same bone;
// a table row holds that key as text, with the names, notes and camera of the area. Keys are
// worked out from positions in the tables below, so painting and rows must count alike. The
// femur's rows go into the content's own tables, while those of the arm go into a database file
// that is offered with it.
constexpr auto kThrough = Patch::Laid::Through;
// Forwards in the figure, and a small part of it is added to the camera's direction for the
// femur's features.
constexpr Vec3 kFront{0, 0, 1};

/// A mask colour for each number: never black or magenta, and far enough from the others to tell apart by eye.
Color key_colour(std::size_t number) {
    // Reads the number as three digits to the base 4, each giving a level of 40, 100, 160 or 220.
    // Number 6 has the digits 2, 1 and 0, and gives 160, 100, 40. There are 64 colours; number 64
    // would repeat number 0.
    const auto level = [&](std::size_t place) { return static_cast<float>(40 + 60 * (number / place % 4)) / 255; };
    return {level(1), level(4), level(16), 1};
}

std::array<std::string, 3> colour_texts(Color colour) {
    // Rounds before the change to whole numbers, which would otherwise cut 39.999 down to 39, and
    // the text would no longer match the mask.
    const glm::ivec3 parts = glm::round(Vec3(colour) * 255.f);
    return {std::to_string(parts.r), std::to_string(parts.g), std::to_string(parts.b)};
}

/// Every device downloads it into its folder of label textures.
void add_label_texture(Content& content, const std::string& name, Bytes png) {
    content.add_resource("sign_texture/" + name + ".png", "texture", std::move(png));
}

// The femur

struct Feature {
    // Both notes end up in one description, the Chinese above the English.
    const char *chinese, *english, *note, *note_english;
    // The colour that is seen, as 0xRRGGBB. Features may share one, as the head and the two
    // condyles do, because the key and not the tint tells them apart.
    unsigned tint;
    // Patches may overlap: the pit of the head lies within the reach of the head's own patch.
    Patch patch;
};

// clang-format off
const Feature kFemurFeatures[] = {
    {"股骨头凹", "Fovea of the head", "股骨头中央稍下方的小凹，有股骨头韧带附着。",
     "A pit in the head, where the ligament of the head is attached.", 0xB58BD0, {{{6.6, 89.7, -2.3, .6}}}},
    {"股骨头", "Head", "朝向内上方的球形关节面，与髋臼构成髋关节。",
     "The ball that meets the acetabulum in the hip joint.", 0xA9CFE6, {{{7.7, 89.7, -1.7, 2.9}}, kThrough}},
    {"转子间线", "Intertrochanteric line", "在前面连接大、小转子的粗线，有髂股韧带附着。",
     "Joins the trochanters in front, and anchors the iliofemoral ligament.", 0xE39B8B,
     {{{13.1, 87.2, -1, .45}, {12.2, 85, -.5, .45}, {10.9, 83, -1.4, .4}}}},
    {"转子间嵴", "Intertrochanteric crest", "在后面连接大、小转子的骨嵴，有股方肌附着。",
     "Joins the trochanters behind, and takes quadratus femoris.", 0xE39B8B,
     {{{13, 87.6, -4.7, .5}, {12.1, 85.4, -4.6, .5}, {11.3, 83.8, -4.4, .45}}}},
    {"大转子", "Greater trochanter", "颈与体连接处上外侧的方形隆起，可在体表摸到，有臀中肌和臀小肌附着。",
     "The large bump felt at the side of the hip; gluteus medius and minimus insert here.", 0xEBC479,
     {{{14.6, 87.3, -3, 2.4}}, kThrough}},
    {"小转子", "Lesser trochanter", "颈与体连接处内下方的隆起，是髂腰肌的止点。",
     "The cone below the neck, into which iliopsoas inserts.", 0xC6A3DC, {{{9.9, 82.6, -3.8, 1.35}}, kThrough}},
    {"股骨颈", "Neck", "头下外侧的狭细部，与体约成130°角，老年人易在此骨折。",
     "Meets the shaft at about 130°, and often breaks in the elderly.", 0xBBD9A5,
     {{{10.3, 87.6, -2, 2.3}}, kThrough}},
    {"臀肌粗隆", "Gluteal tuberosity", "粗线向上外延续而成的粗糙面，有臀大肌附着。",
     "The rough strip above the linea aspera, which takes gluteus maximus.", 0x93C9C0,
     {{{13.2, 83, -4.4, .6}, {12.5, 78.6, -3.8, .5}}}},
    {"粗线", "Linea aspera", "股骨体后面的纵行骨嵴，是内收肌群、股内侧肌和股外侧肌的附着处。",
     "The ridge down the back of the shaft, for the adductors and two of the vasti.", 0xDDA56E,
     {{{11.9, 77.4, -3.6, .45}, {10.8, 70, -2.6, .4}, {9.3, 59, -2.8, .5}}}},
    {"腘面", "Popliteal surface", "粗线下端分为内、外两线，其间的三角形骨面构成腘窝的底。",
     "The triangle above the back of the knee that floors the popliteal fossa.", 0xBBD9A5,
     {{{8.9, 56.6, -3.2, .6}, {8, 51, -4.2, 1.5}}}},
    {"收肌结节", "Adductor tubercle", "内上髁上方的小突起，是大收肌腱的止点。",
     "A small bump above the medial epicondyle, for the tendon of adductor magnus.", 0xE39B8B,
     {{{4.6, 49.8, -2.9, .65}}}},
    {"内上髁", "Medial epicondyle", "内侧髁侧面最突起处，有胫侧副韧带附着。",
     "The prominence on the inner side, for the tibial collateral ligament.", 0xEBC479, {{{3.7, 47.7, -2.6, 1.15}}}},
    {"外上髁", "Lateral epicondyle", "外侧髁侧面最突起处，有腓侧副韧带附着。",
     "The prominence on the outer side, for the fibular collateral ligament.", 0xEBC479, {{{11.9, 47.7, -2.6, 1.15}}}},
    {"髁间窝", "Intercondylar fossa", "两髁后份之间的深窝，有前、后交叉韧带附着。",
     "The notch between the condyles, which holds the cruciate ligaments.", 0xC6A3DC,
     {{{7.8, 47.4, -4.2, 1.25}, {7.8, 45.8, -2.8, 1.25}}, kThrough}},
    {"髌面", "Patellar surface", "两髁的关节面在前方相连而成，与髌骨相接。",
     "The groove in front of the condyles, in which the patella glides.", 0x93C9C0,
     {{{6.7, 47.2, .4, 1.4}, {9, 47.5, .4, 1.6}}}},
    {"内侧髁", "Medial condyle", "下端内侧向后突出的膨大，与胫骨内侧髁相关节。",
     "The inner knuckle of the knee, which rolls on the tibia.", 0xA9CFE6,
     {{{5.6, 44.8, -.8, 1.8}, {5.6, 44.4, -3.2, 1.9}, {5.6, 46.6, -5.4, 1.9}}, kThrough}},
    {"外侧髁", "Lateral condyle", "下端外侧向后突出的膨大，与胫骨外侧髁相关节。",
     "The outer knuckle of the knee, which rolls on the tibia.", 0xA9CFE6,
     {{{10, 44.9, -.6, 1.8}, {10, 44.5, -3, 1.9}, {10, 46.7, -5.2, 1.9}}, kThrough}},
    {"股骨体", "Shaft", "略向前弓，上段呈圆柱形，中段呈三棱柱形，下段前后略扁。",
     "Bows gently forward, and flattens towards the knee.", 0xEADFC6,
     {{{12, 79, -1.9, 2.6}, {10.8, 70, -.9, 2.6}, {8.7, 55.5, -1.3, 3}}, kThrough, {0, 0, 1}}},
};
// clang-format on

SignNewInfo label_row(const std::string& id, const Feature& feature, Color key, const RegionPlace& place) {
    // Small features would bring the camera too close, so the view has a least size. A feature
    // 0.05 high would ask for 0.11 and gets 0.3; one of 0.35 gets 0.77. The limit is at a height
    // of about 0.14.
    constexpr float kLeastView = 0.3f, kViewPerSize = 2.2f;
    const auto [r, g, b] = colour_texts(key);
    // The highlight is the same for every feature: 20, 217, 143.
    const auto [high_r, high_g, high_b] = colour_texts(rgb(0x14D98F));
    const float view = std::max(kLeastView, place.bounds.size().y * kViewPerSize);
    // The sm_name is the English name with underscores, as in Lesser_trochanter. The camera looks
    // at the middle of the area from the side to which its surface faces, turned a little to the
    // front.
    return {.id = id,
            .sm_name = replace_all(feature.english, " ", "_"),
            .sm_ch_name = feature.chinese,
            .sm_en_name = feature.english,
            .r = r,
            .g = g,
            .b = b,
            .description = fmt::format("{}\n{}", feature.note, feature.note_english),
            .camera_params = pose_text(place.bounds.centre(), place.normal + kFront * 0.2f, view),
            .high_r = high_r,
            .high_g = high_g,
            .high_b = high_b};
}

void add_femur(Content& content) {
    const std::string id = "SN0100001", archive = "labels_femur";
    std::vector<Region> regions;
    for (const Feature& feature : kFemurFeatures) {
        // The size is read before the region is added, so the key's number is the feature's index:
        // 0 for the first. Moving a feature in the table changes its key and its id together.
        regions.push_back({feature.patch, key_colour(regions.size()), rgb(feature.tint)});
    }
    // The painted bone has a name other than the sample's Femur_L. Its places come back one for
    // each region, and the loop below relies on their being in the same order.
    const PaintedBone femur = paint_bone(figure::structure("Femur_L"), "Femur_L_Labelled", regions, 1024);
    content.add_archive(model_of(archive, {&femur.part}));
    add_label_texture(content, "femur", encode_png(femur.surface));
    add_label_texture(content, "femur_mask", encode_png(femur.mask));

    std::vector<std::string> ids;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        // Ids count from 1 but keys from 0, so the feature with the id 1 has key_colour(0).
        // Feature, region and place must be taken at the same index, or a tap would show the notes
        // of another feature.
        ids.push_back(std::to_string(i + 1));
        content.tables.add(label_row(ids.back(), kFemurFeatures[i], regions[i].key, femur.places[i]));
        content.add_spoken_name(kFemurFeatures[i].english);
    }
    content.tables.add(GetTextureModelList{"femur", femur.part.name});
    // Lists the ids of all labels, 1 to 18, joined by commas, and pairs the surface with its mask.
    // Both names must be those given to add_label_texture above, and the ids those of the rows
    // just added.
    content.tables.add(noun_no_info{"1", id, join(ids, ","), R"({"femur":"femur_mask"})"});
    content.tables.add(scene_row(id, "股骨的形态", {.shown = {&femur.part}, .fill = 0.74f}));

    Bounds upper_end = femur.part.bounds();
    // Only the top 16 centimetres are framed, so that the picture shows the head and the
    // trochanters instead of a long thin bone.
    upper_end.min.y = upper_end.max.y - 0.16f;
    // The number 18 in both summaries is written by hand, and has to follow the table when a
    // feature is added or removed.
    content.add_offer({.id = id,
                       .kind = "sign_new",
                       .title = "股骨的形态",
                       .title_english = "Features of the femur",
                       .summary = "点击骨面，认识18个结构",
                       .summary_english = "Tap the bone to learn 18 features",
                       .picture = portrait({.shown = {&femur.preview}, .framed = upper_end}),
                       .archives = {archive}});
}

// The muscles of the shoulder and arm

constexpr std::array kArmBones = {"Clavicle", "Scapula", "Humerus", "Radius", "Ulna"};
// Indexes kArmBones, and later the list of painted bones, so the two must keep the same order:
// kHumerus is 2, and so is "Humerus".
enum Bone { kClavicle, kScapula, kHumerus, kRadius, kUlna };
constexpr Color kOriginTint = rgb(0xDE8478), kInsertionTint = rgb(0x7FA8DE);
// Opposite directions, one for each face of the thin blade: infraspinatus and teres major are
// given the first, subscapularis the second.
constexpr Vec3 kBehindBlade{0.55, 0, -0.85}, kBeforeBlade = -kBehindBlade;

// One end of a muscle, with its text and its areas. The areas may lie on several bones, as the
// deltoid's origin does on clavicle and scapula, or twice on the same one, as the two heads of the
// biceps do on the scapula. They all share one key, so a tap on either means the same end.
struct End {
    const char *chinese, *english;
    std::vector<std::pair<Bone, Patch>> areas;
};

struct Muscle {
    // The name must be that of a sample part without its "_L", which is added when the part is
    // looked up.
    const char *name, *chinese, *english;
    Vec3 seen_from;  ///< in the figure's axes
    End origin, insertion;
};

// clang-format off
const Muscle kMuscles[] = {
    {"Deltoid", "三角肌", "Deltoid", {1, .25, -.1},
     {"锁骨外侧段、肩峰和肩胛冈。", "Lateral clavicle, acromion and spine of the scapula.",
      {{kClavicle, {{{10.4, 141.9, .6, .42}, {12.4, 142.3, -1, .42}, {14.4, 142.5, -2, .42}}}},
       {kScapula, {{{16.6, 142.2, -2.2, .45}, {17.2, 141.7, -4.8, .45}, {15, 141.1, -7.2, .45},
                    {11, 139.5, -9.3, .42}, {8.4, 138.5, -9.7, .36}}}}}},
     {"肱骨的三角肌粗隆。", "Deltoid tuberosity of the humerus.",
      {{kHumerus, {{{20.1, 128.6, -2.4, .9}, {20.5, 125.6, -2.7, .5}}}}}}},
    {"Supraspinatus", "冈上肌", "Supraspinatus", {.4, .8, -.8},
     {"肩胛骨的冈上窝。", "Supraspinous fossa of the scapula.",
      {{kScapula, {{{7.7, 140, -8.4, 1}, {10.3, 139.7, -7.2, 1}}, kThrough, {.4, .7, -.6}}}}},
     {"肱骨大结节上部。", "Top of the greater tubercle of the humerus.", {{kHumerus, {{{18.4, 141, -2.1, .6}}}}}}},
    {"Infraspinatus", "冈下肌", "Infraspinatus", {.6, .1, -.85},
     {"肩胛骨的冈下窝。", "Infraspinous fossa of the scapula.",
      {{kScapula, {{{10.6, 135.8, -7.6, 1.3}, {8.4, 135.2, -9, 1.9}, {8.3, 131.6, -9.7, 1.3}}, kThrough, kBehindBlade}}}},
     {"肱骨大结节中部。", "Middle facet of the greater tubercle.", {{kHumerus, {{{19, 140, -3.4, .55}}}}}}},
    {"Teres_Minor", "小圆肌", "Teres minor", {.7, 0, -.8},
     {"肩胛骨外侧缘的背面。", "Back of the lateral border of the scapula.",
      {{kScapula, {{{12.6, 134.6, -6.9, .5}, {11.2, 131.6, -8.7, .55}}}}}},
     {"肱骨大结节下部。", "Lowest facet of the greater tubercle.", {{kHumerus, {{{19.1, 138.4, -3.7, .55}}}}}}},
    {"Teres_Major", "大圆肌", "Teres major", {-.45, 0, -1},
     {"肩胛骨下角的背面。", "Back of the inferior angle of the scapula.",
      {{kScapula, {{{9.6, 129.2, -9.6, .8}, {8.5, 127.6, -10.4, 1}}, kThrough, kBehindBlade}}}},
     {"肱骨小结节嵴。", "Crest of the lesser tubercle of the humerus.",
      {{kHumerus, {{{16.5, 134.6, -1.8, .42}, {17, 131.6, -2, .42}}}}}}},
    {"Subscapularis", "肩胛下肌", "Subscapularis", {-.45, .05, 1},
     {"肩胛下窝。", "Subscapular fossa.",
      {{kScapula, {{{9.2, 137.4, -7.4, 2.3}, {9.4, 134.4, -8, 2.3}, {8.7, 130, -9.5, 1.2}}, kThrough, kBeforeBlade}}}},
     {"肱骨小结节。", "Lesser tubercle of the humerus.",
      {{kHumerus, {{{16.7, 138.9, .1, .55}, {16.8, 137.7, 0, .55}}}}}}},
    {"Biceps_Brachii", "肱二头肌", "Biceps brachii", {-.35, .05, 1},
     {"长头起自盂上结节，短头起自喙突。", "Long head: supraglenoid tubercle. Short head: coracoid process.",
      {{kScapula, {{{14, 140.9, -3.6, .5}}}}, {kScapula, {{{14.1, 139.6, .5, .42}}}}}},
     {"桡骨粗隆。", "Tuberosity of the radius.", {{kRadius, {{{22.3, 107.4, -1.7, .5}, {22.4, 106.3, -1.6, .5}}}}}}},
    {"Coracobrachialis", "喙肱肌", "Coracobrachialis", {-.7, 0, 1},
     {"肩胛骨的喙突。", "Coracoid process of the scapula.", {{kScapula, {{{13.1, 139.5, .3, .55}}}}}},
     {"肱骨中部的内侧面。", "Middle of the medial side of the humerus.",
      {{kHumerus, {{{17.6, 127.6, -2.5, .42}, {18.1, 124.4, -2.7, .42}}}}}}},
    {"Brachialis", "肱肌", "Brachialis", {0, 0, 1},
     {"肱骨体下半的前面。", "Front of the lower half of the humerus.",
      {{kHumerus, {{{19.6, 124.2, -1.6, .7}, {20.1, 120, -1.9, .95}, {20.6, 116, -2.2, 1.1}}}}}},
     {"尺骨粗隆。", "Tuberosity of the ulna.", {{kUlna, {{{20.6, 108.8, -2.4, .55}, {20.8, 107.6, -2.6, .5}}}}}}},
    {"Long_Head_Of_Triceps_Brachii", "肱三头肌长头", "Triceps, long head", {.25, 0, -1},
     {"肩胛骨的盂下结节。", "Infraglenoid tubercle of the scapula.", {{kScapula, {{{13.8, 136.1, -4.9, .7}}}}}},
     {"尺骨鹰嘴。", "Olecranon of the ulna.", {{kUlna, {{{20, 112.8, -5.6, .55}}}}}}},
    {"Lateral_Head_Of_Triceps_Brachii", "肱三头肌外侧头", "Triceps, lateral head", {.5, 0, -1},
     {"肱骨后面，桡神经沟的外上方。", "Back of the humerus, above the radial groove.",
      {{kHumerus, {{{18.4, 135.4, -4.2, .4}, {19.2, 129.8, -4.1, .4}}}}}},
     {"尺骨鹰嘴。", "Olecranon of the ulna.", {{kUlna, {{{21.2, 112.8, -5.6, .55}}}}}}},
    {"Medial_Head_Of_Triceps_Brachii", "肱三头肌内侧头", "Triceps, medial head", {0, 0, -1},
     {"肱骨后面，桡神经沟的内下方。", "Back of the humerus, below the radial groove.",
      {{kHumerus, {{{18.4, 128, -4.2, .45}, {19.6, 122, -4.5, .85}, {20.5, 116.6, -4.8, 1.05}}}}}},
     {"尺骨鹰嘴。", "Olecranon of the ulna.", {{kUlna, {{{20.6, 111.9, -6, .65}}}}}}},
    {"Brachioradialis", "肱桡肌", "Brachioradialis", {1, 0, .55},
     {"肱骨外上髁的上方。", "Lateral supracondylar ridge of the humerus.",
      {{kHumerus, {{{21.6, 119.6, -3.2, .42}, {22.8, 115.6, -3.3, .45}}}}}},
     {"桡骨茎突。", "Styloid process of the radius.", {{kRadius, {{{27.6, 90.4, 1.2, .55}, {27.9, 89.3, 1.3, .55}}}}}}},
    {"Pronator_Teres", "旋前圆肌", "Pronator teres", {.25, 0, 1},
     {"肱骨内上髁。", "Medial epicondyle of the humerus.", {{kHumerus, {{{18.3, 113.2, -3, .7}}}}}},
     {"桡骨外侧面的中部。", "Middle of the lateral side of the radius.",
      {{kRadius, {{{25.2, 101.8, -.7, .45}, {25.7, 99.2, -.2, .45}}}}}}},
};
// clang-format on

Color origin_key(std::size_t muscle) {
    // Each muscle takes two numbers in a row, the even one for its origin: muscle 3 has 6 here and
    // 7 for its insertion. The 64 colours are enough for 32 muscles; a 33rd would share its keys
    // with the first.
    return key_colour(2 * muscle);
}
Color insertion_key(std::size_t muscle) {
    // The odd number, right after that of the same muscle's origin.
    return key_colour(2 * muscle + 1);
}

// Goes through all muscles and collects the areas that lie on this one bone, so the tables can be
// written by muscle while the painting is done by bone. It reads only constant tables and the
// figure, and leaves its result to the caller.
PaintedBone paint_attachments(Bone bone) {
    std::vector<Region> regions;
    const auto add = [&](const End& end, Color key, Color tint) {
        for (const auto& [on, patch] : end.areas) {
            // Areas on other bones are passed over here; they are met again when those bones are
            // painted.
            if (on == bone) regions.push_back({patch, key, tint});
        }
    };
    for (std::size_t i = 0; i < std::size(kMuscles); ++i) {
        // Neighbours differ a little in shade.
        const Color shade(Vec3(1 - 0.07f * static_cast<float>(i % 3)), 1);
        // The shade goes 1, 0.93, 0.86 and then starts again, so muscles 0 and 3 have the same. It
        // changes only the tint: a key must stay exact to be found again.
        add(kMuscles[i].origin, origin_key(i), kOriginTint * shade);
        add(kMuscles[i].insertion, insertion_key(i), kInsertionTint * shade);
    }
    const std::string name = fmt::format("{}_L", kArmBones[bone]);
    // The size follows the number of areas: the humerus has those of twelve muscles, the clavicle
    // only the deltoid's.
    const int pixels = bone == kHumerus ? 768 : bone == kClavicle ? 256 : 512;
    return paint_bone(figure::structure(name), name + "_Attachments", regions, pixels);
}

/// See-through, so that its areas show beneath it.
Part veiled_muscle(const Muscle& muscle) {
    constexpr float kAlpha = 0.5f, kGloss = 0.35f;
    // This is a copy, so the new name and material below don't touch the sample part that other
    // contents use.
    Part part = sample_part(fmt::format("{}_L", muscle.name));
    // Gives for example Deltoid_L_Attached. The muscle's row takes its mod_name from the part, so
    // the name must be changed before muscle_row is called.
    part.name += "_Attached";
    part.material = tissue_material({Vec3(part.material->color()), kAlpha}, kGloss);
    return part;
}

// The index must be the muscle's place in kMuscles, as both keys are worked out from it, and the
// part must be the veiled one of that same muscle.
StartStopInfo muscle_row(std::size_t index, const Part& part) {
    constexpr float kLeastView = 0.5f, kViewPerHeight = 2.3f;
    const Muscle& muscle = kMuscles[index];
    // The fields with q belong to the origin and those with z to the insertion, like start_desc
    // and stop_desc further down.
    const auto [qr, qg, qb] = colour_texts(origin_key(index));
    const auto [zr, zg, zb] = colour_texts(insertion_key(index));
    const auto text = [](const End& end) { return fmt::format("{}{}", end.chinese, end.english); };
    // A muscle 0.3 high is seen with a view of 0.69. Below a height of about 0.22 the least view
    // of 0.5 is used.
    const float view = std::max(kLeastView, part.bounds().size().y * kViewPerHeight);
    // Blue stands before green here because designated initializers must follow the order in which
    // the fields are declared. Each is set by name, so the values aren't mixed up.
    return {.mod_name = part.name,
            .ch_name = muscle.chinese,
            .en_name = muscle.english,
            .qr = qr,
            .qb = qb,
            .qg = qg,
            .zr = zr,
            .zb = zb,
            .zg = zg,
            .start_desc = text(muscle.origin),
            .stop_desc = text(muscle.insertion),
            .camera_params = pose_text(part.centre, to_world_direction(muscle.seen_from), view)};
}

/// The pictures go both into the archive that is read and into the folder that says which of them are there.
void add_attachment_textures(Content& content, Tables& database, const std::vector<PaintedBone>& bones) {
    ArchiveWriter pictures;
    for (const PaintedBone& bone : bones) {
        // The textures have the part's name in small letters, the mask with "_mask" after it:
        // humerus_l_attachments and humerus_l_attachments_mask. The row, the archive and the
        // folder all use these names, so they are made once, here.
        const StartStopTex row{bone.part.name, to_lower(bone.part.name), to_lower(bone.part.name) + "_mask"};
        for (const auto& [name, image] : {std::pair{row.main_tex, &bone.surface}, {row.mask_tex, &bone.mask}}) {
            // Each picture is encoded once and used for both places.
            const Bytes png = encode_png(*image);
            pictures.add_file(name + ".png", png);
            add_label_texture(content, name, png);
        }
        database.add(row);
    }
    // The archive is finished only after the loop has put the surface and the mask of every bone
    // into it.
    content.add_resource("pic.assetbundle", "texture", pictures.finish());
}

void add_arm_muscles(Content& content) {
    const std::string id = "SS0100001", scope_id = id + "S", title = "肩与臂肌的起止点", archive = "labels_arm";
    std::vector<PaintedBone> bones(kArmBones.size());
    // The list has its full size before the work starts, and each task writes only to its own
    // place, so no lock is needed. The index is also the Bone that is painted.
    in_parallel(bones.size(), [&](std::size_t i) { bones[i] = paint_attachments(static_cast<Bone>(i)); });
    std::vector<Part> muscles;
    Tables database;
    for (const Muscle& muscle : kMuscles) {
        muscles.push_back(veiled_muscle(muscle));
        // The part has just been added, so size() - 1 is the index of this muscle in kMuscles,
        // which the keys depend on.
        database.add(muscle_row(muscles.size() - 1, muscles.back()));
    }
    // Adds its rows to the same database as the muscles, so it has to come before the database is
    // made into a file at the end.
    add_attachment_textures(content, database, bones);

    Scene scene{.fill = 0.64f}, picture{.yaw = 200};
    for (const PaintedBone& bone : bones) {
        // These are pointers into `bones`, which must not grow or shrink from here on. The scene
        // shows the painted parts, the picture their previews.
        scene.shown.push_back(&bone.part);
        picture.shown.push_back(&bone.preview);
    }
    scene.framed = bones[kHumerus].part.bounds();  // the arm turns about it, and stays clear of the list
    // Lowers the frame to the lowest point of all the bones, so that the forearm is in it too.
    // This needs scene.shown to be filled already.
    scene.framed.min.y = bounds_of(scene.shown).min.y;
    // At this point scene.shown holds only the bones; the muscles are put under the same model one
    // by one below, as they need a setting of their own.
    NodeTemplate model = model_of(archive, scene.shown);
    for (const Part& muscle : muscles) {
        model.children.push_back(muscle.node());
        model.children.back().collision = NodeTemplate::Collision::None;  // taps go through it, to the bone
    }
    content.add_archive(model);

    // This kind shows all that its own row lists, so the muscles are in a second row, its scope.
    GetStructList opening = scene_row(id, title, scene);
    opening.collection_b = scope_id;
    content.tables.add(opening);
    // In the scope's row the muscles are listed as hidden, so they are known to the content but
    // not seen at first.
    scene.hidden = select(muscles);
    content.tables.add(scene_row(scope_id, title + "（全部）", scene));

    // Frames the scapula and the upper half of the humerus, since the box is only stretched to the
    // centre of that bone.
    picture.framed = bones[kScapula].part.bounds();
    picture.framed.add(bones[kHumerus].part.centre);
    // The database is written out here, after the rows of all muscles and bones are in it. The 14
    // in the summaries is written by hand and has to follow kMuscles.
    content.add_offer({.id = id,
                       .kind = "sign_ssp",
                       .title = title,
                       .title_english = "Origins and insertions",
                       .summary = "14块肌在上肢骨上的附着",
                       .summary_english = "Where 14 muscles of the arm are attached",
                       .picture = portrait(picture),
                       .archives = {archive},
                       .resource_name = "StartStop.db",
                       .resource = database.to_file()});
}

}  // namespace

// Both contents start their keys at number 0. This causes no mix-up, as each has its own masks and
// its own rows, and the names of their textures differ.
void add_mask_labels(Content& content) {
    add_femur(content);
    add_arm_muscles(content);
}

}  // namespace tamri::content
