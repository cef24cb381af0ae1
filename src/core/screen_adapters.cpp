/*
 * Lays out interface parts again when the height of the screen changes. The base class watches the
 * height and calls `adapt`, where one adapter arranges its grids from a table of measures and the
 * other sizes a list and places a view beside or below the buttons.
 */
#include "core/screen_adapters.hpp"

#include "core/debug_log.hpp"
#include "engine/render/screen.hpp"

namespace tamri {
namespace {

constexpr int kLeastRegularHeight = 1400;
constexpr int kFlexible = 0;

// One row of a layout table: which grid it is for, by pointer to member, and its measures in units
// that `lay_out` scales. The margins are left, right, top and bottom.
struct GridLayout {
    Handle<ui::Box> UI2Adaption::* grid;
    ui::Insets margins;
    float cell;
    Vec2 spacing;
    int columns;
    bool from_right = false;
    ui::Align horizontal = ui::Align::Start;
    ui::Align vertical = ui::Align::Start;
};

// Both tables need the same number of rows, since `lay_out` picks one with a conditional
// expression and loops over it as an array.
constexpr GridLayout kCompact[] = {
    {&UI2Adaption::shareGrid, {36, 36, 580, 0}, 150, {0, 20}, 1},
    {&UI2Adaption::topLeftGrid, {36, 36, 71, 0}, 150, {0, 20}, kFlexible},
    {&UI2Adaption::topRightGrid, {-36, 36, 71, 0}, 150, {0, 20}, kFlexible},
    {&UI2Adaption::leftListGrid, {36, 0, 250, 0}, 150, {40, 40}, 2},
    {&UI2Adaption::rightListGrid, {70, 36, -218, 0}, 150, {40, 40}, 2, true, ui::Align::Centre, ui::Align::Centre},
};

constexpr GridLayout kRegular[] = {
    {&UI2Adaption::shareGrid, {36, 36, 392, 0}, 100, {0, 20}, 1},
    {&UI2Adaption::topLeftGrid, {36, 36, 25, 0}, 100, {0, 20}, kFlexible},
    {&UI2Adaption::topRightGrid, {31, 36, 25, 0}, 100, {0, 20}, kFlexible},
    {&UI2Adaption::leftListGrid, {36, 0, 18, 0}, 100, {0, 20}, 1},
    {&UI2Adaption::rightListGrid, {0, 36, 18, 0}, 100, {0, 20}, 1, true, ui::Align::End},
};

}  // namespace

void HeightAdapter::start() {
    // Only records the height, so `adapt` is first called from here when the height later differs.
    high_ = screen().height();
}

void HeightAdapter::update() {
    // A change of width alone is not noticed.
    if (screen().height() == high_) return;
    high_ = screen().height();
    adapt(screen().width(), high_);
}

bool UI2Adaption::compact() {
    // Both conditions must hold: a portrait screen is regular at any height, and so is a landscape
    // one of exactly 1400.
    return screen().height() < kLeastRegularHeight && screen().landscape();
}

void UI2Adaption::adapt(int, int height) {
    DebugLog::DebugLogInfo(fmt::format("当前设备高度：{}", height));
    // The height passed in is only logged; `lay_out` asks the screen itself through `compact`.
    lay_out();
}

void UI2Adaption::lay_out() {
    const float unit = compact() ? compact_unit : regular_unit;
    for (const GridLayout& layout : compact() ? kCompact : kRegular) {
        ui::Box* grid = this->*layout.grid;
        // A grid that isn't set is skipped, so a scene may have only some of the five.
        if (!grid) continue;
        const auto [left, right, top, bottom] = layout.margins;
        grid->set_arrangement({.kind = ui::Arrangement::Kind::Grid,
                               .padding = {left * unit, right * unit, top * unit, bottom * unit},
                               .gap = layout.spacing * unit,
                               .along = layout.horizontal,
                               .across = layout.vertical,
                               .cell = Vec2(layout.cell * unit),
                               .columns = layout.columns,
                               .from_right = layout.from_right});
    }
}

void UISelfAdaption::adapt(int width, int height) {
    constexpr float kRowHeight = 100, kOverlap = 200;
    const bool low = height < luahigh;
    const int rows = Musclefather->child_count();
    // A longer list ends in half a row, which shows that it scrolls.
    const int whole_rows = low ? 4 : 6;
    // The width stays as it is. On a low screen 9 rows give 4.5 × 100 = 450, while 3 rows give 300
    // with no half row.
    Muscle->set_size({Muscle->placement().size.x, (rows > whole_rows ? whole_rows + 0.5f : rows) * kRowHeight});

    const Vec3 buttons = uifunc->node().local_position();
    const Vec2 size = uifunc->size();
    // On a low screen the view shares the buttons' y: a width of 2000 and buttons 200 wide give x
    // = 1000 - 300 = 700. Otherwise it keeps their x and moves down by their height less the
    // overlap: from y 300 with a height of 500 to 0.
    view->set_local_position(low ? Vec3(width * 0.5f - 1.5f * size.x, buttons.y, 0)
                                 : Vec3(buttons.x, buttons.y - size.y + kOverlap, 0));
}

}  // namespace tamri
