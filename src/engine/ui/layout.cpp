/*
 * Boxes are laid out lazily in two passes: measuring asks the children for their natural sizes and
 * remembers the result in the box, and placing gives the children of one box their rectangles.
 * `settle` works from the root down, since a box needs its own rectangle before `arrange` can
 * place its children. Child lists and remembered sizes are brought up to date by `refresh` before
 * they are used, and `put` invalidates a box's arrangement when its size changes. Rectangles are
 * relative to the parent's lower left corner, with y upwards, so moving a box leaves its contents
 * valid.
 */
#include "engine/ui/layout.hpp"

#include <algorithm>
#include <numeric>

namespace tamri::ui {
namespace {

using Kind = Arrangement::Kind;
// These index a Vec2 and are compared with `scroll_axis_`, in which a negative value means that
// the box does not scroll.
constexpr int kX = 0, kY = 1;

Vec2 total(const Insets& insets) {
    return {insets.left + insets.right, insets.top + insets.bottom};
}

// The minimum is applied last and so wins a conflict: 50 with a maximum of 40 and a minimum of 60
// gives 60.
float limited(float length, const Placement& placement, int axis) {
    return std::max(std::min(length, placement.max_size[axis]), placement.min_size[axis]);
}

bool stretches(const Placement& placement, int axis) {
    return placement.anchor_min[axis] != placement.anchor_max[axis];
}

/// The room that a free child keeps around itself.
float margin_of(const Placement& placement, int axis) {
    // The margin of a child that does not stretch adds nothing to its parent's natural size.
    return stretches(placement, axis) ? total(placement.margin)[axis] : 0;
}

/// A child's part of the length of a row or column.
struct Share {
    Box* box;
    // Starts as the length the child would like; `deal` overwrites it with the one it gets.
    float length;
    float grow;
    bool yields;  ///< whether it may be made smaller than it would like, although it does not grow

    /// An empty child gets no gap either.
    bool takes_room() const { return length > 0 || grow > 0; }
};

// A gap is added after each share that takes room and one is taken off at the end: lengths 30, 0
// and 50 with a gap of 10 make 40 + 60 - 10 = 90. The clamp covers an empty run, which would
// otherwise be -gap long.
template <class Shares>
float run_length(const Shares& shares, float gap) {
    float length = 0;
    for (const Share& share : shares) length += share.takes_room() ? share.length + gap : 0;
    return std::max(length - gap, 0.f);
}

/// Deals `room` out by weight. With room to spare none gets less than it had; without, none gets more.
void deal(std::vector<Share*> open, float room, int axis) {
    // Shares that do not grow are dealt to when they have to shrink, and then count equally among
    // themselves.
    const auto weight = [](const Share* share) { return share->grow > 0 ? share->grow : 1; };
    float wanted = 0;
    for (const Share* share : open) wanted += share->length;
    // Decided once, before any share settles, so that all rounds push lengths in the same
    // direction.
    const bool plenty = wanted <= room;

    // A share that cannot take its fair part settles at its own length and leaves the deal, and
    // the rest is dealt again. Lengths 20, 80 and 100 in a room of 120: the fair part is 40, so 20
    // settles; the other two then get 50 each. The loop ends because a round either removes a
    // share or returns.
    while (!open.empty()) {
        float weights = 0;
        for (const Share* share : open) weights += weight(share);
        // Settled minimum sizes can use up more than the room, which would make the remaining
        // parts negative.
        const float unit = std::max(room, 0.f) / weights;
        const auto settled = std::erase_if(open, [&](Share* share) {
            const float fair = unit * weight(share);
            const float kept = plenty ? std::max(fair, share->length) : std::min(fair, share->length);
            const float length = limited(kept, share->box->placement(), axis);
            // Exact comparison works here, since min, max and `limited` hand back one of their
            // arguments unchanged.
            if (length == fair) return false;
            share->length = length;
            room -= length;
            return true;
        });
        if (settled > 0) continue;
        for (Share* share : open) share->length = unit * weight(share);
        return;
    }
}

/// Lets those that grow fill the room. If it is still short, those that yield give way, and in a row at last all.
template <class Shares>
void fit_run(Shares& shares, float room, float gap, int axis) {
    const auto deal_among = [&](auto&& chosen) {
        std::vector<Share*> open;
        // Becomes what the others and the gaps leave over: in a room of 200, with a gap of 10 and
        // lengths 50, 30 and 40, the run is 140, so a chosen 30 may have 60 + 30 = 90.
        float theirs = room - run_length(shares, gap);
        for (Share& share : shares) {
            if (!share.takes_room() || !chosen(share)) continue;
            open.push_back(&share);
            theirs += share.length;
        }
        // In a row whose other children already fill the room, those that yield would be squeezed
        // to nothing. They are left alone here, and the last pass of `fit_run` shares the shortage
        // among all.
        if (theirs > 0 || axis == kY || std::ranges::all_of(open, [](Share* share) { return share->grow > 0; })) {
            deal(std::move(open), theirs, axis);
        }
    };
    const auto overflows = [&] { return run_length(shares, gap) > room + Layout::kTolerance; };

    // The order sets who gives way first, and a later pass runs only if the run is still too long.
    // A column stops after the second pass and may stay longer than its room.
    deal_among([](const Share& share) { return share.grow > 0; });
    if (overflows()) deal_among([](const Share& share) { return share.yields; });
    if (overflows() && axis == kX) deal_among([](const Share&) { return true; });
}

}  // namespace

// Derives from the file's own Share so that `run_length` and `fit_run` accept it, while the header
// needs no more than the name.
struct Layout::Slot : Share {};

// `grid_of` fills the first three fields by position, so their order matters. `row_heights` leaves
// out the gaps; `height` includes those between rows.
struct Layout::Grid {
    std::vector<Box*> cells;
    int columns = 1;
    float cell_width = 0;
    std::vector<float> row_heights;
    float height = 0;
};

void Layout::refresh(Box& box) {
    // The exchange stores the present language and yields the former one. Text may differ in size
    // between languages, so a change drops all that was measured, even if the children are the
    // same.
    if (std::exchange(box.english_, uses_english()) != uses_english()) {
        box.natural_width_.reset();
        box.measured_.reset();
        box.arranged_ = false;
    }
    if (box.children_known_) return;
    box.children_known_ = true;
    box.children_.clear();
    for (int index = 0; index < box.node().child_count(); ++index) {
        Node& node = box.node().child(index);
        // Inactive nodes take no part in the layout, and a nested canvas is a root of its own.
        if (!node.active() || node.get<Canvas>()) continue;
        Box& child = Box::of(node);
        child.parent_ = box;
        box.children_.push_back(&child);
    }
}

// A new position alone keeps the children in place, as their rectangles are relative to this box.
void Layout::put(Box& box, const Rect& rect) {
    if (rect.size() != box.rect_.size()) box.arranged_ = false;
    box.rect_ = rect;
}

std::vector<Box*> Layout::flow_of(const Box& box) {
    std::vector<Box*> flow = box.children_;
    std::erase_if(flow, [](const Box* child) { return child->placement_.floating; });
    return flow;
}

Rect Layout::inside(const Box& box) {
    const Insets& padding = box.arrangement_.padding;
    // Padding larger than the box leaves an area of zero size, not a negative one.
    const Vec2 size = glm::max(box.rect_.size() - total(padding), 0.f);
    return {padding.left, padding.bottom, size.x, size.y};
}

// Measuring

float Layout::width_of(Box& box) {
    if (box.placement_.size.x != kFit) return limited(box.placement_.size.x, box.placement_, kX);
    refresh(box);
    if (!box.natural_width_) {
        float width = children_width(box);
        for (const Graphic* graphic : box.graphics_) width = std::max(width, graphic->natural_width());
        // `least_fit` is compared with the width including padding, and the placement's own limits
        // come after it.
        width = std::max(width + total(box.arrangement_.padding).x, box.placement_.least_fit.x);
        box.natural_width_ = limited(width, box.placement_, kX);
    }
    return *box.natural_width_;
}

float Layout::height_of(Box& box, float width) {
    if (box.placement_.size.y != kFit) return limited(box.placement_.size.y, box.placement_, kY);
    refresh(box);
    // One width and its height are remembered, so asking for another width measures again and
    // replaces them.
    if (!box.measured_ || box.measured_->x != width) {
        const Vec2 padding = total(box.arrangement_.padding);
        const float room = std::max(width - padding.x, 0.f);
        float height = children_height(box, room);
        for (const Graphic* graphic : box.graphics_) height = std::max(height, graphic->height_for(room));
        height = std::max(height + padding.y, box.placement_.least_fit.y);
        box.measured_ = Vec2(width, limited(height, box.placement_, kY));
    }
    return box.measured_->y;
}

float Layout::children_width(Box& box) {
    const Arrangement& arrangement = box.arrangement_;
    const std::vector<Box*> flow = flow_of(box);
    if (arrangement.kind == Kind::Row) {
        std::vector<Share> shares;
        shares.reserve(flow.size());
        for (Box* child : flow) shares.push_back({child, width_of(*child), child->placement_.grow});
        return run_length(shares, arrangement.gap.x);
    }
    float widest = 0;
    for (Box* child : flow) {
        const float margin = arrangement.kind == Kind::Free ? margin_of(child->placement_, kX) : 0;
        widest = std::max(widest, width_of(*child) + margin);
    }
    if (arrangement.kind != Kind::Grid || flow.empty()) return widest;
    // Without a set number of columns the natural width is that of a single row: three children,
    // the widest 40, with a gap of 10 need 3 * 50 - 10 = 140.
    const float columns = arrangement.columns > 0 ? arrangement.columns : flow.size();
    return columns * ((arrangement.cell.x == kFit ? widest : arrangement.cell.x) + arrangement.gap.x) -
           arrangement.gap.x;
}

float Layout::children_height(Box& box, float width) {
    if (box.children_.empty()) return 0;
    float tallest = 0;
    switch (box.arrangement_.kind) {
        case Kind::Column:
            return run_length(column_slots(box, width), box.arrangement_.gap.y);
        case Kind::Grid:
            return grid_of(box, width).height;
        case Kind::Row:
            // The widths have to be fitted to the room first, because a child's height can depend
            // on the width it ends up with.
            for (const Slot& slot : row_slots(box, width))
                tallest = std::max(tallest, height_of(*slot.box, slot.length));
            break;
        case Kind::Free:
            for (Box* child : flow_of(box)) {
                const float height = height_of(*child, free_length(*child, box, kX, width));
                tallest = std::max(tallest, height + margin_of(child->placement_, kY));
            }
            break;
    }
    return tallest;
}

// `width` matters only for the height of a child that does not stretch. A stretched child is not
// measured: anchors 0.25 and 0.75 in a room of 400, with margins of 20 in total, give 180.
float Layout::free_length(Box& child, const Box& parent, int axis, float room, float width) {
    const Placement& placement = child.placement_;
    const float margin = total(placement.margin)[axis];
    if (stretches(placement, axis)) {
        return limited(room * (placement.anchor_max[axis] - placement.anchor_min[axis]) - margin, placement, axis);
    }
    const float length = axis == kX ? width_of(child) : height_of(child, width);
    // Content keeps within its parent, except where it hangs from it, as a menu does from a button.
    const bool hangs =
        !stretches(parent.placement_, axis) && (placement.floating || parent.placement_.size[axis] != kFit);
    // A set size, hanging content and the scrolling direction may exceed the room; other content
    // is cut to it, though not below its minimum size.
    if (placement.size[axis] != kFit || hangs || parent.scroll_axis_ == axis) return length;
    return limited(std::min(length, room - margin), placement, axis);
}

float Layout::width_in_column(Box& child, const Box& column, float room) {
    // A set width gives way to the room, even below the minimum size, whereas the limits have the
    // last word for a fitted one.
    if (child.placement_.size.x != kFit) return std::min(width_of(child), room);
    const bool stretched = column.arrangement_.across == Align::Stretch;
    return limited(stretched ? room : std::min(width_of(child), room), child.placement_, kX);
}

std::vector<Layout::Slot> Layout::row_slots(const Box& row, float room) {
    const auto grows = [](const Box* child) { return child->placement_.grow > 0; };
    // A child that grows alone gets what is left whatever it would like, so it need not be measured.
    const bool alone = std::ranges::count_if(row.children_, grows) == 1;
    std::vector<Slot> slots;
    for (Box* child : row.children_) {
        const Placement& placement = child->placement_;
        if (placement.floating) continue;
        // A zero length does not cost the lone growing child its gap, since `takes_room` also
        // looks at `grow`. Children with a set width do not yield, so they shrink only in the last
        // pass.
        slots.push_back(
            {{child, alone && grows(child) ? 0 : width_of(*child), placement.grow, placement.size.x == kFit}});
    }
    fit_run(slots, room, row.arrangement_.gap.x, kX);
    return slots;
}

// Heights are left as the children want them: `children_height` adds them up as they are, and
// `arrange_column` fits them to its room. A child that scrolls vertically is the one that yields.
std::vector<Layout::Slot> Layout::column_slots(const Box& column, float width) {
    std::vector<Slot> slots;
    for (Box* child : flow_of(column)) {
        const float height = height_of(*child, width_in_column(*child, column, width));
        slots.push_back({{child, height, child->placement_.grow, child->scroll_axis_ == kY}});
    }
    return slots;
}

Layout::Grid Layout::grid_of(const Box& box, float width) {
    const Arrangement& arrangement = box.arrangement_;
    const Vec2 gap = arrangement.gap;
    Grid grid{flow_of(box), std::max(arrangement.columns, 1), arrangement.cell.x};
    if (arrangement.cell.x == kFit) {
        // With the gap added, the width divides evenly: 320 with a gap of 10 and 3 columns gives
        // 330 / 3 - 10 = 100.
        grid.cell_width = std::max((width + gap.x) / grid.columns - gap.x, 0.f);
    } else if (arrangement.columns <= 0) {
        // Takes as many columns as fit: cells of 100 with a gap of 10 go 3 times into 320. The
        // tolerance keeps a rounding error from losing a column, and the inner maximum prevents
        // division by zero.
        grid.columns =
            std::max(1, static_cast<int>((width + gap.x + kTolerance) / std::max(grid.cell_width + gap.x, 1.f)));
    }
    for (std::size_t index = 0; index < grid.cells.size(); ++index) {
        if (index % grid.columns == 0) grid.row_heights.push_back(0);
        const float height =
            arrangement.cell.y == kFit ? height_of(*grid.cells[index], grid.cell_width) : arrangement.cell.y;
        grid.row_heights.back() = std::max(grid.row_heights.back(), height);
    }
    for (const float height : grid.row_heights) grid.height += height + gap.y;
    grid.height = std::max(grid.height - gap.y, 0.f);
    return grid;
}

// Placing

void Layout::place_freely(Box& child, const Box& parent) {
    const Placement& placement = child.placement_;
    const Rect area = placement.floating ? Rect{0, 0, parent.rect_.width, parent.rect_.height} : inside(parent);
    Vec2 size;
    size.x = free_length(child, parent, kX, area.width);
    // The width must be known by now, as the height may depend on it.
    size.y = free_length(child, parent, kY, area.height, size.x);

    Vec2 low = area.min() + area.size() * placement.anchor_min;
    Vec2 high = area.min() + area.size() * placement.anchor_max;
    for (const int axis : {kX, kY}) {
        if (!stretches(placement, axis)) continue;
        low[axis] += axis == kX ? placement.margin.left : placement.margin.bottom;
        high[axis] -= axis == kX ? placement.margin.right : placement.margin.top;
    }
    // Without stretching, low equals high and the pivot lands on the anchor: at anchor and pivot 1
    // in an area of 200, a width of 50 starts at 150. If limits keep a stretched child smaller
    // than its span, the pivot divides the spare room.
    const Vec2 corner = low + (high - low - size) * placement.pivot;
    put(child, {corner.x, corner.y, size.x, size.y});
}

void Layout::arrange_row(Box& row) {
    const Arrangement& arrangement = row.arrangement_;
    const Rect area = inside(row);
    const std::vector<Slot> slots = row_slots(row, area.width);
    float x = area.x + (area.width - run_length(slots, arrangement.gap.x)) * share_before(arrangement.along);
    for (const Slot& slot : slots) {
        const Placement& placement = slot.box->placement_;
        const bool stretched = arrangement.across == Align::Stretch;
        const float wanted = stretched && placement.size.y == kFit ? area.height : height_of(*slot.box, slot.length);
        const float height = placement.size.y == kFit ? limited(std::min(wanted, area.height), placement, kY) : wanted;
        // y points up, so alignment to the start needs all the spare room below the child, hence
        // the inversion.
        const float below = stretched ? placement.pivot.y : 1 - share_before(arrangement.across);
        put(*slot.box, {x, area.y + (area.height - height) * below, slot.length, height});
        if (slot.takes_room()) x += slot.length + arrangement.gap.x;
    }
}

void Layout::arrange_column(Box& column) {
    const Arrangement& arrangement = column.arrangement_;
    const Rect area = inside(column);
    std::vector<Slot> slots = column_slots(column, area.width);
    fit_run(slots, area.height, arrangement.gap.y, kY);
    // Children are stacked downwards from the top edge; `top` is the upper edge of the next one.
    float top = area.max().y - (area.height - run_length(slots, arrangement.gap.y)) * share_before(arrangement.along);
    for (const Slot& slot : slots) {
        const float width = width_in_column(*slot.box, column, area.width);
        const float before =
            arrangement.across == Align::Stretch ? slot.box->placement_.pivot.x : share_before(arrangement.across);
        put(*slot.box, {area.x + (area.width - width) * before, top - slot.length, width, slot.length});
        if (slot.takes_room()) top -= slot.length + arrangement.gap.y;
    }
}

void Layout::arrange_grid(Box& box) {
    const Arrangement& arrangement = box.arrangement_;
    const Rect area = inside(box);
    const Grid grid = grid_of(box, area.width);
    const float step = grid.cell_width + arrangement.gap.x;
    // The added gap offsets the one that `step` counts after the last column: 320 wide with two
    // columns of 100 and a gap of 10 leaves 110, so a centred grid starts at 55.
    const float start = (area.width + arrangement.gap.x - grid.columns * step) * share_before(arrangement.along);
    float top = area.max().y - (area.height - grid.height) * share_before(arrangement.across);
    for (std::size_t index = 0; index < grid.cells.size(); ++index) {
        const int column = index % grid.columns;
        const float height = grid.row_heights[index / grid.columns];
        // Mirrors the columns but not the rows, so an incomplete last row begins at the right.
        const float x = start + step * (arrangement.from_right ? grid.columns - 1 - column : column);
        put(*grid.cells[index], {area.x + x, top - height, grid.cell_width, height});
        if (column == grid.columns - 1) top -= height + arrangement.gap.y;
    }
}

// Needs the children's final rectangles, so it runs after placing. Content of 500 in an area of
// 300 gives a range of 200, and a scroll of 250 is pulled back to 200.
void Layout::limit_scroll(Box& box) {
    const int axis = box.scroll_axis_;
    box.scroll_range_ = 0;
    for (const Box* child : flow_of(box)) {
        const float beyond = child->rect_.size()[axis] - inside(box).size()[axis];
        if (beyond > kTolerance) box.scroll_range_ = std::max(box.scroll_range_, beyond);
    }
    box.scroll_ = std::min(box.scroll_, box.scroll_range_);
}

const std::vector<Box*>& Layout::arrange(Box& box) {
    refresh(box);
    if (box.arranged_) return box.children_;
    const Kind kind = box.arrangement_.kind;
    if (kind == Kind::Row) arrange_row(box);
    if (kind == Kind::Column) arrange_column(box);
    if (kind == Kind::Grid) arrange_grid(box);
    // Floating children are placed here whatever the kind, since the row, column and grid code
    // leaves them out.
    for (Box* child : box.children_) {
        if (kind == Kind::Free || child->placement_.floating) place_freely(*child, box);
    }
    if (box.scroll_axis_ >= 0) limit_scroll(box);
    box.arranged_ = true;
    return box.children_;
}

Box* Layout::parent_of(Box& box) {
    Node* parent = box.node().parent();
    return parent && !box.node().get<Canvas>() ? &Box::of(*parent) : nullptr;
}

Frame Layout::settle(Box& box) {
    if (Box* parent = parent_of(box)) {
        const Frame parent_frame = settle(*parent);
        arrange(*parent);
        // `arrange` skips inactive children, so this one would keep an outdated rectangle. It is
        // placed as a free child even if its parent is a row or column.
        if (!box.node().active()) place_freely(box, *parent);
        return frame_of(box, *parent, parent_frame);
    }
    if (const Canvas* canvas = box.node().get<Canvas>()) {
        const Rect area = canvas->area();
        const float scale = canvas->scale();
        // Inside a canvas lengths are in its own units: an area 1920 pixels wide at scale 2 is 960
        // units.
        put(box, {0, 0, area.width / scale, area.height / scale});
        return {area.min(), Vec2(scale)};
    }
    const float width = width_of(box);
    put(box, {0, 0, width, height_of(box, width)});
    return {};
}

Frame Layout::frame_of(const Box& child, const Box& parent, const Frame& parent_frame) {
    const Transform& local = child.node().local();
    const Vec2 pivot = child.rect_.size() * child.placement_.pivot;
    Vec2 place = child.rect_.min() + pivot + Vec2(local.position);
    if (parent.scroll_axis_ >= 0 && !child.placement_.floating) {
        // Scrolling on moves the content left or, as y points up, upwards. Rectangles stay
        // untouched, so scrolling needs no new arrangement.
        place += parent.scroll_axis_ == kX ? Vec2(-parent.scroll_, 0) : Vec2(0, parent.scroll_);
    }
    // The origin first sits on the pivot, so that the child's scale and rotation act about it; the
    // last step moves it to the lower left corner.
    Frame frame{parent_frame.to_screen(place), parent_frame.scale * Vec2(local.scale), parent_frame.angle};
    // Twice the half angle that a quaternion about z holds: z = w = 0.707 gives 90 degrees.
    if (local.rotation.z != 0) frame.angle += 2 * std::atan2(local.rotation.z, local.rotation.w);
    frame.origin = frame.to_screen(-pivot);
    return frame;
}

}  // namespace tamri::ui
