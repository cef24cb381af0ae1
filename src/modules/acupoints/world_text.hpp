#pragma once

#include "engine/scene/node.hpp"
#include "engine/ui/phrase.hpp"

namespace tamri {

/// A text in the 3D world, in its node's xy plane and readable along +z. It is set when it is first shown.
class WorldText : public Component {
public:
    struct Style {
        float height = 1;     ///< of the type, in the node's units
        float max_width = 8;  ///< at which it wraps, in heights of the type
        float pivot = 0.5f;   ///< the part of its width that lies left of the node
        bool operator==(const Style&) const = default;
    };

    WorldText(ui::Phrase text, Style style) : text_(std::move(text)), style_(style) {}

    const ui::Phrase& text() const { return text_; }
    void set_text(ui::Phrase text);

    void awake() override;
    void on_enable() override { show(); }

private:
    void show();

    ui::Phrase text_;
    Style style_;
    std::string shown_;
};

/// Keeps a name plate beside its parent, facing the main camera and of one size on the screen: a unit of its own is a
/// design pixel. Its first child is its face, which is fitted to the text that is the first child of that.
/// It is hidden while the parent's +z, the skin's normal, points away from the camera.
class NamePlate : public Component {
public:
    void late_update() override;
};

}  // namespace tamri
