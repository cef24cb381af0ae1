#pragma once

#include <sigc++/signal.h>
#include <string>

#include "engine/scene/component.hpp"

// Small components that scenes use to reach the host, or to hear the pointer.
namespace tamri {

/// Asks the host to show its button for related contents.
class SendMessgeEvent : public Component {
public:
    static inline Handle<SendMessgeEvent> Instance;

    void awake() override { Instance = this; }
    void ShowRelationAppButton();
};

/// Has the host open a web page.
class ToBrowser : public Component {
public:
    void OpenURLOnBrowser(const std::string& url);
    /// Opens the maker's site.
    void ToBrowserBtn();
};

/// Has the host lay its status bar, translucent, over the scene.
class AppStatusBar : public Component {
public:
    void start() override;
};

/// Tells what the pointer does to its node, naming the node, so that one handler can serve a whole list.
class UIEventListener : public Component {
public:
    using UIEventProxy = sigc::signal<void(Node&)>;

    UIEventProxy OnClick;
    UIEventProxy OnMouseEnter;
    UIEventProxy OnMouseExit;

    void awake() override;
};

}  // namespace tamri
