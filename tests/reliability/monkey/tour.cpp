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

/// The bytes the heap has handed out and not had back. Resident memory would count what the allocator keeps for later,
/// which comes and goes in large pages, and the loaded code; it is printed alongside.
double allocated_megabytes(Driver& driver, int openings) {
    driver.run_until([] { return !workers().busy(); }, kPatience);
    driver.services()->clear_requests();
    malloc_trim(0);
    const auto heap = mallinfo2();
    const double allocated = static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
    fmt::print("after {:3} contents: {:.1f} MB allocated, {:.1f} MB resident, {} nodes\n", openings, allocated,
               resident_megabytes(), driver.step({{"do", "stats"}})["nodes"].get<int>());
    return allocated;
}

}  // namespace

bool memory_stays_level(int count) {
    mallopt(M_ARENA_MAX, 1);  // as in our programs; what further arenas keep for later cannot be trimmed
    const TempFolder folder;
    Driver driver(
        {.settings = {.data_folder = folder / "data",
                      .width = 180,
                      .height = 320,
                      // A software renderer keeps the GPU's memory in the heap, and more or less of it as frames
                      // take longer or shorter. The main-road tests count GPU objects instead.
                      .surface = "none",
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
        if (opened == kWarmUp) early = allocated_megabytes(driver, opened);
    }
    return allocated_megabytes(driver, count) <= early * kMostGrowth;
}

}  // namespace tamri::monkey
