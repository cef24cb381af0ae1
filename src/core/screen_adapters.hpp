#pragma once

#include "engine/ui/box.hpp"

namespace tamri {

/// Lays out a group of widgets anew in the first frame after the screen's height has changed.
class HeightAdapter : public Component {
public:
    void start() override;
    void update() override;

protected:
    virtual void adapt(int width, int height) = 0;

private:
    int high_ = 0;
};

/// Gives the viewer's button grids their compact layout on a low, wide screen, and otherwise their regular one.
/// A grid that the scene does not have is left out.
class UI2Adaption : public HeightAdapter {
public:
    Handle<ui::Box> leftListGrid, rightListGrid, topLeftGrid, topRightGrid, shareGrid;
    /// Design units to one unit of each layout.
    float regular_unit = 1, compact_unit = 1;

    /// Whether the screen calls for the compact layout.
    static bool compact();
    /// Applies the layout that fits the screen; a scene calls it for its first one.
    void lay_out();

private:
    void adapt(int width, int height) override;
};

/// Sizes the list of muscles, and puts it beside its buttons on a low screen and below them on a tall one.
class UISelfAdaption : public HeightAdapter {
public:
    Handle<ui::Box> Muscle;     ///< the list's window
    Handle<Node> Musclefather;  ///< the parent of its rows
    Handle<Node> view;          ///< what is moved
    Handle<ui::Box> uifunc;     ///< the buttons
    float luahigh = 1400;       ///< a screen below this height is low

private:
    void adapt(int width, int height) override;
};

}  // namespace tamri
