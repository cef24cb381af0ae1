#pragma once

#include <concepts>
#include <memory>
#include <source_location>

namespace tamri {

/// Something that a Handle can watch: a node or a component. Main thread only.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False once destroyed. The memory stays until the frame ends, so a hook may destroy its own node and go on.
    bool alive() const { return *alive_; }

protected:
    Object() = default;
    ~Object() { expire(); }
    void expire() { *alive_ = false; }

private:
    template <class>
    friend class Handle;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Throws Misuse, naming the call that went through an empty handle.
[[noreturn]] void throw_empty_handle(const std::source_location& where = std::source_location::current());

/// A weak pointer to a node or component, which reads as null once that is destroyed.
/// Going through an empty handle is a misuse: it throws Misuse, which ends the current hook, task or message.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <std::derived_from<T> U>
    Handle(U* object) : object_(object), alive_(object ? static_cast<const Object*>(object)->alive_ : nullptr) {}
    template <class U>
        requires std::derived_from<U, T>
    Handle(U& object) : Handle(&object) {}

    T* get() const { return alive_ && *alive_ ? object_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!get()) throw_empty_handle();
        return *object_;
    }

private:
    T* object_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

template <class T>
Handle(T*) -> Handle<T>;
template <std::derived_from<Object> T>
Handle(T&) -> Handle<T>;

}  // namespace tamri
