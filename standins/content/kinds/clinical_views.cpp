// What the main viewer can show or say beside the body: bone landmarks, cross-sections and spoken names.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/cross_section.hpp"
#include "content/drawing.hpp"
#include "content/kinds/kinds.hpp"
#include "content/lesions.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "data/records/modules.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

using figure::System;
using Json = nlohmann::ordered_json;

// Turns the figure's centimetres in the tables below into the unit of its shapes: a height of 139
// becomes 1.39.
constexpr float kCentimetre = 0.01f;

// The bar separates the names, as in "股骨|Femur", so neither of them may contain one.
std::string in_both_languages(std::string_view chinese, std::string_view english) {
    return fmt::format("{}|{}", chinese, english);
}

// Landmarks

struct Landmark {
    const char* chinese;
    const char* english;
    // An approximate place is enough, since add_marked_bone moves it to the nearest point of the
    // bone's surface. It must lie closer to the intended feature than to any other part of that
    // surface.
    Vec3 near;  ///< in the figure's centimetres
};

// The fracture serves twice: its bone is the one that gets the pins, and the fracture itself
// becomes a model of its own.
struct MarkedBone {
    const char* chinese;
    const char* english;
    Fracture fracture;  ///< which names the bone
    std::vector<Landmark> landmarks;
};

// clang-format off
const MarkedBone kBones[] = {
    {"股骨", "Femur", kFemoralNeckFracture,
     {{"股骨头", "Head of femur", {7, 91, -0.6}}, {"股骨颈", "Neck of femur", {11, 87.6, 1}},
      {"大转子", "Greater trochanter", {15.5, 87.4, -3}}, {"小转子", "Lesser trochanter", {9.2, 82.4, -4.4}},
      {"粗线", "Linea aspera", {10.4, 68, -4}}, {"内上髁", "Medial epicondyle", {3.5, 47.6, -2.6}},
      {"外上髁", "Lateral epicondyle", {12, 47.6, -2.6}}, {"髌面", "Patellar surface", {7.9, 47, 1.5}}}},
    {"肱骨", "Humerus", kHumeralNeckFracture,
     {{"肱骨头", "Head of humerus", {14.6, 140.8, -3.2}}, {"大结节", "Greater tubercle", {19.5, 139.4, -2.4}},
      {"小结节", "Lesser tubercle", {16.9, 138.4, 0.3}}, {"外科颈", "Surgical neck", {17.6, 134.6, 0}},
      {"三角肌粗隆", "Deltoid tuberosity", {20.6, 127, -2.4}}, {"内上髁", "Medial epicondyle", {17.6, 112.4, -3.8}},
      {"外上髁", "Lateral epicondyle", {24.3, 112.8, -3.6}}, {"肱骨滑车", "Trochlea", {20.2, 110.6, -1.8}}}},
    {"肩胛骨", "Scapula", kScapularFracture,
     {{"肩峰", "Acromion", {17, 142.6, -3.2}}, {"喙突", "Coracoid process", {13.6, 139.4, 0.8}},
      {"关节盂", "Glenoid cavity", {14.6, 138.6, -3.5}}, {"肩胛冈", "Spine of scapula", {11, 139.8, -9}},
      {"上角", "Superior angle", {6.8, 142, -7.4}}, {"下角", "Inferior angle", {8.4, 126, -10.8}},
      {"冈下窝", "Infraspinous fossa", {9.8, 134, -10.5}}}},
    {"胫骨", "Tibia", kTibialShaftFracture,
     {{"内侧髁", "Medial condyle", {3.6, 42.8, -2.2}}, {"外侧髁", "Lateral condyle", {12, 43, -2}},
      {"胫骨粗隆", "Tibial tuberosity", {8, 39.6, 1.4}}, {"前缘", "Anterior border", {7.8, 27, 1}},
      {"内踝", "Medial malleolus", {4.2, 7, -2.6}}}},
};
// clang-format on

/// A bone alone is seen from the distance of a whole body, and is enlarged to suit that.
float enlargement(const Part& bone) {
    // The smaller ratio wins, so the bone fits both limits. One 0.16 high and 0.11 wide could grow
    // 9.1 times by height but only 6.4 times by width, and ends up 0.7 wide and about 1.02 high.
    // The bone must have some extent in both directions.
    constexpr float kHeight = 1.45f, kWidth = 0.7f;
    return std::min(kHeight / bone.bounds().size().y, kWidth / bone.bounds().size().x);
}

// The head floats kLength off the surface and its z axis points outward, so the stem, centred half
// a length behind it, ends exactly at `place`. This needs `outward` to be of unit length.
NodeTemplate pin(std::string name, Vec3 place, Vec3 outward) {
    constexpr float kLength = 0.07f, kThickness = 0.005f;
    static const MeshPtr head = sphere_mesh(0.015f), stem = box_mesh({kThickness, kThickness, kLength});
    // The up vector leans a little, so that a pin pointing straight up is not parallel to it,
    // which would leave the rotation undefined.
    return {.name = std::move(name),
            .transform = {.position = place + outward * kLength, .rotation = look_rotation(outward, {0.1f, 1, 0})},
            .mesh = head,
            .material = tissue_material(rgb(0x2FB7E8), 0.8f),
            .children = {{.name = "Stem",
                          .transform = {.position = {0, 0, -kLength / 2}},
                          .mesh = stem,
                          .material = tissue_material(rgb(0x8FA3B5), 0.8f)}}};
}

// Position and scale come from `bone`, not from `part`. A broken bone, whose bounds may differ,
// thus keeps the size and place of the whole one.
NodeTemplate enlarged(std::string name, const Part& part, const Part& bone) {
    const float scale = enlargement(bone);
    return {.name = std::move(name),
            .transform = {.position = (part.centre - bone.centre) * scale, .scale = Vec3(scale)},
            .mesh = part.mesh,
            .material = part.material};
}

/// Gives what a host lists of it.
Json add_marked_bone(Content& content, ArchiveWriter& markers, const MarkedBone& marked) {
    constexpr float kViewHeight = 1;
    const Part& bone = sample_part(marked.fracture.bone);
    const std::string set = "MK_" + bone.name;
    NodeTemplate model{.name = bone.name};
    Json listing{{"mark_noun_no", set}, {"chinese", marked.chinese}, {"english", marked.english}};
    for (const Landmark& landmark : marked.landmarks) {
        // The search runs in the figure's own coordinates. Only its result is brought into the
        // world and then into the enlarged bone's frame, with the same centre and scale as the
        // mesh, or the pins would miss the surface.
        const auto [point, normal] = nearest_point(figure::structure(bone.name).shape, landmark.near * kCentimetre);
        const Vec3 place = (to_world(point) - bone.centre) * enlargement(bone), outward = to_world_direction(normal);
        // Counts the pins from 1 by the children so far, so each landmark must add exactly one
        // child and the bone itself may only follow after the loop.
        const std::string number = fmt::format("{}_{}", set, model.children.size() + 1);
        // From a little to one side, where the pin does not hide behind its own head.
        const float yaw = glm::degrees(std::atan2(outward.x, outward.z));
        // Turns the camera 40 degrees back towards the front, and past it for small angles: a yaw
        // of 90 becomes 50, -90 becomes -50, and 20 becomes -20.
        const std::string pose = pose_looking_at(place, yaw - std::copysign(40.f, yaw), kViewHeight);
        model.children.push_back(pin(fmt::format("{} {}", number, landmark.english), place, outward));
        content.tables.add(Sheet2{number, number, pose, in_both_languages(landmark.chinese, landmark.english)});
        // The same number and pose go into the table and into this list, so that either leads to
        // the same pin. The "nails" key comes into being with the first landmark.
        listing["nails"].push_back({{"nail_no", number},
                                    {"nail_camera_params", pose},
                                    {"chinese", landmark.chinese},
                                    {"english", landmark.english}});
    }
    model.children.push_back(enlarged("Bone", bone, bone));
    markers.add_model(model);
    content.tables.add(MarkNoun{.mark_noun_no = set,
                                .fy_name = in_both_languages(marked.chinese, marked.english),
                                .sm_name_list = bone.name,
                                .nail_model_name = model.name});
    return listing;
}

NodeTemplate fractured_model(const Fracture& fracture) {
    // Works on a copy, so that the shared structure stays whole.
    figure::Structure broken = figure::structure(fracture.bone);
    broken.shape = fractured(fracture);
    return enlarged("bingli_" + broken.name, to_part(broken), sample_part(broken.name));
}

// Sections. Each is laid out for a camera that looks along +z, with the slice a square of side 1.

struct Level {
    const char* chinese;
    const char* english;
    Vec3 centre;  ///< in the figure's centimetres
    float size;
};
constexpr Level kLevels[] = {{"经肱骨头", "Humeral head", {14, 139, -2}, 18},
                             {"经腋窝", "Armpit", {16, 133, -1.5}, 19},
                             {"经臂中部", "Mid-arm", {20.2, 120, -2.6}, 11}};

constexpr Vec2 kBoardSize{0.29f, 0.13f};
// Distances from the slice's centre, in slice widths. The slice ends at 0.5 and the first row's
// boards begin at 0.6 - 0.065 = 0.535. Each pitch leaves a gap of 0.02 between neighbouring
// boards.
constexpr float kBoardPitch = 0.31f, kFirstRow = 0.6f, kRowPitch = 0.15f;
constexpr std::size_t kBoardsInRow = 4;

/// The plate is tinted where its board is marked, and the letters over it, white on a clear ground, take a colour of
/// their own: dark on the white plate, and white on the red one.
MaterialPtr letters_material(const figure::Structure& structure) {
    // Has the board's proportions, 1200 pixels to the unit both ways, so the letters are not
    // stretched. A change to kBoardSize needs a matching change here.
    constexpr Vec2 kPixels{348, 156};
    constexpr float kTextWidth = 328;
    Drawing letters(kPixels);
    const auto write = [&](const std::string& text, float size, int lines, float middle) {
        letters.text(
            text, {kPixels.x / 2, middle},
            {.size = size, .color = colors::kWhite, .align = ui::Align::Centre, .max_lines = lines, .shrink = true},
            {0.5f, 0.5f}, kTextWidth);
    };
    // The size falls with the number of characters, counted as code points because UTF-8 takes
    // several bytes for each: up to seven keep 44, eight get 328 / 8 - 1 = 40.
    write(structure.chinese, std::min(44.f, kTextWidth / to_code_points(structure.chinese).size() - 1), 1, 38);
    write(structure.english, 29, 2, 110);
    MaterialPtr material = make_material(rgb(0x14202B), Shader::Unlit);
    material->set_options({.texture_alpha = true});
    material->set("_MainTex", std::make_shared<Texture>(letters.image()));
    return material;
}

/// `side` is 1 above the slice and -1 below. The line of an outer board runs out between two inner ones.
NodeTemplate board_holder(const CutFace& face, Vec2 place, float side) {
    constexpr float kInFront = -0.004f;
    static const MeshPtr quad = quad_mesh(kBoardSize), dot = sphere_mesh(0.007f);
    // `inside` runs from 0 to 1 across the slice and is shifted to its centre: (0.75, 0.5) becomes
    // (0.25, 0). The negative z puts everything on the camera's side of the slice.
    const Vec3 target{face.inside - 0.5f, kInFront};
    const Vec3 edge{place.x, place.y - side * kBoardSize.y / 2, kInFront};
    // Lies at a height of 0.52, between the slice's edge and the first row of boards. A line from
    // the outer row first runs straight past that row and only then slants to its target, so it
    // crosses no board.
    const Vec3 bend{place.x, side * (kFirstRow - kBoardSize.y / 2 - 0.015f), kInFront};
    const MaterialPtr ink = tissue_material(colors::kWhite, 0);
    static const MaterialPtr plate = make_material(rgb(0xF4F7FA), Shader::Unlit);
    constexpr float kLettersInFront = -0.0005f;
    NodeTemplate holder{.name = face.structure->name,
                        .children = {{.name = face.structure->name,
                                      .tag = "acu_paizi",
                                      .transform = {.position = {place, kInFront}},
                                      .mesh = quad,
                                      .material = plate,
                                      .collision = NodeTemplate::Collision::Mesh,
                                      .children = {{.name = "Letters",
                                                    .transform = {.position = {0, 0, kLettersInFront}},
                                                    .mesh = quad,
                                                    .material = letters_material(*face.structure)}}},
                                     {.name = "Dot", .transform = {.position = target}, .mesh = dot, .material = ink}}};
    // One unit long, so that the z scale below is the length of the line.
    static const MeshPtr stroke = box_mesh({0.003f, 0.003f, 1});
    for (const auto& [from, to] : {std::pair{edge, bend}, {bend, target}}) {
        // Both ends have the same z, so the direction is never parallel to the up vector. The ends
        // never coincide either, as the bend lies outside both the board and the slice.
        const Transform along{(from + to) / 2.f, look_rotation(to - from, {0, 0, 1}), {1, 1, glm::distance(from, to)}};
        holder.children.push_back({.name = "Line", .transform = along, .mesh = stroke, .material = ink});
    }
    return holder;
}

/// The largest artery, vein and nerve, and then whatever is largest.
std::vector<CutFace> worth_naming(std::vector<CutFace> faces) {
    // Relies on the faces coming largest first, so the first match is the largest of its system.
    // Each find moves to the front and the rest keep their order: muscle, bone, artery, vein,
    // nerve ends as bone, nerve, vein, artery, muscle. A system that is not cut is passed over.
    for (const System system : {System::arteries, System::veins, System::nerves, System::skeleton}) {
        const auto largest =
            std::ranges::find(faces, system, [](const CutFace& face) { return face.structure->system; });
        if (largest != faces.end()) std::rotate(faces.begin(), largest, largest + 1);
    }
    // Leaves at most 11 faces: four for the boards above the slice and seven for the two staggered
    // rows below it.
    faces.resize(std::min(faces.size(), 3 * kBoardsInRow - 1));
    return faces;
}

NodeTemplate section_model(Content& content, const Level& level) {
    const CrossSection cut = cut_through_figure(
        {.centre = to_world(level.centre * kCentimetre), .size = level.size * kCentimetre, .one_piece = true});
    // Works on a copy of the faces, so the slice drawn at the end still has all of them, named or
    // not.
    std::vector<CutFace> faces = worth_naming(cut.faces);
    // The highest faces get the boards above and the others those below, which keeps the lines
    // short. Both spans look into `faces`, so it must not change size from here on; sorting a row
    // by x only reorders its own stretch.
    std::ranges::sort(faces, std::greater(), [](const CutFace& face) { return face.inside.y; });
    const std::span above = std::span(faces).first(std::min(kBoardsInRow, faces.size()));
    const std::span below = std::span(faces).subspan(above.size());

    NodeTemplate section{.name = in_both_languages(level.chinese, level.english)};
    for (const auto& [row, side] : {std::pair{above, 1.f}, {below, -1.f}}) {
        std::ranges::sort(row, {}, [](const CutFace& face) { return face.inside.x; });
        // Only the lower row can be this long, since the upper one is cut off at kBoardsInRow.
        const bool staggered = row.size() > kBoardsInRow;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Centres the row on the slice. Four boards lie at -0.465, -0.155, 0.155 and 0.465.
            // Seven are set at half the pitch: the even ones take those same four places at 0.6,
            // and the odd ones lie at -0.31, 0 and 0.31 in the outer row at 0.75, above the gaps.
            const float x = (static_cast<float>(i) - static_cast<float>(row.size() - 1) / 2) * kBoardPitch;
            const float y = kFirstRow + (staggered && i % 2 ? kRowPitch : 0);
            section.children.push_back(board_holder(row[i], {staggered ? x / 2 : x, side * y}, side));
            content.tables.add(Sheet1{row[i].structure->name, row[i].structure->chinese});
        }
    }
    section.children.push_back(slice_model("Slice", cut));
    return section;
}

NodeTemplate shoulder_sections(Content& content) {
    // The sections are laid out for a camera looking along +z; the half turn shows their front to
    // one looking along -z.
    NodeTemplate sections{.name = "jianbu", .transform = {.rotation = from_euler({0, 180, 0})}};
    for (const Level& level : kLevels) sections.children.push_back(section_model(content, level));
    return sections;
}

}  // namespace

// Gathers two archives over the loop, one of the pinned bones and one of the broken bones, to
// which the sections are added. Each is finished only after its last model. The listings of the
// pinned bones go into the offer as JSON text.
void add_clinical_views(Content& content) {
    for (const Part& part : sample_parts()) content.add_spoken_name(part.english);

    ArchiveWriter markers, clinical;
    Json lists;
    for (const MarkedBone& bone : kBones) {
        lists["landmarks"].push_back(add_marked_bone(content, markers, bone));
        clinical.add_model(fractured_model(bone.fracture));
    }
    clinical.add_model(shoulder_sections(content));
    content.add_resource("MarkBone/markmodel", "file", markers.finish());
    content.add_resource("clinical/sections", "file", clinical.finish());

    constexpr const char* kId = "SA0101090";
    constexpr const char* kTitle = "骨性标志与断层";
    const Scene scene{.shown = sample_parts({System::skeleton}), .hidden = sample_parts({System::muscles})};
    content.tables.add(scene_row(kId, kTitle, scene));
    content.add_offer(
        {.id = kId,
         .title = kTitle,
         .title_english = "Landmarks and sections",
         .summary = "四块骨的骨性标志，以及肩与臂的横断层（在“更多”中）。",
         .summary_english = "The landmarks of four bones, and under More, sections of the shoulder.",
         .picture = portrait({.shown = {&sample_part("Scapula_L"), &sample_part("Clavicle_L")}, .yaw = 180}),
         .archives = archives_of(scene.scope()),
         .lists = lists.dump()});
}

}  // namespace tamri::content
