#pragma once

#include "engine/ui/graphics.hpp"

namespace tamri {

/// What a model scene shows while its archives load. It sits on the main camera; without a panel it shows nothing.
class AsyncLoadModel : public Component {
public:
    static inline Handle<AsyncLoadModel> instance;

    // Set by the scene.
    Handle<Node> showInfo;  ///< the panel, which is destroyed once the scene runs
    Handle<ui::Label> text;
    Handle<ui::Panel> img;                             ///< the progress bar
    std::vector<Handle<Node>> needCloseWhenAsyncLoad;  ///< hidden while loading
    Handle<Node> missing_notice;                       ///< says that the content is not all on the device

    void show_message(ui::Phrase message);
    /// The progress text and bar, which never go beyond 90 %.
    void show_progress(float fraction);
    void close_message();
    /// False when loading begins, true when it is over. It also arrives as a named message.
    void toggleOther(bool flag);

    void awake() override { instance = this; }
    bool receive(std::string_view message, const std::any& argument) override;

private:
    bool isfirst = true;
};

/// Gives `display` its panel "LoadingPanel", with text and bar, and its notice, in the middle of `canvas`.
void build_loading_display(AsyncLoadModel& display, Node& canvas);

}  // namespace tamri
