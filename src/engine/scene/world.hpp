#pragma once

#include <memory>
#include <vector>

#include "engine/scene/node.hpp"

namespace tamri {

/// Holds the scene graph, calls its hooks, and frees what was destroyed. Internal to the engine.
class World {
public:
    World();

    /// The unnamed parent of the top nodes.
    Node& root() { return *root_; }
    int node_count() const { return root_->tree(Inactive::Include).size() - 1; }

    void run_starts();
    void run_fixed_updates() { run(fixed_updating_, &Component::fixed_update); }
    void run_updates() { run(updating_, &Component::update); }
    void run_late_updates() { run(late_updating_, &Component::late_update); }
    void destroy_doomed();
    void destroy_scene();
    void destroy_all();
    /// Only safe while no hook or task is on the call stack.
    void free_destroyed();

    /// Calls one hook; an exception is logged with the node's name.
    static void call(Component& component, void (Component::*hook)());

private:
    friend class Component;
    friend class Node;
    friend class WakeLater;
    using Components = std::vector<Handle<Component>>;

    struct Doomed {
        Handle<Node> node;
        double time;
    };

    void enrol(Component& component);
    void run(Components& components, void (Component::*hook)());

    std::unique_ptr<Node> root_;
    int wake_holds_ = 0;
    Components waking_, starting_, fixed_updating_, updating_, late_updating_;
    std::vector<Doomed> doomed_;
    std::vector<std::unique_ptr<Node>> destroyed_nodes_;
    std::vector<std::unique_ptr<Component>> destroyed_components_;
};

World& world();

}  // namespace tamri
