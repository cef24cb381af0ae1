/*
 * Paints regions onto a bone's pictures and vertices. Each region becomes a Brush, a chain of
 * spheres joined by tapering tubes that tells how much it covers a given place. The unwrapped mesh
 * is rasterised into texels, which note the place on the surface behind each pixel, and `paint_at`
 * colours those pixels and later the preview's vertices by the same rule. Brushes and texels are
 * in world coordinates, so the mesh is centred only after the painting.
 */
#include "content/painted_bone.hpp"

#include "content/sample_body.hpp"
#include "content/unwrap.hpp"
#include "data/records/camera_pose.hpp"

namespace tamri::content {
namespace {

constexpr float kMetresPerUnit = 0.01f;
/// A tint fades out over this width, in metres.
constexpr float kSoftEdge = 0.0005f;
// The cosine at which a region with a facing is half faded; it is gone at 0 and full at 0.3.
constexpr float kLeastFacing = 0.15f;
/// Pixels beyond a triangle's edge are painted too, so that filtering and rounding at a seam find the right colour.
constexpr float kBleed = 2;
/// Of the view's height. It puts the target left of a label list and above the explanation.
constexpr Vec2 kPan{-0.075f, -0.075f};
constexpr float kSteepestPitch = 0.85f;  // as a sine

/// A region in the viewer's world.
class Brush {
public:
    Brush(const Patch& patch, const figure::Shape& bone) : facing_(to_world_direction(patch.facing)) {
        const bool snaps = patch.laid == Patch::Laid::OnSurface;
        // A path inside the bone keeps its knots as given, and a single knot has nothing to
        // smooth. Snapping is done in the figure's space, before the move to the world.
        for (figure::Knot knot : snaps&& patch.path.size() > 1 ? figure::smoothed(patch.path, 3) : patch.path) {
            const Vec3 point = knot.position * kMetresPerUnit;
            knot = {to_world(snaps ? figure::nearest_point(bone, point).position : point),
                    knot.radius * kMetresPerUnit};
            knots_.push_back(knot);
            reach_.add(knot.position + knot.radius + kSoftEdge);
            reach_.add(knot.position - knot.radius - kSoftEdge);
        }
    }

    /// How much of the region there is at a place on the surface, from 0 to 1.
    float cover(Vec3 point, Vec3 normal) const {
        if (!reach_.overlaps({point, point})) return 0;
        float outside = 1;
        // The last knot is paired with itself, so a path of one knot paints a plain ball.
        for (std::size_t i = 0; i < knots_.size(); ++i) {
            const figure::Knot &from = knots_[i], &to = knots_[std::min(i + 1, knots_.size() - 1)];
            const Vec3 step = to.position - from.position;
            // The tiny addend avoids 0/0 where both knots are the same; t is then 0.
            const float t =
                glm::clamp(glm::dot(point - from.position, step) / (glm::dot(step, step) + 1e-12f), 0.f, 1.f);
            outside =
                std::min(outside, glm::distance(point, from.position + step * t) - glm::mix(from.radius, to.radius, t));
        }
        // Exactly on the edge the cover is one half. It is full half a millimetre inside and
        // nothing half a millimetre outside.
        const float inside = 1 - glm::smoothstep(-kSoftEdge, kSoftEdge, outside);
        // No facing was given. This also keeps a zero vector away from `normalize`.
        if (facing_ == Vec3(0)) return inside;
        return inside * glm::smoothstep(0.f, 2 * kLeastFacing, glm::dot(normal, glm::normalize(facing_)));
    }

private:
    figure::Path knots_;
    Bounds reach_;
    Vec3 facing_;
};

/// For each pixel of the picture, the place on the surface that it shows.
struct Texel {
    Vec3 position{0};
    Vec3 normal{0};
    float beyond = kBleed;  ///< how far it lies outside its triangle, in pixels
};

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Offers a triangle's surface to the pixels in and around it. Where triangles compete, a pixel
// goes to the one it lies deepest in or least far outside, and a tie stays with the earlier one.
void rasterise(const Mesh& mesh, std::span<const std::uint32_t, 3> corners, int pixels, std::vector<Texel>& texels) {
    const auto at = [&](int corner) { return mesh.uv2[corners[corner]] * static_cast<float>(pixels); };
    const Vec2 a = at(0), b = at(1), c = at(2);
    const float area = cross(b - a, c - a);
    // Slivers with almost no area in the picture would make the division by `area` blow up.
    if (std::abs(area) < 1e-4f) return;
    const glm::ivec2 low = glm::max(glm::min(a, glm::min(b, c)) - kBleed, 0.f);
    const glm::ivec2 high = glm::min(glm::max(a, glm::max(b, c)) + kBleed, pixels - 1.f);
    // Twice the area over a side's length is the height of the opposite corner. A weight times its
    // height is then the distance from that side in pixels. For corners (0,0), (10,0) and (0,10),
    // the first height is 100 / 14.14, about 7.07.
    const Vec3 heights = std::abs(area) / Vec3(glm::distance(b, c), glm::distance(c, a), glm::distance(a, b));
    const auto of_corners = [&](const auto& values) {
        return glm::mat3(Vec3(values[corners[0]]), Vec3(values[corners[1]]), Vec3(values[corners[2]]));
    };
    const glm::mat3 positions = of_corners(mesh.positions), normals = of_corners(mesh.normals);

    for (int y = low.y; y <= high.y; ++y) {
        for (int x = low.x; x <= high.x; ++x) {
            const Vec2 p = Vec2(x, y) + 0.5f;
            // Dividing by the signed area makes the weights positive inside for either winding.
            Vec3 weights = Vec3(cross(b - p, c - p), cross(c - p, a - p), cross(a - p, b - p)) / area;
            const Vec3 inside = weights * heights;
            const float beyond = -std::min({inside.x, inside.y, inside.z});
            Texel& texel = texels[static_cast<std::size_t>(y) * pixels + x];
            if (beyond >= texel.beyond) continue;
            // A pixel outside takes a place on the triangle's edge, not one off the surface:
            // weights 0.7, 0.4 and -0.1 become about 0.64, 0.36 and 0.
            weights = glm::max(weights, 0.f);
            weights /= weights.x + weights.y + weights.z;
            texel = {positions * weights, normals * weights, beyond};
        }
    }
}

struct Paint {
    Color colour;
    std::optional<std::size_t> region;
};

Paint paint_at(Vec3 point, Vec3 normal, Color bare, std::span<const Region> regions,
               const std::vector<Brush>& brushes) {
    Paint paint{bare};
    // Runs from the last region to the first, so that an earlier one is painted over the later
    // ones and also has the last word on `region`.
    for (std::size_t i = regions.size(); i-- > 0;) {
        const float cover = brushes[i].cover(point, normal);
        paint.colour = glm::mix(paint.colour, regions[i].tint, cover);
        if (cover > 0.5f) paint.region = i;
    }
    return paint;
}

void paint_pictures(PaintedBone& bone, const Mesh& mesh, Color bare, std::span<const Region> regions,
                    const std::vector<Brush>& brushes) {
    const int pixels = bone.mask.width;
    std::vector<Texel> texels(static_cast<std::size_t>(pixels) * pixels);
    const std::vector<std::uint32_t> indices = mesh.indices.wide();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        rasterise(mesh, std::span(indices).subspan(i).first<3>(), pixels, texels);
    }
    std::vector<float> areas(regions.size());
    for (int i = 0; i < pixels * pixels; ++i) {
        const Texel& texel = texels[i];
        // No triangle claimed this pixel, so both pictures keep their initial colour there.
        if (texel.beyond >= kBleed) continue;
        const Paint paint = paint_at(texel.position, texel.normal, bare, regions, brushes);
        bone.surface.set(i % pixels, i / pixels, paint.colour);
        if (!paint.region) continue;
        // Keys are written unmixed, because a blend of two would match neither region.
        bone.mask.set(i % pixels, i / pixels, regions[*paint.region].key);
        bone.places[*paint.region].bounds.add(texel.position);
        bone.places[*paint.region].normal += texel.normal;
        ++areas[*paint.region];
    }
    for (std::size_t i = 0; i < regions.size(); ++i) {
        // Checked before the division below, which would otherwise be by zero.
        if (areas[i] == 0) throw Error("region {} of {} paints nothing", i + 1, bone.part.name);
        bone.places[i].normal /= areas[i];
    }
}

}  // namespace

PaintedBone paint_bone(const figure::Structure& bone, std::string name, std::span<const Region> regions, int pixels) {
    std::vector<Brush> brushes;
    for (const Region& region : regions) brushes.emplace_back(region.patch, bone.shape);
    PaintedBone painted{.part = sample_part(bone.name),
                        .surface = Image(pixels, pixels, bone.colour),
                        .mask = Image(pixels, pixels, colors::kBlack),
                        .places = std::vector<RegionPlace>(regions.size())};
    painted.part.name = std::move(name);
    Mesh mesh = unwrapped(to_world(bone.shape), pixels);
    paint_pictures(painted, mesh, bone.colour, regions, brushes);

    Mesh coloured = mesh;
    coloured.colors.clear();
    std::vector<Vec3>& positions = mesh.positions.edit();
    std::vector<Vec3>& coloured_positions = coloured.positions.edit();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // The brushes need the world position, so the vertex is painted before the next statement
        // centres it in both meshes.
        coloured.colors.emplace_back(paint_at(positions[i], mesh.normals[i], bone.colour, regions, brushes).colour *
                                     255.f);
        coloured_positions[i] = positions[i] -= painted.part.centre;
    }
    // Without detail levels, which would pull the regions out of shape.
    painted.part.mesh = share_mesh(std::move(mesh));
    painted.preview = painted.part;
    painted.preview.mesh = share_mesh(std::move(coloured));
    painted.preview.material = make_material(colors::kWhite);
    return painted;
}

std::string pose_text(Vec3 target, Vec3 from, float height) {
    // Seen from straight above, the sine of 1 is cut to 0.85, a pitch of about 58 degrees; the yaw
    // is then 0. `from` may have any length but zero.
    const float rise = glm::clamp(glm::normalize(from).y, -kSteepestPitch, kSteepestPitch);
    const float yaw = std::atan2(from.x, from.z);
    const Vec3 angles = glm::degrees(Vec3(-std::asin(rise), yaw, 0));
    const float distance = height / 2 / std::tan(glm::radians(kFieldOfView / 2));
    // The pan shifts the camera within its own view plane without turning it, so the target leaves
    // the middle of the view while the angles stay the same.
    return camera_pose_text({target + from_euler(angles) * Vec3(kPan * height, distance), angles, target});
}

}  // namespace tamri::content
