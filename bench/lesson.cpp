// Sound and video as a lesson plays them. media.cpp measures the players by themselves.
#include <benchmark/benchmark.h>

#include "content/lesson_writer.hpp"
#include "core/global_state.hpp"
#include "courseware/driver.hpp"
#include "courseware/elements/audio.hpp"
#include "courseware/elements/video.hpp"
#include "drive/driver.hpp"
#include "engine/base/error.hpp"
#include "engine/scene/scenes.hpp"
#include "support/files.hpp"

namespace tamri {
namespace {

/// The viewer, at the start of a lesson's only page.
class Player {
public:
    // The lesson's files are written between two waits: after the viewer has reached SceneSwitch,
    // and before the app command that opens them. The constructor returns once page 1 is current.
    Player(const content::LessonWriter& lesson, const char* surface)
        : driver_({.settings = {.data_folder = data_ / "data", .width = 1280, .height = 720, .surface = surface}}) {
        driver_.step({{"do", "until"}, {"event", "isStart"}});
        host("initStart", "");
        wait([] { return scenes().active() == "SceneSwitch"; });
        for (const auto& [name, bytes] : lesson.folder("control.xml")) {
            // The folder's name is made up of the app_id and the app_version in the record below,
            // "Own" and "1". Change them together.
            write_file(PublicClass::LumeoPlayer_path + "Own_1/" + name, bytes);
        }
        host("app", R"({"app_id":"Own","app_version":"1","app_type":"microlesson","ab_path":"unused/"})");
        wait([] { return PPTController::pageNum == 1; });
    }

    void frame() { driver_.step({{"do", "frames"}, {"count", 1}}); }
    // Draws frames until the condition holds. The benchmarks use it for their own conditions too,
    // and a wait that runs out throws.
    void wait(const std::function<bool()>& condition) {
        if (!driver_.run_until(condition, 60)) throw Error("the lesson does not start");
    }

private:
    void host(const char* name, const char* data) {
        driver_.step({{"do", "host"}, {"text", host_command(name, data)}});
    }

    // Must stay above driver_: the driver's settings use this folder's path while it is
    // constructed, and members are destroyed in reverse order, so the folder outlasts the driver.
    TempFolder data_;
    Driver driver_;
};

/// Five minutes of narration, paused every five seconds.
void NarrationAgainstPageClock(benchmark::State& state) {
    // At sixty frames to a second, 300 frames are the five seconds between pauses.
    constexpr int kLength = 300, kRate = 8000, kAppear = 1, kFramesBetweenPauses = 300;
    content::LessonWriter lesson("Long");
    // The samples are all zero, hence silence. One second more than the measured length, 301 in
    // all, keeps the sound from ending before the loop does.
    const Samples voice{.rate = kRate, .values = std::vector<std::int16_t>(kRate * (kLength + 1))};
    lesson.add_page("Long", 2 * kLength).audio(encode_sound(voice, SoundFormat::Wav), kAppear);
    Player player(lesson, "none");
    PPTController& driver = *PPTController::Instance;
    const SoundPlayer& sound = *find_component<SoundPlayer>("Audio_0");
    // The sound starts some time after the page does. Without this wait, the first gaps would be
    // measured against a sound that is not playing.
    player.wait([&] { return sound.playing(); });

    double widest = 0;
    for (auto _ : state) {
        for (int frame = 1; driver.slideTime < kLength; ++frame) {
            // A pause lasts for one frame: it is asked for before the frame, and the button
            // resumes play after it.
            if (frame % kFramesBetweenPauses == 0) driver.PausePlaying();
            player.frame();
            if (PPTGlobal::pptStatus == PPTStatus::pause) driver.startButton();
            // The sound begins at second 1 of the page. At slide time 11 it should be at 10, so a
            // sound at 10.02 is a gap of 20 ms.
            widest = std::max(widest, std::abs(sound.time() - (driver.slideTime - kAppear)));
        }
    }
    state.counters["widest_gap_ms"] = widest * 1000;
}
BENCHMARK(NarrationAgainstPageClock)->Iterations(1)->Unit(benchmark::kMillisecond);

/// A page filled by a 720p film, decoded and drawn as fast as it goes. It keeps its own rate at a speed of 1 or more.
void VideoPage(benchmark::State& state) {
    constexpr int kRate = 30, kSeconds = 5;
    content::LessonWriter lesson("Film");
    // Red climbs from 0 in steps of a thirtieth and starts again each second, so that successive
    // pictures differ. Frame 45 has 15 / 30 = 0.5. Without the float, the division would give 0
    // for each frame.
    const auto picture = [](int frame) { return Image(1280, 720, {frame % kRate / float(kRate), 0.5f, 0.2f, 1}); };
    // The film is six seconds long, so the wait for second 5 is over before the film is.
    lesson.add_page("Film", 100).video(encode_mp4({1280, 720, kRate, kRate * (kSeconds + 1), picture}), {});
    Player player(lesson, "offscreen");
    VideoPlayer& video = *find_component<VideoPlayer>("video_0");
    int shown = 0;
    video.picture_shown.connect([&shown] { ++shown; });
    for (auto _ : state) player.wait([&] { return video.time() >= kSeconds; });
    state.counters["pictures"] = shown;
    // As a rate, the five seconds of film are divided by the measured time, which is real time
    // here: done in 2.5 seconds, they give a speed of 2.
    state.counters["speed"] = {kSeconds, benchmark::Counter::kIsRate};
}
BENCHMARK(VideoPage)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamri
