// Level sections through well-known points. Each stands at the origin, of one size, and faces +z.
#include "content/acupoints/acupoint_parts.hpp"
#include "content/cross_section.hpp"
#include "content/parallel.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

constexpr const char* kPoints[] = {"LI11", "PC6", "ST36", "SP6", "BL23", "BL40", "ST32", "CV12"};
constexpr float kShownSize = 0.56f;
// Split over two columns this gives at most 7 rows each, from 0.45 down to -0.45 at a step of
// 0.15.
constexpr int kMostLabels = 14;

// In sides of the picture.
constexpr float kType = 0.038f, kColumn = 0.52f, kRowStep = 0.15f, kInFront = -0.01f;

const Acupoint& point_of(std::string_view code) {
    for (const Meridian& meridian : meridians()) {
        const auto found = std::ranges::find(meridian.points, code, &Acupoint::code);
        if (found != meridian.points.end()) return *found;
    }
    throw Error("there is no point {}", code);
}

/// Fitted to the limb or trunk that the point lies on, by way of a coarse cut.
Cut cut_at(const Acupoint& point) {
    constexpr float kUnderSkin = 0.015f, kRoom = 1.06f;
    // The factor for y is 0, so the centre goes under the skin without leaving the height of the
    // point.
    const Vec3 inside = point.place.position - point.place.normal * Vec3(kUnderSkin, 0, kUnderSkin);
    Cut cut{.centre = inside, .size = 0.6f, .pixels = 160, .one_piece = true};
    Bounds extent;
    for (const auto& edge : cut_through_figure(cut).outline) extent.add(Vec3(edge[0] - 0.5f, 0) * cut.size);
    // The second cut is centred on the extent found by the first, and the longer side sets its
    // size: 0.10 by 0.12 gives 0.12 * 1.06 = 0.1272.
    return {.centre = cut.centre + cut.right * extent.centre().x + cut.up * extent.centre().y,
            .size = std::max(extent.size().x, extent.size().y) * kRoom,
            .one_piece = true};
}

/// A limb's section shows one side, so its names go without theirs.
std::pair<std::string, std::string> plain_names(const figure::Structure& structure) {
    if (!structure.name.ends_with("_L") && !structure.name.ends_with("_R"))
        return {structure.chinese, structure.english};
    // Drops the first word, so "Left femur" becomes "femur". Without a space, find gives npos,
    // npos + 1 wraps to 0 and the name stays whole.
    std::string english = structure.english.substr(structure.english.find(' ') + 1);
    english[0] = static_cast<char>(std::toupper(english[0]));
    // 左 and 右 both take three bytes in UTF-8, so one length serves for either side.
    return {structure.chinese.substr(std::string_view("左").size()), english};
}

/// Vessels, nerves and bones matter most to one who needles; then the largest of the rest. Each name comes once.
std::vector<CutFace> worth_naming(std::vector<CutFace> faces) {
    constexpr float kLeastArea = 0.0002f;
    using figure::System;
    // The weight is for ranking: an artery of area 0.001 weighs 0.03 and comes before a muscle of
    // 0.02. The least area is compared with the bare area, so a tiny nerve still drops out.
    const auto weight = [](const CutFace& face) {
        const System system = face.structure->system;
        const bool vital = system == System::nerves || system == System::arteries || system == System::skeleton;
        return face.area * (vital ? 30 : system == System::veins ? 4 : 1);
    };
    // Must come before the choice, as the loop takes no more than kMostLabels faces and, of
    // several with one name, keeps the first, thus the weightiest.
    std::ranges::sort(faces, std::greater(), weight);
    std::vector<CutFace> chosen;
    for (const CutFace& face : faces) {
        const auto same = [&](const CutFace& other) {
            return plain_names(*other.structure) == plain_names(*face.structure);
        };
        if (face.area > kLeastArea && chosen.size() < kMostLabels && std::ranges::none_of(chosen, same))
            chosen.push_back(face);
    }
    return chosen;
}

/// Rows for a column of names, such that no two of their lines cross.
void untangle(std::span<CutFace> faces, const std::function<Vec2(std::size_t)>& row) {
    const auto length = [&](std::size_t face, std::size_t to) {
        return glm::distance(faces[face].inside - 0.5f, row(to));
    };
    for (bool changed = true; std::exchange(changed, false);) {
        for (std::size_t a = 0; a < faces.size(); ++a) {
            for (std::size_t b = 0; b < a; ++b) {
                // Two crossing lines are together longer than the same two with their ends
                // exchanged, so a swap that shortens the sum undoes a crossing. The margin keeps
                // rounding from swapping a pair back and forth for ever.
                if (length(a, b) + length(b, a) >= length(a, a) + length(b, b) - 1e-5f) continue;
                std::swap(faces[a], faces[b]);
                changed = true;
            }
        }
    }
}

/// `side` is -1 for the left column and 1 for the right.
void add_column(NodeTemplate& layer, std::span<CutFace> faces, float side) {
    static const MeshPtr dot = sphere_mesh(0.007f);
    static const MaterialPtr ink = make_material(colors::kWhite, Shader::Unlit);
    // Row 0 is the top: three names stand at 0.15, 0 and -0.15. An empty column never calls this,
    // so 1 is not taken from a size of 0.
    const auto row = [&](std::size_t i) { return Vec2(side * kColumn, ((faces.size() - 1) / 2.f - i) * kRowStep); };
    // Reorders the faces in place, so it must run before the loop that takes i as the row.
    untangle(faces, row);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const auto [chinese, english] = plain_names(*faces[i].structure);
        const Vec3 target(faces[i].inside - 0.5f, kInFront), end(row(i), kInFront);
        NodeTemplate text = world_text(chinese, english, kType);
        text.transform.position = end + Vec3(side * kType / 3, 0, 0);
        text.components[0].numbers.insert({{"pivot", side < 0 ? 1.f : 0.f}, {"max_width", 9.6f}});
        layer.children.push_back(
            {.name = faces[i].structure->name,
             .line = {{{.color = rgb(0xFFFFFF, 0.9f), .width = 1.6f, .width_in_pixels = true, .local = true},
                       {target, end}}},
             .children = {std::move(text), {.name = "Dot", .transform = {target}, .mesh = dot, .material = ink}}});
    }
}

NodeTemplate structure_layer(const CrossSection& section) {
    std::vector<CutFace> faces = worth_naming(section.faces);
    std::ranges::sort(faces, {}, [](const CutFace& face) { return face.inside.x; });
    NodeTemplate layer{.name = "Structures"};
    // Both columns are views of one vector sorted by x, so a face stays in its half whatever
    // untangle does. Of 7 faces, 3 go to the left and 4 to the right.
    add_column(layer, std::span(faces).first(faces.size() / 2), -1);
    add_column(layer, std::span(faces).subspan(faces.size() / 2), 1);
    return layer;
}

NodeTemplate section_through(const Acupoint& point) {
    const Cut cut = cut_at(point);
    const CrossSection section = cut_through_figure(cut);

    // The needle keeps one size in all sections; its depth is to the section's scale.
    constexpr float kNeedleScale = 4.4f;
    const Vec2 entry = cut.place_of(point.place.position);
    const Vec2 inward = glm::normalize(cut.place_of(point.place.position - point.place.normal) - entry);
    NodeTemplate pin =
        needle("Needle", {entry - 0.5f, 2 * kInFront}, {inward, 0}, point.needling.depth * kCun / cut.size);
    // The tip is the origin of the mesh, so scaling about it leaves the depth as it is. The needle
    // gets 4.4 times as long and 1.6 * 4.4 = 7.04 times as thick.
    pin.transform.scale = Vec3(1.6f, 1.6f, 1) * kNeedleScale;

    NodeTemplate caption =
        world_text(fmt::format("{}（{}）横断面 · 下面观，上方为前", point.chinese, point.code),
                   fmt::format("{} ({}) from below, front at the top", point.pinyin, point.code), 1.3f * kType);
    caption.components[0].numbers["max_width"] = 30;
    caption.transform.position.y = -0.9f;
    // The half turn about y brings what has a negative z, such as kInFront, to the +z side.
    return {.name = point.code,
            .transform = {.rotation = from_euler({0, 180, 0}), .scale = Vec3(kShownSize)},
            .children = {slice_model("Slice", section), structure_layer(section), std::move(pin), std::move(caption)}};
}

}  // namespace

Bytes section_archive() {
    std::vector<Bytes> models(std::size(kPoints));
    // Each task writes its own slot of a vector sized beforehand, and the files are added
    // afterwards in the order of kPoints, whichever task ends first.
    in_parallel(models.size(), [&](std::size_t i) { models[i] = write_glb(section_through(point_of(kPoints[i]))); });
    ArchiveWriter archive;
    for (std::size_t i = 0; i < models.size(); ++i) archive.add_file(fmt::format("{}.glb", kPoints[i]), models[i]);
    return archive.finish();
}

}  // namespace tamri::content
