/*
 * Builds shader programs, textures, framebuffers and streamed triangles, and puts the state of the
 * context into a known form. Much of it acts on what is bound at the time, so the order of calls
 * matters: a renderbuffer joins the bound framebuffer, and a uniform goes to the program in use.
 * Target relies on reset_state for its zero clear colour and its tightly packed pixel rows, and on
 * premultiplied blending for the colours that it later turns back to straight alpha.
 * BorrowedContext puts the reset before and after drawing in a context that others use too.
 */
#include "engine/render/gl/objects.hpp"

#include <algorithm>

#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri::gl {
namespace {

// reset_state clears units 0 to 3; a higher unit would keep the texture and sampler that others
// left there.
constexpr int kTextureUnitsUsed = 4;

// The text starts right after the bracket because #version must be on the first line of a shader.
constexpr const char* kPreamble = R"(#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
#ifdef VERTEX
#define VARYING out
#else
#define VARYING in
out vec4 fragment;
#endif
)";

// The defines go in after the first newline, behind #version but ahead of the #ifdef that tests
// VERTEX. No compile status is read here: a stage that fails to compile makes the link fail, which
// the constructor of Program reports.
void attach_stage(GLuint program, GLenum stage, const char* source, const std::string& defines) {
    const std::string stage_define = stage == GL_VERTEX_SHADER ? "#define VERTEX\n" : "";
    std::string text = kPreamble;
    text.insert(text.find('\n') + 1, stage_define + defines);
    text += source;

    const GLuint shader = glCreateShader(stage);
    const char* whole = text.c_str();
    glShaderSource(shader, 1, &whole, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);  // it lasts as long as the program
}

/// What the compiler and the linker had to say.
std::string complaints(GLuint program) {
    // Each of the three logs is cut at 1023 characters. The shaders can still be asked, since a
    // deleted shader lives on while it is attached.
    char text[1024] = "";
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    std::string all = text;
    GLuint shaders[2] = {};
    glGetAttachedShaders(program, std::size(shaders), nullptr, shaders);
    for (const GLuint shader : shaders) {
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        all += text;
    }
    return all;
}

// Undoes premultiplication in place, four bytes to a pixel. With alpha 128, a part of 64 becomes
// 64 * 255 / 128 = 127. Alpha 0 would divide by zero and 255 would change nothing, so both are
// passed over. The cap keeps a part that is larger than its alpha from wrapping round in a byte.
void divide_by_alpha(Bytes& pixels) {
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        const int alpha = pixels[at + 3];
        if (alpha == 0 || alpha == 255) continue;
        for (std::size_t part = at; part < at + 3; ++part) pixels[part] = std::min(pixels[part] * 255 / alpha, 255);
    }
}

}  // namespace

Tally& tally() {
    thread_local Tally tally;  // a side context's thread counts on its own
    return tally;
}

// Dividing by three holds for separate triangles, not for strips or fans.
void count_draw(std::size_t vertex_count) {
    ++tally().draw_calls;
    tally().triangles += vertex_count / 3;
}

// The result is the box around both, which may hold pixels of neither. Empty regions are left out
// because their corners would still count: a default one at 0, 0 would stretch a box at 10, 10
// down to the origin.
void Region::add(const Region& other) {
    if (other.empty()) return;
    *this = empty() ? other : Region{glm::min(low, other.low), glm::max(high, other.high)};
}

void set_viewport(const Region& region) {
    glViewport(region.low.x, region.low.y, region.size().x, region.size().y);
}

// The test stays on after this, and limits clears and blits too, until it is disabled.
void set_scissor(const Region& region) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(region.low.x, region.low.y, region.size().x, region.size().y);
}

void set_enabled(GLenum capability, bool enabled) {
    (enabled ? glEnable : glDisable)(capability);
}

// Both rectangles have the same size, so nothing is scaled. If `from` is multisampled, ES 3
// demands identical rectangles, so `place` must then start at 0, 0.
void copy_pixels(GLuint from, GLuint to, const Region& place) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, place.size().x, place.size().y, place.low.x, place.low.y, place.high.x, place.high.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// A constructor that throws gets no destructor call, so the program is deleted by hand, and only
// after its logs have been read.
Program::Program(const char* source, const std::string& defines) : name_(glCreateProgram()) {
    attach_stage(name_, GL_VERTEX_SHADER, source, defines);
    attach_stage(name_, GL_FRAGMENT_SHADER, source, defines);
    glLinkProgram(name_);
    GLint linked = GL_FALSE;
    glGetProgramiv(name_, GL_LINK_STATUS, &linked);
    if (linked) return;
    const std::string reason = complaints(name_);
    glDeleteProgram(name_);
    throw Error("The graphics driver refuses a shader: {}", reason);
}

// A missing uniform has location -1, which GL ignores. The overload must suit the type in the
// shader: an int passed for a float uniform is a GL error and sets nothing.
void Program::set(const char* uniform, int value) const {
    glUniform1i(glGetUniformLocation(name_, uniform), value);
}

void Program::set(const char* uniform, float value) const {
    glUniform1f(glGetUniformLocation(name_, uniform), value);
}

void Program::set(const char* uniform, Vec2 value) const {
    glUniform2fv(glGetUniformLocation(name_, uniform), 1, &value.x);
}

void Program::set(const char* uniform, Vec4 value) const {
    glUniform4fv(glGetUniformLocation(name_, uniform), 1, &value.x);
}

// No transposing is needed, as glm stores columns first, like GL.
void Program::set(const char* uniform, const Mat4& value) const {
    glUniformMatrix4fv(glGetUniformLocation(name_, uniform), 1, GL_FALSE, &value[0].x);
}

// The storage is immutable, so another size or format takes a new texture. Integer formats need
// GL_NEAREST, or the texture is incomplete. Wrapping stays at GL's default, which repeats.
TextureName make_texture(GLenum format, glm::ivec2 size, GLint filter) {
    TextureName texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, format, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return texture;
}

Target::Target(glm::ivec2 size) : size(size), texture(make_texture(GL_RGBA8, size, GL_LINEAR)) {
    bind();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // If this throws, the texture and framebuffer are freed by their own destructors, being
    // complete members already.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw Error("Cannot draw a picture of {} by {} pixels", size.x, size.y);
    }
    // New storage has undefined contents. The clear uses the current clear colour, colour mask and
    // scissor, so these must be as reset_state leaves them.
    glClear(GL_COLOR_BUFFER_BIT);
}

// GL gives the bottom row first, so rows are swapped end for end. With a height of 5, row 0 trades
// with 4 and 1 with 3, and row 2 stays.
Image Target::read() const {
    Image image(size.x, size.y);
    bind();
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    const auto row = [&](int y) { return image.pixels.begin() + std::ptrdiff_t{y} * size.x * 4; };
    for (int y = 0; y < size.y / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(size.y - 1 - y));
    divide_by_alpha(image.pixels);
    return image;
}

// The caller must keep the result for as long as the framebuffer is used, because dropping it
// deletes the storage.
Renderbuffer attach_renderbuffer(GLenum attachment, GLenum format, glm::ivec2 size, int samples) {
    Renderbuffer storage;
    glBindRenderbuffer(GL_RENDERBUFFER, storage);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, storage);
    return storage;
}

// Replaces the whole buffer. The buffer must be bound before the pointers are set, since each
// pointer records the buffer bound at that moment. A stride of 64 bytes gives four attributes, at
// offsets 0, 16, 32 and 48.
void TriangleStream::upload(std::span<const std::byte> bytes, int stride) {
    glBindVertexArray(layout_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(bytes), bytes.data(), GL_STREAM_DRAW);
    for (GLuint attribute = 0; attribute < stride / sizeof(Vec4); ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride, buffer_offset(attribute * sizeof(Vec4)));
    }
}

void TriangleStream::draw(std::size_t first_vertex, std::size_t vertex_count) const {
    if (vertex_count == 0) return;
    glBindVertexArray(layout_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first_vertex), static_cast<GLsizei>(vertex_count));
    count_draw(vertex_count);
}

void reset_state() {
    for (const GLenum capability :
         {GL_CULL_FACE, GL_DEPTH_TEST, GL_DITHER, GL_POLYGON_OFFSET_FILL, GL_PRIMITIVE_RESTART_FIXED_INDEX,
          GL_RASTERIZER_DISCARD, GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST, GL_STENCIL_TEST}) {
        glDisable(capability);
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The source is added whole because its colour already holds its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthRangef(0, 1);
    glClearDepthf(1);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the world is left-handed

    for (const GLenum layout : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_PIXELS, GL_PACK_SKIP_ROWS, GL_UNPACK_ROW_LENGTH,
                                GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS}) {
        glPixelStorei(layout, 0);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindVertexArray(0);
    // With a pixel buffer bound, GL would take the pointers given to glReadPixels or
    // glTexSubImage2D as offsets into it.
    for (const GLenum use : {GL_ARRAY_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER}) glBindBuffer(use, 0);
    // Counting down leaves unit 0 active, for later calls that bind a texture without choosing a
    // unit. A sampler left bound would override the texture's own filters.
    for (int unit = kTextureUnitsUsed - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindSampler(unit, 0);
    }
    glUseProgram(0);
}

// The bindings and viewport are all that is saved. Other state comes back in the form of
// reset_state, not as it was found.
BorrowedContext::BorrowedContext() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_framebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_framebuffer_);
    glGetIntegerv(GL_VIEWPORT, &viewport_.x);
    reset_state();
}

BorrowedContext::~BorrowedContext() {
    reset_state();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw_framebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read_framebuffer_);
    glViewport(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
}

bool draws_in_software() {
    const std::string driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return contains(driver, "llvmpipe") || contains(driver, "softpipe") || contains(driver, "SwiftShader");
}

}  // namespace tamri::gl
