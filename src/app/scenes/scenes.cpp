/*
 * Gathers the define functions of the scene files behind one call, which runs them one after
 * another.
 */
#include "app/scenes/scenes.hpp"

namespace tamri {

void define_scenes() {
    define_startup_scenes();
    define_model_scene();
    define_acupoint_scene();
    define_ar_scene();
    define_label_scenes();
    define_trigger_point_scene();
    define_pathology_scene();
    define_lesson_scene();
    define_motion_scene();
    define_small_scenes();
    define_exam_scene();
    define_class_scene();
}

}  // namespace tamri
