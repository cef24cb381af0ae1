#pragma once

#include "engine/render/gl/line_pass.hpp"
#include "engine/render/gl/mesh_pass.hpp"

namespace tamri::gl {

/// The meshes and lines that a camera saw, on a clear ground.
struct Picture {
    std::optional<Target> target;
    std::optional<Renderbuffer> depth;
    Region filled;  ///< the rest is clear, whatever the target holds there
};

/// Paints what cameras see into pictures, and shows those on their backdrops.
class ViewPainter {
public:
    /// A picture of several samples per pixel is painted in bands of at most `band_pixels`, to save memory.
    ViewPainter(TextureStore& textures, int band_pixels) : meshes_(textures), band_pixels_(band_pixels) {}

    /// It changes the bound framebuffer.
    void paint(const Viewpoint& viewpoint, const Quality& quality, Picture& picture);
    /// Draws into `place` of the bound framebuffer, which is as large as the picture, as far as it lies in `wanted`.
    void show(const Picture& picture, const std::optional<Backdrop>& backdrop, const Region& place,
              const Region& wanted);

    void release_unused() { meshes_.release_unused(); }
    /// Frees the buffers that all pictures share.
    void release_band() { band_.reset(); }

private:
    /// Where a band is painted with several samples per pixel, and where these are averaged.
    struct Band {
        Band(glm::ivec2 size, int samples);

        int samples;
        Target averaged;
        Framebuffer sampled;
        std::vector<Renderbuffer> storage;
    };

    /// Into `target`, the picture's, with a depth buffer of the picture's own.
    void paint_directly(const Viewpoint& viewpoint, const Quality& quality, const Target& target, Picture& picture);
    void paint_in_bands(const Viewpoint& viewpoint, const Quality& quality, const Target& target, const Region& filled);
    void paint_part(const Viewpoint& viewpoint, const Quality& quality, const Region& part, const Region& place);
    void fill(const Region& region, const char* defines, const Backdrop& backdrop, const Region& place);

    MeshPass meshes_;
    LinePass lines_;
    int band_pixels_;
    std::optional<Band> band_;
    VertexArray no_vertices_;
    std::map<std::string, Program> programs_;
};

}  // namespace tamri::gl
