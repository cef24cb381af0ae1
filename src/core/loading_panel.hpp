#pragma once

#include <sigc++/signal.h>
#include <functional>
#include <vector>

#include "engine/ui/controls.hpp"

namespace tamri {

/// The panel that shows how far a long step has come. Its owners find it on the node "LoadingCanvas".
class ShowProgress : public Component {
public:
    Handle<ui::Label> Title;
    Handle<ui::Label> progress;        ///< the percentage
    Handle<ui::Panel> progressSlider;  ///< the bar
    Handle<Node> canvas_obj;           ///< what is shown and hidden
    Handle<ui::Button> Back_btn;       ///< hidden unless the scene has a use for it

    /// From 0 to 1. Owners write it, and the panel shows it every frame until it is all but complete.
    float current_progress = 0;
    /// Only the title is kept up to date.
    bool no_progress = false;

    bool StartLoad() const { return startload_; }
    /// Shows the panel, at the start of a step. What the back button does is up to the scene.
    void Set_Progress(ui::Phrase title, const std::function<void()>& callBackbutton = {});
    /// Shows `value` at once.
    void SetProgressValue(float value);
    /// Hides the panel and empties the bar.
    void StopLoad();
    void CloseProgress();
    /// Keeps the page and its back button, but takes away the title and the bar: nothing is loading any more.
    void EndWithoutProgress();

    void update() override;

private:
    bool startload_ = false;
};

/// Builds "LoadingCanvas", a whole page that stays hidden until its first `Set_Progress`.
ShowProgress& make_loading_panel();
/// The app's emblem and name, as a column. `logo` is "Download_Logo" or "Switch_Logo".
Node& make_emblem(Node& parent, const std::string& logo);

/// Fills a picture as far as a slider stands.
class ImageProgress : public Component {
public:
    Handle<ui::Panel> image;
    Handle<ui::Slider> ProgreesSlider;

    void start() override;
    void ChangeValue() { image->set_amount(ProgreesSlider->value()); }
};

/// Spins its node.
class RotateUI : public Component {
public:
    explicit RotateUI(float speed = 0.5f) : speed(speed) {}

    float speed;  ///< degrees a frame

    void update() override;
};

/// A film that loops its beginning while a scene loads, and after `Close` plays on to its end and destroys its node.
class testPlayLoad : public Component {
public:
    Handle<ui::Picture> image;  ///< by default the node's own
    std::vector<TexturePtr> animationSprites;
    bool isClose = false;
    sigc::signal<void()> ended;

    int AnimationAmount() const { return static_cast<int>(animationSprites.size()); }
    void Close() { isClose = true; }

    void start() override;

private:
    Task<> play();
};

}  // namespace tamri
