#pragma once

#include <sigc++/signal.h>
#include <vector>

#include "engine/render/line_renderer.hpp"
#include "engine/ui/graphics.hpp"

namespace tamri {

/// The free-hand pen over the model view. It sits on the camera that draws its strokes.
class dramline : public Component {
public:
    static inline Handle<dramline> instance;

    // Set by the scene.
    std::vector<Color> color;
    std::vector<Handle<ui::Graphic>> colorButton;  ///< the highlight of each colour's button
    Color lineColor = colors::kRed;
    float wighth = 0.05f;

    bool isCanDraw = false;
    std::vector<Handle<Node>> lines;
    sigc::signal<void()> DontRoate;

    void awake() override;
    void update() override;

    /// Switching the pen off also removes its strokes.
    void OpenOrCloseOperar(bool isPriceUI);
    void ChooseColor(int num);
    void ClearDrawLine();

private:
    void begin_stroke();

    Handle<LineRenderer> stroke_;
};

}  // namespace tamri
