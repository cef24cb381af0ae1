#pragma once

namespace tamri {

/// Defines every scene, by calling each function below.
void define_scenes();

void define_startup_scenes();
void define_model_scene();

}  // namespace tamri
