#pragma once

#include <sigc++/signal.h>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tamri {

/// A change of scene that is under way.
struct SceneRequest {
    /// Where `progress` waits until activation is allowed.
    static constexpr float kReady = 0.9f;

    std::string name;
    float progress = 0;
    bool allow_activation = true;
    bool done = false;
};

/// The scenes by name, and the change from one to the next. "Scenes/X" names the scene X.
///
/// A change happens at the start of a frame: every top node that is not persistent is destroyed, the new scene is
/// built, and then its components wake. A newer request replaces one that is still waiting.
class Scenes {
public:
    void define(std::string name, std::function<void()> build);
    bool exists(std::string_view name) const;

    /// Changes scene at the start of the next frame. Throws Error for an unknown name.
    void load(std::string_view name);
    /// The same, but one more frame is drawn first, and the request can hold the change back.
    std::shared_ptr<SceneRequest> load_async(std::string_view name);

    /// "" before the first scene.
    const std::string& active() const { return active_; }
    bool changing() const { return request_ != nullptr; }

    /// Raised once a scene's components are awake, before they start.
    sigc::signal<void(const std::string& name)> loaded;

private:
    friend class Engine;
    void advance();

    std::map<std::string, std::function<void()>, std::less<>> builders_;
    std::shared_ptr<SceneRequest> request_;
    std::string active_;
};

Scenes& scenes();

}  // namespace tamri
