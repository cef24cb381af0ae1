#pragma once

#include <map>

#include "engine/render/gl/texture_store.hpp"
#include "engine/render/gl/viewpoint.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace tamri::gl {

/// What the shader reads about one mesh renderer: five texels of the state texture, which holds integers. Most
/// meshes need only the first four.
struct DisplayState {
    static constexpr int kTexels = 5;
    static constexpr int kPerRow = 256;

    glm::mat3x4 to_world_rows{0};  ///< the bits of the numbers
    /// The colour, in two pairs of half floats; the glow, a byte for each channel; and the gloss and the outline, two
    /// half floats.
    glm::uvec4 look{0};
    Vec4 paint{0};  ///< how much the vertex colour counts, as bits

    /// Takes over the part that a material decides.
    void read(const Material& material);
    float opacity() const;
    bool operator==(const DisplayState&) const = default;
};

/// What the shader reads about a ball that is drawn as a point.
struct BallPoint {
    Vec4 sphere;      ///< its centre along the camera's axes, and its radius
    float size;       ///< of the point, in pixels
    glm::uvec4 look;  ///< as in its renderer's DisplayState
};

/// All that meshes must have in common to be drawn by one call.
struct Finish {
    enum Feature : unsigned {
        kUnlit = 1 << 0,
        kPaintable = 1 << 1,  ///< the vertices have texture coordinates and colours
        kMainTexture = 1 << 2,
        kTextureAlpha = 1 << 3,
        kBumps = 1 << 4,
        kMask = 1 << 5,
        kCrossfade = 1 << 6,
        kSecondUv = 1 << 7,
        kTwoSided = 1 << 8,
        kTranslucent = 1 << 9,
        kOnTop = 1 << 10,
        kTiled = 1 << 11,  ///< the textures repeat
    };

    /// `of_mesh` has the features that the mesh decides: kPaintable and kTiled.
    static Finish of(const Material& material, unsigned of_mesh);
    bool has(Feature feature) const { return (features & feature) != 0; }
    auto operator<=>(const Finish&) const = default;

    unsigned features = 0;
    std::uint64_t inputs = 0;  ///< a signature of the textures, and of the values that go with them
};

/// The light and the surfaces: one program for each set of features, compiled when first needed.
class MeshShader {
public:
    /// Where the state texture must be bound.
    static constexpr int kStateUnit = 3;

    explicit MeshShader(TextureStore& textures) : textures_(textures) {}
    /// `material` is any that has this finish. For a `ball`, each point that is drawn is a ball, and its attributes are
    /// those of a `BallPoint`.
    void use(const Finish& finish, const Material& material, const Viewpoint& viewpoint, bool ball = false);

private:
    /// Among the features of a program, beyond those of a finish.
    static constexpr unsigned kBall = 1u << 31;

    const Program& program_for(unsigned features);

    TextureStore& textures_;
    std::map<unsigned, Program> programs_;
};

}  // namespace tamri::gl
