#pragma once

#include <functional>

#include "engine/scene/node.hpp"

namespace tamri {

/// Places the scene's augmented-reality object, for the one content that has it.
class loadARModel : public Component {
public:
    static inline Handle<loadARModel> instance;

    /// Builds the object at the top of the scene, where it likes. Set by the scene.
    std::function<Node&()> object_template;

    void loadit() const { object_template(); }

    void awake() override { instance = this; }
};

}  // namespace tamri
