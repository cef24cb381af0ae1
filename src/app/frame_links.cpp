/*
 * Joins the frame's signals to the viewer code that answers them, so that neither side has to call
 * the other directly. connect_frame_to_viewer makes all the connections, and the work happens
 * later, as each signal fires. Loaded archives and texts go to the model registry, while the
 * leaving and returning signals clear temporary nodes.
 */
#include "app/wiring.hpp"
#include "core/debug_log.hpp"
#include "engine/os/heap.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/dispatcher.hpp"
#include "frame/harness.hpp"
#include "frame/leaving.hpp"
#include "frame/signals.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/registry.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/startup_loader.hpp"

namespace tamri {

void connect_frame_to_viewer() {
    FrameSignals& frame = frame_signals();
    frame.resources_ready.connect([](const auto& catalogue) { ManageModel::Instance->load_assets_A(catalogue); });
    frame.archive_loaded.connect([](Node& instance) {
        const auto models = instance.all_in_tree<Model>();
        DebugLog::DebugLogInfo(fmt::format("{}  总模型长度", models.size()));
        register_models(models);
    });
    frame.demo_loaded.connect([](Node& instance) {
        std::vector<std::string> names;
        for (const Model* model : instance.all_in_tree<Model>()) names.push_back(model->name());
        DemoRegistration::update_noun_toDB(names);
    });
    frame.texts_installed.connect(&ManageModel::UpdateModelInfo);
    frame.registry_outdated.connect(&rebuild_registry);
    frame.returning.connect([] {
        if (SceneModels::instance) SceneModels::destoryTempParent();
    });
    // What a content took is of more use to the host, once that content has been left.
    scenes().loaded.connect([returned = false](const std::string& scene) mutable {
        // The first load of the dispatcher's scene only sets the flag; the second and later ones
        // go on to release memory.
        if (scene != dispatcher_scene() || !std::exchange(returned, true)) return;
        AppOpera::Instance->after(0, os::release_free_memory);
    });
    // AnimationRotateY is shared state, so it is put back to 1 here rather than carried into the
    // next scene.
    frame.leaving_motion_scene.connect([] {
        Interaction::AnimationRotateY = 1;
        ManageModel::Destory_Transform_temp_child();
    });
}

}  // namespace tamri
