#pragma once

#include "app/scenes/model_scene.hpp"
#include "courseware/driver.hpp"
#include "courseware/pool.hpp"

// The pieces of the scene "LumeoPlayer", which the timed player and the presenter share. What lies over what is in
// courseware/stage.hpp.
namespace tamri {

/// It only serves while the scene is being built.
struct LessonScene {
    ModelView view;  ///< its camera has no backdrop, and draws over the page
    PPTResourcePool& pool;
    PPTController& driver;

    // Filled by `add_pause_menu`.
    Node* menu_bar = nullptr;  ///< along the bottom: "ContinueButton", the page buttons, the page slider
    Node* menu_top = nullptr;  ///< a row at the top right: "ExitButton" and the page's number
};

/// The pages, the pen, the question layer, the loading and buffering screens and the exit dialog, around a pool and a
/// driver that are on the node of `make_controller_canvas`.
LessonScene build_lesson_scene(PPTResourcePool& pool, PPTController& driver);
/// "ControllerCanvas", on which the pages lie.
Node& make_controller_canvas();
void add_pause_menu(LessonScene& scene);
/// What lets pages have a model; `build_lesson_scene` calls it.
void add_model_pages(LessonScene& scene);
/// The whole scene of the presenter flavour.
void build_presenter_scene();

/// A node that covers the page, in a canvas with Scaling::Wide.
Node& add_stage(Node& canvas);
/// All but the model page.
LessonTemplates lesson_templates();

}  // namespace tamri
