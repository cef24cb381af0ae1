/*
 * Keeps the scene tree and what follows from it: which nodes are active, where they stand in the
 * world, and which components hear of a change. Activity is pushed down the tree at once, while
 * world matrices are only marked stale and worked out when asked for. The world's root is the real
 * parent of the top nodes, though parent() reports it as null. Code that runs hooks or messages
 * first gathers the nodes or components concerned, because those calls may change the tree.
 * Destroyed nodes pass to the world, which keeps their memory for the time being.
 */
#include "engine/scene/node.hpp"

#include <algorithm>

#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/world.hpp"

namespace tamri {
namespace {

template <class Floats>
bool finite(const Floats& values) {
    return !glm::any(glm::isnan(values)) && !glm::any(glm::isinf(values));
}

// Multiplies the local scales axis by axis up to the top node: 3 under a parent of 2 gives 6. Null
// stands for the root and gives 1.
Vec3 world_scale(const Node* node) {
    return node ? node->local_scale() * world_scale(node->parent()) : Vec3(1);
}

/// "a/b/c" as "a" and "b/c".
std::pair<std::string_view, std::string_view> first_step(std::string_view path) {
    const std::size_t slash = path.find('/');
    // An empty rest tells the callers that there is no further step to take.
    if (slash == path.npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

Node::Node(std::string name, Node* parent) : name_(std::move(name)), parent_(parent) {
    if (!parent) return;
    // A new node's own switch is on, so the parent's activity is its own as well.
    layer_ = parent->layer_;
    active_in_hierarchy_ = parent->active_in_hierarchy_;
}

Node::~Node() = default;

Node& Node::add_child(std::string name) {
    check_call(!ending_, "\"{}\" has been destroyed and cannot take \"{}\"", name_, name);
    Node& child = *children_.emplace_back(new Node(std::move(name), this));
    children_changed();
    return child;
}

void Node::set_layer(int layer) {
    check_call(layer >= 0 && layer < kLayerCount, "there is no layer {}", layer);
    // A new layer is announced through on_transform_changed, to the nodes below as well, although
    // they keep their own layers.
    if (std::exchange(layer_, layer) != layer) transform_changed();
}

void Node::set_active(bool active) {
    // The ending_ test comes first because a destroyed node has no parent_ to notify.
    if (ending_ || std::exchange(active_, active) == active) return;
    parent_->children_changed();
    refresh_activity();
}

/// All flags are right before the first hook runs, so a hook sees the whole tree as switched.
void Node::refresh_activity() {
    std::vector<Component*> switched;
    collect_switched(switched);
    for (Component* component : switched) component->refresh();
}

void Node::collect_switched(std::vector<Component*>& switched) {
    const bool now_active = active_ && parent_->active_in_hierarchy_;
    // What lies below depends on this flag, so if it stays the same the whole branch can be
    // skipped. A child that is itself off stops the walk in the same way.
    if (std::exchange(active_in_hierarchy_, now_active) == now_active) return;
    for (const auto& component : components_) switched.push_back(component.get());
    for (const auto& child : children_) child->collect_switched(switched);
}

// Hierarchy

Node* Node::parent() const {
    return parent_ == &world().root() ? nullptr : parent_;
}

void Node::set_parent(Node* parent, Keep keep) {
    Node& target = parent ? *parent : world().root();
    if (ending_ || &target == parent_) return;
    // The is_within test also covers the node itself, and prevents a cycle that would make the
    // walks up and down the tree endless.
    check_call(!target.ending_ && !target.is_within(*this), "\"{}\" cannot go under \"{}\"", name_, target.name_);

    // Must be read before the move, since all three values are worked out through the old parent.
    const Transform in_world{position(), rotation(), world_scale(this)};
    // The detach call relies on parent_ still naming the old parent, so parent_ changes only
    // afterwards.
    target.children_.push_back(detach());
    parent_ = &target;
    if (keep == Keep::World) {
        // For a target at x = 4 with scale 2 and no rotation, a node at world x = 10 with world
        // scale 6 gets local x = 3 and local scale 3.
        set_local({target.to_local(in_world.position), glm::inverse(target.rotation()) * in_world.rotation,
                   in_world.scale / world_scale(parent)});
    }
    // Needed even if set_local has found nothing to change or was not called: the same local
    // values under another parent give another world matrix.
    transform_changed();
    target.children_changed();
    // Comes last because it can run enable and disable hooks, which should find the node fully in
    // its new place.
    refresh_activity();
}

std::unique_ptr<Node> Node::detach() {
    const auto own = parent_->children_.begin() + sibling_index();
    std::unique_ptr<Node> detached = std::move(*own);
    parent_->children_.erase(own);
    // The node has left the list by now, but its parent_ is left as it was for the caller to use
    // or replace.
    parent_->children_changed();
    return detached;
}

bool Node::is_within(const Node& ancestor) const {
    return this == &ancestor || (parent_ && parent_->is_within(ancestor));
}

Node& Node::child(int index) const {
    check_call(index >= 0 && index < child_count(), "\"{}\" has no child {}", name_, index);
    return *children_[index];
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> nodes;
    nodes.reserve(children_.size());
    for (const auto& child : children_) nodes.push_back(child.get());
    return nodes;
}

std::vector<Node*> Node::tree(Inactive inactive) {
    std::vector<Node*> nodes;
    if (active_in_hierarchy_ || inactive == Inactive::Include) collect_tree(inactive, nodes);
    return nodes;
}

void Node::collect_tree(Inactive inactive, std::vector<Node*>& nodes) {
    nodes.push_back(this);
    for (const auto& child : children_) {
        // The walk only goes down through nodes that are on, so the child's own switch settles the
        // matter.
        if (child->active_ || inactive == Inactive::Include) child->collect_tree(inactive, nodes);
    }
}

int Node::sibling_index() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<Node>::get) - siblings.begin());
}

void Node::set_sibling_index(int index) {
    if (ending_) return;
    std::unique_ptr<Node> self = detach();
    auto& siblings = parent_->children_;
    // The index counts places without this node. In A, B, C, moving A to 5 leaves B, C, clamps 5
    // to 2 and gives B, C, A.
    siblings.insert(siblings.begin() + std::clamp(index, 0, parent_->child_count()), std::move(self));
}

Node* Node::find(std::string_view path) const {
    const auto [name, rest] = first_step(path);
    for (const auto& child : children_) {
        // The whole path is tried as a name first, so a child that is really called "a/b" can be
        // found.
        if (child->name_ == path) return child.get();
        if (child->name_ != name || rest.empty()) continue;
        // Siblings may share a name: if the first "Panel" has no "Title", the search goes on to
        // the next one.
        if (Node* found = child->find(rest)) return found;
    }
    return nullptr;
}

// Searches depth first, so a match deep below the first child comes before the second child
// itself.
Node* Node::find_below(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (Node* found = child->find_below(name)) return found;
    }
    return nullptr;
}

void Node::children_changed() {
    // Walks the list itself, not a copy, so the hook must not add or remove components here.
    for (const auto& component : components_) component->on_children_changed();
}

// Transform

/// A value that is not a number would spread to everything worked out from it, and never leave again.
void Node::set_local(const Transform& transform) {
    if (!finite(transform.position) || !finite(transform.rotation) || !finite(transform.scale)) {
        console_warning(fmt::format("\"{}\" stays where it is: its new transform is not finite", name_));
        return;
    }
    if (transform.position == local_.position && transform.rotation == local_.rotation &&
        transform.scale == local_.scale) {
        // Setting equal values raises no notice and keeps the world matrix that has been worked
        // out.
        return;
    }
    local_ = transform;
    transform_changed();
}

void Node::set_local_position(Vec3 position) {
    set_local({position, local_.rotation, local_.scale});
}
void Node::set_local_rotation(Quat rotation) {
    set_local({local_.position, rotation, local_.scale});
}
void Node::set_local_scale(Vec3 scale) {
    set_local({local_.position, local_.rotation, scale});
}

void Node::transform_changed() {
    world_matrix_stale_ = true;
    // The branch below is marked stale before this node's own components hear of the change. They
    // too are called from the live list.
    for (const auto& child : children_) child->transform_changed();
    for (const auto& component : components_) component->on_transform_changed();
}

const Mat4& Node::world_matrix() const {
    // Asking for a matrix also refreshes stale ancestors, so a fresh node never lies below a stale
    // one.
    if (std::exchange(world_matrix_stale_, false)) {
        world_matrix_ = parent_ ? parent_->world_matrix() * local_.matrix() : local_.matrix();
    }
    return world_matrix_;
}

void Node::set_position(Vec3 position) {
    // Comparing in world space avoids a trip through the inverse matrix, whose rounding could look
    // like a move.
    if (position != this->position()) set_local_position(parent_ ? parent_->to_local(position) : position);
}

Quat Node::rotation() const {
    return parent_ ? parent_->rotation() * local_.rotation : local_.rotation;
}

void Node::set_rotation(Quat rotation) {
    // Normalizing keeps rounding errors from building up when a rotation is set from the last one
    // again and again.
    set_local_rotation(glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation));
}

Vec3 Node::to_local(Vec3 world_point) const {
    return glm::inverse(world_matrix()) * Vec4(world_point, 1);
}

// Components and messages

void Node::throw_missing_component(const std::source_location& where) const {
    detail::throw_misuse(where, fmt::format("\"{}\" lacks a component that is needed", name_));
}

void Node::attach(std::unique_ptr<Component> component, Component::FrameHooks hooks) {
    check_call(!ending_, "\"{}\" has been destroyed and cannot take a component", name_);
    // Both fields must be set before refresh, which reads them and may run awake before add
    // returns.
    component->node_ = this;
    component->hooks_ = hooks;
    components_.emplace_back(std::move(component))->refresh();
}

std::vector<Component*> Node::components() const {
    std::vector<Component*> all;
    all.reserve(components_.size());
    for (const auto& component : components_) all.push_back(component.get());
    return all;
}

bool Node::send(std::string_view message, const std::any& argument) {
    bool known = false;
    for (Component* component : components()) {
        // Tested for each component, since an earlier receiver may have switched off the node or
        // destroyed a later component.
        if (!active_in_hierarchy_ || component->ending_) continue;
        guarded(message, [&] { known |= component->receive(message, argument); });
    }
    return known;
}

bool Node::send_upwards(std::string_view message, const std::any& argument) {
    std::vector<Node*> line;
    // The ancestors are fixed before the first send, so a receiver that moves a node does not
    // change the route.
    for (Node* node = this; node; node = node->parent()) line.push_back(node);
    bool known = false;
    // Knowing the message does not stop it; the nodes further up still get it.
    for (Node* node : line) known |= node->send(message, argument);
    return known;
}

bool Node::broadcast(std::string_view message, const std::any& argument) {
    bool known = false;
    for (Node* node : tree()) known |= node->send(message, argument);
    return known;
}

// Lifetime

void Node::destroy() {
    destroy_after(0);
}

void Node::destroy_after(float delay) {
    world().doomed_.push_back({this, frame_clock().time + delay});
}

/// Every hook in the tree runs while all of it is still there; only then do handles empty and tasks end.
void Node::destroy_now() {
    if (ending_) return;
    // Inactive nodes are included, as their components may have woken earlier and are then owed
    // on_destroy.
    const std::vector<Node*> nodes = tree(Inactive::Include);
    // Marking the whole tree first stops hooks from adding to it, moving its nodes or destroying
    // them a second time.
    for (Node* node : nodes) node->ending_ = true;
    for (Node* node : nodes) {
        for (Component* component : node->components()) component->end();
    }
    for (Node* node : nodes) {
        node->active_in_hierarchy_ = false;
        node->expire();
        for (Component* component : node->components()) component->release();
    }
    // The detach call needs parent_, so it is cleared only after that.
    world().destroyed_nodes_.push_back(detach());
    parent_ = nullptr;
}

void Node::destroy_children_now() {
    for (Node* child : children()) child->destroy_now();
}

// The scene

Node& make_node(std::string name) {
    return world().root().add_child(std::move(name));
}

Node* find_node(std::string_view name_or_path, Inactive inactive) {
    const auto [name, rest] = first_step(name_or_path);
    for (Node* node : world().root().tree(inactive)) {
        if (node == &world().root()) continue;
        if (node->name() == name_or_path) return node;
        if (node->name() != name || rest.empty()) continue;
        Node* found = node->find(rest);
        // Node::find also returns nodes that are off, so the result has to be checked against the
        // caller's choice.
        if (found && (found->active_in_hierarchy() || inactive == Inactive::Include)) return found;
    }
    return nullptr;
}

std::vector<Node*> top_nodes() {
    return world().root().children();
}

}  // namespace tamri
