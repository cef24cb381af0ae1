#pragma once

#include <GLES3/gl3.h>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/render/image.hpp"

// GL objects as move-only values. All of this needs the renderer's context to be current.
namespace tamri::gl {

/// What has been asked of the GPU, by the calling thread.
struct Tally {
    int objects = 0;  ///< alive, programs aside
    int draw_calls = 0;
    std::uint64_t triangles = 0;
};
Tally& tally();

/// Owns the name of one GL object.
template <auto Generate, auto Delete>
class Name {
public:
    Name() {
        Generate(1, &name_);
        ++tally().objects;
    }
    Name(Name&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    Name& operator=(Name&& other) noexcept {
        std::swap(name_, other.name_);
        return *this;
    }
    ~Name() {
        if (name_ == 0) return;
        Delete(1, &name_);
        --tally().objects;
    }
    operator GLuint() const { return name_; }

private:
    GLuint name_ = 0;
};

using Buffer = Name<glGenBuffers, glDeleteBuffers>;
using Framebuffer = Name<glGenFramebuffers, glDeleteFramebuffers>;
using Renderbuffer = Name<glGenRenderbuffers, glDeleteRenderbuffers>;
using TextureName = Name<glGenTextures, glDeleteTextures>;
using VertexArray = Name<glGenVertexArrays, glDeleteVertexArrays>;

/// A byte offset into the bound buffer, as the pointer in which GL takes one.
inline const void* buffer_offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL takes offsets as pointers
}

/// The name of an object that may not have been made yet; if not, 0, which GL binds as none.
template <auto Generate, auto Delete>
GLuint name_or_none(const std::optional<Name<Generate, Delete>>& object) {
    return object ? GLuint(*object) : 0;
}

/// Whole pixels, from `low` up to but not including `high`.
struct Region {
    glm::ivec2 low{0};
    glm::ivec2 high{0};

    static Region of(const Rect& rect) { return {glm::floor(rect.min()), glm::ceil(rect.max())}; }
    glm::ivec2 size() const { return high - low; }
    bool empty() const { return high.x <= low.x || high.y <= low.y; }
    Region moved(glm::ivec2 by) const { return {low + by, high + by}; }
    Region within(const Region& other) const { return {glm::max(low, other.low), glm::min(high, other.high)}; }
    bool overlaps(const Region& other) const { return !within(other).empty(); }
    /// Grows to hold `other` too.
    void add(const Region& other);
    bool operator==(const Region&) const = default;
};

void set_viewport(const Region& region);
void set_scissor(const Region& region);
void set_enabled(GLenum capability, bool enabled);
/// From the bottom left of one framebuffer to `place` in another. It changes the bound framebuffers.
void copy_pixels(GLuint from, GLuint to, const Region& place);

/// A linked pair of shaders.
class Program {
public:
    /// `source` holds both stages, told apart by the macro VERTEX. Throws Error.
    Program(const char* source, const std::string& defines = "");
    Program(Program&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    ~Program() { glDeleteProgram(name_); }

    void use() const { glUseProgram(name_); }
    // Of the program in use. A uniform that this variant does not have is passed over.
    void set(const char* uniform, int value) const;
    void set(const char* uniform, float value) const;
    void set(const char* uniform, Vec2 value) const;
    void set(const char* uniform, Vec4 value) const;
    void set(const char* uniform, const Mat4& value) const;

private:
    GLuint name_;
};

/// An empty texture of one level, left bound.
TextureName make_texture(GLenum format, glm::ivec2 size, GLint filter);

/// A texture that can be drawn into. Its colours are premultiplied by alpha.
struct Target {
    /// Leaves it bound, and clear.
    explicit Target(glm::ivec2 size);
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer); }
    /// With straight alpha.
    Image read() const;

    glm::ivec2 size;
    TextureName texture;
    Framebuffer framebuffer;
};

/// New storage, attached to the bound framebuffer.
Renderbuffer attach_renderbuffer(GLenum attachment, GLenum format, glm::ivec2 size, int samples = 0);

/// Triangles made anew for each draw, whose vertices are a few Vec4 each: one for each attribute.
class TriangleStream {
public:
    template <class Vertex>
    void upload(const std::vector<Vertex>& vertices) {
        static_assert(sizeof(Vertex) % sizeof(Vec4) == 0);
        upload(std::as_bytes(std::span(vertices)), sizeof(Vertex));
    }
    void draw(std::size_t first_vertex, std::size_t vertex_count) const;

private:
    void upload(std::span<const std::byte> bytes, int stride);

    VertexArray layout_;
    Buffer buffer_;
};

/// Counts one draw call of so many vertices.
void count_draw(std::size_t vertex_count);

/// Puts all state that drawing relies on into a known form, whatever other users of the context left behind:
/// premultiplied blending on; depth test, culling and scissor off.
void reset_state();

/// Resets the state, and at its end gives the context back with the framebuffers and viewport that it had.
class BorrowedContext {
public:
    BorrowedContext();
    ~BorrowedContext();
    BorrowedContext(const BorrowedContext&) = delete;
    BorrowedContext& operator=(const BorrowedContext&) = delete;

    GLuint framebuffer() const { return draw_framebuffer_; }

private:
    GLint draw_framebuffer_ = 0;
    GLint read_framebuffer_ = 0;
    glm::ivec4 viewport_{0};
};

/// Whether the processor does the drawing, so that triangles and samples are dear.
bool draws_in_software();

}  // namespace tamri::gl
