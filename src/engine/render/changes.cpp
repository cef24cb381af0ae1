/*
 * Hands out revisions and condenses what cameras see into hashes. note_change moves both counters,
 * but new_revision leaves changes_noted alone, so layer_signatures goes on returning its stored
 * sums. view_signature mixes in the sums of the layers that one camera shows, and
 * cameras_signature combines the views of the running cameras.
 */
#include "engine/render/changes.hpp"

#include <array>
#include <atomic>
#include <optional>

#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace tamri {
namespace {

using LayerSignatures = std::array<std::uint64_t, 32>;

std::atomic<std::uint32_t> latest_revision{1};
/// Counts what note_change noted, which is all that the layers' signatures depend on.
std::atomic<std::uint32_t> changes_noted{0};
// Zero until a mesh is replaced. The first revision given is 2, so zero stands apart until the
// counter wraps.
std::uint32_t revision_of_latest_replaced_mesh = 0;

std::uint64_t signature_of(const MeshRenderer& renderer) {
    Signature signature;
    signature.add(renderer.mesh_revision(), renderer.node().world_matrix());
    if (const MaterialPtr& material = renderer.material()) {
        signature.add(material->revision());
        for (const auto& [name, value] : material->properties()) {
            const auto* texture = std::get_if<TexturePtr>(&value);
            // Counted on its own, so that a texture's new revision shows even where the material's
            // stays the same.
            if (texture && *texture) signature.add((*texture)->revision());
        }
    }
    return signature.value();
}

std::uint64_t signature_of(const LineRenderer& line) {
    Signature signature;
    signature.add(line.revision());
    // Other lines keep their signature when their node moves.
    if (line.style().local) signature.add(line.node().world_matrix());
    return signature.value();
}

const LayerSignatures& layer_signatures() {
    static LayerSignatures signatures;
    static std::optional<std::uint32_t> worked_out_after;
    // Read once, before the sums: a change noted while they are worked out makes the count differ
    // from this number, and the next call starts again.
    const std::uint32_t noted = changes_noted;
    // The stored count is empty at first and equals no number, so the first call always does the
    // work.
    if (std::exchange(worked_out_after, noted) == noted) return signatures;

    // Sums, so that switching a thing off and on again within one frame changes nothing.
    signatures = {};
    for (const MeshRenderer* mesh : MeshRenderer::all()) signatures.at(mesh->node().layer()) += signature_of(*mesh);
    for (const LineRenderer* line : LineRenderer::all()) signatures.at(line->node().layer()) += signature_of(*line);
    return signatures;
}

}  // namespace

std::uint32_t note_change() {
    ++changes_noted;
    return ++latest_revision;
}

std::uint32_t new_revision() {
    return ++latest_revision;
}

std::uint32_t note_new_mesh(bool replaced) {
    const std::uint32_t revision = note_change();
    if (replaced) revision_of_latest_replaced_mesh = revision;
    return revision;
}

std::uint32_t latest_replaced_mesh() {
    return revision_of_latest_replaced_mesh;
}

std::uint64_t view_signature(const Camera& camera) {
    Signature signature;
    // Only the size of the rectangle counts here: a viewport that merely moves keeps its view's
    // signature, and cameras_signature adds the place.
    signature.add(camera.view_matrix(), camera.projection_matrix(camera.aspect()), camera.pixel_rect().size(),
                  camera.allow_multisampling);
    const LayerSignatures& layers = layer_signatures();
    for (int layer = 0; layer < std::ssize(layers); ++layer) {
        if (camera.layers & layer_bit(layer)) signature.add(layers[layer]);
    }
    return signature.value();
}

std::uint64_t cameras_signature() {
    Signature signature;
    for (const Camera* camera : Camera::all()) {
        signature.add(view_signature(*camera), camera->viewport, camera->order, camera->target.get());
        if (camera->backdrop) signature.add(*camera->backdrop);
    }
    return signature.value();
}

}  // namespace tamri
