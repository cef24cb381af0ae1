/*
 * Measures what fetching and unpacking a large package costs a running engine in memory and in
 * frame time. A server in the same process hands out a generated zip, while the loop draws frames
 * at a steady pace until one of the download's two callbacks has set the shared result.
 */
#include "data/download.hpp"

#include <benchmark/benchmark.h>
#include <fstream>
#include <random>
#include <thread>

#include "data/zip.hpp"
#include "engine/engine.hpp"
#include "services/server.hpp"
#include "support/files.hpp"
#include "support/memory.hpp"

namespace tamri {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kEntries = 2;
constexpr std::size_t kEntrySize = 100'000'000;

// Random bytes hardly compress, so the package stays about as large as its contents. The generator
// has its default seed, which gives the same bytes in each run. Both entries are read from the one
// noise file.
void make_package(const TempFolder& folder) {
    std::mt19937_64 random;
    std::ofstream noise(folder / "noise", std::ios::binary);
    for (std::size_t size = 0; size < kEntrySize; size += sizeof(std::uint64_t)) {
        const std::uint64_t word = random();
        noise.write(reinterpret_cast<const char*>(&word), sizeof word);
    }
    // Closing flushes the stream, so write_zip finds the whole file.
    noise.close();
    std::vector<ZipEntry> entries;
    for (int i = 0; i < kEntries; ++i) entries.push_back({fmt::format("video{}.mp4", i), folder.path() / "noise"});
    write_zip(folder / "package.zip", entries, 1);
}

/// It should need less than 32 MB of extra memory (the server's is counted too), and hold no frame up.
void DownloadAndUnpack200Megabytes(benchmark::State& state) {
    const TempFolder folder;
    make_package(folder);
    services::Server server;
    server.start([&](const services::Request&) { return services::Reply{.file = folder / "package.zip"}; });
    Engine engine;

    // Read after the server and the engine exist, so that their own start is not counted as extra.
    const double memory_before = resident_megabytes();
    double extra_memory = 0, longest_frame = 0, frames = 0;
    for (auto _ : state) {
        // Empty while the job runs, then true or false. The callbacks hold it by reference, and
        // the loop does not leave this scope before one of them has set it.
        std::optional<bool> installed;
        HttpDownLoad job;
        job.DownLoad(
            server.base_address() + "package.zip", folder / "installed/package.zip", [&] { installed = true; },
            [&](const std::exception&) { installed = false; }, true);
        for (; !installed; ++frames) {
            const auto start = Clock::now();
            engine.frame(1.f / 60);
            // Just the engine's frame is timed. The memory reading and the sleep come after it.
            longest_frame = std::max(longest_frame, Milliseconds(Clock::now() - start).count());
            extra_memory = std::max(extra_memory, resident_megabytes() - memory_before);
            // A frame that took 5 ms is followed by a sleep of up to 11 ms, and one that took over
            // 16 ms by none.
            std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
        }
        if (!*installed) state.SkipWithError("the download failed");
    }
    state.counters = {{"extra_MB", extra_memory}, {"longest_frame_ms", longest_frame}, {"frames", frames}};
}
BENCHMARK(DownloadAndUnpack200Megabytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace tamri
