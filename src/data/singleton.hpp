#pragma once

#include "data/table_layout.hpp"
#include "engine/base/per_run.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

/// The base of a component T of which there is one, made on first use and outliving scenes.
template <class T>
class Singleton : public Component {
public:
    /// Empty only after `OnDestory`.
    static Handle<T> Instance() {
        static const PerRun kNextRun{_applicationIsQuitting};
        if (!_instance && !_applicationIsQuitting) {
            Node& node = make_node(std::string(record_name<T>()));
            node.make_persistent();
            _instance = &node.add<T>();
        }
        return _instance;
    }

    /// From now on no new instance is made.
    virtual void OnDestory() { _applicationIsQuitting = true; }

private:
    Singleton() = default;
    friend T;

    static inline Handle<T> _instance;
    static inline bool _applicationIsQuitting = false;
};

}  // namespace tamri
