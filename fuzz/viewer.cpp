/*
 * Drives a whole application without a window, by sending it host texts and running frames until
 * an expected event or state appears. The sample services run beside it and supply the catalogue
 * and the contents. Waiting goes through run_until, which reads the texts gathered in events_, so
 * these are cleared before each request whose answer matters. When a content cannot be left or
 * opened, the application is replaced by a new one through start.
 */
#include "fuzz/viewer.hpp"

#include "drive/driver.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/workers.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/box.hpp"
#include "engine/ui/controls.hpp"
#include "services/content_layout.hpp"

namespace tamri::fuzz {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 0.1f;
/// Frames in which the workers had nothing to do, after which nothing more is expected to happen.
constexpr int kIdleFrames = 60;

bool at_dispatcher() {
    return scenes().active() == "SceneSwitch" && !scenes().changing();
}

}  // namespace

Viewer::Viewer() {
    const std::string catalogue = read_text_file(sample_content_folder() / services::kCatalogueFile);
    // The mark in the catalogue stands where the server's address belongs, so it is replaced
    // before parsing and the records point at services_.
    for (const Json& entry : parse_json(replace_all(catalogue, services::kServerMark, services_.base_address()))) {
        records_[entry["app"]["app_id"]] = entry["app"];
    }
    start();
}

void Viewer::start() {
    Settings settings{.data_folder = scratch_folder() / "data",
                      .width = 640,
                      .height = 360,
                      .surface = "none",
                      .seed = 1,
                      .memory_mb = 4096,
                      .server = services_.base_address()};
    settings.timeouts = {.blocking = 30, .download_attempts = 1, .catalogue = 1e4f};
    // The old application must be gone before the new one is built: its destructor clears the
    // shared signals that the new constructor connects to.
    application_.reset();
    events_.clear();
    open_id_.clear();
    application_.emplace(settings, Application::Host{[this](const std::string& text) { events_.push_back(text); }});
    scenes().loaded.connect([this](const std::string&) { open_id_.clear(); });
    require(run_until([this] { return heard("isStart"); }), "the viewer starts");
    send(host_command("initStart"));
    require(run_until(at_dispatcher), "the viewer gets ready for a content");
}

bool Viewer::open(const Json& record) {
    if (!at_dispatcher()) send(host_command("back"));
    // Some scenes are left by a button of their own, and a hostile record may have led anywhere.
    if (!run_until(at_dispatcher)) start();
    frames(1);
    // Cleared only after the previous content has been left, so that a title heard below belongs
    // to this record.
    events_.clear();
    send(host_command("app", record.dump()));
    return run_until([this] { return heard("title"); });
}

void Viewer::stay_in(const std::string& id) {
    events_.clear();
    if (id == open_id_) return;
    if (!open(record(id))) {
        start();
        require(open(record(id)), "a sample content opens");
    }
    frames(2);
    // Set after the opening and two more frames, because every scene that loads clears it. A later
    // load, such as one caused by a tap, makes the next call open the content again.
    open_id_ = id;
}

void Viewer::frames(int count) {
    for (int i = 0; i < count; ++i) {
        application_->frame(kFrame);
        workers().wait_for_result(Clock::now() + 100ms);
    }
}

void Viewer::tap_button(unsigned number) {
    const auto buttons = world().root().all_in_tree<ui::Button>();
    // The number wraps round: with three buttons, 7 taps the one at index 1. Without buttons there
    // is nothing to divide by, so nothing is tapped.
    if (!buttons.empty()) tap(ui::Box::of(buttons[number % buttons.size()]->node()).screen_rect().centre());
}

void Viewer::tap(Vec2 point) {
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) input().push(TouchEvent{0, phase, point});
    frames(2);
}

bool Viewer::run_until(const std::function<bool()>& condition) {
    // Only frames after which the workers are not busy count as idle, so a long download does not
    // use up the patience. The count is never set back, and the condition is tested once more
    // before giving up.
    for (int idle = 0; !condition(); idle += !workers().busy()) {
        if (idle > kIdleFrames) return false;
        frames(1);
    }
    return true;
}

bool Viewer::heard(std::string_view event) const {
    return std::ranges::any_of(events_, [&](const std::string& text) { return open_envelope(text)["name"] == event; });
}

}  // namespace tamri::fuzz
