#pragma once

namespace tamri {

class AppOpera;
class Node;

/// The dispatcher with its loading panel and its notice, and with its black cover on `canvas`.
AppOpera& build_dispatcher(Node& canvas);

/// Defines every scene, by calling each function below.
void define_scenes();

void define_startup_scenes();
void define_model_scene();
void define_acupoint_scene();
void define_ar_scene();
/// "UI_sign" and "UI_sign_all".
void define_label_scenes();
void define_lesson_scene();
void define_motion_scene();
void define_small_scenes();
void define_exam_scene();
void define_trigger_point_scene();
void define_pathology_scene();
void define_class_scene();

}  // namespace tamri
