#include "content/atlas.hpp"

#include "content/parallel.hpp"
#include "content/portrait.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

constexpr float kScreenFill = 0.9f;

/// Tissues that look unlike the rest of their system, by a word of their English name. The first match counts.
constexpr struct {
    std::string_view system, word;
    unsigned colour;
} kTissues[] = {
    {"skeleton", "tooth", 0xF7F3E8},
    {"skeleton", "cartilage", 0xBFD2D8},
    {"skeleton", "disk", 0xBFD2D8},
    {"skeleton", "disc", 0xBFD2D8},
    {"connective", "cartilage", 0xBFD2D8},
    {"digestive", "liver", 0x8E4436},
    {"digestive", "hepatovenous", 0x8E4436},
    {"digestive", "gallbladder", 0x5F9160},
    {"digestive", "duct", 0x7BA56B},
    {"digestive", "biliary", 0x7BA56B},
    {"digestive", "pancrea", 0xE3BE84},
    {"digestive", "colon", 0xC48B76},
    {"digestive", "tongue", 0xC9696A},
    {"digestive", "gingiva", 0xD98A8A},
    {"urogenital", "kidney", 0x96473D},
    {"glands", "spleen", 0x7E4256},
    {"heart", "cusp", 0xEBDCC8},
    {"heart", "leaflet", 0xEBDCC8},
    {"brain", "ventricle", 0x8FB8D6},
    {"brain", "white matter", 0xEEE2D4},
    {"senses", "sclera", 0xF4F1EA},
    {"senses", "iris", 0x5B4632},
    {"senses", "cornea", 0x39424A},
    {"integument", "hair", 0x40322A},
    {"integument", "eyebrow", 0x40322A},
    {"integument", "lip", 0xC4756E},
};

/// The meshes of one structure as one, in the axes of its file, from the origin of its node.
///
/// Their points are never added to where the structure stands: a shape that stands in several places then gives the
/// same mesh to the last bit, which the viewer keeps once.
struct Piece {
    Mesh mesh;
    Vec3 origin{0};
    MaterialPtr material;
};
using Pieces = std::map<std::string, Piece>;

/// Where a node is in the axes of its file, and where the nearest named node above it, or itself, is; and how the
/// node's points reach those of that one.
struct Placing {
    Mat4 matrix{1};
    Mat4 owner{1};
    Mat4 below_owner{1};
};

void append(Piece& piece, const NodeTemplate& node, const Placing& placing) {
    const auto first = static_cast<std::uint32_t>(piece.mesh.positions.size());
    if (first == 0) piece.origin = placing.owner[3];
    const glm::mat3 owner_axes(placing.owner), axes(placing.matrix);
    const Vec3 offset = Vec3(placing.owner[3]) - piece.origin;  // none unless the name is given twice
    for (Vec3 position : node.mesh->positions) {
        piece.mesh.positions.edit().push_back(owner_axes * Vec3(placing.below_owner * Vec4(position, 1)) + offset);
    }
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(axes));
    for (Vec3 normal : node.mesh->normals) piece.mesh.normals.push_back(glm::normalize(normal_matrix * normal));
    std::vector<std::uint32_t> indices = node.mesh->indices.wide();
    if (glm::determinant(axes) < 0) std::ranges::reverse(indices);
    for (std::uint32_t index : indices) piece.mesh.indices.push_back(first + index);
    if (!piece.material) piece.material = node.material;
}

/// Gives each mesh to the nearest node, from its own upwards, that is named in the table.
void gather(const NodeTemplate& node, Placing placing, Piece* owner, Pieces& pieces) {
    const Mat4 local = node.transform.matrix();
    placing.matrix *= local;
    placing.below_owner *= local;
    if (const auto named = pieces.find(node.name); named != pieces.end()) {
        owner = &named->second;
        placing.owner = placing.matrix;
        placing.below_owner = Mat4(1);
    }
    if (owner && node.mesh) append(*owner, node, placing);
    for (const NodeTemplate& child : node.children) gather(child, placing, owner, pieces);
}

void read_pieces(const std::filesystem::path& file, Pieces& pieces) try {
    gather(read_glb(read_file(file), ""), {}, nullptr, pieces);
    for (const auto& [id, piece] : pieces) {
        if (piece.mesh.indices.empty()) throw Error("there is no mesh named \"{}\"", id);
    }
} catch (const Error& fault) {
    throw Error("{}: {}", file.string(), fault.what());
}

MaterialPtr material_of(const Part& part, const Piece& piece) {
    const BodySystem& system = *part.system;
    if (system.key == "other" && piece.material) return tissue_material(piece.material->color(), system.gloss);
    const std::string name = to_lower(part.english);
    for (const auto& tissue : kTissues) {
        if (tissue.system == system.key && contains(name, tissue.word)) {
            return tissue_material(rgb(tissue.colour), system.gloss);
        }
    }
    return tissue_material(system.colour, system.gloss);
}

/// Where it belongs, for a structure that has no note of its own.
std::string note_of(const Part& part, const std::string& fma_id) {
    std::string chinese(part.system->chinese), english(part.system->english);
    if (part.region) {
        chinese += fmt::format("，{}", part.region->chinese);
        english += fmt::format(", {}", part.region->english);
    }
    return fmt::format("{}。\n{}{}.", chinese, english, fma_id.empty() ? "" : " (" + fma_id + ")");
}

/// All but the mesh and the material.
Part describe(const AtlasRow& row, std::size_t file_number) {
    Part part{.name = row.id,
              .chinese = row.chinese,
              .english = row.english.empty() ? row.id : row.english,
              .id = row.fma_id.empty() ? row.id : row.fma_id,
              .archive = fmt::format("atlas_{:02}", file_number),
              .system = &body_system(row.system.empty() ? std::filesystem::path(row.file).stem().string() : row.system),
              .region = body_region(row.region),
              .layer = kMenuLayers + 1 - parse_int(row.layer).value_or(kMenuLayers)};
    // The tree lists only what has a Chinese name.
    if (part.chinese.empty()) part.chinese = part.english + "（未译）";
    part.note = row.note.empty() ? note_of(part, row.fma_id) : row.note;
    return part;
}

/// The tree finds a structure by its Chinese name, so those that come in several pieces are numbered.
void number_namesakes(std::vector<Part>& parts) {
    std::map<std::string, int> bearers, numbered;
    for (const Part& part : parts) ++bearers[part.chinese];
    for (Part& part : parts) {
        if (bearers[part.chinese] > 1) part.chinese += fmt::format("（{}）", ++numbered[part.chinese]);
    }
}

std::vector<Part> read_parts(const AtlasTable& atlas) {
    std::vector<std::string> files;
    std::vector<Pieces> pieces;
    std::vector<Part> parts;
    std::vector<std::size_t> file_of_part;
    for (const AtlasRow& row : atlas.rows) {
        const std::size_t file = std::ranges::find(files, row.file) - files.begin();
        if (file == files.size()) {
            files.push_back(row.file);
            pieces.emplace_back();
        }
        pieces[file].try_emplace(row.id);
        parts.push_back(describe(row, file + 1));
        file_of_part.push_back(file);
    }
    number_namesakes(parts);
    in_parallel(files.size(), [&](std::size_t i) { read_pieces(atlas.folder / files[i], pieces[i]); });

    // Whatever its units and origin, the atlas gets the size and place that the camera's limits are made for.
    Bounds whole;
    for (const auto& [id, piece] : pieces | std::views::join) {
        for (Vec3 position : piece.mesh.positions) whole.add(piece.origin + position);
    }
    const float extent = std::max({whole.size().x, whole.size().y, whole.size().z});
    if (!std::isnormal(extent)) throw Error("the meshes of {} have no size", atlas.folder.string());
    const float scale = kBodyHeight / extent;
    in_parallel(parts.size(), [&](std::size_t i) {
        Piece& piece = pieces[file_of_part[i]].at(parts[i].name);
        for (Vec3& position : piece.mesh.positions.edit()) position *= scale;
        parts[i].material = material_of(parts[i], piece);
        parts[i].set_mesh(std::move(piece.mesh), (piece.origin - whole.centre()) * scale);
    });
    return parts;
}

}  // namespace

void add_atlas(Content& content, const AtlasTable& atlas) {
    const std::vector<Part> parts = read_parts(atlas);
    add_parts(content, parts);

    // In the order of their archives, so that the viewer can register each archive while it loads the next.
    Scene scene{.shown = select(parts), .fill = kScreenFill};
    std::ranges::sort(scene.shown, {}, [](const Part* part) { return std::pair(part->archive, part); });
    const std::string title = "解剖图谱";
    content.tables.add(scene_row(kAtlasId, title, scene));
    scene.framed = upper_part(scene.frame());
    content.add_offer({.id = kAtlasId,
                       .title = title,
                       .title_english = "Anatomy atlas",
                       .summary = fmt::format("{} 个结构", parts.size()),
                       .summary_english = fmt::format("{} structures", parts.size()),
                       .credit = atlas.credit,
                       .picture = portrait(scene),
                       .archives = archives_of(scene.shown)});
}

}  // namespace tamri::content
