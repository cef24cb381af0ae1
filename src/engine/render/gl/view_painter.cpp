#include "engine/render/gl/view_painter.hpp"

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

/// The four strips that are left of `outer` when `inner` is cut out.
std::array<Region, 4> around(const Region& inner, const Region& outer) {
    return {{{outer.low, {outer.high.x, inner.low.y}},
             {{outer.low.x, inner.high.y}, outer.high},
             {{outer.low.x, inner.low.y}, {inner.low.x, inner.high.y}},
             {{inner.high.x, inner.low.y}, {outer.high.x, inner.high.y}}}};
}

}  // namespace

ViewPainter::Band::Band(glm::ivec2 size, int samples) : samples(samples), averaged(size) {
    glBindFramebuffer(GL_FRAMEBUFFER, sampled);
    storage.push_back(attach_renderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, size, samples));
    storage.push_back(attach_renderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, size, samples));
}

void ViewPainter::paint(const Viewpoint& viewpoint, const Quality& quality, Picture& picture) {
    Region filled = meshes_.gather(viewpoint, quality);
    filled.add(lines_.gather(viewpoint));
    if (filled.empty() || (picture.target && picture.target->size != viewpoint.size)) picture = {};
    if (filled.empty()) return;

    const Target& target = picture.target ? *picture.target : picture.target.emplace(viewpoint.size);
    picture.filled = filled;
    if (quality.samples > 1) {
        paint_in_bands(viewpoint, quality, target, filled);
    } else {
        paint_directly(viewpoint, quality, target, picture);
    }
}

void ViewPainter::paint_directly(const Viewpoint& viewpoint, const Quality& quality, const Target& target,
                                 Picture& picture) {
    target.bind();
    if (!picture.depth) picture.depth = attach_renderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, viewpoint.size);
    paint_part(viewpoint, quality, picture.filled, picture.filled);
}

void ViewPainter::paint_in_bands(const Viewpoint& viewpoint, const Quality& quality, const Target& target,
                                 const Region& filled) {
    // A band as wide as the widest picture serves a narrower one too, in more bands of its own rows: a band of another
    // shape would take new memory, while what the old one took is not given back at once.
    const auto rows_within = [&](int width) { return std::max(1, band_pixels_ / width); };
    const glm::ivec2 has = band_ ? band_->averaged.size : glm::ivec2(0);
    if (!band_ || band_->samples != quality.samples || has.x < viewpoint.size.x ||
        has.y < std::min(viewpoint.size.y, rows_within(has.x))) {
        const int width = std::max(viewpoint.size.x, has.x);
        band_.emplace(glm::ivec2(width, std::min(rows_within(width), std::max(viewpoint.size.y, has.y))),
                      quality.samples);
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
    using enum MeshPass::Stage;
    meshes_.prepare(viewpoint, quality, part);
    const Viewpoint cropped = viewpoint.cropped(part);
    set_viewport(place);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meshes_.draw(Opaque, cropped);
    lines_.draw_in_depth(part);
    meshes_.draw(Translucent, cropped);
    if (meshes_.has(OpaqueOnTop) || meshes_.has(TranslucentOnTop)) glClear(GL_DEPTH_BUFFER_BIT);
    meshes_.draw(OpaqueOnTop, cropped);
    meshes_.draw(TranslucentOnTop, cropped);
    lines_.draw_on_top(part);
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
