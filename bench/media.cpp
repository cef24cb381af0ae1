#include <benchmark/benchmark.h>
#include <thread>

#include "engine/engine.hpp"
#include "engine/media/gif_encoder.hpp"
#include "engine/media/sound.hpp"
#include "engine/media/video.hpp"
#include "engine/media/voice.hpp"
#include "engine/scene/clock.hpp"
#include "support/files.hpp"
#include "support/memory.hpp"

namespace tamri {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr double kFrame = 1.0 / 60;

/// Smooth shading in many colours, which moves.
Image shading(int width, int height, int frame) {
    Image picture(width, height, colors::kWhite);
    std::uint8_t* pixel = picture.pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, pixel += 4) {
            pixel[0] = std::abs((x + frame * 9) % 510 - 255);
            pixel[1] = y * 255 / height;
            pixel[2] = (pixel[0] + pixel[1]) / 3;
        }
    }
    return picture;
}

/// Runs frames as a host would, sixty to a second of the wall clock. Gives the longest, in milliseconds.
double run_in_real_time(Engine& engine, const std::function<bool()>& go_on) {
    Seconds longest{};
    for (auto last = Clock::now(); go_on();) {
        std::this_thread::sleep_until(last + Seconds(kFrame));
        const auto now = Clock::now();
        engine.frame(Seconds(now - std::exchange(last, now)).count());
        longest = std::max<Seconds>(longest, Clock::now() - now);
    }
    return longest.count() * 1000;
}

/// The longest turn at the best quality should need less than 150 MB, the loading of the codecs included.
void RecordNineSecondsOfGif(benchmark::State& state) {
    struct Recorder : Component {};
    constexpr int kFrames = 45;
    const TempFolder folder;
    Engine engine;
    for (auto _ : state) {
        const PeakMemory memory;
        const GifSettings settings{.quality = 50};
        GifEncoder gif(settings);
        const TaskHandle recording = make_node("Recorder").add<Recorder>().run([&]() -> Task<> {
            for (int frame = 0; frame < kFrames; ++frame) {
                if (!gif.add(shading(settings.width, settings.height, frame))) state.SkipWithError("a frame was lost");
                co_await seconds(1.f / settings.frame_rate);
            }
            co_await gif.save(folder / "turn.gif");
        });
        state.counters["longest_frame_ms"] = run_in_real_time(engine, [&] { return recording.running(); });
        state.counters["extra_mb"] = memory.extra_megabytes();
        state.counters["file_mb"] = std::filesystem::file_size(folder / "turn.gif") / 1e6;
    }
}
BENCHMARK(RecordNineSecondsOfGif)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime();

/// Five minutes of MP3 in uneven frames, on a simulated device that is off by so many parts in a million. What is heard
/// should stay within 50 ms of the viewer's clock.
void DriftOverFiveMinutes(benchmark::State& state) {
    constexpr int kSeconds = 300, kRate = 16000;
    static const SoundClipPtr clip =
        make_sound(encode_sound({kRate, 1, std::vector<std::int16_t>((kSeconds + 1) * kRate)}, SoundFormat::Mp3));
    const Engine engine;
    std::vector<StereoSample> mix(512);
    const double exchange_interval = mix.size() / (kMixRate * (1 + state.range() / 1e6));
    for (auto _ : state) {
        const auto reader = codecs().open_sound({.bytes = clip->file}, {});
        Voice voice;
        double device_time = 0, widest = 0;
        for (double time = 0; time < kSeconds; time += random_float(0.005f, 0.06f)) {
            for (; device_time < time; device_time += exchange_interval) voice.play(mix);
            widest = std::max(widest, std::abs(voice.time() - time));
            voice.follow(time);
            if (voice.hungry()) voice.fill(*reader);
        }
        state.counters["widest_gap_ms"] = widest * 1000;
    }
}
BENCHMARK(DriftOverFiveMinutes)->Arg(-1000)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// It should show all 30 pictures of each second, and need no more memory at the end than early on.
void PlayTenSecondsOf720p(benchmark::State& state) {
    constexpr int kRate = 30, kSeconds = 10;
    const TempFolder folder;
    write_file(folder / "film.mp4",
               encode_mp4({1280, 720, kRate, kRate * kSeconds, [](int frame) { return shading(1280, 720, frame); }}));
    Engine engine({.width = 1920, .height = 1080});
    auto& player = make_node("Video").add<VideoPlayer>();
    for (auto _ : state) {
        const PeakMemory memory;
        int shown = 0;
        player.picture_shown.connect([&] {
            if (++shown == 2 * kRate) state.counters["early_mb"] = memory.extra_megabytes();
        });
        player.open(folder / "film.mp4");
        player.play();
        state.counters["longest_frame_ms"] = run_in_real_time(engine, [&] { return player.playing(); });
        state.counters["pictures_per_second"] = static_cast<double>(shown) / kSeconds;
        state.counters["late_mb"] = memory.extra_megabytes();
    }
}
BENCHMARK(PlayTenSecondsOf720p)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace tamri
