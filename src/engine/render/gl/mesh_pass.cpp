#include "engine/render/gl/mesh_pass.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <numeric>
#include <optional>

#include "engine/base/error.hpp"

namespace tamri::gl {
namespace {

using Item = MeshPass::Item;
using Stage = MeshPass::Stage;

/// With fewer triangles in view, drawing them is quicker than finding out which are hidden.
constexpr std::size_t kFewestTrianglesToOcclude = 5000;
/// Sifting a mesh has a cost of its own, which for a bead of a few triangles that covers a few cells of the depth map,
/// and so hides little, is more than that of drawing them all. Such a mesh is only looked for whole in the map.
constexpr std::size_t kFewestTrianglesToSift = 24;
constexpr int kFewestCellsAcrossToSift = 4;
/// How deep a crease between two points of the sieve's depth map may be, in steps of that map.
constexpr float kDeepestCrease = 2;
/// See-through surfaces of several finishes take turns from far to near, in about so many calls at most.
constexpr std::size_t kMostTranslucentRuns = 32;
/// The fainter a surface, the less its errors show, and the coarser it may be: down to this opacity.
constexpr float kLeastOpacityForDetail = 0.4f;

Stage stage_of(const Finish& finish) {
    if (finish.has(Finish::kOnTop))
        return finish.has(Finish::kTranslucent) ? Stage::TranslucentOnTop : Stage::OpaqueOnTop;
    return finish.has(Finish::kTranslucent) ? Stage::Translucent : Stage::Opaque;
}

std::vector<MeshRenderer*> drawable_renderers(const Viewpoint& viewpoint) {
    std::vector<MeshRenderer*> drawable;
    std::ranges::copy_if(MeshRenderer::all(), std::back_inserter(drawable), [&](const MeshRenderer* renderer) {
        return viewpoint.sees(renderer->node()) && renderer->material() && renderer->mesh() &&
               !renderer->mesh()->indices.empty();
    });
    return drawable;
}

/// The pixels that a box along the camera's axes may touch.
Region pixels_of(const Bounds& seen, const Viewpoint& viewpoint) {
    if (!(seen.max.z >= viewpoint.near_plane) || !std::isfinite(glm::length(seen.size()))) return {};
    Bounds projected;
    for (const float z : {std::max(seen.min.z, viewpoint.near_plane), seen.max.z}) {
        projected.add(viewpoint.project({Vec2(seen.min), z}));
        projected.add(viewpoint.project({Vec2(seen.max), z}));
    }
    return projected.min.z > 1 ? Region{} : viewpoint.pixels_of(projected);
}

/// Takes the coarsest level that is off by less than `tolerance`, a length in the world.
void choose_detail(Item& item, const Mat4& to_world, float tolerance) {
    const Mesh& mesh = *item.renderer->mesh();
    const glm::mat3 axes(to_world);
    const float scale = std::max({glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])});
    const std::span<const Positions::Steps> all = mesh.positions.steps();
    item.positions = all;
    item.indices = mesh.indices;
    for (const DetailLevel& level : mesh.levels) {
        if (level.error * scale >= tolerance) break;
        item.indices = level.indices;
        item.positions = all.first(level.vertex_count ? level.vertex_count : all.size());
    }
}

/// How much deeper than what covers it a triangle of `item` must lie to be hidden, for a map of that cell.
float depth_margin(const Item& item, const Viewpoint& viewpoint, int cell) {
    if (item.finish.has(Finish::kOnTop)) return TriangleSieve::Piece{}.depth_margin;
    constexpr float kRounding = 1e-6f;
    const float crease = kDeepestCrease * cell * viewpoint.pixel_size(item.distance);
    return viewpoint.project({0, 0, item.distance + crease}).z - viewpoint.project({0, 0, item.distance}).z + kRounding;
}

/// The scale of a transform that keeps a ball round: the same along every axis, and no shear.
std::optional<float> even_scale(const Mat4& matrix) {
    constexpr float kLeeway = 1e-3f;
    const glm::mat3 axes(matrix);
    const float scale = glm::length(axes[0]);
    for (const auto [one, other] : {std::pair(0, 1), {1, 2}, {2, 0}}) {
        if (std::abs(glm::length(axes[other]) - scale) > kLeeway * scale ||
            std::abs(glm::dot(axes[one], axes[other])) > kLeeway * scale * scale)
            return std::nullopt;
    }
    return scale;
}

/// Makes `item` the ball of its mesh if it may be one: its finish needs nothing of the vertices, its node keeps the
/// ball round, it is at most `widest` pixels across, and the point around it is at most `largest_point` and lies wholly
/// in the picture, where no edge cuts it. It keeps what the shader needs of the ball: where it is and how large a point
/// it takes.
bool place_ball(Item& item, const MeshStore::Slot& slot, const Viewpoint& viewpoint, float widest,
                float largest_point) {
    constexpr unsigned kPlain = Finish::kUnlit | Finish::kTwoSided | Finish::kPaintable;
    if (!slot.ball || (slot.finish.features & ~kPlain) != 0 || slot.finish.inputs != 0) return false;
    const std::optional<float> scale = even_scale(slot.to_world);
    if (!scale) return false;
    const Vec3 centre(viewpoint.view * slot.to_world * Vec4(slot.ball->centre, 1));
    const float radius = slot.ball->radius * *scale;
    if (!(centre.z - radius > viewpoint.near_plane)) return false;
    // The near corners of the box around the ball reach farthest across the picture.
    const Vec2 middle(viewpoint.project(centre));
    Vec2 reach(0);
    for (const Vec2 side : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
        reach = glm::max(reach, glm::abs(Vec2(viewpoint.project(centre + Vec3(side, -1) * radius)) - middle));
    }
    const float half = std::max(reach.x, reach.y) + 0.5f;
    // A pixel more, for the rounding of a cropped view.
    const Region pixels{glm::floor(middle - half - 1.f), glm::ceil(middle + half + 1.f)};
    if (!(2 * std::max(reach.x, reach.y) <= widest && 2 * half <= largest_point) ||
        pixels.within({{0, 0}, viewpoint.size}) != pixels)
        return false;
    item.pixels = pixels;
    item.distance = centre.z - radius;
    item.farthest = centre.z + radius;
    item.ball = true;
    item.sphere = Vec4(centre, radius);
    // Every pixel whose middle is on the ball, and half a pixel more.
    item.point_size = 2 * half;
    return true;
}

/// `to_cropped_clip` is the cropped viewpoint's projection times its view.
TriangleSieve::Piece piece_of(const Item& item, const Mat4& to_world, const Viewpoint& viewpoint,
                              const Mat4& to_cropped_clip, int cell) {
    return {.positions = item.positions,
            .indices = item.indices,
            .to_clip = to_cropped_clip * to_world * item.renderer->mesh()->positions.unpacking(),
            .mirrored = item.mirrored,
            .two_sided = item.finish.has(Finish::kTwoSided),
            .hides = cell > 0 && item.stage == Stage::Opaque,
            .depth_margin = depth_margin(item, viewpoint, cell)};
}

struct SortedTriangle {
    std::uint32_t key;
    std::uint32_t entry;
    std::uint32_t first_index;
};

/// A key that ascends from far to near.
std::uint32_t nearness(float depth) {
    return std::bit_cast<std::uint32_t>(1 - std::clamp(depth, -1.f, 1.f));
}

/// Sorts by key in linear time; equal keys keep their order.
void radix_sort(std::span<SortedTriangle> triangles) {
    constexpr int kDigitBits = 8;
    constexpr std::uint32_t kDigitMask = (1 << kDigitBits) - 1;
    std::vector<SortedTriangle> spare(triangles.size());
    std::span<SortedTriangle> from = triangles, to = spare;
    for (int shift = 0; shift < 32; shift += kDigitBits) {
        std::array<std::uint32_t, kDigitMask + 1> places{};
        for (const SortedTriangle& triangle : from) ++places[triangle.key >> shift & kDigitMask];
        std::exclusive_scan(places.begin(), places.end(), places.begin(), 0u);
        for (const SortedTriangle& triangle : from) to[places[triangle.key >> shift & kDigitMask]++] = triangle;
        std::swap(from, to);
    }
}

/// Cuts the triangles into slabs of depth, and within each puts those of one finish together.
void group_in_slabs(std::span<SortedTriangle> triangles, const std::vector<std::uint32_t>& finish_of_entry) {
    const std::size_t finishes = std::ranges::max(finish_of_entry) + 1;
    if (finishes == 1) return;
    const std::size_t slabs = std::max<std::size_t>(kMostTranslucentRuns / finishes, 1);
    const std::size_t thickness = triangles.size() <= kMostTranslucentRuns ? 1 : triangles.size() / slabs + 1;
    std::vector<std::uint32_t> turn_of_finish;
    std::uint32_t turns = 0;
    for (std::size_t index = 0; index < triangles.size(); ++index) {
        if (index % thickness == 0) turn_of_finish.assign(finishes, 0);
        std::uint32_t& turn = turn_of_finish[finish_of_entry[triangles[index].entry]];
        if (turn == 0) turn = ++turns;
        triangles[index].key = turn;
    }
    radix_sort(triangles);
}

/// Hands many triangles to the driver in `portions`, and has it start on each at once.
void draw_triangles(std::size_t first_index, std::size_t index_count, int portions) {
    constexpr std::size_t kFewestInPortion = 5000;
    const std::size_t step = 3 * std::max(index_count / 3 / portions + 1, kFewestInPortion);
    for (std::size_t done = 0; done < index_count; done += step) {
        if (done > 0) glFlush();
        const std::size_t count = std::min(step, index_count - done);
        const void* const offset = buffer_offset((first_index + done) * sizeof(std::uint32_t));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset);
        count_draw(count);
    }
}

}  // namespace

template <class Visit>
void MeshPass::for_each_in_steps(std::size_t count, const Visit& visit) {
    // There are thousands, and each is quick.
    constexpr std::size_t kInStep = 64;
    crew_.for_each((count + kInStep - 1) / kInStep, [&](std::size_t step) {
        for (std::size_t index = step * kInStep; index < std::min(count, (step + 1) * kInStep); ++index) visit(index);
    });
}

Region MeshPass::gather(const Viewpoint& viewpoint, const Quality& quality) {
    if (quality.balls && largest_point_ == 0) {
        std::array<GLfloat, 2> sizes{};
        glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, sizes.data());
        largest_point_ = sizes[1];
    }
    const std::vector<MeshRenderer*> renderers = drawable_renderers(viewpoint);
    store_.update(renderers);
    // A larger ball hides what is behind it, and is worth sifting as a mesh.
    const float widest_ball = quality.occlusion_cell > 0
                                  ? static_cast<float>(quality.occlusion_cell * kFewestCellsAcrossToSift)
                                  : largest_point_;
    // The store keeps what is needed of the renderers' nodes, so that the crew touches nothing of the scene.
    std::vector<std::optional<Item>> seen_ones(renderers.size());
    for_each_in_steps(renderers.size(), [&](std::size_t index) {
        const MeshRenderer* renderer = renderers[index];
        const MeshStore::Slot& slot = store_.slot_of(*renderer);
        if (slot.opacity == 0) return;
        Item item{.renderer = renderer,
                  .finish = slot.finish,
                  .stage = stage_of(slot.finish),
                  .first_vertex = slot.vertices.first,
                  .mirrored = glm::determinant(glm::mat3(slot.to_world)) < 0};
        if (quality.balls && place_ball(item, slot, viewpoint, widest_ball, largest_point_)) {
            seen_ones[index] = item;
            return;
        }
        const Bounds seen = renderer->mesh()->bounds.transformed(viewpoint.view * slot.to_world);
        item.pixels = pixels_of(seen, viewpoint);
        item.distance = std::max(seen.min.z, viewpoint.near_plane);
        item.farthest = seen.max.z;
        if (item.pixels.empty()) return;
        const float tolerance = quality.tolerance / std::max(slot.opacity, kLeastOpacityForDetail);
        choose_detail(item, slot.to_world, tolerance * viewpoint.pixel_size(item.distance));
        seen_ones[index] = item;
    });
    // Near to far, so that what is behind fails the depth test before it is lit.
    // Balls are drawn in any order, for their shader finds their depths.
    std::vector<std::tuple<Stage, float, std::uint32_t, std::uint32_t>> order;
    items_.clear();
    balls_.clear();
    Region touched;
    for (std::uint32_t index = 0; index < seen_ones.size(); ++index) {
        const std::optional<Item>& item = seen_ones[index];
        if (item && item->ball) {
            touched.add(item->pixels);
            balls_.push_back(*item);
        } else if (item) {
            order.emplace_back(item->stage, item->distance, item->first_vertex, index);
        }
    }
    std::ranges::sort(order);
    for (const auto& entry : order) {
        const Item& item = *seen_ones[std::get<3>(entry)];
        touched.add(item.pixels);
        items_.push_back(item);
    }
    return touched;
}

Depths MeshPass::depths() const {
    Depths held;
    for (const std::vector<Item>* items : {&items_, &balls_}) {
        for (const Item& item : *items) held.add(item.distance, item.farthest);
    }
    return held;
}

int MeshPass::row_dividing(std::span<const Entry> entries, const Region& part, float share) const {
    // Each row's share of the triangles, as the differences from one row to the next.
    std::vector<double> steps(part.size().y + 1);
    double total = 0;
    for (const Entry& entry : entries) {
        const Region rows = entry.item->pixels.within(part);
        if (rows.empty() || entry.item->ball) continue;
        const auto triangles = static_cast<double>(triangle_count(entry));
        steps[rows.low.y - part.low.y] += triangles / rows.size().y;
        steps[rows.high.y - part.low.y] -= triangles / rows.size().y;
        total += triangles;
    }
    double below = 0, in_row = 0;
    for (int row = 0; row < part.size().y; ++row) {
        in_row += steps[row];
        below += in_row;
        if (below >= share * total) return part.low.y + row + 1;
    }
    return part.high.y;
}

void MeshPass::prepare(const Viewpoint& viewpoint, const Quality& quality, const Region& part) {
    std::vector<Entry> entries = sift(viewpoint, quality, part);
    outputs_ = {{.listing = &listings_[0], .region = part}};
    list_balls(entries, quality);
    list_triangles(entries);
}

std::optional<int> MeshPass::prepare_halves(const Viewpoint& viewpoint, const Quality& quality, const Region& part,
                                            float share, std::size_t fewest) {
    halved_ = sift(viewpoint, quality, part);
    std::size_t triangles = 0;
    for (const Entry& entry : halved_) triangles += entry.item->ball ? 0 : triangle_count(entry);
    if (triangles < fewest || part.size().y < 2) {
        outputs_ = {{.listing = &listings_[0], .region = part}};
        list_balls(halved_, quality);
        list_triangles(halved_);
        halved_.clear();
        return std::nullopt;
    }
    const int middle = std::clamp(row_dividing(halved_, part, share), part.low.y + 1, part.high.y - 1);
    // In the steps of the sieve's map, whose points may stand half a step off the pixels, and a step more for rounding.
    const float to_grid = static_cast<float>(sieve_grid_.y) / static_cast<float>(part.size().y);
    const float divide = static_cast<float>(middle - part.low.y) * to_grid;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    outputs_ = {{.listing = &listings_[1],
                 .region = {part.low, {part.high.x, middle}},
                 .rows = Vec2(-kInfinity, divide + 1.5f)},
                {.listing = &listings_[0],
                 .region = {{part.low.x, middle}, part.high},
                 .rows = Vec2(divide - 1.5f, kInfinity)}};
    list_balls(halved_, quality);
    upper_half_ = outputs_[1];
    outputs_.pop_back();
    list_triangles(halved_);
    return middle;
}

void MeshPass::list_upper_half() {
    outputs_ = {upper_half_};
    list_triangles(halved_);
    halved_.clear();
}

void MeshPass::list_balls(std::vector<Entry>& entries, const Quality& quality) {
    for (Output& output : outputs_) {
        output.listing->runs.clear();
        output.listing->portions = quality.portions;
        list_balls(entries, output);
    }
    std::erase_if(entries, [](const Entry& entry) { return entry.item->ball; });
}

void MeshPass::list_triangles(std::span<Entry> entries) {
    std::size_t triangles = 0;
    for (const Entry& entry : entries) triangles += triangle_count(entry);
    if (triangles == 0) return;

    // Each output has room for all, for it cannot be told beforehand where each triangle goes.
    for (Output& output : outputs_) output.next_index = map_indices(*output.listing, triangles * 3);
    for (const Stage stage : {Stage::Opaque, Stage::Translucent, Stage::OpaqueOnTop, Stage::TranslucentOnTop}) {
        const std::span staged =
            std::ranges::equal_range(entries, stage, {}, [](Entry entry) { return entry.item->stage; });
        if (staged.empty()) continue;
        staged[0].item->finish.has(Finish::kTranslucent) ? list_far_to_near(staged) : list_by_finish(staged);
    }
    for (const Output& output : outputs_) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, output.listing->index_buffer);
        glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
        // A half may take none of an item's triangles.
        if (output.rows) drop_empty_runs(output.listing->runs);
    }
}

bool MeshPass::has(Stage stage, int listing) const {
    const Listing& listed = listings_.at(listing);
    return std::ranges::any_of(listed.runs, [&](const Run& run) { return run.example->stage == stage; }) ||
           std::ranges::any_of(listed.ball_runs, [&](const Run& run) { return run.example->stage == stage; });
}

void MeshPass::draw(Stage stage, const Viewpoint& viewpoint, int listing, Kit* kit) {
    const Listing& listed = listings_.at(listing);
    Kit& tools = kit ? *kit : own_;
    glEnable(GL_DEPTH_TEST);
    // First, and handed over at once, so that a software driver fills their pixels while it sets up the triangles: it
    // fills none until it is given what was drawn.
    if (stage == Stage::Opaque && !listed.ball_runs.empty()) {
        draw_balls(viewpoint, listed, tools);
        glFlush();
    }
    for (const Run& run : listed.runs) {
        if (run.example->stage != stage) continue;
        const Finish& finish = run.example->finish;
        set_enabled(GL_BLEND, finish.has(Finish::kTranslucent));
        set_enabled(GL_CULL_FACE, !finish.has(Finish::kTwoSided));
        glDepthMask(!finish.has(Finish::kTranslucent));
        tools.shader.use(finish, *run.example->renderer->material(), viewpoint);
        store_.bind(finish, tools.pools);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, listed.index_buffer);
        draw_triangles(run.first_index, run.index_count, listed.portions);
    }
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void MeshPass::ready_textures(int listing, const Viewpoint& viewpoint) {
    for (const Run& run : listings_.at(listing).runs) {
        if (run.example->finish.inputs != 0)
            own_.shader.use(run.example->finish, *run.example->renderer->material(), viewpoint);
    }
}

void MeshPass::draw_balls(const Viewpoint& viewpoint, const Listing& listing, Kit& kit) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(kit.balls);
    glBindBuffer(GL_ARRAY_BUFFER, listing.ball_buffer);
    constexpr GLsizei kStride = sizeof(BallPoint);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kStride, buffer_offset(offsetof(BallPoint, sphere)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, kStride, buffer_offset(offsetof(BallPoint, size)));
    glEnableVertexAttribArray(2);
    glVertexAttribIPointer(2, 4, GL_UNSIGNED_INT, kStride, buffer_offset(offsetof(BallPoint, look)));
    for (const Run& run : listing.ball_runs) {
        const Item& item = *run.example;
        kit.shader.use(item.finish, *item.renderer->material(), viewpoint, true);
        glDrawArrays(GL_POINTS, static_cast<GLint>(run.first_index), static_cast<GLsizei>(run.index_count));
        count_draw(3 * run.index_count);  // a point is set up as a triangle is
    }
}

void MeshPass::list_balls(std::span<const Entry> entries, Output& output) {
    std::vector<Run>& ball_runs = output.listing->ball_runs;
    ball_runs.clear();
    // Hundreds of balls have a few finishes between them, which are counted rather than sorted.
    std::vector<std::pair<const Item*, std::size_t>> balls;
    for (const Entry& entry : entries) {
        const Item& item = *entry.item;
        if (!item.ball || !item.pixels.overlaps(output.region)) continue;
        const auto run = std::ranges::find(ball_runs, item.finish, [](const Run& run) { return run.example->finish; });
        balls.emplace_back(&item, run - ball_runs.begin());
        if (run == ball_runs.end()) ball_runs.push_back({&item, 0, 0});
        ++ball_runs[balls.back().second].index_count;
    }
    if (balls.empty()) return;
    std::size_t next = 0;
    for (Run& run : ball_runs) run.first_index = std::exchange(next, next + run.index_count);
    std::vector<BallPoint> points(balls.size());
    std::vector<std::size_t> filled(ball_runs.size());
    for (const auto& [item, run] : balls) {
        points[ball_runs[run].first_index + filled[run]++] = {
            .sphere = item->sphere, .size = item->point_size, .look = store_.state_of(*item->renderer).look};
    }
    glBindBuffer(GL_ARRAY_BUFFER, output.listing->ball_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(BallPoint)), points.data(),
                 GL_STREAM_DRAW);
}

std::vector<MeshPass::Entry> MeshPass::sift(const Viewpoint& viewpoint, const Quality& quality, const Region& part) {
    std::vector<Entry> entries;
    std::size_t triangles = 0;
    for (const Item& item : items_) {
        if (!item.pixels.overlaps(part)) continue;
        entries.push_back({&item, -1});
        triangles += item.indices.size() / 3;
    }
    const int cell = triangles < kFewestTrianglesToOcclude ? 0 : quality.occlusion_cell;
    const Viewpoint cropped = viewpoint.cropped(part);
    int piece_count = 0;
    for (Entry& entry : entries) {
        // See-through triangles always go through the sieve, which works out the depths that they are sorted by.
        const glm::ivec2 cells = entry.item->pixels.size() / std::max(cell, 1);
        const bool worth_sifting = cell > 0 && (entry.item->indices.size() >= 3 * kFewestTrianglesToSift ||
                                                std::max(cells.x, cells.y) >= kFewestCellsAcrossToSift);
        if (worth_sifting || entry.item->finish.has(Finish::kTranslucent)) entry.piece = piece_count++;
    }
    for (const Item& ball : balls_) {
        if (ball.pixels.overlaps(part)) entries.push_back({&ball, -1});
    }
    std::vector<TriangleSieve::Piece> pieces(piece_count);
    const Mat4 to_clip = cropped.projection * cropped.view;
    for_each_in_steps(entries.size(), [&](std::size_t index) {
        const auto [item, piece] = entries[index];
        if (piece >= 0)
            pieces[piece] = piece_of(*item, store_.slot_of(*item->renderer).to_world, cropped, to_clip, cell);
    });
    const glm::ivec2 grid = part.size() / std::max(cell, 1);
    sieve_.sift(pieces, grid);
    sieve_grid_ = grid;
    // A mesh that was not sifted is left out whole if the box around it is hidden.
    const Vec2 to_grid = Vec2(grid) / Vec2(part.size());
    std::vector<char> left_out(entries.size());
    for_each_in_steps(entries.size(), [&](std::size_t index) {
        const auto [item, piece] = entries[index];
        if (piece >= 0) {
            left_out[index] = sieve_.kept(piece).empty();
        } else if (cell > 0 && !item->finish.has(Finish::kOnTop)) {
            const float depth = viewpoint.project({0, 0, item->distance}).z - depth_margin(*item, viewpoint, cell);
            left_out[index] = sieve_.covers(Vec3(Vec2(item->pixels.low - part.low) * to_grid - 0.5f, depth),
                                            Vec2(item->pixels.high - part.low) * to_grid - 0.5f);
        }
    });
    std::vector<Entry> drawn;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (!left_out[index]) drawn.push_back(entries[index]);
    }
    return drawn;
}

std::size_t MeshPass::triangle_count(const Entry& entry) const {
    return entry.piece < 0 ? entry.item->indices.size() / 3 : sieve_.kept(entry.piece).size();
}

std::uint32_t* MeshPass::map_indices(Listing& listing, std::size_t count) {
    constexpr std::size_t kWorthFreeing = 1 << 20;
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, listing.index_buffer);
    std::size_t& capacity = listing.index_capacity;
    if (count > capacity || capacity > count * 4 + kWorthFreeing) {
        capacity = count + count / 4;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, capacity * sizeof(std::uint32_t), nullptr, GL_STREAM_DRAW);
    }
    void* mapped = glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, count * sizeof(std::uint32_t),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (!mapped) throw Error("The graphics driver has no memory for {} triangles", count / 3);
    return static_cast<std::uint32_t*>(mapped);
}

void MeshPass::list_by_finish(std::span<Entry> entries) {
    std::ranges::sort(entries, {}, [](const Entry& entry) { return std::pair(entry.item->finish, entry.item); });
    for (const auto& [item, piece] : entries) {
        for (Output& output : outputs_) {
            if (!item->pixels.overlaps(output.region)) continue;
            extend_run(output, *item);
            // One that was not sifted is drawn whole wherever it may show.
            const bool all = piece < 0 || output.takes_all_of(*item);
            item->indices.visit([&](auto corners) {
                if (piece < 0) {
                    for (std::uint32_t first = 0; first < corners.size(); first += 3)
                        list_triangle(output, *item, corners, first);
                } else if (all) {
                    for (const std::uint32_t first : sieve_.kept(piece)) list_triangle(output, *item, corners, first);
                } else {
                    for (const std::uint32_t first : sieve_.kept(piece))
                        list_routed(output, *item, piece, corners, first);
                }
            });
        }
    }
}

void MeshPass::list_far_to_near(std::span<const Entry> entries) {
    std::size_t count = 0;
    for (const Entry& entry : entries) count += triangle_count(entry);
    std::vector<SortedTriangle> triangles;
    triangles.reserve(count);
    std::map<Finish, std::uint32_t> finishes;
    std::vector<std::uint32_t> finish_of_entry;
    for (std::uint32_t entry = 0; entry < entries.size(); ++entry) {
        const auto& [item, piece] = entries[entry];
        finish_of_entry.push_back(finishes.try_emplace(item->finish, finishes.size()).first->second);
        item->indices.visit([&](auto corners) {
            for (const std::uint32_t first : sieve_.kept(piece)) {
                float depth = 0;
                for (const std::uint32_t vertex : corners.subspan(first, 3)) depth += sieve_.depth(piece, vertex);
                triangles.push_back({nearness(depth / 3), entry, first});
            }
        });
    }
    radix_sort(triangles);
    group_in_slabs(triangles, finish_of_entry);
    for (Output& output : outputs_) {
        for (const SortedTriangle& triangle : triangles) {
            const auto [item, piece] = entries[triangle.entry];
            if (!item->pixels.overlaps(output.region)) continue;
            extend_run(output, *item);
            if (output.takes_all_of(*item)) {
                list_triangle(output, *item, item->indices, triangle.first_index);
            } else {
                list_routed(output, *item, piece, item->indices, triangle.first_index);
            }
        }
    }
}

template <class Corners>
void MeshPass::list_routed(Output& output, const Item& item, int piece, const Corners& corners,
                           std::uint32_t first_index) {
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (int corner = 0; corner < 3; ++corner) {
        const std::optional<Vec2> place = sieve_.place(piece, corners[first_index + corner]);
        // Where a triangle that the near plane cuts shows is not worked out: it is listed wherever it may be.
        if (!place) return list_triangle(output, item, corners, first_index);
        low = std::min(low, place->y);
        high = std::max(high, place->y);
    }
    if (high >= output.rows->x && low <= output.rows->y) list_triangle(output, item, corners, first_index);
}

void MeshPass::extend_run(Output& output, const Item& item) {
    std::vector<Run>& runs = output.listing->runs;
    if (!runs.empty() && runs.back().example->finish == item.finish) return;
    runs.push_back({&item, runs.empty() ? 0 : runs.back().first_index + runs.back().index_count, 0});
}

void MeshPass::drop_empty_runs(std::vector<Run>& runs) {
    std::vector<Run> kept;
    for (const Run& run : runs) {
        if (run.index_count == 0) continue;
        if (!kept.empty() && kept.back().example->finish == run.example->finish) {
            kept.back().index_count += run.index_count;
        } else {
            kept.push_back(run);
        }
    }
    runs = std::move(kept);
}

template <class Corners>
void MeshPass::list_triangle(Output& output, const Item& item, const Corners& corners, std::uint32_t first_index) {
    // A mirror turns triangles inside out; listing their corners the other way round turns them back.
    std::uint32_t*& next = output.next_index;
    *next++ = item.first_vertex + corners[first_index + (item.mirrored ? 2 : 0)];
    *next++ = item.first_vertex + corners[first_index + 1];
    *next++ = item.first_vertex + corners[first_index + (item.mirrored ? 0 : 2)];
    output.listing->runs.back().index_count += 3;
}

}  // namespace tamri::gl
