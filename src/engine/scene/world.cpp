/*
 * Calls the hooks of components and carries out delayed destruction. enrol() lists a component
 * under each update hook that it has, and run() first lets pending starts happen, then calls one
 * hook over one list. Lists hold handles that may turn empty, so they are tested before use and
 * cleared out after a pass. Destroyed objects stay in their own lists until free_destroyed().
 */
#include "engine/scene/world.hpp"

#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/clock.hpp"

namespace tamri {

void throw_empty_handle(const std::source_location& where) {
    detail::throw_misuse(where, "an object that it needs is missing or has been destroyed");
}

World::World() : root_(new Node("", nullptr)) {}

void World::call(Component& component, void (Component::*hook)()) {
    try {
        (component.*hook)();
    } catch (...) {
        report_exception(fmt::format("a hook of \"{}\"", component.name()));
    }
}

void World::enrol(Component& component) {
    if (component.hooks_.fixed_update) fixed_updating_.emplace_back(component);
    if (component.hooks_.update) updating_.emplace_back(component);
    if (component.hooks_.late_update) late_updating_.emplace_back(component);
}

void World::run_starts() {
    // A start may switch on more components, which then start in the same pass.
    while (!starting_.empty()) {
        for (const auto& component : std::exchange(starting_, {})) {
            if (!component || !component->running_ || component->started_) continue;
            // Set before the call, so a start that throws is not tried again.
            component->started_ = true;
            call(*component, &Component::start);
        }
    }
}

void World::run(Components& components, void (Component::*hook)()) {
    run_starts();
    // A hook may enrol more components and reallocate the list, hence the index. The count is
    // fixed, so newcomers wait for the next pass.
    for (std::size_t i = 0, count = components.size(); i < count; ++i) {
        Component* component = components[i];
        if (component && component->running_ && component->started_) call(*component, hook);
    }
    std::erase(components, nullptr);
}

void World::destroy_doomed() {
    for (std::size_t i = 0; i < doomed_.size(); ++i) {
        Node* node = doomed_[i].node;
        if (node && doomed_[i].time <= frame_clock().time) node->destroy_now();
    }
    // Goes by the empty handle and not by the time, so a node that was destroyed earlier in
    // another way leaves the list too.
    std::erase_if(doomed_, [](const Doomed& doomed) { return !doomed.node; });
}

void World::destroy_scene() {
    for (Node* node : root_->children()) {
        if (!node->persistent_) node->destroy_now();
    }
}

void World::destroy_all() {
    destroy_scene();
    while (root_->child_count() > 0) root_->destroy_children_now();
    free_destroyed();
}

void World::free_destroyed() {
    // The list is emptied before the destructors run, so whatever they add to it lands in a fresh
    // one.
    std::exchange(destroyed_components_, {}).clear();
    std::exchange(destroyed_nodes_, {}).clear();
}

WakeLater::WakeLater() {
    ++world().wake_holds_;
}

// Holds nest: with two alive, the end of the first only lowers the count to 1, and the end of the
// second refreshes all that gathered.
WakeLater::~WakeLater() {
    if (--world().wake_holds_ > 0) return;
    for (const auto& component : std::exchange(world().waking_, {})) {
        if (component) component->refresh();
    }
}

}  // namespace tamri
