/*
 * Prepares an animated model for one movement: which nodes are on, which muscles can light up, and
 * which rows the name list gets. Init walks the model's cached tree, gives each muscle a
 * MuscleData with its plain and lit materials, and passes them to the list, which makes their
 * buttons and lights the main ones. A tap on the model fires the button of the muscle it hits, so
 * taps there and in the list both end in HighLightMuscleClike, which keeps material, title and
 * button in step. closeSence undoes the highlights and switches the nodes on again, since the
 * model outlives the scene.
 */
#include "viewer/motion_muscles.hpp"

#include <algorithm>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/records/modules.hpp"
#include "engine/assets/node_template.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "frame/leaving.hpp"

namespace tamri {
namespace {

/// A muscle's region is told by the name of its material.
constexpr std::array<std::string_view, showMode::kRegions> kRegionMaterials = {
    "DB_Diff", "DT_Diff", "JB_Diff", "JZ_Diff", "QB_Diff", "TB_Diff", "XF_Diff", "XT_Diff"};

/// A longer list scrolls, and shows half a row more to say so.
constexpr std::size_t kMostWholeRows = 6;
constexpr float kScrollingListHeight = 650;
/// In pixels: a finger that goes further is turning the view.
constexpr float kTapDrift = 24;

bool lists(const std::vector<std::string>& names, const Node& node) {
    return std::ranges::find(names, node.name()) != names.end();
}

const std::vector<Handle<Node>>& nodes_of(Node& model) {
    auto& cache = PublicClass::modelAndChild;
    // The first entry tells whose tree is cached, which relies on the tree listing its root first.
    // Another model, or one that is gone, has it rebuilt; nodes added later to the same model are
    // not noticed.
    if (cache.empty() || cache.front().get() != &model) {
        const std::vector<Node*> tree = model.tree(Inactive::Include);
        cache.assign(tree.begin(), tree.end());
    }
    return cache;
}

}  // namespace

void define_motion_components() {
    define_component("TextureData", [](Node& node, const ComponentTemplate& stored) {
        auto& data = node.add<TextureData>();
        if (const auto found = stored.textures.find("textures"); found != stored.textures.end()) {
            data.textures = found->second;
        }
    });
}

void MuscleData::set_highlight(bool on) {
    isHighLight = on;
    // Without a highlight material the flag still changes, and with it the title and button, while
    // the muscle keeps its own look.
    node().require<MeshRenderer>().set_material(on && highLightMaterial ? highLightMaterial : localMaterial);
}

// The name list

void CreateUI::InitMuscleNameUI(const std::vector<MuscleData*>& main, const std::vector<MuscleData*>& secondary) {
    for (MuscleData* muscle : main) {
        add_button(*muscle);
        // This is a toggle, so it lights the muscle only because addMuscleData has left it unlit.
        // The title ends up with the last main muscle's name.
        HighLightMuscleClike(*muscle, *muscle->button);
    }
    for (MuscleData* muscle : secondary) add_button(*muscle);

    const std::size_t rows = main.size() + secondary.size();
    // Six rows make 600; from seven on the height stays at 650.
    muscleShowButton->set_size({ui::kFit, rows <= kMostWholeRows ? kRowHeight * rows : kScrollingListHeight});
}

void CreateUI::add_button(MuscleData& muscle) {
    auto& button = button_template(*muscleNameParent).require<ui::Button>();
    button.node().set_name(muscle.name() + "Button");
    button.node().child(0).require<ui::Label>().set_text(muscle.CngName);
    dress(button, muscle);
    muscle.button = button;
    listen(button.clicked, [this, muscle = Handle(&muscle), &button] { HighLightMuscleClike(*muscle, button); });
}

void CreateUI::HighLightMuscleClike(MuscleData& muscle, ui::Button& button) {
    muscle.set_highlight(!muscle.isHighLight);
    tittleText->set_text(muscle.isHighLight ? muscle.CngName : ui::Phrase());
    dress(button, muscle);
}

void CreateUI::dress(ui::Button& button, const MuscleData& muscle) const {
    const int rank = muscle.ismain ? 0 : 1;
    button.set_tint(buttonColor[muscle.isHighLight ? rank : 2]);
    // Plain muscles share one colour but not one icon: a plain secondary one has rank 1 and takes
    // colour 2 and icon 3.
    button.node().child(1).require<ui::Icon>().set_icon(buttonImage[muscle.isHighLight ? rank : rank + 2]);
}

// The display

void showMode::Init(Node& model, const MotorAnatomy& movement, MuscleNames names) {
    names_ = std::move(names);
    const auto always = split(fa, ','), shown = split(movement.ModelName, ',');
    const auto main = split(movement.MainMuscleName, ','), secondary = split(movement.SecondaryMuscleName, ',');
    const auto& grandFa = nodes_of(model);
    DebugLog::DebugLogInfo(fmt::format("Start model Count{}", grandFa.size()));
    take_region_textures(model);

    std::vector<MuscleData*> activeMuscles, secondaryMuscles;
    for (Node* child : grandFa) {
        if (!child) continue;
        // Only exact names count. Nodes listed in `fa` alone are switched on but become neither
        // muscles nor bones.
        child->set_active(lists(always, *child) || lists(shown, *child));
        if (!lists(shown, *child)) continue;
        const std::size_t muscles_before = muscle.size();
        if (child->get<MeshRenderer>()) {
            if (lists(secondary, *child)) secondaryMuscles.push_back(&addMuscleData(*child, false));
            if (lists(main, *child)) activeMuscles.push_back(&addMuscleData(*child, true));
        }
        // An unchanged count means that the node was taken as no muscle, so it is handed on as a
        // bone.
        if (muscle.size() == muscles_before) uiFunction->bones.emplace_back(child);
    }
    createUI->InitMuscleNameUI(activeMuscles, secondaryMuscles);
    uiFunction->muscles = muscle;
    // The tree includes the model itself, which the loop switches off if neither list names it.
    model.set_active(true);
}

void showMode::take_region_textures(const Node& model) {
    const auto* data = model.get<TextureData>();
    // The textures must come in the order of kRegionMaterials, as the same index picks the
    // highlight material. Missing data or a short list leaves the other materials as they are.
    for (std::size_t region = 0; data && region < std::min(data->textures.size(), kRegions); ++region) {
        mainHighLightMaterials[region]->set("_MainTex", data->textures[region]);
        secondaryHighLightMaterials[region]->set("_MainTex", data->textures[region]);
    }
}

MuscleData& showMode::addMuscleData(Node& child, bool ismain) {
    // The model outlives the scene, so it may have both from an earlier visit. The collider follows the bent mesh.
    child.get_or_add<MeshCollider>();
    auto& data = child.get_or_add<MuscleData>();
    // This must come before the renderer's material is read below, or the lit material would be
    // kept as the muscle's own.
    if (data.isHighLight) data.set_highlight(false);

    const auto name = names_.find(child.name());
    data.CngName = name != names_.end() ? name->second : ui::Phrase(child.name());
    data.ismain = ismain;
    data.localMaterial = child.require<MeshRenderer>().material();
    // An unknown name gives kRegions, one past the last region, and so no highlight; "JB_Diff"
    // gives 2.
    const std::size_t region = std::ranges::find(kRegionMaterials, data.localMaterial->name) - kRegionMaterials.begin();
    const auto& highlights = ismain ? mainHighLightMaterials : secondaryHighLightMaterials;
    data.highLightMaterial = region < kRegions ? highlights[region] : nullptr;
    muscle.emplace_back(child);
    return data;
}

void showMode::closeSence() {
    for (Node* each : muscle) {
        if (each) each->require<MuscleData>().set_highlight(false);
    }
    for (Node* each : PublicClass::modelAndChild) {
        if (each) each->set_active(true);
    }
    DebugLog::DebugLogInfo(fmt::format("end model Count{}", PublicClass::modelAndChild.size()));
    DebugLog::DebugLogInfo("successCloseSence");
}

void showMode::update() {
    // A second finger ends the tap for good: the one that remains needs a new Began to count
    // again.
    if (input().touches().size() != 1) return tap_start_.reset();
    const Touch& touch = input().touches().front();
    if (touch.phase == TouchPhase::Began) tap_start_ = touch.position;
    // A finger that strays too far and comes back is no tap either, since the start is already
    // forgotten.
    if (!tap_start_ || input().over_interface() || glm::distance(*tap_start_, touch.position) > kTapDrift) {
        return tap_start_.reset();
    }
    if (touch.phase != TouchPhase::Ended) return;

    const auto hit = cast_ray(*Camera::main(), touch.position);
    const MuscleData* data = hit ? hit->node->get<MuscleData>() : nullptr;
    if (data && data->button) data->button->clicked();
}

}  // namespace tamri
