/*
 * Joins the host's interface and the viewer into one frame loop and one stream of input. Each
 * frame draws the viewer into a texture that the shell shows, delivers the viewer's events, and
 * then draws the interface around it. Input goes to the interface first and then, by rules that
 * differ for each kind of event, to the viewer in its own coordinates. Requests from either side
 * leave through one signal, with their wishes for a keyboard merged.
 */
#include "host/host.hpp"

#include <fmt/format.h>
#include <sigc++/adaptors/track_obj.h>

#include "engine/os/host_requests.hpp"
#include "engine/scene/workers.hpp"

namespace tamri::host {
namespace {

/// The left button acts as this finger. Real ones have ids from 0.
constexpr int kMouseFinger = 1000;
/// Some scenes never say "title", and neither does a content that failed to load.
constexpr float kLongestOpening = 30;

// Flushed at once, so that a program reading the trace through a pipe does not wait for a full
// buffer.
void print_now(std::string_view what, std::string_view name) {
    fmt::print("{} {}\n", what, name);
    std::fflush(stdout);
}

}  // namespace

// The session keeps a reference to viewer_ and the shell one to session_, so these members must
// stay declared in that order.
Host::Host(const HostOptions& options, Surface surface, glm::ivec2 size)
    : engine_({.width = size.x, .height = size.y, .surface = surface}),
      viewer_(options.settings, options.data_folder),
      session_(viewer_, options.catalogue),
      shell_(session_),
      mouse_is_finger_(!options.presents()),
      trace_(options.trace) {
    viewer_.requested.connect([this](auto& name, auto& argument) { forward_request(viewer_typing_, name, argument); });
    // This signal is not the host's own and can outlive it. Tracking session_ drops the connection
    // when the session is destroyed.
    os::host_requests().connect(sigc::track_obj(
        [this](auto& name, auto& argument) { forward_request(host_typing_, name, argument); }, session_));
    shell_.turn_wanted.connect([this] { requested("orientation", screen().landscape() ? "portrait" : "landscape"); });
    if (trace_) viewer_.told.connect([](const Event& event) { print_now("event", event.name); });
    session_.use_english(options.english);
    // Before the viewer's greeting the session only notes the entry; it sends the record once
    // "isStart" has come.
    if (options.open) session_.open(*options.open);
}

bool Host::frame(float seconds) {
    const TexturePtr& picture = shell_.viewer_picture();
    const glm::ivec2 size = shell_.viewer_rect().size();
    if (size != glm::ivec2(picture->width(), picture->height())) {
        picture->resize(size.x, size.y);
        viewer_.resize(size);
    }
    // The result goes to draw_into and is also kept for busy().
    screen().draw_into(picture, [&] { return viewer_drew_ = viewer_.frame(seconds); });
    viewer_.deliver();
    // Counted after the events are delivered, so a "title" that came in this frame already sets it
    // back to 0.
    opening_seconds_ = session_.stage() == Session::Stage::Opening ? opening_seconds_ + seconds : 0;

    const bool drawn = engine_.frame(seconds);
    if (drawn && trace_) trace_screen();
    return drawn;
}

// An opening counts for its first 30 seconds only; otherwise a scene without a "title" would keep
// the host busy for as long as it is open.
bool Host::busy() const {
    const bool opening = session_.stage() == Session::Stage::Opening && opening_seconds_ < kLongestOpening;
    return opening || viewer_drew_ || workers().busy();
}

void Host::input(const InputEvent& event) {
    tamri::input().push(event);
    std::visit([this](const auto& kind) { pass_on(kind); }, event);
}

void Host::pass_on(const MouseMoveEvent& event) {
    pointer_ = event.position;
    // While the left button acts as a finger, its moves become touches and no mouse move is sent.
    if (fingers_.contains(kMouseFinger)) {
        pass_on(TouchEvent{kMouseFinger, TouchPhase::Moved, pointer_});
    } else if (over_viewer(pointer_) || !buttons_.empty()) {
        // Relative to the viewer's corner: with the rectangle at (100, 0), a pointer at (500, 300)
        // arrives as (400, 300). A held button keeps the moves coming outside it, so a drag can go
        // on there.
        viewer_.input(MouseMoveEvent{pointer_ - shell_.viewer_rect().min()});
    }
}

// A press counts only over the viewer and is noted in buttons_. Its release is passed on wherever
// the pointer is by then, and a release without a noted press is dropped.
void Host::pass_on(const MouseButtonEvent& event) {
    if (event.button == 0 && mouse_is_finger_) {
        pass_on(TouchEvent{kMouseFinger, event.down ? TouchPhase::Began : TouchPhase::Ended, pointer_});
    } else if (event.down ? over_viewer(pointer_) && buttons_.insert(event.button).second
                          : buttons_.erase(event.button)) {
        viewer_.input(event);
    }
}

void Host::pass_on(const WheelEvent& event) {
    if (over_viewer(pointer_)) viewer_.input(event);
}

void Host::pass_on(const TouchEvent& event) {
    if (event.phase == TouchPhase::Began && over_viewer(event.position)) fingers_.insert(event.id);
    // A finger that went down elsewhere is ignored for its whole stroke, even if it slides over
    // the viewer.
    if (!fingers_.contains(event.id)) return;
    viewer_.input(TouchEvent{event.id, event.phase, event.position - shell_.viewer_rect().min()});
    // Erased after the event is passed on, so the viewer still gets the end of the stroke.
    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) fingers_.erase(event.id);
}

void Host::pass_on(const KeyEvent& event) {
    // A release always goes through: the viewer may have been left while the key was down.
    if (!event.down || (shell_.shows_viewer() && !host_typing_)) viewer_.input(event);
}

// Takes each kind of input event that has no overload of its own, so a kind added later also lands
// here.
void Host::pass_on(const auto& typing) {
    if (shell_.shows_viewer() && !host_typing_) viewer_.input(typing);
}

/// The keyboard stays up for as long as a field of either side has the focus.
void Host::forward_request(bool& typing, const std::string& name, const std::string& argument) {
    if (name != "text_input") return requested(name, argument);
    // `typing` is one of the two flags, so it must be set before both are read. If the viewer says
    // "off" while a host field has the focus, "on" is sent.
    typing = argument == "on";
    requested(name, host_typing_ || viewer_typing_ ? "on" : "off");
}

void Host::trace_screen() {
    const CatalogueEntry* content = session_.content();
    const std::string shown = content ? content->id() : shell_.shows_viewer() ? "viewer" : "catalogue";
    if (std::exchange(traced_screen_, shown) != shown) print_now("screen", shown);
}

}  // namespace tamri::host
