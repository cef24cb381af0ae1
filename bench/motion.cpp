// A frame of the motion scene while its timeline plays: posing, skinning and drawing, at 1080 by 1920.
#include <benchmark/benchmark.h>

#include "drive/driver.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/scenes.hpp"
#include "support/files.hpp"

namespace tamri {
namespace {

// Opens the content with the given id and then times single frames of it. The start, the loading
// and the tap all come before the timed loop.
void play_movement(benchmark::State& state, const char* id) {
    const TempFolder data;
    DriverOptions options;
    options.settings.data_folder = data.path();
    options.settings.surface = "offscreen";
    options.settings.width = 1080;
    options.settings.height = 1920;
    Driver driver(options);
    driver.step({{"do", "until"}, {"event", "isStart"}});
    driver.step({{"do", "host"}, {"text", host_command("initStart")}});
    driver.step({{"do", "until"}, {"scene", "SceneSwitch"}});
    const Json catalogue = driver.step({{"do", "catalogue"}});
    for (const Json& app : catalogue["apps"]) {
        // An id that the catalogue lacks sends nothing, so the wait below runs out and the
        // benchmark is skipped with an error.
        if (app["app_id"] == id) driver.step({{"do", "host"}, {"text", host_command("app", json_text(app))}});
    }
    // The scene can be active while its loading film is still up, so both conditions must hold
    // before the tap.
    if (!driver.run_until([] { return scenes().active() == "MotorAnatomy" && !find_node("LoadingFilm"); }, 60)) {
        return state.SkipWithError("the movement did not open");
    }
    driver.step({{"do", "tap"}, {"widget", "CycleButton"}});

    const auto drawn = [&] { return driver.step({{"do", "stats"}})["drawn"].get<double>(); };
    const double drawn_before = drawn();
    for (auto _ : state) driver.step({{"do", "frames"}, {"count", 1}});
    // The statistic is a running total, so the count from before the loop is taken off. Set
    // against the 300 iterations, the difference tells how many of the timed frames were really
    // drawn.
    state.counters["drawn"] = drawn() - drawn_before;
}

// A fixed number makes each run cover the same count of frames, where the library would otherwise
// choose one by the time they take.
constexpr int kFramesOfAPass = 300;
BENCHMARK_CAPTURE(play_movement, elbow, "DA0100001")->Iterations(kFramesOfAPass)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(play_movement, knee, "DA0100002")->Iterations(kFramesOfAPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamri
