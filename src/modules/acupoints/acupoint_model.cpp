/*
 * Builds the acupoint components from the data stored in an archive, and gathers the model's
 * objects into lists for the code that shows them. ACUControll::awake() finds lines, points and
 * needles by their position in the tree and the measuring parts by tag. It then links the spheres
 * that mark the same point, so their AcuPointInfo must be in place by then.
 */
#include "modules/acupoints/acupoint_model.hpp"

#include <unordered_map>

#include "core/json.hpp"
#include "engine/assets/node_template.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "modules/acupoints/world_text.hpp"

namespace tamri {
namespace {

/// A part that the model lacks is empty.
NodeList children_of(const Node& layer, int index) {
    if (index >= layer.child_count()) return {};
    const auto children = layer.child(index).children();
    return {children.begin(), children.end()};
}

template <class T>
T value_or(const std::map<std::string, T>& values, const std::string& key, const T& fallback = {}) {
    const auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

// The field names of AcuSubmodel serve as the keys of the stored texts; a text that is missing
// leaves its field empty. A missing "reach" reads as 0, and then the sphere gets no collider.
void make_point_info(Node& sphere, const ComponentTemplate& stored) {
    auto& info = sphere.add<AcuPointInfo>();
    for_each_member(static_cast<AcuSubmodel&>(info),
                    [&](const char* field, std::string& value) { value = value_or(stored.texts, field); });
    info.tongwei_names = value_or(stored.texts, "tongwei");
    // A finger needs a larger target than the eye.
    if (const float reach = value_or(stored.numbers, "reach"); reach > 0) sphere.add<SphereCollider>(reach);
}

// Without an "english" text the first text serves for both languages, and each missing style
// number keeps its usual value.
void make_world_text(Node& node, const ComponentTemplate& stored) {
    const std::string text = value_or(stored.texts, "text");
    const WorldText::Style usual;
    node.add<WorldText>(ui::Phrase(text, value_or(stored.texts, "english", text)),
                        WorldText::Style{value_or(stored.numbers, "height", usual.height),
                                         value_or(stored.numbers, "max_width", usual.max_width),
                                         value_or(stored.numbers, "pivot", usual.pivot)});
}

}  // namespace

void ACUControll::awake() {
    instance = this;
    const Node& layer = node().child(0);
    allLine = children_of(layer, 0);
    allAcu = children_of(layer, 1);
    allZhen = children_of(layer, 2);
    highlighted_lines = children_of(layer, 3);
    // Inactive parts are included, since the register must also know what is hidden.
    for (Node* part : node().tree(Inactive::Include)) {
        if (part->tag() == "gudufencun") allChiDu.emplace_back(part);
        if (part->tag() == "jiegoubiaozhi") allBiaoJi.emplace_back(part);
    }
    link_spheres();
}

// Works in two passes, as a sphere may name one that comes later in the tree. For sphere "A" with
// the names "A,B,X" and no sphere "X", the result is A and B.
void ACUControll::link_spheres() const {
    const auto spheres = node().all_in_tree<AcuPointInfo>(Inactive::Include);
    std::unordered_map<std::string, AcuPointInfo*> by_name;
    // With duplicate names the first sphere is kept.
    for (AcuPointInfo* sphere : spheres) by_name.emplace(sphere->node().name(), sphere);
    for (AcuPointInfo* sphere : spheres) {
        sphere->tongwei = {sphere};
        for (const std::string& name : split(sphere->tongwei_names, ',')) {
            // An unknown name gives null and is skipped. The sphere itself is already in the list
            // and must not be entered twice.
            if (AcuPointInfo* twin = by_name[name]; twin && twin != sphere) sphere->tongwei.emplace_back(twin);
        }
    }
}

void define_acupoint_components() {
    define_component("AcuPointInfo", make_point_info);
    define_component("WorldText", make_world_text);
    define_component("NamePlate", [](Node& node, const ComponentTemplate&) { node.add<NamePlate>(); });
}

}  // namespace tamri
