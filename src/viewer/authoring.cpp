/*
 * Holds small scene helpers: some act when called, to change the background or a texture, and
 * others once in `start`, to regroup or remove nodes. `define_authoring_components` registers
 * three of them by name and fills in their nodes as it adds them, so that the lists are ready when
 * `start` runs.
 */
#include "viewer/authoring.hpp"

#include "engine/assets/node_template.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

/// The first part of a left-side node's name; nothing for any other node.
std::optional<std::string> left_stem(const Node* node) {
    // A missing node is treated as one with an empty name. "Femur_x_L" gives "Femur", while
    // "Femur_L_x" gives nothing.
    const auto parts = split(node ? node->name() : "", '_');
    return parts.back() == "L" ? std::optional(parts.front()) : std::nullopt;
}

std::vector<Handle<Node>> nodes_listed(const Node& root, const ComponentTemplate& source, const std::string& list) {
    std::vector<Handle<Node>> nodes;
    // A list that the archive leaves out counts as empty.
    if (!source.texts.contains(list)) return nodes;
    for (const std::string& name : split(source.texts.at(list), ',')) nodes.emplace_back(root.find_below(name));
    return nodes;
}

}  // namespace

void FlameChoose::ChangeBackground(const std::string& curColor) {
    const std::pair<const char*, Color> choices[] = {
        {"white", colors::kWhite}, {"huise", huise}, {"black", colors::kBlack}};
    // The position of a choice is also that of its frame in `flames`. An unknown name changes
    // neither background nor frame.
    for (int i = 0; i < std::ssize(choices); ++i) {
        if (curColor != choices[i].first) continue;
        BgCamera->backdrop = Backdrop{choices[i].second, choices[i].second};
        ControllFlameArray(i);
    }
    SettingPanel->set_active(false);
}

void FlameChoose::ControllFlameArray(int flameID) {
    // A number outside the list hides every frame.
    for (int i = 0; i < std::ssize(flames); ++i) flames[i]->set_active(i == flameID);
}

void SwapTexture::Swap(TexturePtr tex, std::function<void(bool)> onComplete) {
    const MaterialPtr transition = make_material(colors::kWhite, _shader);
    transition->set("_MainTex", _target->material()->texture());
    // The new texture travels inside this material, from which `StartChange` takes it.
    transition->set("_TargetTex", std::move(tex));
    run(StartChange(transition, std::move(onComplete)));
}

Task<> SwapTexture::StartChange(MaterialPtr transition, std::function<void(bool)> onComplete) {
    _target->own_material().set("_MainTex", transition->texture("_TargetTex"));
    co_await next_frame();
    if (onComplete) onComplete(true);
}

void pinggedetou::start() {
    // Nodes move among the children meanwhile.
    Node& holder = node().child(2);
    for (Node* part : jjjjj) {
        for (Node* carrier : ggggg) {
            // The first test is needed because two empty results compare equal, which would pair
            // nodes that are not left-side ones.
            if (!left_stem(part) || left_stem(part) != left_stem(carrier)) continue;
            part->set_parent(carrier);
            carrier->set_parent(&holder);
        }
    }
}

void clearname::start() {
    for (Node* region : quyu) {
        if (!region) continue;
        const auto parts = split(region->name(), '_');
        // "Rib_R_2" goes, but "Rib_2_R" stays, as does a name without "_".
        if (parts.size() > 1 && parts[1] == "R") region->destroy();
    }
}

void StateData::start() {
    // The newest one wins, and the earlier node goes along with its paths.
    if (Instance) Instance->node().destroy();
    Instance = this;
    node().make_persistent();
}

void define_authoring_components() {
    define_component("SwapTexture", [](Node& node, const ComponentTemplate&) {
        node.add<SwapTexture>()._target = node.get<MeshRenderer>();
    });
    define_component("pinggedetou", [](Node& node, const ComponentTemplate& source) {
        auto& pairing = node.add<pinggedetou>();
        // Names are looked up at this moment, so the nodes below must exist already.
        pairing.jjjjj = nodes_listed(node, source, "jjjjj");
        pairing.ggggg = nodes_listed(node, source, "ggggg");
    });
    define_component("clearname", [](Node& node, const ComponentTemplate& source) {
        node.add<clearname>().quyu = nodes_listed(node, source, "quyu");
    });
}

}  // namespace tamri
