/*
 * Shares one GPU buffer out among meshes, in ranges counted in vertices. Free room is a map of
 * gaps sorted by first vertex: adding a mesh takes the first gap that is large enough, and
 * removing one merges its range with the gaps beside it. When no gap will do, the contents are
 * copied to the start of a larger buffer, so ranges handed out earlier stay valid.
 */
#include "engine/render/gl/vertex_pool.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/base/error.hpp"

namespace tamri::gl {
namespace {

struct Vertex {
    Positions::Steps position;  ///< as the mesh keeps it
    std::uint16_t slot;
    std::uint32_t normal;  ///< ten bits for each axis
};

// Six bytes of position, two of slot and four of normal leave no padding.
static_assert(sizeof(Vertex) == 12);

// `plain` comes first, so the offsets within `Vertex` hold for both kinds.
struct PaintableVertex {
    Vertex plain;
    Vec2 uv;
    Vec2 uv2;
    glm::u8vec4 color;
};

// An empty attribute is one the mesh lacks; any other must have an entry for each position, as the
// index is not checked.
template <class T>
T entry_or(const std::vector<T>& attribute, std::size_t index, T fallback) {
    return attribute.empty() ? fallback : attribute[index];
}

// Writes to whatever is bound to GL_ARRAY_BUFFER, so the pool's buffer must be bound first.
template <class Make>
void upload(VertexPool::Range range, Make make_vertex) {
    std::vector<decltype(make_vertex(0))> vertices(range.count);
    for (std::uint32_t index = 0; index < range.count; ++index) vertices[index] = make_vertex(index);
    const GLsizeiptr stride = sizeof(vertices[0]);
    glBufferSubData(GL_ARRAY_BUFFER, range.first * stride, range.count * stride, vertices.data());
}

}  // namespace

VertexPool::VertexPool(bool paintable)
    : paintable_(paintable), stride_(paintable ? sizeof(PaintableVertex) : sizeof(Vertex)) {}

void VertexPool::reserve(std::size_t count, std::size_t coming) {
    // The free room may be scattered over several gaps, so a later `add` can still grow the
    // buffer.
    if (fits(count)) return;
    const std::size_t held = used_ + count;
    // With 100 used, a capacity of 120, a count of 50 and 1000 coming, `held` is 150 and the room
    // is cut from 1100 to 600, so the buffer grows by 480.
    const std::size_t room = std::clamp<std::size_t>(used_ + coming, held, 4 * held);
    grow(std::max<std::size_t>(count, room > capacity_ ? room - capacity_ : 0));
}

Mat4 VertexPool::unpacking(const Positions& positions) {
    // The shader reads a step as a share of the largest.
    return glm::scale(positions.unpacking(), Vec3(Positions::kLargestStep));
}

VertexPool::Range VertexPool::add(const Mesh& mesh, std::uint32_t slot) {
    // The slot must fit in 16 bits. Checked before a range is taken, so that a throw leaves the
    // pool as it was.
    if (slot >= kMostSlots) throw Error("More than {} meshes are drawn at once", kMostSlots);
    const std::span<const Positions::Steps> steps = mesh.positions.steps();
    const Range range = take(static_cast<std::uint32_t>(steps.size()));
    glBindBuffer(GL_ARRAY_BUFFER, name_or_none(buffer_));
    const auto plain = [&](std::size_t index) {
        return Vertex{steps[index], static_cast<std::uint16_t>(slot),
                      entry_or(mesh.normals, index, PackedNormal(Vec3(0, 1, 0))).bits()};
    };
    const auto paintable = [&](std::size_t index) {
        const Vec2 uv = entry_or(mesh.uv, index, Vec2(0));
        // A mesh without a second set of coordinates repeats the first, and one without colours is
        // white.
        return PaintableVertex{plain(index), uv, entry_or(mesh.uv2, index, uv),
                               entry_or(mesh.colors, index, glm::u8vec4(255))};
    };
    paintable_ ? upload(range, paintable) : upload(range, plain);
    return range;
}

void VertexPool::remove(Range range) {
    used_ -= range.count;
    give_back(range);
}

void VertexPool::clear() {
    *this = VertexPool(paintable_);
}

// The vertex array remembers the buffer bound while its pointers are set, so a layout must be
// bound anew after the pool has grown.
void VertexPool::bind(GLuint layout) const {
    const auto stride = static_cast<GLsizei>(stride_);
    glBindVertexArray(layout);
    glBindBuffer(GL_ARRAY_BUFFER, name_or_none(buffer_));
    glVertexAttribPointer(0, 3, GL_UNSIGNED_SHORT, GL_TRUE, stride, buffer_offset(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, buffer_offset(offsetof(Vertex, normal)));
    // The integer variant hands the slot over unconverted.
    glVertexAttribIPointer(2, 1, GL_UNSIGNED_SHORT, stride, buffer_offset(offsetof(Vertex, slot)));
    for (const GLuint attribute : {0, 1, 2}) glEnableVertexAttribArray(attribute);
    if (!paintable_) return;
    // One attribute of four floats reads `uv` and `uv2` together, so the two must stay adjacent.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, buffer_offset(offsetof(PaintableVertex, uv)));
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, buffer_offset(offsetof(PaintableVertex, color)));
    for (const GLuint attribute : {3, 4}) glEnableVertexAttribArray(attribute);
}

VertexPool::Range VertexPool::take(std::uint32_t count) {
    const auto first_fit = [&] { return std::ranges::find_if(gaps_, [&](auto gap) { return gap.second >= count; }); };
    // Growth adds a single gap of at least `count`, so the second search finds one.
    if (first_fit() == gaps_.end()) grow(count);
    const auto [first, size] = *first_fit();
    gaps_.erase(first);
    // Taking 30 from a gap of 50 at 100 returns 100 to 129 and leaves a gap of 20 at 130.
    if (size > count) gaps_[first + count] = size - count;
    used_ += count;
    return {first, count};
}

// Keeps gaps from touching: with gaps of 10 at 0 and 5 at 30, giving back 20 at 10 leaves one gap
// of 35 at 0. It leaves `used_` alone, since `grow` also passes room that was never used.
void VertexPool::give_back(Range range) {
    if (const auto after = gaps_.extract(range.first + range.count)) range.count += after.mapped();
    const auto gap = gaps_.emplace(range.first, range.count).first;
    if (gap == gaps_.begin()) return;
    if (const auto before = std::prev(gap); before->first + before->second == range.first) {
        before->second += range.count;
        gaps_.erase(gap);
    }
}

void VertexPool::grow(std::size_t by) {
    // Growing by at least a quarter keeps many small additions from copying the whole buffer each
    // time.
    const auto added = static_cast<std::uint32_t>(std::max<std::size_t>(by, capacity_ / 4));
    Buffer larger;
    glBindBuffer(GL_COPY_WRITE_BUFFER, larger);
    glBufferData(GL_COPY_WRITE_BUFFER, (capacity_ + added) * stride_, nullptr, GL_DYNAMIC_DRAW);
    if (buffer_) {
        glBindBuffer(GL_COPY_READ_BUFFER, *buffer_);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, capacity_ * stride_);
    }
    buffer_ = std::move(larger);
    // The new room starts at the old capacity, so this comes before `capacity_` changes.
    give_back({capacity_, added});
    capacity_ += added;
}

}  // namespace tamri::gl
