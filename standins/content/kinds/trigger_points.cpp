// Trigger points, to be searched by name ("cfd") or found from where it hurts ("new_cfd").
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/figure/cutting.hpp"
#include "content/kinds/kinds.hpp"
#include "content/parallel.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "data/records/modules.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

using figure::Shape;
using figure::System;
using figure::vec3;
using Json = nlohmann::ordered_json;

// Multiply by it to take the tables' centimetres to the unit of the shapes, and divide to go back:
// a height of 146 is 1.46 in a shape.
constexpr float kCentimetre = 0.01f;
/// The scale that the viewer gives every sphere.
constexpr float kSphereScale = 1.1994f;

/// A point of the left side, in centimetres; the right side mirrors it.
struct Point {
    const char* key;
    const char* chinese;
    const char* english;
    // Written without a side; `_L` or `_R` is appended at look-up, so the muscle must exist under
    // both names.
    const char* muscle;
    // Need only be near the muscle, since add_points moves it to the nearest point of the left
    // one's surface.
    vec3 place;
    float seen_from;                 ///< degrees from the front, towards the body's left
    // Knots of x, y, z and radius. The positions may be rough, because PainArea moves them onto
    // the skin.
    figure::Path pain;               ///< along the skin
    // Also without a side. These end up in the record's hide_muscle, and are left out of its
    // hide_showsolo.
    std::vector<const char*> under;  ///< the muscles that cover it
};

// clang-format off
const Point kPoints[] = {
    {"UpperTrapezius", "斜方肌上部", "upper trapezius", "Trapezius", {8.5, 146, -6}, 115,
     {{8, 146, -5, 3.4}, {5.5, 152, -6, 3}, {7.5, 162, -4, 2.8}, {7.3, 163, 3, 3.4}}},
    {"LowerTrapezius", "斜方肌下部", "lower trapezius", "Trapezius", {4, 127, -13}, 165,
     {{5, 130, -13, 2.6}, {6, 142, -9, 4.2}, {4, 152, -8, 3.4}}},
    {"Sternocleidomastoid", "胸锁乳突肌", "sternocleidomastoid", "Sternocleidomastoid", {5.5, 149, 1}, 55,
     {{6.5, 156, -4, 2.6}, {7.5, 163, 2, 2.6}, {4, 165, 8, 3.2}}},
    {"Masseter", "咬肌", "masseter", "Masseter", {6.5, 155, 2.5}, 65,
     {{7, 158, 0, 2}, {5, 152.5, 4, 2.2}, {3.5, 156, 8, 2.2}}},
    {"LevatorScapulae", "肩胛提肌", "levator scapulae", "Levator_Scapulae", {6.5, 144, -9}, 160,
     {{5, 149, -7, 3.2}, {7, 143, -9, 4.2}, {6.5, 133, -13, 2.6}}},
    {"Supraspinatus", "冈上肌", "supraspinatus", "Supraspinatus", {10.5, 143, -8}, 130,
     {{14, 144, -5, 3}, {22, 136, -4, 5}, {24, 124, -4, 3}, {26, 112, -4, 3}}, {"Trapezius"}},
    {"Infraspinatus", "冈下肌", "infraspinatus", "Infraspinatus", {11.5, 134, -12}, 120,
     {{20, 138, -6, 3.5}, {21, 137, 0, 5.5}, {24, 122, -1, 3.2}}, {"Trapezius", "Deltoid"}},
    {"PectoralisMajor", "胸大肌", "pectoralis major", "Pectoralis_Major", {9, 132, 12}, 20,
     {{8, 128, 13, 5.5}, {17, 136, 4, 4}, {19, 118, 1, 2.6}}},
    {"RectusAbdominis", "腹直肌", "rectus abdominis", "Rectus_Abdominis", {3, 116, 12}, 15,
     {{2, 120, 12, 5}, {3, 107, 12, 3.6}}},
    {"WristExtensor", "桡侧腕长伸肌", "extensor carpi radialis longus", "Extensor_Carpi_Radialis_Longus",
     {27, 108, -2}, 95, {{26, 112, -4, 3.4}, {27.5, 100, -2, 2}, {29, 85, 0, 3}}, {"Brachioradialis"}},
    {"QuadratusLumborum", "腰方肌", "quadratus lumborum", "Quadratus_Lumborum", {6.5, 106, -9}, 160,
     {{6, 104, -10, 3.6}, {5, 95, -13, 4.5}, {13, 89, -10, 5}},
     {"Latissimus_Dorsi", "Iliocostalis", "Longissimus", "External_Oblique", "Internal_Oblique"}},
    {"GluteusMedius", "臀中肌", "gluteus medius", "Gluteus_Medius", {13, 97, -9}, 140,
     {{4, 100, -11, 4}, {10, 93, -12, 5}, {17, 84, -5, 4}}, {"Gluteus_Maximus"}},
    {"Piriformis", "梨状肌", "piriformis", "Piriformis", {8, 91, -11}, 165,
     {{7, 90, -14, 6}, {10, 76, -10, 4.2}, {9, 60, -8, 3}}, {"Gluteus_Maximus"}},
    {"VastusMedialis", "股内侧肌", "vastus medialis", "Vastus_Medialis", {4.5, 55, 3}, -15,
     {{5, 58, 3, 2.6}, {7, 47, 5, 4.4}}},
    {"Gastrocnemius", "腓肠肌", "gastrocnemius", "Medial_Head_Of_Gastrocnemius", {5.5, 36, -10}, 195,
     {{6, 44, -8, 3}, {5, 32, -10, 4}, {6, 14, -7, 2.2}, {3, 3, -2, 3}}},
    {"TibialisAnterior", "胫骨前肌", "tibialis anterior", "Tibialis_Anterior", {10, 34, 2}, 15,
     {{9.5, 32, 2, 2.2}, {7, 10, 2, 3}, {7.5, 3, 13, 2.8}}},
};
// clang-format on

/// A region of the left half of the skin: what is left by those before it, where `outside` (in centimetres) is
/// negative.
struct Region {
    const char* key;
    const char* chinese;
    const char* english;
    // The sign decides who owns a point, but the size matters too: skin_regions shifts this value
    // by half a seam, so a steeper function gives a narrower gap.
    float (*outside)(vec3 point);
};

float towards_trunk(vec3 point) {
    const float inner_edge = glm::mix(20.f, 16.2f, glm::smoothstep(90.f, 110.f, point.y));
    return std::max(inner_edge - point.x, 65 - point.y);
}

// The order is part of the definition. UpperBack tests height alone because Chest has already
// taken the front, and Forearm gets what Arm leaves below 114. Leg must stay last: it accepts
// everything, which also guarantees that a search through this table finds a region.
const Region kRegions[] = {
    {"Head", "头面部", "head and face", [](vec3 p) { return 153.5f - 0.55f * p.z - p.y; }},
    {"Neck", "颈部", "neck", [](vec3 p) { return 143 - 0.3f * p.z + 0.03f * p.x * p.x - p.y; }},
    {"Shoulder", "肩部", "shoulder", [](vec3 p) { return glm::distance(p, vec3{20, 141, -2.5}) - 12.5f; }},
    {"Arm", "臂部", "arm", [](vec3 p) { return std::max(towards_trunk(p), 114 - p.y); }},
    {"Forearm", "前臂与手", "forearm and hand", towards_trunk},
    {"Chest", "胸部", "chest", [](vec3 p) { return std::max(121 - p.y, -1 - p.z); }},
    {"UpperBack", "上背部", "upper back", [](vec3 p) { return 121 - p.y; }},
    {"Abdomen", "腹部", "abdomen", [](vec3 p) { return std::max(82 + 0.9f * p.x - p.y, -1 - p.z); }},
    {"LowBack", "腰部", "low back", [](vec3 p) { return 99 - p.y; }},
    {"Buttock", "臀部", "buttock", [](vec3 p) { return std::max(79 - p.y, p.z + 1); }},
    {"Thigh", "大腿与膝", "thigh and knee", [](vec3 p) { return 42 - p.y; }},
    {"Leg", "小腿与足", "leg and foot", [](vec3) { return -1.f; }},
};

// One side of the body. Shapes and positions are worked out for the left and mirrored in x for the
// right, and the suffix keeps the two sides' names apart.
struct Side {
    const char* suffix;
    const char* chinese;
    const char* english;
    float sign;

    Shape of(Shape left) const { return sign > 0 ? left : mirrored(std::move(left)); }
    // This name links the skin part, its table row, the listed regions and each record's
    // tenton_quyu, so they should all get it from here.
    std::string region(const Region& region) const { return fmt::format("Region_{}{}", region.key, suffix); }
    std::string sphere(const Point& point) const { return fmt::format("TrP_{}{}", point.key, suffix); }
};
constexpr Side kSides[] = {{"_L", "左", "Left", 1}, {"_R", "右", "Right", -1}};

const Shape& skin_shape() {
    return figure::structure("Skin").shape;
}

/// Good enough to carry a patch of colour.
const Shape& coarse_skin() {
    // Initialisation of a local static runs once even when several threads arrive together, which
    // matters because the pain areas are built in parallel.
    static const Shape shape = coarsened(skin_shape(), 0.0007f);
    return shape;
}

/// White, with the skin's tone in its vertices: the viewer paints a region by its material's colour.
Part region_part(std::string name, Shape shape) {
    figure::Structure region{.name = std::move(name), .system = System::skin, .shape = std::move(shape)};
    stain(region.shape, figure::structure("Skin").colour, [](vec3) { return 1.f; });
    Part part = to_part(region);
    // Must match the name given to model_of in add_trigger_points, where the archive of these
    // parts is written.
    part.archive = "ChuFaDian20";
    return part;
}

// Cuts the left half of the skin into regions one after another, each from what the previous ones
// left, and then makes both sides from those pieces.
std::vector<Part> skin_regions() {
    constexpr float kHalfSeam = 0.07f;
    std::vector<Shape> halves;
    // Clipping keeps the places where the function is negative, here those with x above 0, the
    // left half.
    Shape rest = clipped(skin_shape(), [](vec3 point) { return -point.x; });
    for (const Region& region : kRegions) {
        // The two cuts leave a gap between neighbours. Where `outside` is 0.05, this one sees 0.12
        // and the next 0.02, both positive, so neither piece keeps the place.
        halves.push_back(clipped(rest, [&](vec3 point) { return region.outside(point / kCentimetre) + kHalfSeam; }));
        rest = clipped(rest, [&](vec3 point) { return kHalfSeam - region.outside(point / kCentimetre); });
    }
    std::vector<Part> parts;
    for (const Side& side : kSides) {
        for (std::size_t i = 0; i < halves.size(); ++i) {
            parts.push_back(region_part(side.region(kRegions[i]), side.of(halves[i])));
        }
    }
    return parts;
}

/// A point's pain area on the left side.
class PainArea {
public:
    PainArea() = default;  ///< empty, till one is made in its place
    // Moves the knots onto the skin, notes the regions they fall in, smooths the path, and cuts
    // out the skin within its radius. The path must be complete before the first cut, since
    // remoteness() measures against it.
    explicit PainArea(const Point& point) {
        figure::Path on_skin;
        for (const figure::Knot& knot : point.pain) {
            on_skin.emplace_back(nearest_point(coarse_skin(), knot.position * kCentimetre).position,
                                 knot.radius * kCentimetre);
        }
        for (const figure::Knot& knot : on_skin) {
            const auto lies_in = [&](const Region& region) { return region.outside(knot.position / kCentimetre) < 0; };
            // Takes the first match, by the same order of precedence as skin_regions, but without
            // the seam, so a knot on a border still gets a region.
            const Region* region = std::ranges::find_if(kRegions, lies_in);
            if (!std::ranges::count(regions, region)) regions.push_back(region);
        }
        constexpr int kSteps = 8;
        // Smoothing between knots can leave the curved surface, so the new points are moved onto
        // the skin again.
        for (const figure::Knot& knot : smoothed(on_skin, kSteps)) {
            path_.emplace_back(nearest_point(coarse_skin(), knot.position).position, knot.radius);
        }
        constexpr float kEdge = 0.012f, kLift = 0.0025f;
        // Cut out roughly at first, since a large triangle may reach into the area with none of its corners.
        Shape shape = clipped(coarse_skin(), [this](vec3 place) { return remoteness(place) - 2; });
        // Splitting comes between the two cuts: the rough one keeps the work to twice the radius,
        // and the finer triangles let the final edge and the strength at each corner follow the
        // path closely.
        shape = refined(std::move(shape), kEdge, [](vec3) { return -1.f; });
        shape = clipped(shape, [this](vec3 place) { return remoteness(place) - 1; });
        Mesh patch = to_world(shape);
        patch.colors.clear();
        std::vector<Vec3>& lifted = patch.positions.edit();
        // Pairs the shape's corners with the mesh's by index, so to_world must keep their number
        // and order.
        for (std::size_t i = 0; i < shape.positions.size(); ++i) {
            // The strength is 1 on the path, 0.5 halfway out, and never less than 0.02, which
            // still falls in the fully clear end of the fade. The second coordinate is the middle
            // of a picture one pixel high.
            patch.uv.emplace_back(std::max(1 - remoteness(shape.positions[i]), 0.02f), 0.5f);
            // Raised a little along the normal, so that the patch does not lie in the very surface
            // it was cut from.
            lifted[i] += Vec3(patch.normals[i]) * kLift;
        }
        mesh = share_mesh(std::move(patch));
    }

    MeshPtr mesh;  ///< its texture coordinates give the strength, as a place in the picture of `pain_material`
    std::vector<const Region*> regions;

private:
    /// 0 on the path, and 1 at the area's edge.
    float remoteness(vec3 place) const {
        float least = 1e9f;
        for (const auto& [position, radius] : path_) least = std::min(least, glm::distance(place, position) / radius);
        return least;
    }

    figure::Path path_;
};

// Makes a strip whose horizontal position is the strength stored in a patch's texture coordinates.
// Opacity is 0 up to 0.05, 0.29 at 0.325, and stays at 0.58 from 0.6 on.
MaterialPtr pain_material() {
    constexpr int kWidth = 64;
    Image fade(kWidth, 1);
    for (int x = 0; x < kWidth; ++x) {
        const float strength = static_cast<float>(x) / (kWidth - 1);
        const Color tone = glm::mix(rgb(0xFF8A3C), rgb(0xF01E2C), glm::smoothstep(0.1f, 0.6f, strength));
        fade.set(x, 0, {Vec3(tone), 0.58f * glm::smoothstep(0.05f, 0.6f, strength)});
    }
    MaterialPtr material = make_material(colors::kWhite, Shader::Unlit);
    // Mirroring reverses the winding of the right side's triangles, so the patch has to be drawn
    // from both faces.
    material->set_options({.two_sided = true, .texture_alpha = true});
    material->set("_MainTex", std::make_shared<Texture>(std::move(fade)));
    return material;
}

/// `left` and `pain` are those of the left side.
NodeTemplate sphere_node(const Point& point, const Side& side, Vec3 left, MeshPtr pain, const MaterialPtr& pain_look) {
    static const MeshPtr ball = sphere_mesh(0.0065f);
    const Vec3 mirror{side.sign, 1, 1}, place = left * mirror;
    // The child undoes its parent's transform. A corner v becomes (mirror * v - place) /
    // kSphereScale in the child, and the parent multiplies by the scale and adds place, leaving
    // mirror * v. The patch thus stays where it was cut, or its mirror image, whatever the
    // sphere's position.
    return {.name = side.sphere(point),
            .transform = {.position = place, .scale = Vec3(kSphereScale)},
            .mesh = ball,
            .material = tissue_material(colors::kYellow, 0.5f),
            .children = {{.name = "Pain",
                          .transform = {.position = -place / kSphereScale, .scale = mirror / kSphereScale},
                          .mesh = std::move(pain),
                          .material = pain_look}}};
}

/// Muscles, and the sheets of tendon that would hang in the air without them.
bool is_soft(const figure::Structure& one) {
    const auto starts = [&](const char* name) { return one.name.starts_with(name); };
    // Matching by the start of the name catches these sheets whatever follows it, such as a side
    // suffix.
    return one.system == System::muscles || starts("Iliotibial") || starts("Linea_Alba") || starts("Retinacula");
}

// Sorts the soft parts into the point's own muscle, those covering it and all the others, and aims
// the camera at the muscle together with its pain area.
TriggerSubmodel record_of(const Point& point, const Side& side, const PainArea& pain, const NodeTemplate& sphere) {
    const Part& muscle = sample_part(point.muscle + std::string(side.suffix));
    std::vector<std::string> regions, covering, others;
    for (const Region* region : pain.regions) regions.push_back(side.region(*region));
    for (const char* name : point.under) covering.push_back(sample_part(name + std::string(side.suffix)).name);
    for (const Part* other : sample_parts(is_soft)) {
        // The muscle is recognised by address, which relies on sample_part and sample_parts giving
        // the same objects; `muscle` must therefore stay a reference and not become a copy.
        if (other != &muscle && !std::ranges::count(covering, other->name)) others.push_back(other->name);
    }

    Bounds framed = muscle.bounds();
    // The mesh is the left one, so its corners are mirrored for the right. Adding both is enough
    // although their x order flips: 0.04 to 0.09 becomes -0.09 to -0.04.
    for (const Vec3 corner : {pain.mesh->bounds.min, pain.mesh->bounds.max}) framed.add(corner * Vec3(side.sign, 1, 1));
    // A third more than the box's diagonal, roughly, with a floor for small areas: a diagonal of
    // 0.3 gives 0.405 and is raised to 0.55, while 0.6 gives 0.81.
    const float height = std::max(0.55f, 1.35f * glm::length(framed.size()));
    // The camera's angle changes sign with the side: a point seen from 115 gets -115 on the left
    // and 115 on the right.
    return {.trigger_id = sphere.name,
            .en_name = fmt::format("{} {}", side.english, point.english),
            .ch_name = fmt::format("{}{}触发点", side.chinese, point.chinese),
            .tenton_quyu = join(regions, ","),
            .camera_params = pose_looking_at(framed.centre(), -side.sign * point.seen_from, height),
            .trigger_no = sphere.name,
            .noun_no = muscle.id,
            .hide_muscle = join(covering, ","),
            .height_muscle = muscle.name,
            .hide_showsolo = join(others, ",")};
}

/// Adds the spheres and both tables, and gives what a host lists: the points, and the regions with theirs.
Json add_points(Content& content) {
    std::vector<PainArea> areas(std::size(kPoints));
    // Only the costly cutting runs in parallel, each call filling its own slot. The loop below is
    // sequential, because it appends to shared lists whose order should follow kPoints.
    in_parallel(areas.size(), [&](std::size_t i) { areas[i] = PainArea(kPoints[i]); });

    const MaterialPtr pain_look = pain_material();
    NodeTemplate spheres{.name = "ChuFaDian_art"};
    Json lists;
    std::map<std::string, std::vector<std::string>> points_of_region;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Point& point = kPoints[i];
        const Shape& muscle = figure::structure(point.muscle + std::string("_L")).shape;
        const vec3 place = nearest_point(muscle, point.place * kCentimetre).position;
        for (const Side& side : kSides) {
            // This reference lasts only until the next sphere is appended, so everything that
            // needs it is done within this turn.
            const NodeTemplate& sphere =
                spheres.children.emplace_back(sphere_node(point, side, to_world(place), areas[i].mesh, pain_look));
            const TriggerSubmodel record = record_of(point, side, areas[i], sphere);
            for (const Region* region : areas[i].regions) points_of_region[side.region(*region)].push_back(sphere.name);
            lists["points"].push_back({{"no", sphere.name}, {"chinese", record.ch_name}, {"english", record.en_name}});
            content.tables.add(record);
        }
    }
    // Has to follow the loop over the points, since a region's row lists all the points whose pain
    // reaches it.
    for (const Side& side : kSides) {
        for (const Region& region : kRegions) {
            const std::string name = side.region(region), chinese = side.chinese + std::string(region.chinese);
            // Looking the name up creates an empty list if no point reaches the region, so such a
            // region still gets its row and its entry.
            content.tables.add(skin{chinese, name, join(points_of_region[name], ",")});
            lists["regions"][name] = {{"chinese", chinese},
                                      {"english", fmt::format("{} {}", side.english, region.english)},
                                      {"points", points_of_region[name]}};
        }
    }

    ArchiveWriter archive;
    // The archive gets two models with the same spheres, told apart by the name of their root.
    archive.add_model(spheres);
    spheres.name = "ChuFaDian_art 1";
    archive.add_model(spheres);
    content.add_resource("chufadian/cfdmodel", "file", archive.finish());
    return lists;
}

// Two scenes are at work: the one built here, with bones, joints, muscles and the given skin,
// determines the row and the archives, while `pictured` serves the catalogue's picture alone.
void offer(Content& content, Offer offer, const Parts& skin, Scene pictured) {
    Scene scene{.shown = sample_parts({System::skeleton, System::joints, System::muscles})};
    scene.shown.insert(scene.shown.end(), skin.begin(), skin.end());
    content.tables.add(scene_row(offer.id, offer.title, scene));
    pictured.framed = upper_part(pictured.frame());
    offer.picture = portrait(pictured);
    offer.archives = archives_of(scene.shown);
    content.add_offer(std::move(offer));
}

}  // namespace

void add_trigger_points(Content& content) {
    // Runs first because both offers carry the same lists, turned into text once.
    const std::string lists = add_points(content).dump();

    Part whole_skin = sample_part("Skin");
    // Changes a copy, so the shared "Skin" part keeps its name. Both names are set before node()
    // and offer() read the part.
    whole_skin.name = whole_skin.archive = "skin";
    content.add_archive(whole_skin.node());
    offer(content,
          {.id = "CF0100001",
           .kind = "cfd",
           .title = "肌筋膜触发点",
           .title_english = "Trigger points",
           .summary = "按名称查找触发点，查看所在肌肉与牵涉痛区域。",
           .summary_english = "Look a point up, and see its muscle and where it refers pain.",
           .lists = lists},
          {&whole_skin}, {.shown = sample_parts({System::skeleton, System::muscles}), .yaw = 180});

    // The selections below point into this vector, so it must stay alive and unchanged until the
    // offer is added.
    const std::vector<Part> regions = skin_regions();
    content.add_archive(model_of("ChuFaDian20", select(regions)));
    offer(content,
          {.id = "CF0100002",
           .kind = "new_cfd",
           .title = "从疼痛找触发点",
           .title_english = "From pain to trigger point",
           .summary = "点按疼痛的部位，找出可能引起它的触发点。",
           .summary_english = "Tap where it hurts to find the points that may be the cause.",
           .lists = lists},
          select(regions), {.shown = select(regions)});
}

}  // namespace tamri::content
