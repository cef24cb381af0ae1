#pragma once

#include <sigc++/connection.h>
#include <any>
#include <string_view>
#include <vector>

#include "engine/scene/handle.hpp"
#include "engine/scene/task.hpp"

namespace tamri {

class Node;

/// A piece of behaviour or data on a node, which owns it. Made by Node::add. Main thread only.
///
/// Within one kind of hook, components are called in the order in which they woke. An exception ends that one call
/// and is logged. The destructor runs later than `on_destroy` and must not touch other nodes.
class Component : public Object {
public:
    virtual ~Component();

    /// Not yet available in the constructor.
    Node& node() const { return *node_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    /// Awake, enabled, and on a node that is active in the hierarchy.
    bool running() const { return running_; }
    /// Takes this component off its node at once.
    void destroy_now();

    /// Once, when the node is first active in the hierarchy.
    virtual void awake() {}
    virtual void on_enable() {}
    /// Once, before the first of the three hooks that follow.
    virtual void start() {}
    /// Every FrameClock::kFixedStep of scaled time.
    virtual void fixed_update() {}
    virtual void update() {}
    /// After every `update`, task and tween of the frame.
    virtual void late_update() {}
    virtual void on_disable() {}
    /// Only if the component woke. Handles to it are still valid.
    virtual void on_destroy() {}

    /// The node or an ancestor moved, turned, was scaled, or got another parent or layer. It may only take note.
    virtual void on_transform_changed() {}
    /// A child of the node came, went, changed its place, or was switched on or off. It may only take note.
    virtual void on_children_changed() {}
    /// A named message (Node::broadcast). Returns whether this component knows it.
    virtual bool receive(std::string_view /*message*/, const std::any& /*argument*/) { return false; }

    /// Starts `task` now. It goes on while the component is off, and is cancelled when the component is destroyed.
    TaskHandle run(Task<> task);
    /// The same for a coroutine lambda, whose captures are kept for as long as it runs.
    TaskHandle run(std::function<Task<>()> make_task);
    /// Calls `step` once, after `delay` seconds of scaled time.
    TaskHandle after(float delay, std::function<void()> step);
    /// Calls `step` after `delay`, and then every `interval` seconds of scaled time.
    TaskHandle repeat(float delay, float interval, std::function<void()> step);
    /// Cancels all tasks and timed calls of this component.
    void cancel_tasks();

    /// Connects `slot` to `signal` until this component is destroyed.
    template <class Signal, class Slot>
    void listen(Signal& signal, Slot&& slot) {
        connections_.push_back(signal.connect(std::forward<Slot>(slot)));
    }

protected:
    Component() = default;

private:
    friend class Node;
    friend class WakeLater;
    friend class World;

    /// Which per-frame hooks the class overrides; the others are never called, so an idle component costs nothing.
    struct FrameHooks {
        bool start, fixed_update, update, late_update;
    };

    void refresh();
    void end();
    void release();

    Node* node_ = nullptr;
    FrameHooks hooks_{};
    bool enabled_ = true;
    bool woke_ = false;
    bool running_ = false;
    bool started_ = false;
    bool ending_ = false;
    std::vector<TaskHandle> tasks_;
    std::vector<sigc::connection> connections_;
};

}  // namespace tamri
