/*
 * Cuts the figure's triangle meshes with a plane and makes a coloured picture, a list of the
 * structures met and, from these, a flat slice model. Each shape becomes line segments, which are
 * filled into a map of sample owners system by system, later ones overwriting earlier ones; the
 * map is then painted and measured. An owner number is an index into one local vector of
 * structures, with 0 for none, and the filling, the painting and the measuring share that
 * numbering. Trimming to one piece has to happen between filling and painting.
 */
#include "content/cross_section.hpp"

#include <algorithm>

#include "content/part.hpp"
#include "content/sample_body.hpp"

namespace tamri::content {
namespace {

using figure::Structure;
using figure::System;
using Segment = std::array<Vec2, 2>;

constexpr int kSamples = 2;  // along each side of a pixel
constexpr Color kFat = rgb(0xF1DDA6), kDermis = rgb(0xD39C7E), kMarrow = rgb(0xDDB08F);
// In the world's units. At the default size of 0.4 over 640 pixels a sample is 0.4 / 1280 =
// 0.0003125 wide, so the dermis is nearly 4 samples thick and the sheath little more than 1.
constexpr float kDermisThickness = 0.0012f, kCortexThickness = 0.0022f, kSheathThickness = 0.0004f;

/// Structures overlap a little; those of later systems are painted over those of earlier ones.
constexpr std::array kPaintingOrder = {System::skin,     System::muscles, System::respiratory, System::digestive,
                                       System::urinary,  System::heart,   System::endocrine,   System::joints,
                                       System::skeleton, System::senses,  System::nerves,      System::lymphatics,
                                       System::veins,    System::arteries};

/// Where the plane meets a closed shape. All segments have the inside on the same hand.
std::vector<Segment> contour(const figure::Shape& shape, const Cut& cut) {
    // The plane is brought to the coordinates of the shape's corners, so the loop can test these
    // as they are and just the crossings go through to_world.
    const Vec3 normal = to_world_direction(glm::cross(cut.right, cut.up));
    const float level = glm::dot(normal, to_world_direction(cut.centre - to_world(figure::vec3(0))));
    std::vector<Segment> segments;
    for (std::size_t first = 0; first < shape.indices.size(); first += 3) {
        Segment segment;
        bool crossed = false;
        for (int corner = 0; corner < 3; ++corner) {
            const Vec3 a = shape.positions[shape.indices[first + corner]];
            const Vec3 b = shape.positions[shape.indices[first + (corner + 1) % 3]];
            const float above_a = glm::dot(normal, a) - level, above_b = glm::dot(normal, b) - level;
            // A corner exactly on the plane counts as below. A triangle therefore has either no
            // crossing edge or two, and the division below can't be by zero.
            if ((above_a > 0) == (above_b > 0)) continue;
            // The edge that goes down through the plane fills slot 1 and the one that goes up slot
            // 0, which gives all segments the same sense. With a at 3 above and b at 1 below, the
            // crossing lies 3 / (3 + 1) = 0.75 of the way from a to b.
            segment[above_a > 0] = cut.place_of(to_world(glm::mix(a, b, above_a / (above_a - above_b))));
            crossed = true;
        }
        if (crossed) segments.push_back(segment);
    }
    return segments;
}

/// For each sample of the picture, the number of the structure that is cut there; 0 outside the body.
struct Map {
    int side;
    std::vector<std::uint16_t> owners = std::vector<std::uint16_t>(std::size_t(side) * side);

    /// Fills by winding, since the branches of one vessel overlap.
    void fill(const std::vector<Segment>& segments, std::uint16_t owner) {
        // For each row of samples, where segments cross its middle and whether they go up (1) or
        // down (-1).
        std::map<int, std::vector<std::pair<float, int>>> crossings;
        for (const Segment& segment : segments) {
            const Vec2 a = segment[0] * float(side), b = segment[1] * float(side);
            // Takes the rows whose middle the segment passes: from 1.2 to 3.7 these are 1, 2 and
            // 3. The range is half open, so two segments that meet at a row's middle don't both
            // count there, and a level segment yields no row and no division by zero.
            for (int y = first_after(std::min(a.y, b.y)); y < first_after(std::max(a.y, b.y)); ++y) {
                crossings[y].emplace_back(glm::mix(a.x, b.x, (y + 0.5f - a.y) / (b.y - a.y)), a.y < b.y ? 1 : -1);
            }
        }
        for (auto& [y, row] : crossings) {
            std::ranges::sort(row);
            // Branches that start at 10 and 20 and end at 30 and 40 give windings of 1, 2 and 1,
            // so 10 to 40 is filled without a hole. Crossings beyond the picture still count, and
            // their places are clamped when the samples are filled.
            int winding = 0;
            for (std::size_t i = 0; i + 1 < row.size(); ++i) {
                winding += row[i].second;
                const auto start = owners.begin() + std::ptrdiff_t{y} * side;
                if (winding) std::fill(start + first_after(row[i].first), start + first_after(row[i + 1].first), owner);
            }
        }
    }

    // The first sample whose middle, at its index plus 0.5, is not before `place`: 1.5 gives 1 and
    // 1.6 gives 2. Clamping to `side` makes it usable as the end of a range.
    int first_after(float place) const { return std::clamp(static_cast<int>(std::ceil(place - 0.5f)), 0, side); }
    bool holds(glm::ivec2 at) const { return std::min(at.x, at.y) >= 0 && std::max(at.x, at.y) < side; }

    // Floods from the owned sample nearest the centre, over any owners but not across 0 or
    // diagonally. The search starts from the corner (0, 0), the farthest sample of all, so an
    // owned one elsewhere replaces it. An empty map stays empty.
    void keep_piece_nearest_centre() {
        glm::ivec2 seed(0);
        for (int i = 0; i < side * side; ++i) {
            const glm::ivec2 at(i % side, i / side);
            const auto away = [&](glm::ivec2 one) { return glm::distance(Vec2(one), Vec2(side / 2.f)); };
            if (owners[i] && away(at) < away(seed)) seed = at;
        }
        std::vector<std::uint16_t> kept(owners.size());
        for (std::vector open{seed}; !open.empty();) {
            const glm::ivec2 at = open.back();
            open.pop_back();
            const int i = at.y * side + at.x;
            // The bounds test must come first: a step off the left edge gives an index in the row
            // before.
            if (!holds(at) || kept[i] || !owners[i]) continue;
            kept[i] = owners[i];
            open.insert(open.end(), {{at.x, at.y + 1}, {at.x, at.y - 1}, {at.x + 1, at.y}, {at.x - 1, at.y}});
        }
        owners = std::move(kept);
    }

    /// About how many samples each lies from the nearest of which `differ` says that it is something else.
    std::vector<float> depths(auto differ) const {
        // Two sweeps carry distances along, the first from the neighbours before a sample and the
        // second from those after it. An edge lies half a step away, so samples going inwards read
        // 0.5, 1.5, 2.5. Samples of owner 0 keep the starting value.
        std::vector<float> depth(owners.size(), static_cast<float>(side));
        const std::pair<int, float> steps[] = {{1, 1}, {side, 1}, {side - 1, 1.41f}, {side + 1, 1.41f}};
        const auto relax = [&](int i, int way) {
            if (!owners[i]) return;
            for (const auto& [step, length] : steps) {
                const int other = i - way * step;
                depth[i] = std::min(depth[i], differ(owners[i], owners[other]) ? length / 2 : depth[other] + length);
            }
        };
        // Both sweeps begin where the longest step, side + 1, still lands inside the vector.
        for (int i = side + 1; i < side * side; ++i) relax(i, 1);
        for (int i = side * side - side - 2; i >= 0; --i) relax(i, -1);
        return depth;
    }
};

/// From -1 to 1, the same over each cell of `grain` samples.
float speckle(int x, int y, int grain) {
    // Each row of cells is shifted by 7 samples against the one before, so that the cells don't
    // line up in columns. The top byte of the hash, 0 to 255, then becomes -1 to 1.
    unsigned hash = (x + y / grain * 7) / grain * 73856093u ^ y / grain * 19349663u;
    hash = (hash ^ hash >> 13) * 0x5BD1E995u;
    return static_cast<float>(hash >> 24) / 127.5f - 1;
}

/// `depth` is the distance from the structure's edge and `under_skin` that from the air, both in the world's units.
Vec3 cut_colour(const Structure& structure, float depth, float under_skin, float grain) {
    // Tested before the structure, so whatever lies this close to the air is drawn as dermis. The
    // rest of the skin's own area is fat.
    if (under_skin < kDermisThickness) return kDermis;
    if (structure.system == System::skin) return Vec3(kFat) * (1 + 0.015f * grain);
    Vec3 colour = figure::tissue_colour(structure);
    if (structure.system == System::skeleton) {
        // Bone is pale down to 0.0022 and fades to marrow by 0.0033.
        const float spongy = glm::smoothstep(kCortexThickness, 1.5f * kCortexThickness, depth);
        colour = glm::mix(glm::mix(colour, Vec3(1), 0.5f), Vec3(kMarrow) * (1 + 0.06f * grain), spongy);
    } else {
        colour *= 0.86f + 0.14f * glm::smoothstep(0.f, 0.004f, depth) + 0.035f * grain;
    }
    if (depth > kSheathThickness) return colour;
    return structure.system == System::muscles ? glm::mix(colour, Vec3(1, 0.94f, 0.88f), 0.7f) : colour * 0.72f;
}

/// Paints the map, and measures its faces on the way.
void paint(const Map& map, const std::vector<const Structure*>& structures, const Cut& cut, CrossSection& section) {
    constexpr int kGrain = 5;
    const float sample = cut.size / static_cast<float>(map.side);
    const auto depth = map.depths([](int one, int other) { return one != other; });
    const auto under_skin = map.depths([](int, int other) { return other == 0; });
    // Indexed by owner number. Entry 0, and structures that were wholly painted over, keep a null
    // pointer and are erased at the end, when the numbering is no longer needed.
    std::vector<CutFace> faces(structures.size());
    std::vector<float> deepest(structures.size());
    std::vector<Vec4> sums(std::size_t(cut.pixels) * cut.pixels, Vec4(0));
    for (int i = 0; i < std::ssize(map.owners); ++i) {
        const int owner = map.owners[i], x = i % map.side, y = i / map.side;
        if (!owner) continue;
        const Vec3 colour =
            cut_colour(*structures[owner], depth[i] * sample, under_skin[i] * sample, speckle(x, y, kGrain));
        // The fourth component counts the samples that fell on the body.
        sums[y / kSamples * cut.pixels + x / kSamples] += Vec4(colour, 1);
        faces[owner].structure = structures[owner];
        faces[owner].area += 1.f / static_cast<float>(map.owners.size());
        // Compared before `deepest` is raised, so the place ends at the first of the deepest
        // samples.
        if (depth[i] > deepest[owner]) faces[owner].inside = (Vec2(x, y) + 0.5f) / static_cast<float>(map.side);
        deepest[owner] = std::max(deepest[owner], depth[i]);
    }

    // The clear ground has the skin's colour, so that filtering leaves no dark fringe.
    section.picture = Image(cut.pixels, cut.pixels, {Vec3(kDermis), 0});
    for (int i = 0; i < std::ssize(sums); ++i) {
        if (sums[i].a == 0) continue;
        // The colour is averaged over the covered samples alone and the alpha is their share: 3 of
        // 4 give 0.75. The cap is there because the grain can lift a colour above 1.
        const Color mean(glm::min(Vec3(sums[i]) / sums[i].a, 1.f), sums[i].a / (kSamples * kSamples));
        section.picture.set(i % cut.pixels, i / cut.pixels, mean);
    }
    std::erase_if(faces, [](const CutFace& face) { return !face.structure || face.structure->system == System::skin; });
    std::ranges::sort(faces, std::greater(), [](const CutFace& face) { return std::pair(face.area, face.structure); });
    section.faces = std::move(faces);
}

// The outline runs along the body's edge, where the pixel itself may be clear, so this looks two
// pixels away on four sides.
bool touches_body(const Image& picture, Vec2 place) {
    if (std::min(place.x, place.y) < 0 || std::max(place.x, place.y) > 1) return false;
    const glm::ivec2 at(place * static_cast<float>(picture.width));
    for (const glm::ivec2 step : {glm::ivec2(2, 0), {-2, 0}, {0, 2}, {0, -2}}) {
        if (picture.at(at.x + step.x, at.y + step.y).a > 0) return true;
    }
    return false;
}

}  // namespace

// The centre gives (0.5, 0.5); with a size of 0.4, a point 0.1 along `right` gives 0.75 across.
// Distance from the plane has no effect.
Vec2 Cut::place_of(Vec3 point) const {
    return Vec2(glm::dot(point - centre, right), glm::dot(point - centre, up)) / size + 0.5f;
}

CrossSection cut_through_figure(const Cut& cut) {
    CrossSection section;
    Map map{cut.pixels * kSamples};
    // The null entry takes number 0, so a structure's number is the vector's size just before it
    // is added.
    std::vector<const Structure*> structures{nullptr};
    for (const System system : kPaintingOrder) {
        for (const Structure& structure : figure::body()) {
            if (structure.system != system) continue;
            const std::vector<Segment> segments = contour(structure.shape, cut);
            if (segments.empty()) continue;
            map.fill(segments, static_cast<std::uint16_t>(structures.size()));
            structures.push_back(&structure);
            if (system == System::skin) section.outline = segments;
        }
    }
    if (cut.one_piece) map.keep_piece_nearest_centre();
    paint(map, structures, cut, section);
    // Needs the painted picture: it drops the skin's edge outside the window and around pieces
    // that were trimmed away.
    std::erase_if(section.outline, [&](const Segment& edge) { return !touches_body(section.picture, edge[0]); });
    return section;
}

NodeTemplate slice_model(std::string name, const CrossSection& section, float thickness) {
    const MaterialPtr cut_face = make_material(colors::kWhite, Shader::Unlit);
    cut_face->set("_MainTex", std::make_shared<Texture>(section.picture));
    cut_face->set_options({.two_sided = true, .texture_alpha = true});
    const MeshPtr square = quad_mesh(Vec2(1));
    NodeTemplate slice{.name = std::move(name)};
    slice.children = {{.name = "Face", .mesh = square, .material = cut_face},
                      {.name = "Back", .transform = {{0, 0, thickness}}, .mesh = square, .material = cut_face}};
    if (section.outline.empty()) return slice;

    Mesh rim;
    for (const auto& [from, to] : section.outline) {
        // Taken before the four corners go in: the second segment starts at 4. Corners 0 and 1 lie
        // at z = 0, 2 and 3 at the far side, and two triangles join them.
        const auto first = static_cast<std::uint32_t>(rim.positions.size());
        std::vector<Vec3>& positions = rim.positions.edit();
        for (const float z : {0.f, thickness}) positions.insert(positions.end(), {{from - 0.5f, z}, {to - 0.5f, z}});
        for (const std::uint32_t corner : {0, 1, 2, 2, 1, 3}) rim.indices.push_back(first + corner);
    }
    const MaterialPtr skin = make_material(figure::structure("Skin").colour);
    skin->set_options({.two_sided = true});
    slice.children.push_back({.name = "Rim", .mesh = share_mesh(std::move(rim)), .material = skin});
    return slice;
}

}  // namespace tamri::content
