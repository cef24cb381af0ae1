/*
 * Keeps scene builders by name and carries out the change from one scene to the next. Asking for a
 * scene only stores a request; advance later destroys the old scene, builds the new one and raises
 * loaded.
 */
#include "engine/scene/scenes.hpp"

#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/world.hpp"

namespace tamri {
namespace {

std::string_view plain_name(std::string_view name) {
    constexpr std::string_view kFolder = "Scenes/";
    return name.starts_with(kFolder) ? name.substr(kFolder.size()) : name;
}

}  // namespace

void Scenes::define(std::string name, std::function<void()> build) {
    builders_[std::move(name)] = std::move(build);
}

bool Scenes::exists(std::string_view name) const {
    return builders_.contains(plain_name(name));
}

void Scenes::load(std::string_view name) {
    load_async(name)->progress = SceneRequest::kReady;
}

std::shared_ptr<SceneRequest> Scenes::load_async(std::string_view name) {
    if (!exists(name)) throw Error("there is no scene \"{}\"", name);
    request_ = std::make_shared<SceneRequest>(SceneRequest{.name = std::string(plain_name(name))});
    return request_;
}

void Scenes::advance() {
    if (!request_) return;
    // The earlier progress decides: load_async starts at 0, so its first pass only raises it to
    // 0.9, while load begins there and passes at once.
    const bool ready = std::exchange(request_->progress, SceneRequest::kReady) >= SceneRequest::kReady;
    if (!ready || !request_->allow_activation) return;

    // Cleared before building, so a scene that asks for another one leaves a new request behind.
    const auto request = std::exchange(request_, nullptr);
    world().destroy_scene();
    world().free_destroyed();
    active_ = request->name;
    guarded("building " + active_, [&] {
        const WakeLater whole_scene;
        builders_.at(active_)();
    });
    request->progress = 1;
    request->done = true;
    guarded("entering " + active_, [&] { loaded(active_); });
}

}  // namespace tamri
