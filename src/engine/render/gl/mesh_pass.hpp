#pragma once

#include "engine/render/gl/mesh_store.hpp"
#include "engine/render/triangle_sieve.hpp"

namespace tamri::gl {

/// Draws the meshes that a camera sees. For each picture it lists the triangles that count, at the detail that their
/// size on the screen calls for, in one index buffer: a draw call for each finish, however many meshes there are.
class MeshPass {
public:
    /// In the order of drawing.
    enum class Stage { Opaque, Translucent, OpaqueOnTop, TranslucentOnTop };

    explicit MeshPass(TextureStore& textures) : shader_(textures) {}

    /// Chooses the meshes and their detail, and gives the part of the picture that they touch.
    Region gather(const Viewpoint& viewpoint, const Quality& quality);
    /// Lists the triangles for `part` of the picture.
    void prepare(const Viewpoint& viewpoint, const Quality& quality, const Region& part);
    bool has(Stage stage) const;
    /// Draws what was prepared into the viewport. `viewpoint` is cropped to that part.
    void draw(Stage stage, const Viewpoint& viewpoint);

    void release_unused() { store_.release_unused(); }

    /// A mesh in view.
    struct Item {
        const MeshRenderer* renderer;
        Finish finish;
        Stage stage;
        std::uint32_t first_vertex;
        std::span<const Vec3> positions;
        IndexView indices;
        bool mirrored;
        Region pixels;
        float distance;     ///< to its nearest point
        bool ball = false;  ///< drawn as the ball that its mesh stands for, with no triangles
    };

private:
    /// An item within the prepared part.
    struct Entry {
        const Item* item;
        int piece;  ///< in the sieve, or -1 if all its triangles are drawn
    };
    /// One draw call.
    struct Run {
        const Item* example;
        std::size_t first_index;
        std::size_t index_count;
    };

    /// Shares the calls among the crew, a few hundred in each of its steps.
    template <class Visit>
    void for_each_in_steps(std::size_t count, const Visit& visit);
    std::vector<Entry> sift(const Viewpoint& viewpoint, const Quality& quality, const Region& part);
    /// Takes the balls out of `entries`, and lists them by finish and mesh.
    void list_balls(std::vector<Entry>& entries);
    void draw_balls(const Viewpoint& viewpoint);
    std::size_t triangle_count(const Entry& entry) const;
    std::uint32_t* map_indices(std::size_t count);
    void list_by_finish(std::span<Entry> entries);
    void list_far_to_near(std::span<const Entry> entries);
    void extend_run(const Item& item);
    /// `corners` are the item's indices.
    template <class Corners>
    void list_triangle(const Item& item, const Corners& corners, std::uint32_t first_index);

    Crew crew_;
    MeshStore store_;
    MeshShader shader_;
    TriangleSieve sieve_{crew_};
    std::vector<Item> items_;  ///< sorted by stage, and near to far
    std::vector<Item> balls_;
    std::vector<Run> runs_;
    std::vector<Run> ball_runs_;  ///< of points, each of them the place of a renderer's state
    Buffer ball_buffer_;
    VertexArray ball_layout_;
    float largest_point_ = 0;  ///< across, in pixels
    int portions_ = 1;
    Buffer index_buffer_;
    std::size_t index_capacity_ = 0;
    std::uint32_t* next_index_ = nullptr;  ///< while the buffer is mapped
};

}  // namespace tamri::gl
