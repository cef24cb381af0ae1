/*
 * Defines the viewer's components and joins signals at start: a given lesson package goes to
 * `unpack_at_start`, and `play_unpacked_lesson` runs whenever the scene "SceneSwitch" has loaded.
 */
#include "app/wiring.hpp"

#include "courseware/presenter/package.hpp"
#include "engine/scene/scenes.hpp"
#include "viewer/authoring.hpp"
#include "viewer/model.hpp"
#include "viewer/motion_muscles.hpp"
#include "viewer/startup_loader.hpp"

namespace tamri {

void connect_storeys() {
    define_model_component();
    define_motion_components();
    define_authoring_components();
    connect_host_commands();
    connect_frame_to_viewer();
    ManageModel::lesson_package_given.connect(&unpack_at_start);
    scenes().loaded.connect([](const std::string& scene) {
        if (scene == "SceneSwitch") play_unpacked_lesson();
    });
}

}  // namespace tamri
