#include "monkey/tour.hpp"

#include <malloc.h>
#include <set>

#include "drive/driver.hpp"
#include "engine/base/error.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/workers.hpp"
#include "support/files.hpp"
#include "support/memory.hpp"

namespace tamri::monkey {
namespace {

constexpr int kWarmUp = 20;
constexpr double kMostGrowth = 1.05, kPatience = 90;

void visit(Driver& driver, const Json& record) {
    const auto step = [&](const Json& step) {
        const Json answer = driver.step(step);
        if (answer["ok"] != true) throw Error("{}: {}", json_text(record), json_text(answer["error"]));
    };
    const bool class_room = record.contains("quvoMemberId");
    step({{"do", "host"}, {"text", host_command("app", json_text(record))}});
    step({{"do", "until"}, {class_room ? "scene" : "event", class_room ? "MyClass" : "title"}, {"seconds", kPatience}});
    step({{"do", "frames"}, {"count", 10}});

    step({{"do", "host"}, {"text", host_command("back")}});
    // Not every scene takes that, and each has only some of these.
    for (const Json& exit : {Json{{"do", "tap"}, {"widget", "BackButton"}}, Json{{"do", "key"}, {"key", "Escape"}},
                             Json{{"do", "tap"}, {"widget", "QuitPanelConfirm"}}}) {
        step({{"do", "frames"}, {"count", 2}});
        if (scenes().active() != "SceneSwitch") driver.step(exit);
    }
    step({{"do", "until"}, {"scene", "SceneSwitch"}, {"seconds", kPatience}});
    step({{"do", "frames"}, {"count", 2}});
}

/// What the allocator merely keeps for later does not count.
double measure(Driver& driver, int openings) {
    driver.run_until([] { return !workers().busy(); }, kPatience);
    driver.services()->clear_requests();
    malloc_trim(0);
    const auto heap = mallinfo2();
    const Json stats = driver.step({{"do", "stats"}});
    fmt::print("after {:3} contents: {:.1f} MB resident, {:.1f} MB allocated, {} nodes, {} GPU objects\n", openings,
               resident_megabytes(), (heap.uordblks + heap.hblkhd) / 1e6, stats["nodes"].get<int>(),
               stats["gpu_objects"].get<int>());
    return resident_megabytes();
}

}  // namespace

bool memory_stays_level(int count) {
    mallopt(M_ARENA_MAX, 1);  // as in our programs; what further arenas keep for later cannot be trimmed
    const TempFolder folder;
    Driver driver(
        {.settings = {.data_folder = folder / "data",
                      .width = 180,
                      .height = 320,
                      .surface = "offscreen",
                      .seed = 1,
                      .memory_mb = 4096,
                      .timeouts = {.blocking = kPatience, .download_stall = kPatience, .catalogue = kPatience}}});
    driver.step({{"do", "host"}, {"text", host_command("initStart")}});
    driver.step({{"do", "until"}, {"scene", "SceneSwitch"}, {"seconds", kPatience}});

    std::vector<Json> records = {{{"quvoMemberId", "7"}}};
    std::set<std::string> kinds;
    for (const CatalogueEntry& entry : driver.services()->catalogue()) {
        if (kinds.insert(entry.kind()).second) records.push_back(entry.app);
    }
    // Both measurements then follow the same contents.
    while (records.size() < kWarmUp) records.push_back(records[1]);

    double early = 0;
    for (int opened = 0; opened < count;) {
        visit(driver, records[opened++ % kWarmUp]);
        if (opened == kWarmUp) early = measure(driver, opened);
    }
    return measure(driver, count) <= early * kMostGrowth;
}

}  // namespace tamri::monkey
