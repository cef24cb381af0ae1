#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/scene/component.hpp"

namespace tamri {

/// Whether a search also looks at nodes that are switched off.
enum class Inactive { Skip, Include };
/// What stays as it is when a node gets another parent.
enum class Keep { World, Local };
/// A node's layer is below this.
inline constexpr int kLayerCount = 32;

namespace detail {

// Whether a component class leaves a frame hook as Component has it. Only the hooks that a class overrides are called.
using InheritedHook = void (Component::*)();
template <class T>
concept InheritsStart = std::same_as<decltype(&T::start), InheritedHook>;
template <class T>
concept InheritsFixedUpdate = std::same_as<decltype(&T::fixed_update), InheritedHook>;
template <class T>
concept InheritsUpdate = std::same_as<decltype(&T::update), InheritedHook>;
template <class T>
concept InheritsLateUpdate = std::same_as<decltype(&T::late_update), InheritedHook>;

}  // namespace detail

/// One object of the scene graph, in the 3D world or the interface. A node owns its children and components;
/// everything else holds a Handle. Main thread only.
class Node final : public Object {
public:
    ~Node();

    Node& add_child(std::string name);

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    /// From 0 to 31; cameras and rays choose nodes by it. A new child takes its parent's. Another number is a misuse.
    int layer() const { return layer_; }
    void set_layer(int layer);

    /// The node's own switch.
    bool active() const { return active_; }
    /// Whether the node and all its ancestors are on.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    // Hierarchy

    /// Null for a node at the top of the scene.
    Node* parent() const;
    void set_parent(Node* parent, Keep keep = Keep::World);
    /// Whether this is `ancestor` or lies below it.
    bool is_within(const Node& ancestor) const;
    int child_count() const { return static_cast<int>(children_.size()); }
    /// Refuses an index out of range as a misuse.
    Node& child(int index) const;
    /// A copy, so that the hierarchy may change while it is walked.
    std::vector<Node*> children() const;
    /// This node and all below it, parents first.
    std::vector<Node*> tree(Inactive inactive = Inactive::Skip);
    int sibling_index() const;
    /// An index past the end means the last place.
    void set_sibling_index(int index);
    /// The child at a path such as "Panel/Title", on or off; null when there is none.
    Node* find(std::string_view path) const;
    /// The first node of that name anywhere below, on or off.
    Node* find_below(std::string_view name) const;

    // Transform. What is not called local is in the world.

    const Transform& local() const { return local_; }
    void set_local(const Transform& transform);
    Vec3 local_position() const { return local_.position; }
    void set_local_position(Vec3 position);
    Quat local_rotation() const { return local_.rotation; }
    void set_local_rotation(Quat rotation);
    Vec3 local_euler() const { return to_euler(local_.rotation); }
    void set_local_euler(Vec3 degrees) { set_local_rotation(from_euler(degrees)); }
    Vec3 local_scale() const { return local_.scale; }
    void set_local_scale(Vec3 scale);

    const Mat4& world_matrix() const;
    Vec3 position() const { return world_matrix()[3]; }
    void set_position(Vec3 position);
    Quat rotation() const;
    void set_rotation(Quat rotation);
    Vec3 euler() const { return to_euler(rotation()); }
    void set_euler(Vec3 degrees) { set_rotation(from_euler(degrees)); }

    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 to_world(Vec3 local_point) const { return world_matrix() * Vec4(local_point, 1); }
    Vec3 to_local(Vec3 world_point) const;
    /// Moves along the node's own axes.
    void translate(Vec3 offset) { set_position(position() + rotation() * offset); }
    void look_at(Vec3 target, Vec3 up = {0, 1, 0}) { set_rotation(look_rotation(target - position(), up)); }

    // Components

    /// The component wakes at once if the node is active, unless a WakeLater lives (as it does while a scene is built).
    template <std::derived_from<Component> T, class... Arguments>
    T& add(Arguments&&... arguments) {
        auto component = std::make_unique<T>(std::forward<Arguments>(arguments)...);
        T& added = *component;
        attach(std::move(component), hooks_of<T>());
        return added;
    }
    /// The node's first T, or null.
    template <class T>
    T* get() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }
    /// The node's first T. That it has none is a misuse.
    template <class T>
    T& require() const {
        if (T* found = get<T>()) return *found;
        throw_missing_component(std::source_location::current());
    }
    template <class T>
    T& get_or_add() {
        T* found = get<T>();
        return found ? *found : add<T>();
    }
    /// The T of this node and of every node below it, parents first.
    template <class T>
    std::vector<T*> all_in_tree(Inactive inactive = Inactive::Skip) {
        std::vector<T*> all;
        for (Node* node : tree(inactive)) {
            if (T* found = node->get<T>()) all.push_back(found);
        }
        return all;
    }
    template <class T>
    T* first_in_tree(Inactive inactive = Inactive::Skip) {
        const auto all = all_in_tree<T>(inactive);
        return all.empty() ? nullptr : all.front();
    }
    /// The T of this node or of its nearest ancestor that has one.
    template <class T>
    T* first_upwards() const {
        if (T* found = get<T>()) return found;
        return parent_ ? parent_->first_upwards<T>() : nullptr;
    }

    // Named messages reach the components of active nodes (Component::receive). Each returns whether one knew it.

    bool send(std::string_view message, const std::any& argument = {});
    bool send_upwards(std::string_view message, const std::any& argument = {});
    bool broadcast(std::string_view message, const std::any& argument = {});

    // Lifetime

    /// Destroys the node and all below it before this frame is drawn.
    void destroy();
    void destroy_after(float delay);
    void destroy_now();
    void destroy_children_now();
    /// Lets a node at the top of the scene outlive changes of scene.
    void make_persistent() { persistent_ = true; }

private:
    friend class Component;
    friend class World;

    Node(std::string name, Node* parent);

    template <class T>
    static constexpr Component::FrameHooks hooks_of() {
        return {!detail::InheritsStart<T>, !detail::InheritsFixedUpdate<T>, !detail::InheritsUpdate<T>,
                !detail::InheritsLateUpdate<T>};
    }

    [[noreturn]] void throw_missing_component(const std::source_location& where) const;
    void attach(std::unique_ptr<Component> component, Component::FrameHooks hooks);
    std::unique_ptr<Node> detach();
    std::vector<Component*> components() const;
    void collect_tree(Inactive inactive, std::vector<Node*>& nodes);
    void collect_switched(std::vector<Component*>& switched);
    void refresh_activity();
    void transform_changed();
    void children_changed();

    std::string name_;
    std::string tag_;
    Node* parent_;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform local_;
    mutable Mat4 world_matrix_{1};
    mutable bool world_matrix_stale_ = true;
    int layer_ = 0;
    bool active_ = true;
    bool active_in_hierarchy_ = true;
    bool persistent_ = false;
    bool ending_ = false;
};

/// A new node at the top of the active scene.
Node& make_node(std::string name);

/// The first node of that name, or at that path ("Canvas/Panel"), anywhere in the scene; null when there is none.
Node* find_node(std::string_view name_or_path, Inactive inactive = Inactive::Skip);
/// The nodes at the top of the scene, persistent ones included.
std::vector<Node*> top_nodes();

/// The T of the active node of that name, or null.
template <class T>
T* find_component(std::string_view name_or_path) {
    Node* node = find_node(name_or_path);
    return node ? node->get<T>() : nullptr;
}

/// A template written in code: each call builds a new copy under `parent`.
using Prefab = std::function<Node&(Node& parent)>;

/// While one lives, new components do not wake; they wake in order when the last one ends. So a tree can be put
/// together and wired up before any of it runs.
class WakeLater {
public:
    WakeLater();
    ~WakeLater();
    WakeLater(const WakeLater&) = delete;
    WakeLater& operator=(const WakeLater&) = delete;
};

}  // namespace tamri
