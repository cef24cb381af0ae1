/*
 * Describes the parts of the sample body and enters them into a Content. `add_parts` leads: it
 * builds one model archive for each archive name, then fills the search tree, and last adds a
 * table row and a layer menu entry for each part. The helpers pass parts around as pointers into
 * the caller's vector, which must therefore stay alive and unchanged meanwhile.
 */
#include "content/part.hpp"

#include <fmt/format.h>
#include <mutex>

#include "content/content.hpp"
#include "content/layer_menu.hpp"
#include "content/parallel.hpp"
#include "data/records/content.hpp"

namespace tamri::content {
namespace {

/// An acupoint scene needs the soft tissues only when needling takes the skin away.
std::string load_type_of(const Part& part) {
    const MenuGroup group = part.system->group;
    return group == MenuGroup::Skin || group == MenuGroup::Bones || group == MenuGroup::Organs ? "" : "2";
}

void add_archives(Content& content, const std::vector<Part>& parts) {
    const std::vector<std::string> names = archives_of(select(parts));
    // Each job fills a Content of its own, so no lock is needed, and appending them in the order
    // of the names makes the result independent of the threads' timing.
    std::vector<Content> archives(names.size());
    in_parallel(names.size(), [&](std::size_t i) {
        const Parts held = select(parts, [&](const Part& part) { return part.archive == names[i]; });
        // The first part speaks for the whole archive, so parts of one archive should agree in
        // their load type. `held` can't be empty, as the name came from these same parts.
        archives[i].add_archive(model_of(names[i], held), load_type_of(*held.front()));
    });
    for (Content& archive : archives) content.append(std::move(archive));
}

/// By system, then by region from head to foot. A system that lies in one region needs no such level.
void add_to_search_tree(Content& content, const std::vector<Part>& parts) {
    for (const std::string& archive : archives_of(select(parts))) {
        Parts held = select(parts, [&](const Part& part) { return part.archive == archive; });
        // Compares addresses: regions come in the order in which they lie in memory, and parts of
        // one region keep their order in the vector.
        std::ranges::sort(held, {}, [](const Part* part) { return std::pair(part->region, part); });
        // After the sort, equal ends mean that all parts share one region.
        const bool spread = held.front()->region != held.back()->region;
        for (const Part* part : held) {
            std::vector<Content::TreeGroup> groups{
                {std::string(part->system->chinese), std::string(part->system->english)}};
            if (spread && part->region) {
                groups.push_back({fmt::format("{}·{}", part->region->chinese, groups[0].chinese),
                                  std::string(part->region->english)});
            }
            content.add_to_search_tree(std::move(groups), part->chinese);
        }
    }
}

}  // namespace

void Part::set_mesh(Mesh in_world, Vec3 origin) {
    Bounds extent;
    for (Vec3 position : in_world.positions) extent.add(position);
    // Vertices end up relative to the middle of their box, and `centre` makes up for it. With an
    // origin of 0, a mesh from x = 2 to x = 4 gets centre 3 and vertices from -1 to 1.
    for (Vec3& position : in_world.positions.edit()) position -= extent.centre();
    centre = origin + extent.centre();
    add_detail_levels(in_world);
    mesh = share_mesh(std::move(in_world));
}

NodeTemplate Part::node() const {
    return {.name = name,
            .transform = {.position = centre},
            .mesh = mesh,
            .material = material,
            .collision = NodeTemplate::Collision::Mesh,
            .components = {{.kind = "Model"}}};
}

// An empty `wanted` chooses every part.
Parts select(const std::vector<Part>& parts, const std::function<bool(const Part&)>& wanted) {
    Parts chosen;
    for (const Part& part : parts) {
        if (!wanted || wanted(part)) chosen.push_back(&part);
    }
    return chosen;
}

Bounds bounds_of(const Parts& parts) {
    Bounds bounds;
    for (const Part* part : parts) bounds.add(part->bounds());
    return bounds;
}

std::vector<std::string> archives_of(const Parts& parts) {
    std::vector<std::string> names;
    for (const Part* part : parts) {
        // Names keep the order of their first appearance, which also sets the order of the
        // archives.
        if (!std::ranges::count(names, part->archive)) names.push_back(part->archive);
    }
    return names;
}

NodeTemplate model_of(std::string name, const Parts& parts) {
    NodeTemplate model{.name = std::move(name)};
    for (const Part* part : parts) model.children.push_back(part->node());
    return model;
}

MaterialPtr tissue_material(Color colour, float gloss) {
    // One material for each look, so that an archive stores it once and the viewer derives its variants once.
    static std::mutex mutex;
    static std::map<std::array<float, 5>, MaterialPtr> made;
    const std::scoped_lock lock(mutex);
    // A new look yields a null entry, filled below under the same lock. The result is shared, so a
    // change to it shows on all parts with that look.
    MaterialPtr& material = made[{colour.r, colour.g, colour.b, colour.a, gloss}];
    if (!material) {
        material = make_material(colour);
        material->set("_Gloss", gloss);
    }
    return material;
}

void add_parts(Content& content, const std::vector<Part>& parts) {
    add_archives(content, parts);
    add_to_search_tree(content, parts);
    for (const Part& part : parts) {
        const std::string region(part.region ? part.region->key : "");
        content.tables.add(GetSubModel{part.name, part.english, part.note, part.id, part.chinese, region});
        add_to_layer_menu(content.tables, part);
    }
}

}  // namespace tamri::content
