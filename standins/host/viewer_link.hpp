#pragma once

#include <sigc++/signal.h>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/input/input.hpp"

struct tamri_viewer;

namespace tamri::host {

using Json = nlohmann::ordered_json;

/// Something that the viewer told the host.
struct Event {
    std::string name;
    Json data;

    /// A member of the payload as text; empty if there is none.
    std::string text(const std::string& member) const;
    /// The same for a member that is sent as hexadecimal UTF-16 units.
    std::string decoded(const std::string& member) const;
};

/// The embedded viewer: its C interface and its envelopes, and nothing of what they mean. Failures are Errors.
class ViewerLink {
public:
    ViewerLink(const Json& settings, const std::filesystem::path& data_folder);
    ~ViewerLink();
    ViewerLink(const ViewerLink&) = delete;
    ViewerLink& operator=(const ViewerLink&) = delete;

    void send(const std::string& command, const std::string& data = "");
    void input(const InputEvent& event);
    void resize(glm::ivec2 size);
    /// Returns whether it drew into the bound framebuffer.
    bool frame(float seconds);

    /// Raises the two signals below for what the viewer has said since the last call. Their slots may call anything.
    void deliver();
    sigc::signal<void(const Event& event)> told;
    sigc::signal<void(const std::string& name, const std::string& argument)> requested;
    /// Raised by `send`.
    sigc::signal<void(const std::string& command, const std::string& data)> sent;

private:
    void send_envelope(const Json& envelope);
    void open_envelope(std::string_view text);

    tamri_viewer* viewer_ = nullptr;
    std::deque<std::function<void()>> inbox_;
    int last_id_ = 0;
};

}  // namespace tamri::host
