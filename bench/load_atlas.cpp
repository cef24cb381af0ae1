// Loads a whole body from one archive and casts rays at it, with the engine alone.
//
//     bench-load_atlas ATLAS [--benchmark_...]
//
// ATLAS is a folder of glTF binaries.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include "atlas.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/clock.hpp"
#include "support/files.hpp"
#include "support/memory.hpp"

namespace tamri {
namespace {

// The combined model is a temporary that is freed before the measurements begin. What they read is
// the file.
void write_archive(const std::filesystem::path& atlas, const std::filesystem::path& path) {
    ArchiveWriter writer;
    writer.add_model(read_atlas(atlas));
    write_file(path, writer.finish());
}

/// From the front, at the middle of the body, where most structures overlap.
void cast_rays(benchmark::State& state) {
    // Needs the node that the instantiate step has made. The bounds are worked out before the
    // loop, so they are not timed.
    const Bounds body = bounds_of_tree(*find_node("Body"));
    int hits = 0;
    for (auto _ : state) {
        const Vec3 offset(random_float(-0.2f, 0.2f), random_float(0, 0.4f), 2);
        // The offset is a share of the body's width and height, but plain units in depth. For a
        // body 1.8 high, a y of 0.25 starts the ray 0.45 above the centre. The ray starts 2 in
        // front and runs towards negative z.
        hits += cast_ray({body.centre() + offset * Vec3(body.size().x, body.size().y, 1), {0, 0, -1}}).has_value();
    }
    state.counters["hits"] = hits;
}

void run(const std::filesystem::path& atlas) {
    const TempFolder folder;
    write_archive(atlas, folder / "body");
    // Gives the heap that writing the archive has freed back to the system. Otherwise the reading
    // could reuse those pages, and its extra memory would look smaller.
    malloc_trim(0);
    const Engine engine;
    // The steps share this state and must run in the order of their registration: reading fills
    // the model, instantiating needs it, and the rays need the nodes.
    std::shared_ptr<const NodeTemplate> model;

    const auto once = [](const char* name, std::function<void(benchmark::State&)> step) {
        // A single iteration, because a repeat would no longer measure the first time.
        benchmark::RegisterBenchmark(name, step)->Iterations(1)->Unit(benchmark::kMillisecond);
    };
    once("read_archive", [&](benchmark::State& state) {
        const PeakMemory memory;
        for (auto _ : state) model = Archive::open(folder.path() / "body")->model("Body");
        state.counters["extra_mb"] = memory.extra_megabytes();
        state.counters["file_mb"] = std::filesystem::file_size(folder / "body") / 1e6;
    });
    once("instantiate", [&](benchmark::State& state) {
        for (auto _ : state) instantiate(*model);
    });
    // The first ray at a mesh also builds its search tree, so it is reported apart from the later
    // ones.
    once("first_ray", cast_rays);
    benchmark::RegisterBenchmark("later_rays", cast_rays)->Iterations(1000)->Unit(benchmark::kMillisecond);
    // Runs before this function returns, since the registered steps refer to its local variables.
    benchmark::RunSpecifiedBenchmarks();
}

}  // namespace
}  // namespace tamri

int main(int count, char** arguments) {
    // Takes the benchmark flags out of the arguments, so what is left at index 1 is the atlas
    // folder.
    benchmark::Initialize(&count, arguments);
    if (count < 2) {
        fmt::print(stderr, "usage: bench-load_atlas ATLAS\n");
        return 2;
    }
    return tamri::guarded("the benchmark", [&] { tamri::run(arguments[1]); }) ? 0 : 1;
}
