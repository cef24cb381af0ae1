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

    /// What drawing needs that each context has of its own: programs, for their uniforms are not shared with another
    /// context, and vertex arrays.
    struct Kit {
        explicit Kit(TextureStore& textures) : shader(textures) {}

        MeshShader shader;
        MeshStore::Layouts pools;
        VertexArray balls;
    };
    /// Triangles are listed for one part of a picture in each listing, so that two contexts may draw two parts at once.
    static constexpr int kListings = 2;

    explicit MeshPass(TextureStore& textures) : textures_(textures), own_(textures) {}

    /// Chooses the meshes and their detail, and gives the part of the picture that they touch.
    Region gather(const Viewpoint& viewpoint, const Quality& quality);
    /// How far in front of the camera what was gathered lies.
    Depths depths() const;
    /// Lists the triangles for `part` of the picture, in the first listing.
    void prepare(const Viewpoint& viewpoint, const Quality& quality, const Region& part);
    /// Sifts `part` of the picture, and if at least `fewest` triangles are left, lists the lower half in the second
    /// listing, with about `share` of them, and returns the row where the upper half begins; a triangle is listed in
    /// each half that it touches. With fewer, it lists them all in the first listing, as `prepare` does.
    std::optional<int> prepare_halves(const Viewpoint& viewpoint, const Quality& quality, const Region& part,
                                      float share, std::size_t fewest);
    /// Then lists the upper half in the first listing, while another context may draw the lower.
    void list_upper_half();
    bool has(Stage stage, int listing = 0) const;
    /// Draws what was prepared into the viewport. `viewpoint` is cropped to that part. Another context than the one
    /// that prepared the listing draws it with a `kit` of its own, which it makes with `make_kit`, and may do so while
    /// the first prepares and draws another listing: it only reads what the pass holds.
    void draw(Stage stage, const Viewpoint& viewpoint, int listing = 0, Kit* kit = nullptr);
    Kit make_kit() const { return Kit(textures_); }
    /// Uploads the textures that a listing needs, so that another context finds them ready.
    void ready_textures(int listing, const Viewpoint& viewpoint);

    void release_unused() { store_.release_unused(); }

    /// A mesh in view.
    struct Item {
        const MeshRenderer* renderer;
        Finish finish;
        Stage stage;
        std::uint32_t first_vertex;
        std::span<const Positions::Steps> positions;  ///< packed, of the level that is drawn
        IndexView indices;
        bool mirrored;
        Region pixels;
        float distance;        ///< to its nearest point
        float farthest;        ///< the distance to its farthest point
        bool ball = false;     ///< drawn as the ball that its mesh stands for, with no triangles
        Vec4 sphere{0};        ///< of a ball: its centre along the camera's axes, and its radius
        float point_size = 0;  ///< of a ball, in pixels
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
    /// What is drawn for one part of a picture.
    struct Listing {
        std::vector<Run> runs;
        std::vector<Run> ball_runs;  ///< of points, one for each finish, each of them a BallPoint
        Buffer ball_buffer;
        int portions = 1;
        Buffer index_buffer;
        std::size_t index_capacity = 0;
    };
    /// Where triangles are listed while a part is prepared.
    struct Output {
        Listing* listing;
        Region region;
        /// The rows of the sieve's map of the part, from and to, whose triangles it takes, if it takes only some.
        std::optional<Vec2> rows;
        std::uint32_t* next_index = nullptr;  ///< while the index buffer is mapped

        /// Whether all triangles of an item lie in its rows.
        bool takes_all_of(const Item& item) const {
            return !rows || (item.pixels.low.y >= region.low.y && item.pixels.high.y <= region.high.y);
        }
    };

    /// Shares the calls among the crew, a few hundred in each of its steps.
    template <class Visit>
    void for_each_in_steps(std::size_t count, const Visit& visit);
    std::vector<Entry> sift(const Viewpoint& viewpoint, const Quality& quality, const Region& part);
    /// The row of `part` below which about `share` of the triangles of `entries` lie, as if each mesh's were spread
    /// evenly over the rows of its box.
    int row_dividing(std::span<const Entry> entries, const Region& part, float share) const;
    /// Starts the outputs' listings with the balls among `entries` and takes them out.
    void list_balls(std::vector<Entry>& entries, const Quality& quality);
    /// Lists the balls among `entries` that touch the output's region, by finish.
    void list_balls(std::span<const Entry> entries, Output& output);
    /// Lists the triangles of what was sifted into the outputs.
    void list_triangles(std::span<Entry> entries);
    void draw_balls(const Viewpoint& viewpoint, const Listing& listing, Kit& kit);
    std::size_t triangle_count(const Entry& entry) const;
    std::uint32_t* map_indices(Listing& listing, std::size_t count);
    void list_by_finish(std::span<Entry> entries);
    void list_far_to_near(std::span<const Entry> entries);
    /// Starts a run of the item's finish in the output's listing, unless the last run has it.
    static void extend_run(Output& output, const Item& item);
    /// Leaves out runs that were started and given no triangle, and joins the neighbours that they kept apart.
    static void drop_empty_runs(std::vector<Run>& runs);
    /// Lists a triangle of a sifted item if it touches the output's rows. `corners` are the item's indices.
    template <class Corners>
    void list_routed(Output& output, const Item& item, int piece, const Corners& corners, std::uint32_t first_index);
    template <class Corners>
    void list_triangle(Output& output, const Item& item, const Corners& corners, std::uint32_t first_index);

    TextureStore& textures_;
    Crew crew_;
    MeshStore store_;
    Kit own_;
    TriangleSieve sieve_{crew_};
    std::vector<Item> items_;  ///< sorted by stage, and near to far
    std::vector<Item> balls_;
    std::array<Listing, kListings> listings_;
    float largest_point_ = 0;      ///< across, in pixels
    glm::ivec2 sieve_grid_{0};     ///< of the part that was sifted last
    std::vector<Output> outputs_;  ///< of the part that is being prepared
    std::vector<Entry> halved_;    ///< sifted, while the upper half is to be listed
    Output upper_half_{};
};

}  // namespace tamri::gl
