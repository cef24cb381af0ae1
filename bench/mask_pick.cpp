// From a ray to the region that it meets, on a mesh and a mask larger than any bone's. There is no GL context.
#include <benchmark/benchmark.h>
#include <numbers>

#include "engine/render/mesh_renderer.hpp"
#include "modules/labels/mask_picking.hpp"
#include "support/engine_test.hpp"
#include "viewer/model.hpp"

namespace tamri {
namespace {

constexpr std::uint32_t kRings = 224;  // about 100,000 triangles
constexpr int kMaskPixels = 2048;

MeshPtr globe() {
    Mesh mesh;
    for (std::uint32_t row = 0; row <= kRings; ++row) {
        for (std::uint32_t column = 0; column <= kRings; ++column) {
            const Vec2 uv = Vec2(column, row) / static_cast<float>(kRings);
            const Vec2 angle = uv * Vec2(2, 1) * std::numbers::pi_v<float>;
            const float girth = std::sin(angle.y);
            mesh.positions.edit().emplace_back(girth * std::cos(angle.x), std::cos(angle.y), girth * std::sin(angle.x));
            mesh.uv2.push_back(uv);
            if (row == kRings || column == kRings) continue;
            const std::uint32_t here = row * (kRings + 1) + column, below = here + kRings + 1;
            mesh.indices.append({here, here + 1, below, below, here + 1, below + 1});
        }
    }
    return share_mesh(std::move(mesh));
}

/// A skeleton's worth of masked structures, one behind the other.
struct MaskedScene : EngineTest {
    static constexpr int kStructures = 206;

    MaskedScene() {
        const MeshPtr mesh = globe();
        const auto mask = std::make_shared<Texture>(Image(kMaskPixels, kMaskPixels, colors::kRed));
        for (int i = 0; i < kStructures; ++i) {
            Node& bone = make_node(fmt::format("bone{}", i));
            bone.set_position({0, 0, 2 + 3 * i});
            bone.add<MeshRenderer>(mesh, make_material(colors::kWhite));
            bone.add<MeshCollider>();
            masks.dress(add_model(bone), nullptr, mask);
        }
    }
    void TestBody() override {}

    MaskPicker masks;
};

void MaskPick(benchmark::State& state) {
    MaskedScene scene;
    const auto pick = [&](Vec2 place) {
        const auto hit = cast_ray({Vec3(place, 0), {0, 0, 1}});
        return hit ? scene.masks.region_at(*hit) : std::nullopt;
    };
    pick({0.1f, 0.1f});  // the first ray at a mesh builds its tree
    float turn = 0;
    for (auto _ : state) {
        turn += 1;
        if (!pick(Vec2(std::cos(turn), std::sin(turn)) * 0.6f)) state.SkipWithError("the pick found no region");
    }
}
BENCHMARK(MaskPick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tamri
