#pragma once

namespace tamri {

/// Defines every scene, by calling each function below.
void define_scenes();

void define_startup_scenes();
void define_model_scene();
/// "UI_sign" and "UI_sign_all".
void define_label_scenes();
void define_lesson_scene();

}  // namespace tamri
