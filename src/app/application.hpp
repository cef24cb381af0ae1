#pragma once

#include <deque>
#include <functional>
#include <string>

#include "core/settings.hpp"
#include "engine/engine.hpp"

namespace tamri {

/// The whole viewer: an engine with every scene defined and every storey connected. tamri.h is a thin coat on it.
class Application {
public:
    /// See tamri_host in tamri.h.
    struct Host {
        std::function<void(const std::string& text)> on_text;
        std::function<void(const std::string& name, const std::string& argument)> on_request;
    };

    /// Throws Error for an unusable data folder or surface. The host hears nothing before the first frame.
    Application(Settings settings, Host host);
    ~Application();

    static bool is_screen_size(int width, int height);

    /// Hands the bridge one text. One that comes before the first frame, or from inside a callback, waits its turn.
    void send(std::string text);
    /// One of the entries that older hosts call by name. Throws Error for an unknown one.
    bool call(std::string_view name, const std::string& text);
    /// Returns whether the frame was drawn.
    bool frame(float seconds);

    const Engine& engine() const { return engine_; }
    /// Whether the caller is inside one of the host's callbacks.
    bool busy() const { return busy_; }

private:
    void deliver_texts();

    Host host_;
    Engine engine_;
    std::deque<std::string> inbox_;
    bool busy_ = false;
};

}  // namespace tamri
