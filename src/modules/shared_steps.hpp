#pragma once

#include <span>

#include "engine/scene/node.hpp"

// Small steps that several content modules take.
namespace tamri {

/// The names of a list that is joined by ","; none for an empty one.
std::vector<std::string> names_in(const std::string& list);
/// Shows or hides those of the list's structures that the scene has.
void show_structures(const std::string& list, bool shown);

// These two skip nodes that are gone.
void show_all(std::span<const Handle<Node>> nodes, bool shown);
Node* first_named(std::span<const Handle<Node>> nodes, std::string_view name);

/// Sets the colour of that one node, if it has a mesh.
void paint(Node& node, Color color);
/// What the main camera sees at the pointer, unless the interface lies over it.
Node* node_under_pointer();
/// Puts the camera where a pose text says. An empty one leaves it alone; so does a malformed one, which is logged.
void apply_pose_text(const std::string& text);

/// A place in a list that is not empty, at whose ends counting goes round.
inline int wrapped(int place, std::size_t count) {
    const int size = static_cast<int>(count);
    return (place % size + size) % size;
}

/// The viewer's own panels, which give way together with the body while a module shows a model of its own.
struct ViewerPanels {
    Handle<Node> oldLeftUI, oldRightUI;
    Handle<Node> xiaoren;  ///< the mini-map

    void show_viewer(bool shown) const;
};

/// Ends the pen and the automatic spin, whose controls are about to be hidden.
void put_tools_down();

}  // namespace tamri
