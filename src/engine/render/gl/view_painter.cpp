#include "engine/render/gl/view_painter.hpp"

#include <limits>

namespace tamri::gl {
namespace {

constexpr const char* kShader = R"(
VARYING vec4 ground;

#ifdef VERTEX
uniform vec4 top, bottom;

void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    vec4 color = mix(bottom, top, corner.y);
    ground = vec4(color.rgb * color.a, color.a);
}
#else
uniform sampler2D picture;
uniform vec2 origin;

void main() {
    // Less than half a step of noise hides the bands of a dark gradient, and leaves a flat colour as it is.
    float noise = fract(dot(floor(gl_FragCoord.xy), vec2(7.0, 11.0) / 16.0)) - 15.0 / 32.0;
    fragment = ground + vec4(vec3(noise / 255.0), 0.0);
#ifdef PICTURE
    vec4 seen = texelFetch(picture, ivec2(gl_FragCoord.xy - origin), 0);
    fragment = seen + fragment * (1.0 - seen.a);
#endif
}
#endif
)";

/// With fewer triangles left after sifting, the second context takes longer to start and to hand its half back than it
/// saves.
constexpr std::size_t kFewestTrianglesToHalve = 60000;
/// Of the triangles, those that the side context draws: this one lists the rest while it draws them.
constexpr float kSideShare = 0.5f;

/// The four strips that are left of `outer` when `inner` is cut out.
std::array<Region, 4> around(const Region& inner, const Region& outer) {
    return {{{outer.low, {outer.high.x, inner.low.y}},
             {{outer.low.x, inner.high.y}, outer.high},
             {{outer.low.x, inner.low.y}, {inner.low.x, inner.high.y}},
             {{inner.high.x, inner.low.y}, {outer.high.x, inner.high.y}}}};
}

/// Depth of so many bits, attached to the bound framebuffer: a viewpoint tells whether 16 are enough.
Renderbuffer attach_depth(int bits, glm::ivec2 size, int samples = 0) {
    return attach_renderbuffer(GL_DEPTH_ATTACHMENT, bits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, size,
                               samples);
}

/// Keeps `depth` if it has at least `bits`, or else puts new storage in its place, once the old is gone.
void ensure_depth(std::optional<Renderbuffer>& depth, int& has_bits, int bits, glm::ivec2 size) {
    if (depth && has_bits >= bits) return;
    depth.reset();
    depth = attach_depth(bits, size);
    has_bits = bits;
}

}  // namespace

ViewPainter::Band::Band(glm::ivec2 size, int samples, int depth_bits)
    : samples(samples), depth_bits(depth_bits), averaged(size) {
    glBindFramebuffer(GL_FRAMEBUFFER, sampled);
    storage.push_back(attach_renderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, size, samples));
    storage.push_back(attach_depth(depth_bits, size, samples));
}

ViewPainter::~ViewPainter() {
    if (side_) side_->run([&] { side_parts_.reset(); });
}

void ViewPainter::release_band() {
    band_.reset();
    side_picture_.reset();
    if (side_)
        side_->run([&] {
            if (!side_parts_) return;
            side_parts_->target.reset();
            side_parts_->depth.reset();
        });
}

void ViewPainter::paint(const Viewpoint& seen_by_camera, const Quality& quality, Picture& picture) {
    Region filled = meshes_.gather(seen_by_camera, quality);
    Depths held = meshes_.depths();
    held.add(LinePass::depths(seen_by_camera));
    const Viewpoint viewpoint = seen_by_camera.fitted(held);
    const Region lines = lines_.gather(viewpoint);
    filled.add(lines);
    if (filled.empty() || (picture.target && picture.target->size != viewpoint.size)) picture = {};
    if (filled.empty()) return;

    const Target& target = picture.target ? *picture.target : picture.target.emplace(viewpoint.size);
    picture.filled = filled;
    if (quality.samples > 1) {
        paint_in_bands(viewpoint, quality, target, filled);
    } else {
        paint_directly(viewpoint, quality, target, picture, !lines.empty());
    }
}

void ViewPainter::paint_directly(const Viewpoint& viewpoint, const Quality& quality, const Target& target,
                                 Picture& picture, bool has_lines) {
    target.bind();
    ensure_depth(picture.depth, picture.depth_bits, viewpoint.depth_bits(), viewpoint.size);
    const Region& filled = picture.filled;
    // Lines are few, and only this context draws them.
    if (!quality.halves || has_lines) return paint_part(viewpoint, quality, filled, filled);
    // Without a side context, halves drawn one after the other would take longer than the whole.
    const bool no_side = side_tried_ && !side_;
    const std::optional<int> middle =
        meshes_.prepare_halves(viewpoint, quality, filled, kSideShare,
                               no_side ? std::numeric_limits<std::size_t>::max() : kFewestTrianglesToHalve);
    // Both halves are drawn in the viewport of the whole, each within its scissor: a driver clips the triangles that
    // cross the edge of a viewport one by one.
    const Viewpoint cropped = viewpoint.cropped(filled);
    if (middle) {
        paint_halves(cropped, target, filled, *middle, viewpoint.depth_bits());
    } else {
        draw_part(cropped, filled, filled);
    }
}

SideContext* ViewPainter::side_context() {
    if (!std::exchange(side_tried_, true)) side_ = SideContext::beside_current();
    return side_.get();
}

void ViewPainter::paint_halves(const Viewpoint& cropped, const Target& target, const Region& filled, int middle,
                               int depth_bits) {
    constexpr int kSide = 1;
    const Region lower{filled.low, {filled.high.x, middle}};
    const Region upper{{filled.low.x, middle}, filled.high};
    if (!side_context()) {  // only the first time
        meshes_.list_upper_half();
        for (const auto& [half, listing] : {std::pair(lower, kSide), {upper, 0}}) {
            set_scissor(half);
            draw_part(cropped, filled, filled, listing);
        }
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    meshes_.ready_textures(kSide, cropped);
    // The side context must see what this one has uploaded: vertices, states, textures and the listing.
    GLsync uploaded = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    side_->start([&] {
        glWaitSync(uploaded, 0, GL_TIMEOUT_IGNORED);
        if (!side_parts_) side_parts_.emplace(meshes_.make_kit());
        std::optional<Target>& side_target = side_parts_->target;
        if (!side_target || glm::any(glm::lessThan(side_target->size, lower.size()))) {
            side_parts_->depth.reset();
            side_target.emplace(glm::max(lower.size(), side_target ? side_target->size : glm::ivec2(0)));
        }
        side_target->bind();
        ensure_depth(side_parts_->depth, side_parts_->depth_bits, depth_bits, side_target->size);
        set_scissor({{0, 0}, lower.size()});
        draw_part(cropped, filled, {{0, 0}, filled.size()}, kSide, &side_parts_->kit);
        glDisable(GL_SCISSOR_TEST);
        glFinish();
    });
    std::exception_ptr failure;
    try {
        meshes_.list_upper_half();
        target.bind();
        set_scissor(upper);
        draw_part(cropped, filled, filled);
        glDisable(GL_SCISSOR_TEST);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        side_->wait();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    glDeleteSync(uploaded);
    if (failure) std::rethrow_exception(failure);
    if (!side_picture_) side_picture_.emplace();
    glBindFramebuffer(GL_FRAMEBUFFER, *side_picture_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, side_parts_->target->texture, 0);
    copy_pixels(*side_picture_, target.framebuffer, lower);
}

void ViewPainter::paint_in_bands(const Viewpoint& viewpoint, const Quality& quality, const Target& target,
                                 const Region& filled) {
    // A band as wide as the widest picture serves a narrower one too, in more bands of its own rows: a band of another
    // shape would take new memory, while what the old one took is not given back at once.
    const auto rows_within = [&](int width) { return std::max(1, band_pixels_ / width); };
    const glm::ivec2 has = band_ ? band_->averaged.size : glm::ivec2(0);
    // For the same reason, depth of more bits serves where fewer would do.
    const int depth_bits = std::max(viewpoint.depth_bits(), band_ ? band_->depth_bits : 0);
    if (!band_ || band_->samples != quality.samples || band_->depth_bits != depth_bits || has.x < viewpoint.size.x ||
        has.y < std::min(viewpoint.size.y, rows_within(has.x))) {
        const int width = std::max(viewpoint.size.x, has.x);
        band_.emplace(glm::ivec2(width, std::min(rows_within(width), std::max(viewpoint.size.y, has.y))),
                      quality.samples, depth_bits);
    }
    const int rows = std::min(band_->averaged.size.y, viewpoint.size.y);
    for (int y = filled.low.y; y < filled.high.y; y += rows) {
        const Region part{{filled.low.x, y}, {filled.high.x, std::min(y + rows, filled.high.y)}};
        const Region in_band{{0, 0}, part.size()};
        glBindFramebuffer(GL_FRAMEBUFFER, band_->sampled);
        paint_part(viewpoint, quality, part, in_band);
        // Samples can only be averaged into the same place of another buffer, hence the two steps.
        copy_pixels(band_->sampled, band_->averaged.framebuffer, in_band);
        copy_pixels(band_->averaged.framebuffer, target.framebuffer, part);
    }
}

void ViewPainter::paint_part(const Viewpoint& viewpoint, const Quality& quality, const Region& part,
                             const Region& place) {
    meshes_.prepare(viewpoint, quality, part);
    draw_part(viewpoint.cropped(part), part, place);
}

void ViewPainter::draw_part(const Viewpoint& cropped, const Region& part, const Region& place, int listing,
                            MeshPass::Kit* kit) {
    using enum MeshPass::Stage;
    const bool own = listing == 0;
    set_viewport(place);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meshes_.draw(Opaque, cropped, listing, kit);
    if (own) lines_.draw_in_depth(part);
    meshes_.draw(Translucent, cropped, listing, kit);
    if (meshes_.has(OpaqueOnTop, listing) || meshes_.has(TranslucentOnTop, listing)) glClear(GL_DEPTH_BUFFER_BIT);
    meshes_.draw(OpaqueOnTop, cropped, listing, kit);
    meshes_.draw(TranslucentOnTop, cropped, listing, kit);
    if (own) lines_.draw_on_top(part);
}

void ViewPainter::show(const Picture& picture, const std::optional<Backdrop>& backdrop, const Region& place,
                       const Region& wanted) {
    const Region filled = picture.filled.moved(place.low);
    const Backdrop ground = backdrop.value_or(Backdrop{colors::kClear, colors::kClear});
    set_viewport(place);
    set_enabled(GL_BLEND, ground.top.a < 1 || ground.bottom.a < 1);
    glBindVertexArray(no_vertices_);
    if (backdrop) {
        for (const Region& strip : around(filled, place)) fill(strip.within(wanted), "", ground, place);
    }
    if (picture.target) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, picture.target->texture);
        fill(filled.within(wanted), "#define PICTURE\n", ground, place);
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
}

void ViewPainter::fill(const Region& region, const char* defines, const Backdrop& backdrop, const Region& place) {
    if (region.empty()) return;
    const Program& program = programs_.try_emplace(defines, kShader, defines).first->second;
    program.use();
    program.set("top", backdrop.top);
    program.set("bottom", backdrop.bottom);
    program.set("origin", Vec2(place.low));
    set_scissor(region);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    count_draw(6);
}

}  // namespace tamri::gl
