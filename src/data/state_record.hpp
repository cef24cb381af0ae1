#pragma once

#include <vector>

#include "engine/scene/component.hpp"

namespace tamri {

class Model;

enum class OperaIndex {
    None,
    Hide,
    Transparent,
    HideOther,
    TransparentOther,
    ChangeModel,
    Display,
    Normal,
    Simple_BackLast,
    Mutil_BackLast,
    Simple_click,
    Mutil_click
};

/// What was done to which structure.
struct OperatState {
    Handle<Model> StateModel;
    OperaIndex CurrentOpera = OperaIndex::None;

    bool operator==(const OperatState&) const = default;
};

/// A stack of the operations on picked structures.
class CachStateRecord : public Component {
public:
    static inline Handle<CachStateRecord> instance;

    std::vector<OperatState> StateStruct;
    OperatState currentState;

    void awake() override { instance = this; }
    /// Pushes `currentState`.
    void EndState();
    void BackLastStep() { EndState(); }
};

}  // namespace tamri
