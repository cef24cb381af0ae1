#pragma once

#include "app/scenes/page_pieces.hpp"

// The pages of the exam scene. Each is wired to its controller on `exam`, the node that holds them all.
namespace tamri {

class Camera;

/// `camera` is kept to the part of the page in which a question's structures are shown.
void build_question_page(Node& canvas, Node& exam, Camera& camera);
void build_results_page(Node& canvas, Node& exam);

/// Two columns: side by side on a wide screen, and one above the other on an upright one.
struct Halves {
    /// Which one takes the spare height of an upright screen.
    enum class Taller { First, Second };
    ui::Widget<> whole, first, second;
};
Halves add_halves(Node& parent, const std::string& name, Halves::Taller taller);

}  // namespace tamri
