// Bookmarks and the turning GIF, in the whole viewer on the sample content.
#include <benchmark/benchmark.h>

#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "data/repository.hpp"
#include "drive/driver.hpp"
#include "support/files.hpp"
#include "support/memory.hpp"
#include "views/bookmarks/bookmarks.hpp"
#include "views/bookmarks/panel.hpp"
#include "views/turntable.hpp"

namespace tamri {
namespace {

constexpr const char* kWholeBody = "SA0100000";

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The whole body, open and at rest.
class OpenViewer {
public:
    OpenViewer() {
        until("isStart");
        host("initStart");
        driver.step({{"do", "until"}, {"scene", "SceneSwitch"}});
        const Json catalogue = driver.step({{"do", "catalogue"}});
        for (const Json& app : catalogue["apps"]) {
            if (app["app_id"] == kWholeBody) host("app", app.dump());
        }
        until("title");
        frames(120);
    }

    void host(const char* command, const std::string& data = "") {
        VornMessageManager::onRNMessage(host_command(command, data));
    }
    void until(const char* event) {
        if (driver.step({{"do", "until"}, {"event", event}, {"seconds", 300}})["ok"] != true)
            throw Error("no {}", event);
    }
    void frames(int count) { driver.step({{"do", "frames"}, {"count", count}}); }

private:
    TempFolder data;
    Driver driver{{.settings = {.data_folder = data / "data", .surface = "offscreen", .seed = 1}}};
};

/// From the table to the drawn sheet with the pictures that are in view. It should take less than 100 ms.
void OpenFiveHundredBookmarks(benchmark::State& state) {
    OpenViewer viewer;
    BookMarkManager::instance->SaveOneBookmark();
    viewer.frames(2);
    const bookmark model = read_table<bookmark>().at(0);
    const std::pair<const char*, const char*> names[] = {{"股骨", "G"}, {"心脏", "X"}, {"Skull", "S"},
                                                         {"背肌", "B"}, {"knee", "K"}, {"12th rib", "1"}};
    std::vector<bookmark> rows(499, model);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].add_time = std::to_string(i);
        const auto& [name, letter] = names[i % std::size(names)];
        rows[i].name = fmt::format("{} {}", name, i);
        rows[i].first = letter;  // as a rename leaves it
    }
    open_table<bookmark>().InsertAll(rows);

    double longest = 0, undrawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BookMarkManager::instance->SetBookmarkPanel(false);
        viewer.frames(2);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        viewer.host("mb_id", PublicClass::UserID);
        viewer.host("save_bookmark");
        undrawn += milliseconds_since(start);
        viewer.frames(1);
        longest = std::max(longest, milliseconds_since(start));
    }
    state.counters["longest_ms"] = longest;
    state.counters["before_drawing_ms"] = {undrawn, benchmark::Counter::kAvgIterations};
}
BENCHMARK(OpenFiveHundredBookmarks)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The longest request at the best quality, filming included. It should add less than 150 MB.
void RecordTheLongestGif(benchmark::State& state) {
    OpenViewer viewer;
    for (auto _ : state) {
        const PeakMemory memory;
        viewer.host("genGif", to_json_text(GIFConfig{"bestQ", "slowS", "pingpong", "rotateX"}));
        viewer.until("gifOk");
        state.counters["extra_mb"] = memory.extra_megabytes();
    }
}
BENCHMARK(RecordTheLongestGif)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tamri
