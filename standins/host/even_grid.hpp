#pragma once

#include "engine/ui/kit.hpp"

namespace tamri::host {

/// A grid whose columns share its width, with one count of them for an upright screen and another for a wide one.
inline ui::Widget<> even_grid(Node& parent, std::string name, float cell_height, int upright, int wide) {
    const auto grid = ui::grid(parent, std::move(name), {ui::kFit, cell_height});
    ui::on_screen_shape(grid, [=](bool landscape) {
        grid.arrange([&](ui::Arrangement& cells) { cells.columns = landscape ? wide : upright; });
    });
    return grid;
}

}  // namespace tamri::host
