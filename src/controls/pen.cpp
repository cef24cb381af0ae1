/*
 * Draws free-hand strokes with the pen's own camera: a press opens a new line, holding the button
 * extends it, and switching the pen off clears them all.
 */
#include "controls/pen.hpp"

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"

namespace tamri {
namespace {

/// How far in front of the pen's camera the strokes lie.
constexpr float kStrokeDepth = 15;

}  // namespace

void dramline::awake() {
    instance = this;
}

void dramline::update() {
    if (!isCanDraw || input().over_interface()) return;
    if (input().button_pressed(0)) begin_stroke();
    if (!input().button_held(0)) stroke_ = nullptr;
    if (stroke_) stroke_->add_point(node().require<Camera>().screen_to_world({input().pointer(), kStrokeDepth}));
}

void dramline::begin_stroke() {
    Node& line = node().add_child("Stroke");
    stroke_ = line.add<LineRenderer>(LineRenderer::Style{.color = lineColor, .width = wighth, .on_top = true});
    lines.emplace_back(line);
}

void dramline::OpenOrCloseOperar(bool isPriceUI) {
    isCanDraw = isPriceUI;
    node().require<Camera>().set_enabled(isCanDraw);
    if (!isCanDraw) ClearDrawLine();
}

void dramline::ChooseColor(int num) {
    // `at` throws on a number outside `color`, before any highlight has changed.
    lineColor = color.at(num);
    for (int i = 0; i < std::ssize(colorButton); ++i) colorButton[i]->set_enabled(i == num);
}

void dramline::ClearDrawLine() {
    // The list is emptied first, and strokes whose node is already gone are passed over.
    for (Node* line : std::exchange(lines, {})) {
        if (line) line->destroy();
    }
    // The first colour becomes the current one again.
    ChooseColor(0);
}

}  // namespace tamri
