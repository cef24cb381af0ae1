/*
 * Keeps a small figure turned like the orbit pivot and lights its regions by swapping materials.
 * Each update does nothing in AniModel; otherwise it follows the pivot, then takes the regions
 * from the selection in MainModel and from label_region in the other modes. Everything that lights
 * or clears a region goes through light_only, which is given the full list and sets the rest back
 * to normal.
 */
#include "viewer/mini_map.hpp"

#include <algorithm>

#include "core/global_state.hpp"
#include "engine/base/per_run.hpp"
#include "engine/render/screen.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

std::optional<std::string> CameraSynchronization::label_region;

namespace {

const PerRun kLabelRegion{CameraSynchronization::label_region};

constexpr Rect kLeftViewport{0, 0.06f, 0.1f, 0.17f};
constexpr Rect kRightViewport{0.86f, 0.06f, 0.1f, 0.17f};

}  // namespace

void CameraSynchronization::update() {
    if (PublicClass::currentModle == ModleChoose::AniModel) return;
    follow_pivot();
    if (PublicClass::currentModle == ModleChoose::MainModel) {
        follow_selection();
    } else if (label_region) {
        light_only({*label_region});
    }
}

void CameraSynchronization::follow_pivot() {
    if (!Interaction::instance) return;
    const Quat rotation = Interaction::instance->rotateAxis->rotation();
    if (rotation == followed_rotation_) return;  // or every frame would have to be drawn
    followed_rotation_ = rotation;
    node().set_rotation(rotation);
    // After the node's own turn, so that it undoes whatever turn the stand took from it.
    if (stand) stand->set_rotation(kNoRotation);
}

void CameraSynchronization::follow_selection() {
    if (!SceneModels::instance) return;
    std::vector<std::string> regions;
    for (const Model* model : SceneModels::instance->getSelects()) {
        // A structure counts only while its isSeleted is set and it has an info entry. Several in
        // one region add that region once.
        const ModelInfo* info = model && model->isSeleted ? PublicClass::info_of(model->name()) : nullptr;
        if (info && std::ranges::count(regions, info->littleMap) == 0) regions.push_back(info->littleMap);
    }
    light_only(regions);
}

void CameraSynchronization::light_only(const std::vector<std::string>& regions) {
    for (const auto& part : littleMap) {
        // The comparison serves as index: false picks the normal look, true the lit one.
        const MaterialPtr& look = littleMapTexture[std::ranges::count(regions, part->name()) > 0];
        if (part->material() != look) part->set_material(look);
    }
}

// In MainModel this lasts until the next update, which lights the regions of whatever is still
// selected.
void CameraSynchronization::clear_regions() {
    light_only({});
}

void CameraSynchronization::FlushLittleMapShow() {
    SceneModels::instance->set_Multi_Selection(false);
    clear_regions();
}

void CameraSynchronization::Rotate_screen() {
    const Vec3 angles = little_model->local_euler();
    // Rounded, because an angle read back from a rotation may be 179.99 instead of 180. Any other
    // angle leads to 180 and the left viewport, so repeated calls alternate between the two poses.
    const bool on_its_head = std::round(angles.z) == 180;
    little_model->set_local_euler({angles.x, angles.y, on_its_head ? -90 : 180});
    if (auto* camera = node().first_in_tree<Camera>()) camera->viewport = on_its_head ? kRightViewport : kLeftViewport;
}

void ChangeRenderTexture::start() {
    // The size is taken once, when the component starts.
    renderTexture->resize(screen().width(), screen().height());
}

}  // namespace tamri
