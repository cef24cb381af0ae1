/*
 * Finds or makes scene nodes, times one load at a time and passes the splash request to the host.
 */
#include "core/scene_tools.hpp"

#include "core/debug_log.hpp"
#include "engine/base/per_run.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/scene/clock.hpp"

namespace tamri::Vorn_Tools {
namespace {

double startTime = 0;
std::string timing_label;
const PerRun kTiming{startTime, timing_label};

}  // namespace

Node& Create_scene_gameObject(const std::string& object_name) {
    // Inactive nodes count too, otherwise a hidden node would get a second one of the same name.
    if (Node* found = find_node(object_name, Inactive::Include)) return *found;
    console_line("创建实例---" + object_name);
    return make_node(object_name);
}

void StarTime(const std::string& debug_log) {
    timing_label = debug_log;
    DebugLog::DebugLogInfo(timing_label);
    startTime = frame_clock().time;
}

void CanculateLoadTime() {
    // The start is overwritten by the elapsed seconds, so each measurement needs its own
    // `StarTime` first.
    startTime = frame_clock().time - startTime;
    DebugLog::DebugLogInfo(fmt::format("{}时长记录完成 ，耗时： {:.3f}s", timing_label, startTime));
}

void HideAndroidSplash() {
    os::host_requests().emit("hide_splash", "");
}

}  // namespace tamri::Vorn_Tools
