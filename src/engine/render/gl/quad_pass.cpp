/*
 * Draws flat, textured, rounded, outlined, soft, swept and rotated rectangles with one shader and
 * few draw calls. Each quad is first cut to the upright area that it can paint, then put into a
 * batch with others of the same texture and kind, as far as the overlaps allow. The vertices of
 * all batches go up in one upload, and each batch draws its own stretch with the program variant
 * that it needs. The colours that come out are premultiplied, so the blending of reset_state must
 * be in force. patch_of uses the same area to tell where a quad shows, along with a value for its
 * look.
 */
#include "engine/render/gl/quad_pass.hpp"

#include "engine/render/changes.hpp"

namespace tamri::gl {
namespace {

// `depth` is how far a pixel lies inside the rounded outline, and is negative outside. With half
// sizes 50 and 20 and radius 5, the point 0, 18 has past_corner -45, 3 and so depth 5 - 3 = 2.
// Coverage is one half right at the edge. Taking away the coverage at `depth - outline` leaves
// only a band along the edge. A sweep is measured in turns from the y axis towards x, and its
// distance to the nearer end becomes pixels of arc, so that the ends fade like the edges.
constexpr const char* kShader = R"(
VARYING vec4 place;  // pixels from the quad's centre along its own axes; texture coordinates
flat VARYING vec4 color;
flat VARYING vec4 shape;  // half width, half height, corner radius, outline
flat VARYING vec2 edge;   // 1 / width of the fade; sweep

#ifdef VERTEX
layout(location = 0) in vec4 a_position_and_edge;
layout(location = 1) in vec4 a_place;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
uniform vec2 screen_size;

void main() {
    gl_Position = vec4(a_position_and_edge.xy / screen_size * 2.0 - 1.0, 0.0, 1.0);
    place = a_place;
    color = vec4(a_color.rgb * a_color.a, a_color.a);
    shape = a_shape;
    edge = a_position_and_edge.zw;
}
#else
uniform sampler2D picture;
const float kTurn = 6.2831853;

float coverage(float depth) { return smoothstep(-0.5, 0.5, depth * edge.x); }

void main() {
    vec2 past_corner = abs(place.xy) - shape.xy + shape.z;
    float depth = shape.z - length(max(past_corner, 0.0)) - min(max(past_corner.x, past_corner.y), 0.0);
    float covered = coverage(depth) - coverage(depth - shape.w);
#ifdef SWEPT
    float turned = fract(atan(place.x, place.y) / kTurn);
    float to_ends = turned < edge.y ? min(turned, edge.y - turned) : -min(turned - edge.y, 1.0 - turned);
    covered *= coverage(to_ends * kTurn * length(place.xy));
#endif
    fragment = color * covered;
#ifdef TEXTURED
    vec4 texel = texture(picture, place.zw);
#ifndef PREMULTIPLIED
    texel.rgb *= texel.a;
#endif
    fragment *= texel;
#endif
}
#endif
)";

/// An outline so wide that it fills any quad.
constexpr float kFilled = 1e6f;
/// How far back a quad looks for a batch that it can join.
constexpr int kBatchesSearched = 48;

// The order of the fields must match the shader's attributes: TriangleStream cuts the vertex into
// runs of four floats and numbers them from 0.
struct Vertex {
    Vec2 position;
    float sharpness;
    float sweep;
    Vec2 from_centre;
    Vec2 uv;
    Color color;
    Vec2 half_size;
    float corner_radius;
    float outline;
};

/// Quads that one call draws.
struct Batch {
    // Points into the list passed to draw, so it holds only during that call. Its texture and
    // whether it is swept stand for the whole batch.
    const Quad* example;
    Region covered;
    std::vector<Vertex> vertices;
};

// At least one pixel, which smooths hard edges and keeps `sharpness` from dividing by zero.
float fade_width(const Quad& quad) {
    return std::max(quad.softness, 1.f);
}

/// Turns a vector on the screen into one along the quad's own axes.
glm::mat2 to_own_axes(const Quad& quad) {
    // glm takes columns, so this turns by minus the rotation: at 90 degrees the screen vector 0, 1
    // becomes 1, 0.
    const float cosine = std::cos(glm::radians(quad.rotation)), sine = std::sin(glm::radians(quad.rotation));
    return {cosine, -sine, sine, cosine};
}

/// The upright rectangle around all that the quad paints. Only this is drawn, so clipping costs nothing.
Rect painted_area(const Quad& quad, const Region& wanted) {
    if (quad.rect.empty() || quad.color.a <= 0 || quad.sweep <= 0) return {};
    const glm::mat2 axes = to_own_axes(quad);
    // Half of the fade lies outside the rectangle. A hard quad of 100 by 40 gets halves of 50.5
    // and 20.5, and turned by 90 degrees it reaches 20.5 across and 50.5 up.
    const Vec2 half = (quad.rect.size() + fade_width(quad)) / 2.f;
    const Vec2 reach(glm::dot(glm::abs(axes[0]), half), glm::dot(glm::abs(axes[1]), half));
    const Vec2 low = quad.rect.centre() - reach;
    const Vec2 corner = wanted.low, size = wanted.size();
    return Rect{low.x, low.y, 2 * reach.x, 2 * reach.y}.intersection(quad.clip).intersection(
        {corner.x, corner.y, size.x, size.y});
}

// The two triangles cover `area`, not the quad, and the shader finds the shape from `from_centre`.
// The texture coordinates follow from that too, so clipping does not shift the picture: a quarter
// of the width right of the centre is always a quarter of the uv width. The radius is held to half
// the shorter side, and an outline of 0 means filled. The quad's size must not be zero, which
// painted_area has ruled out.
void add_vertices(const Quad& quad, const Rect& area, std::vector<Vertex>& vertices) {
    const glm::mat2 axes = to_own_axes(quad);
    const Vec2 half = quad.rect.size() / 2.f;
    for (const Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 1), Vec2(1, 0)}) {
        const Vec2 position = area.min() + corner * area.size();
        const Vec2 from_centre = axes * (position - quad.rect.centre());
        vertices.push_back({.position = position,
                            .sharpness = 1 / fade_width(quad),
                            .sweep = quad.sweep,
                            .from_centre = from_centre,
                            .uv = quad.uv.centre() + from_centre / quad.rect.size() * quad.uv.size(),
                            .color = quad.color,
                            .half_size = half,
                            .corner_radius = std::clamp(quad.corner_radius, 0.f, std::min(half.x, half.y)),
                            .outline = quad.outline > 0 ? quad.outline : kFilled});
    }
}

/// A quad may be drawn ahead of its turn as long as it passes nothing that it overlaps.
Batch& batch_for(const Quad& quad, const Region& area, std::vector<Batch>& batches) {
    // Goes from the newest batch to the oldest. Take A and C with one texture and B between them
    // with another: C joins A unless it overlaps B, which would then wrongly cover it. A batch
    // that matches is taken even if it overlaps, since its quads keep their order. The reference
    // lasts only until the next batch is added.
    for (auto batch = batches.rbegin(); batch != batches.rend() && batch - batches.rbegin() < kBatchesSearched;
         ++batch) {
        if (batch->example->texture == quad.texture && (batch->example->sweep < 1) == (quad.sweep < 1)) return *batch;
        if (batch->covered.overlaps(area)) break;
    }
    return batches.emplace_back(Batch{.example = &quad});
}

}  // namespace

Patch QuadPass::patch_of(const Quad& quad, glm::ivec2 size) {
    Signature look;
    look.add(quad.rect, quad.color, quad.uv, quad.corner_radius, quad.outline, quad.softness, quad.sweep, quad.rotation,
             quad.clip);
    // A texture may change while the quad's own values stay the same, and its revision brings that
    // into the signature.
    if (quad.texture) look.add(quad.texture->revision());
    const Rect area = painted_area(quad, {{0, 0}, size});
    return {look.value(), area.empty() ? Region{} : Region::of(area)};
}

void QuadPass::draw(const std::vector<Quad>& quads, glm::ivec2 size, const Region& wanted) {
    std::vector<Batch> batches;
    for (const Quad& quad : quads) {
        const Rect area = painted_area(quad, wanted);
        if (area.empty()) continue;
        Batch& batch = batch_for(quad, Region::of(area), batches);
        // Comes after the search, so that later quads are tested against this one as well.
        batch.covered.add(Region::of(area));
        add_vertices(quad, area, batch.vertices);
    }
    if (batches.empty()) return;

    std::vector<Vertex> vertices;
    // Joined in batch order, so batches of 12 and 6 vertices are drawn from 0 and from 12.
    for (const Batch& batch : batches) vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
    stream_.upload(vertices);

    // The viewport spans the whole picture even if less is wanted; `wanted` takes effect through
    // the cut areas.
    set_viewport({{0, 0}, size});
    std::size_t first = 0;
    for (const Batch& batch : batches) {
        const Program& program = program_for(*batch.example);
        program.use();
        // Uniforms belong to a program, so each variant needs the size. `picture` is not set and
        // keeps its initial value, unit 0.
        program.set("screen_size", Vec2(size));
        if (batch.example->texture) textures_.bind(batch.example->texture, 0);
        stream_.draw(first, batch.vertices.size());
        first += batch.vertices.size();
    }
}

// The defines are the key, and a variant is compiled when first needed, which may throw. Pictures
// that were drawn into hold premultiplied colours, and multiplying them by alpha again would
// darken their soft edges.
const Program& QuadPass::program_for(const Quad& quad) {
    std::string defines;
    if (quad.sweep < 1) defines += "#define SWEPT\n";
    if (quad.texture) defines += "#define TEXTURED\n";
    if (quad.texture && quad.texture->drawn_into()) defines += "#define PREMULTIPLIED\n";
    return programs_.try_emplace(defines, kShader, defines).first->second;
}

}  // namespace tamri::gl
