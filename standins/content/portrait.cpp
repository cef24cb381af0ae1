/*
 * Draws meshes in software into a small image with alpha. The parts on view and the translucent
 * ones each go through the same rasteriser into a depth-tested grid of their own, with light
 * worked out at the vertices. The two grids are then blended sample by sample, averaged down to
 * pixels and faded towards the edges. Both grids have the same size and use the same view, so one
 * column and row mean the same place in each.
 */
#include "content/portrait.hpp"

namespace tamri::content {
namespace {

constexpr int kSamples = 2;  // each way
// The larger side of the frame takes this share of the picture, and the rest is margin. At 480
// pixels that leaves 24 on either side, which is also the width of the fade.
constexpr float kFill = 0.9f;
constexpr float kTurn = 18;
constexpr float kGhostOpacity = 0.22f;

/// A vertex as the picture sees it: x and y in samples, z towards the eye.
struct Vertex {
    Vec3 position;
    Vec3 colour;
};

/// The nearest surface at each sample.
class Layer {
public:
    // The size is in samples, not pixels: a portrait of 480 pixels asks for 960 each way.
    explicit Layer(int size) : size_(size), samples_(std::size_t(size) * size) {}

    void fill(const Vertex& a, const Vertex& b, const Vertex& c) {
        const auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
        const Vec2 p = a.position, q = b.position, r = c.position;
        // The area is signed by the winding. The weights are divided by it, so they come out
        // positive inside the triangle for either winding, and both faces are drawn. A zero area
        // would divide by zero.
        const float area = cross(q - p, r - p);
        if (area == 0) return;
        // The limits are lopsided on purpose, so that a triangle off the grid gives an empty
        // range. With a size of 960, one from x = 970 to 980 gets low 960 and high 959, and one
        // wholly to the left gets 0 and -1.
        const glm::ivec2 low = glm::clamp(glm::ceil(glm::min(p, glm::min(q, r))), 0.f, 1.f * size_);
        const glm::ivec2 high = glm::clamp(glm::floor(glm::max(p, glm::max(q, r))), -1.f, size_ - 1.f);
        for (int y = low.y; y <= high.y; ++y) {
            for (int x = low.x; x <= high.x; ++x) {
                const Vec2 at(x, y);
                const Vec3 weights = Vec3(cross(q - at, r - at), cross(r - at, p - at), cross(p - at, q - at)) / area;
                if (weights.x < 0 || weights.y < 0 || weights.z < 0) continue;
                const float depth = glm::dot(weights, {a.position.z, b.position.z, c.position.z});
                Sample& sample = samples_[y * size_ + x];
                // A larger z is nearer to the eye. At equal depth the first triangle drawn keeps
                // the sample.
                if (depth > sample.depth) sample = {depth, glm::mat3(a.colour, b.colour, c.colour) * weights};
            }
        }
    }

    struct Sample {
        static constexpr float kNothing = -1e9f;
        float depth = kNothing;
        Vec3 colour{0};
    };
    const Sample& at(int x, int y) const { return samples_[y * size_ + x]; }

private:
    int size_;
    std::vector<Sample> samples_;
};

/// Key, fill and rim light on a surface whose normal is given in the picture's axes.
Vec3 lit(Vec3 colour, Vec3 normal, float gloss) {
    const Vec3 key = glm::normalize(Vec3(-0.45f, 0.55f, 0.7f)), fill = glm::normalize(Vec3(0.7f, -0.2f, 0.5f));
    // A normal that points straight at the key light gets 0.26 + 0.74 = 1, since the fill light is
    // a little over 90 degrees away and adds nothing. One that faces away from both keeps 0.26.
    const float diffuse =
        0.26f + 0.74f * std::max(glm::dot(normal, key), 0.f) + 0.2f * std::max(glm::dot(normal, fill), 0.f);
    // The highlight peaks where the normal lies halfway between the key light and the eye, which
    // is at +z.
    const float shine = std::pow(std::max(glm::dot(normal, glm::normalize(key + Vec3(0, 0, 1))), 0.f), 32.f);
    const float rim = std::pow(1 - std::min(std::abs(normal.z), 1.f), 3.f);
    return colour * diffuse + 0.35f * gloss * shine + 0.14f * rim * Vec3(0.7f, 0.85f, 1);
}

Layer draw(const Parts& parts, const Scene& scene, int size) {
    const Bounds frame = scene.frame();
    // A frame 1.73 high and less wide, at 960 samples, gives 864 / 1.73, or about 499 samples per
    // unit.
    const float scale = size * kFill / std::max(frame.size().x, frame.size().y);
    // The eye looks along -z of a left-handed world, so the picture's right is -x.
    const glm::mat3 view =
        glm::mat3(-1, 0, 0, 0, 1, 0, 0, 0, 1) * glm::mat3_cast(from_euler({0, kTurn - scene.yaw, 0}));
    Layer layer(size);
    std::vector<Vertex> vertices;
    for (const Part* part : parts) {
        const Mesh& mesh = *part->mesh;
        const Vec3 colour = part->material->color();
        const float gloss = part->material->number("_Gloss");
        vertices.clear();
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            // The frame's centre lands in the middle of the grid. Depth gets the same scale and
            // shift, which leaves its order as it was.
            const Vec3 position = view * (part->centre + mesh.positions[i] - frame.centre()) * scale + size / 2.f;
            const Vec3 tint = mesh.colors.empty() ? Vec3(1) : Vec3(mesh.colors[i]) / 255.f;
            vertices.push_back({position, lit(colour * tint, view * mesh.normals[i], gloss)});
        }
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            layer.fill(vertices[mesh.indices[i]], vertices[mesh.indices[i + 1]], vertices[mesh.indices[i + 2]]);
        }
    }
    return layer;
}

/// With the colour multiplied by the alpha.
Color blended(const Layer::Sample& solid, const Layer::Sample& ghost) {
    // An untouched sample is black with alpha 0, so it already counts as multiplied. A ghost over
    // it gives 0.22 of its colour and alpha 0.22. Ghosts behind one another do not add up, since
    // their layer keeps just the nearest.
    const Color behind(solid.colour, solid.depth > Layer::Sample::kNothing);
    return ghost.depth > solid.depth ? glm::mix(behind, Color(ghost.colour, 1), kGhostOpacity) : behind;
}

}  // namespace

Bounds upper_part(Bounds box) {
    constexpr float kLeastShare = 0.55f;
    // Keeps the top 55 percent of the height, or a square if the box is wider than that, but never
    // reaches below the old bottom. A box 1.73 high and 0.5 wide keeps its top 0.95.
    box.min.y = std::max(box.min.y, box.max.y - std::max(box.size().y * kLeastShare, box.size().x));
    return box;
}

Image portrait(const Scene& scene, int size) {
    const Layer solid = draw(scene.shown, scene, size * kSamples),
                ghost = draw(scene.translucent, scene, size * kSamples);
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color sum(0);
            for (int i = 0; i < kSamples * kSamples; ++i) {
                const int column = x * kSamples + i % kSamples, row = y * kSamples + i / kSamples;
                sum += blended(solid.at(column, row), ghost.at(column, row));
            }
            // What goes on beyond the frame fades away before it meets the edge.
            const float from_edge = std::min({x, y, size - 1 - x, size - 1 - y});
            // In a picture of 480 pixels the fade is 0 at the edge, one half at 12 pixels in, and
            // 1 from 24 on.
            const float fade = glm::smoothstep(0.f, size * (1 - kFill) / 2, from_edge);
            // The sum holds multiplied colours, so dividing by its alpha gives the plain colour
            // back and keeps half-covered outlines from darkening. Light can push a colour above
            // 1, hence the limit.
            if (sum.a > 0) image.set(x, y, {glm::min(Vec3(sum) / sum.a, 1.f), fade * sum.a / (kSamples * kSamples)});
        }
    }
    return image;
}

}  // namespace tamri::content
