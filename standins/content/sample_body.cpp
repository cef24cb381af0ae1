/*
 * Turns the figure's structures into parts in the viewer's world, once per process, and lets
 * callers pick from them. A structure's points are mirrored and lowered, its enum values are
 * looked up as array positions, and its mesh is then centred by the part. The finished list keeps
 * the order of figure::body(), and the filters at the end rely on that.
 */
#include "content/sample_body.hpp"

#include <algorithm>

#include "content/parallel.hpp"
#include "engine/base/error.hpp"

namespace tamri::content {
namespace {

/// In the order of figure::System.
constexpr std::array kSystemKeys = {"skeleton", "joints",     "muscles", "arteries",    "veins",
                                    "nerves",   "lymphatics", "heart",   "respiratory", "digestive",
                                    "urinary",  "endocrine",  "senses",  "skin"};
// This holds the length only, and needs skin to stay the last value. The order of the keys must be
// kept by hand.
static_assert(kSystemKeys.size() == static_cast<std::size_t>(figure::System::skin) + 1);

}  // namespace

// The figure counts height from the soles and the world from mid-body, so (0.1, 1.73, 0) becomes
// (-0.1, 0.865, 0).
Vec3 to_world(figure::vec3 figure_point) {
    return to_world_direction(figure_point) - Vec3(0, kBodyHeight / 2, 0);
}

Mesh to_world(const figure::Shape& shape) {
    std::vector<std::uint32_t> indices = shape.indices;
    // A mirror image is inside out until its triangles are turned over.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    Mesh mesh{.indices = indices};
    for (figure::vec3 position : shape.positions) mesh.positions.edit().push_back(to_world(position));
    for (figure::vec3 normal : shape.normals) mesh.normals.push_back(to_world_direction(normal));
    // The added half makes cutting off the fraction round to the nearest step: 0.5 becomes 128.
    for (figure::vec4 colour : shape.colours) mesh.colors.emplace_back(glm::clamp(colour, 0.f, 1.f) * 255.f + 0.5f);
    return mesh;
}

Part to_part(const figure::Structure& structure) {
    // A system beyond the keys throws here, while the region below is used as an index without a
    // check.
    const BodySystem& system = body_system(kSystemKeys.at(static_cast<std::size_t>(structure.system)));
    Part part{.name = structure.name,
              .chinese = structure.chinese,
              .english = structure.english,
              .note = structure.note + "\n" + structure.note_english,
              .id = structure.name,
              .archive = fmt::format("body_{}", system.key),
              .system = &system,
              .region = &body_regions()[static_cast<std::size_t>(structure.region)],
              .layer = structure.layer,
              .material = tissue_material(structure.colour, system.gloss)};
    part.set_mesh(to_world(structure.shape));
    return part;
}

const std::vector<Part>& sample_parts() {
    // The first call builds the list and other threads wait for it. Each task writes just its own
    // element of a vector that is already full size, so the tasks need no lock.
    static const std::vector<Part> parts = [] {
        std::vector<Part> made(figure::body().size());
        in_parallel(made.size(), [&](std::size_t i) {
            made[i] = to_part(figure::body()[i]);
            // Replaces the name that to_part uses as id with the place in the figure, counted from
            // 1.
            made[i].id = std::to_string(i + 1);
        });
        return made;
    }();
    return parts;
}

const Part& sample_part(std::string_view name) {
    const auto found = std::ranges::find(sample_parts(), name, &Part::name);
    if (found == sample_parts().end()) throw Error("the figure has no structure {}", name);
    return *found;
}

Parts sample_parts(const std::vector<figure::System>& systems) {
    return sample_parts([&](const figure::Structure& one) { return std::ranges::count(systems, one.system) > 0; });
}

Parts sample_parts(const std::function<bool(const figure::Structure&)>& wanted) {
    const std::vector<Part>& parts = sample_parts();
    // The part's address gives its index, and so the structure it was made from. This works only
    // while the predicate gets the elements of this very vector, not copies.
    return select(parts, [&](const Part& part) { return wanted(figure::body()[&part - parts.data()]); });
}

}  // namespace tamri::content
