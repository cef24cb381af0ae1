#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "engine/base/log.hpp"
#include "engine/ui/controls.hpp"

// Aids for developers that show on the screen.
namespace tamri {

/// Shows the latest console lines. It flips between shown and hidden in every frame in which Backspace is down.
class Console : public Component {
public:
    bool IsShow = true;
    Handle<ui::ScrollView> view;
    Handle<ui::Label> text;

    /// The oldest lines are dropped once there are many.
    std::string Str();

    void on_enable() override;
    void on_disable() override { listener_.reset(); }
    void update() override;

private:
    std::mutex mutex_;  ///< lines come from any thread
    std::string lines_;
    std::optional<ConsoleListener> listener_;
};

/// A panel that opens five seconds after it is asked for, so that a stray tap does not reveal it at once.
class DebugPanel : public Component {
public:
    Handle<Node> DebugPanelObj;

    void OpenTimerFlag();
    void ClosePanel() { DebugPanelObj->set_active(false); }
    void Timer();
    void update() override;

private:
    bool OpenDebugValuePanel = false;
    bool OpenTimer = false;
    float timer = 0;
};

/// A canvas with both, for the rest of the run. A tap on the bottom right corner of the screen asks for the panel.
void make_development_overlay();

}  // namespace tamri
