/*
 * Assembles the viewer and carries texts between the host and the engine. Construction checks the
 * settings, makes the data folder, connects the host and loads the first scene, while the work
 * itself begins with the first frame. Texts from the host gather in inbox_ and are delivered at
 * the end of a frame, or at once if the viewer is idle. The flag busy_ marks the time in which
 * host callbacks may run.
 */
#include "app/application.hpp"

#include <filesystem>
#include <map>
#include <random>

#include "app/scenes/scenes.hpp"
#include "app/wiring.hpp"
#include "core/host_bridge.hpp"
#include "engine/base/error.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/leaving.hpp"

namespace tamri {
namespace {

Surface surface_named(const std::string& name) {
    if (name == "host") return Surface::Host;
    if (name == "offscreen") return Surface::Offscreen;
    if (name == "none") return Surface::None;
    throw Error("there is no surface \"{}\"", name);
}

EngineOptions engine_options(const Settings& settings) {
    if (!Application::is_screen_size(settings.width, settings.height)) {
        throw Error("no screen is {} by {} pixels", settings.width, settings.height);
    }
    // A seed of 0 asks for a new random one; any other number is used as it is.
    return {.width = settings.width,
            .height = settings.height,
            .surface = surface_named(settings.surface),
            .seed = settings.seed != 0 ? settings.seed : std::random_device()()};
}

void make_data_folder(const std::string& folder) {
    std::error_code failure;
    // A folder that already exists is no failure here.
    std::filesystem::create_directories(folder, failure);
    if (failure) throw Error("cannot make the data folder {}: {}", folder, failure.message());
}

/// Sets a flag for the length of a scope.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    // The flag is lowered, not restored, so these scopes must not nest. Application::send tests
    // busy_ first, and the C interface refuses a call or a frame while it is up.
    ~Raised() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

// The engine's options are taken from settings here, before the body moves them away. An unusable
// size or surface therefore throws before there is an engine or a folder.
Application::Application(Settings settings, Host host) : host_(std::move(host)), engine_(engine_options(settings)) {
    make_data_folder(settings.data_folder);
    install_settings(std::move(settings));
    if (host_.on_text) VornMessageManager::outgoing.connect(host_.on_text);
    if (host_.on_request) os::host_requests().connect(host_.on_request);

    connect_storeys();
    define_scenes();
    scenes().load("DownLoadCommonData");
}

/// The host hears nothing of the teardown.
Application::~Application() {
    VornMessageManager::outgoing.clear();
    os::host_requests().clear();
}

bool Application::is_screen_size(int width, int height) {
    constexpr int kLongestSide = 8192;
    return std::min(width, height) > 0 && std::max(width, height) <= kLongestSide;
}

void Application::send(std::string text) {
    inbox_.push_back(std::move(text));
    // The text stays queued in both cases. Inside a callback, the deliver_texts already running or
    // the one at the end of the frame takes it, which also keeps texts in the order they came.
    if (busy_ || frame_clock().frame == 0) return;
    const Raised busy(busy_);
    deliver_texts();
}

bool Application::call(std::string_view name, const std::string& text) {
    // This question alone is answered before the first frame and without raising busy_. The other
    // entries always return false.
    if (name == "isVornPlaying") return GetMessage::isVornPlaying();
    static const std::map<std::string_view, void (*)(const std::string&)> kEntries = {
        {"onMessage", VornMessageManager::onMessage},
        {"GetAppAssets", GetMessage::GetAppAssets},
        {"LoadReasource", GetMessage::LoadReasource}};
    const auto entry = kEntries.find(name);
    if (entry == kEntries.end()) throw Error("there is no entry \"{}\"", name);
    if (frame_clock().frame == 0) throw Error("the viewer has not run a frame yet");
    const Raised busy(busy_);
    entry->second(text);
    return false;
}

bool Application::frame(float seconds) {
    const Raised busy(busy_);
    const bool drawn = engine_.frame(seconds);
    // Texts come after the engine's frame, so what they change is first seen by the engine in the
    // next one.
    deliver_texts();
    return drawn;
}

void Application::deliver_texts() {
    while (!inbox_.empty()) {
        const std::string text = std::move(inbox_.front());
        // Removed before it is handled, since handling may append to inbox_ through send. If the
        // handler throws, this text is not repeated and the rest wait for the next delivery.
        inbox_.pop_front();
        VornMessageManager::onRNMessage(text);
    }
}

}  // namespace tamri
