#pragma once

#include <map>
#include <optional>

#include "engine/render/gl/objects.hpp"
#include "engine/render/mesh.hpp"

namespace tamri::gl {

/// One buffer with the vertices of many meshes, so that one call can draw any choice of them. Each vertex names the
/// slot of its mesh in the state texture.
///
/// A vertex keeps its position packed, in the same steps as its shared mesh (`Positions`), so that it takes 12 bytes
/// instead of 20. The matrix by which the shader places a mesh must include `unpacking`.
class VertexPool {
public:
    /// So many meshes at most can be in the pool's buffers at once.
    static constexpr std::size_t kMostSlots = std::size_t{UINT16_MAX} + 1;
    /// From what a vertex holds as the shader reads it, three numbers from 0 to 1, to the mesh's own coordinates. It
    /// scales all axes alike, so that normals keep their directions through it.
    static Mat4 unpacking(const Positions& positions);

    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    /// Paintable vertices have texture coordinates and a colour, and take twice the memory.
    explicit VertexPool(bool paintable);

    /// Makes room for so many more vertices in one step, and if it must grow, for so many `coming` in all as well, as
    /// long as that leaves the buffer far from wasteful.
    void reserve(std::size_t count, std::size_t coming = 0);
    /// Whether so many more vertices would take no new buffer.
    bool fits(std::size_t count) const { return count <= capacity_ - used_; }
    Range add(const Mesh& mesh, std::uint32_t slot);
    void remove(Range range);

    /// Whether most of the buffer stands empty.
    bool wasteful() const { return used_ < capacity_ / 8; }
    /// Forgets all ranges and frees the buffer.
    void clear();
    bool holds_memory() const { return capacity_ > 0; }
    /// Makes its vertices the ones that are drawn, through `layout`: vertex arrays are not shared between contexts, so
    /// each context has its own.
    void bind(GLuint layout) const;

private:
    Range take(std::uint32_t count);
    void give_back(Range range);
    void grow(std::size_t by);

    bool paintable_;
    std::size_t stride_;
    std::optional<Buffer> buffer_;
    std::uint32_t capacity_ = 0;
    std::uint32_t used_ = 0;
    std::map<std::uint32_t, std::uint32_t> gaps_;  ///< count by first vertex
};

}  // namespace tamri::gl
