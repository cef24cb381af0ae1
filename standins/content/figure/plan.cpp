/*
 * Turns table entries into recipes, deriving each structure's name from its English text and the
 * rest from what is current in the plan, and merges several tubes into one shape.
 */
#include "content/figure/plan.hpp"

#include <algorithm>
#include <cctype>

namespace tamri::figure {
namespace {

/// "biceps brachii" gives "Biceps_Brachii".
std::string name_from(std::string english) {
    bool starts_word = true;
    for (char& letter : english) {
        if (starts_word) letter = static_cast<char>(std::toupper(letter));
        starts_word = !std::isalnum(letter);
        if (starts_word) letter = '_';
    }
    return english;
}

}  // namespace

Recipe& Plan::one(const Text& text, std::variant<Shape, Solid> model, Side side) {
    // A deque leaves its elements in place as it grows at the end, so the returned reference stays
    // good while further recipes are added.
    return recipes.emplace_back(Structure{name_from(text.english), text.chinese, text.english, text.note,
                                          text.note_english, system, region, side, layer, vec4{colour, 1}},
                                std::move(model));
}

Recipe& Plan::pair(const Text& text, std::variant<Shape, Solid> model) {
    Recipe& recipe = one(text, std::move(model));
    recipe.paired = true;
    return recipe;
}

std::string ordinal(int number) {
    constexpr const char* kWords[] = {"first",   "second", "third", "fourth", "fifth",    "sixth",
                                      "seventh", "eighth", "ninth", "tenth",  "eleventh", "twelfth"};
    return kWords[number - 1];
}

Shape tubes(const std::vector<Path>& paths) {
    Shape shape;
    for (const Path& path : paths) {
        // The thickest knot sets the detail of the whole tube: 0.5 gives 8 sides and 4 steps. A
        // path needs at least one knot.
        const float radius = std::ranges::max(path, {}, &Knot::radius).radius;
        append(shape, tube(path, radius > 0.7f ? 12 : radius > 0.3f ? 8 : 5, radius > 0.3f ? 4 : 3));
    }
    return shape;
}

}  // namespace tamri::figure
