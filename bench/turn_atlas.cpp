// Turns a whole body at 1080 by 1920, with the engine alone.
//
//     bench-turn_atlas ATLAS [SHOTS] [--benchmark_...]
//
// ATLAS is a folder of glTF binaries. The pictures that are compared are saved in the folder SHOTS, if one is given.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "atlas.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/theme.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60;
constexpr int kFramesPerTurn = 60;
constexpr float kFieldOfView = 30;
constexpr float kBodyShareOfScreen = 0.9f;

struct Scenario {
    const char* name;
    float share_of_body = 1;   ///< how much of its height is in view, from the top
    bool translucent = false;  ///< all but one structure
    bool at_rest = false;      ///< times the frame that refines the picture once the turning has stopped
};

constexpr Scenario kScenarios[] = {{.name = "whole"},
                                   {.name = "translucent", .translucent = true},
                                   {.name = "head", .share_of_body = 0.2f},
                                   {.name = "whole_refined", .at_rest = true},
                                   {.name = "translucent_refined", .translucent = true, .at_rest = true},
                                   {.name = "head_refined", .share_of_body = 0.2f, .at_rest = true}};

/// The body in front of a camera that goes round it.
class Turntable {
public:
    Turntable(const fs::path& atlas, fs::path shots) : body_(instantiate(read_atlas(atlas))), shots_(std::move(shots)) {
        camera_.field_of_view = kFieldOfView;
        camera_.backdrop = ui::theme::kBackdrop;
    }

    void measure(benchmark::State& state, const Scenario& scenario) {
        set_look(scenario);
        turn_to(-1, scenario);
        double triangles = 0;
        int step = 0;
        for (auto _ : state) {
            if (scenario.at_rest) state.PauseTiming();
            turn_to(++step * 360.f / state.max_iterations, scenario);
            if (scenario.at_rest) {
                state.ResumeTiming();
                engine_.frame(0.5f);
            }
            triangles += screen().stats().triangles;
        }
        state.counters["triangles"] = triangles / step;
        state.counters["calls"] = screen().stats().draw_calls;
        state.counters["percent_off"] = compare_with_exact(scenario);
    }

private:
    void set_look(const Scenario& scenario) {
        const std::vector<MeshRenderer*> structures = body_.all_in_tree<MeshRenderer>();
        for (MeshRenderer* structure : structures) {
            structure->own_material().set("_AlphaScale", scenario.translucent ? 0.25f : 1.f);
        }
        MeshRenderer& chosen = *std::ranges::max(structures, {}, [](auto* one) { return one->mesh()->indices.size(); });
        chosen.own_material().set("_AlphaScale", 1.f);
        chosen.own_material().set("_Glow", scenario.translucent ? ui::theme::kAccent : colors::kClear);
    }

    void turn_to(float degrees, const Scenario& scenario) {
        const float height = bounds_.size().y * scenario.share_of_body;
        const float distance = height / kBodyShareOfScreen / 2 / std::tan(glm::radians(kFieldOfView / 2));
        const Vec3 pivot(bounds_.centre().x, bounds_.max.y - height / 2, bounds_.centre().z);
        camera_.node().set_position(pivot + from_euler({0, degrees, 0}) * Vec3(0, 0, distance));
        camera_.node().look_at(pivot);
        engine_.frame(kFrame);
    }

    double compare_with_exact(const Scenario& scenario) {
        const Image shown = screen().capture(), exact = screen().capture(true);
        if (!shots_.empty()) write_file(shots_ / fmt::format("{}.png", scenario.name), encode_png(shown));
        return percent_off(shown, exact);
    }

    Engine engine_{{.surface = Surface::Offscreen}};
    Node& body_;
    Bounds bounds_ = bounds_of_tree(body_);
    Camera& camera_ = make_node("Camera").add<Camera>();
    fs::path shots_;
};

void run(const fs::path& atlas, const fs::path& shots) {
    Turntable turntable(atlas, shots);
    for (const Scenario& scenario : kScenarios) {
        benchmark::RegisterBenchmark(scenario.name,
                                     [&](benchmark::State& state) { turntable.measure(state, scenario); })
            ->Iterations(scenario.at_rest ? 4 : kFramesPerTurn)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
}

}  // namespace
}  // namespace tamri

int main(int count, char** arguments) {
    benchmark::Initialize(&count, arguments);
    if (count < 2) {
        fmt::print(stderr, "usage: bench-turn_atlas ATLAS [SHOTS]\n");
        return 2;
    }
    return tamri::guarded("the benchmark", [&] { tamri::run(arguments[1], count > 2 ? arguments[2] : ""); }) ? 0 : 1;
}
