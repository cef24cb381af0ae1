#pragma once

#include "engine/render/gl/line_pass.hpp"
#include "engine/render/gl/mesh_pass.hpp"
#include "engine/render/gl/side_context.hpp"

namespace tamri::gl {

/// The meshes and lines that a camera saw, on a clear ground.
struct Picture {
    std::optional<Target> target;
    std::optional<Renderbuffer> depth;
    int depth_bits = 0;
    Region filled;  ///< the rest is clear, whatever the target holds there
};

/// Paints what cameras see into pictures, and shows those on their backdrops.
class ViewPainter {
public:
    /// A picture of several samples per pixel is painted in bands of at most `band_pixels`, to save memory.
    ViewPainter(TextureStore& textures, int band_pixels) : meshes_(textures), band_pixels_(band_pixels) {}
    ~ViewPainter();
    ViewPainter(const ViewPainter&) = delete;
    ViewPainter& operator=(const ViewPainter&) = delete;

    /// It changes the bound framebuffer.
    void paint(const Viewpoint& viewpoint, const Quality& quality, Picture& picture);
    /// Draws into `place` of the bound framebuffer, which is as large as the picture, as far as it lies in `wanted`.
    void show(const Picture& picture, const std::optional<Backdrop>& backdrop, const Region& place,
              const Region& wanted);

    void release_unused() { meshes_.release_unused(); }
    /// Frees the buffers that all pictures share.
    void release_band();

private:
    /// Where a band is painted with several samples per pixel, and where these are averaged.
    struct Band {
        Band(glm::ivec2 size, int samples, int depth_bits);

        int samples;
        int depth_bits;
        Target averaged;
        Framebuffer sampled;
        std::vector<Renderbuffer> storage;
    };
    /// What the side context draws with and into, which it makes and deletes itself.
    struct SideParts {
        explicit SideParts(MeshPass::Kit kit) : kit(std::move(kit)) {}

        MeshPass::Kit kit;
        std::optional<Target> target;
        std::optional<Renderbuffer> depth;
        int depth_bits = 0;
    };

    /// Into `target`, the picture's, with a depth buffer of the picture's own.
    void paint_directly(const Viewpoint& viewpoint, const Quality& quality, const Target& target, Picture& picture,
                        bool has_lines);
    /// The side context, made when it is first needed; null if there can be none.
    SideContext* side_context();
    /// Has the side context draw the lower half of what the picture shows while this one draws the upper half, which
    /// begins at `middle`. `cropped` is the viewpoint cropped to what the picture shows.
    void paint_halves(const Viewpoint& cropped, const Target& target, const Region& filled, int middle, int depth_bits);
    /// What was prepared in `listing`, into `place` of the bound framebuffer, with the lines if it is the own one.
    void draw_part(const Viewpoint& cropped, const Region& part, const Region& place, int listing = 0,
                   MeshPass::Kit* kit = nullptr);
    void paint_in_bands(const Viewpoint& viewpoint, const Quality& quality, const Target& target, const Region& filled);
    void paint_part(const Viewpoint& viewpoint, const Quality& quality, const Region& part, const Region& place);
    void fill(const Region& region, const char* defines, const Backdrop& backdrop, const Region& place);

    MeshPass meshes_;
    LinePass lines_;
    int band_pixels_;
    std::optional<Band> band_;
    std::unique_ptr<SideContext> side_;
    bool side_tried_ = false;
    std::optional<SideParts> side_parts_;      ///< used by the side context alone
    std::optional<Framebuffer> side_picture_;  ///< where this one reads what the side context drew
    VertexArray no_vertices_;
    std::map<std::string, Program> programs_;
};

}  // namespace tamri::gl
