/*
 * Sends log text to the console and to a file, keeps a short list of recent lines in memory, and
 * measures the frame rate. The file is opened and closed again for each entry, so no handle is
 * shared between threads. The list in memory is shared, so it is read and written under one mutex,
 * and error messages reach it through a console listener.
 */
#include "core/debug_log.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <mutex>

#include "core/global_state.hpp"
#include "core/public_tools.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

float ShowFPS::f_Fps = 0;

namespace {

constexpr std::size_t kMostLines = 21;

std::mutex lines_mutex;
std::vector<std::string> lines;
const PerRun kKept{lines, ShowFPS::f_Fps};

int open_log_file() {
    constexpr int kAppend = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    const std::string path = PublicClass::tempPath + "vorn.log";
    // The folder is made only when this first attempt fails, and then the file is tried once more.
    // The result is still negative if that fails too.
    if (const int file = open(path.c_str(), kAppend, 0644); file >= 0) return file;
    std::error_code ignored;
    std::filesystem::create_directories(PublicClass::tempPath, ignored);
    return open(path.c_str(), kAppend, 0644);
}

}  // namespace

void tamri_log::tamri_write_log(std::string_view text) {
    // Until the folders are named there is nowhere to write, so earlier entries are dropped.
    if (PublicClass::tempPath.empty()) return;
    // The frame clock belongs to the main thread, and a log wants the real time anyway.
    const std::string now = PublicTools::format_time(std::chrono::system_clock::now(), "yyyy/MM/dd HH:mm:ss");
    const std::string entry = fmt::format("{} : [xxx] {}\r\n\r\n", now, text);
    const int file = open_log_file();
    if (file < 0) return;
    // A single appending write keeps the entries of different threads apart.
    [[maybe_unused]] const auto written = write(file, entry.data(), entry.size());
    close(file);
}

void DebugLog::DebugLogInfo(std::string_view text) {
    console_line(text);
    tamri_log::tamri_write_log(text);
}

void DebugLog::DebugLogInfo(std::string_view color, std::string_view text) {
    console_line(fmt::format("<color=#{}>{}</color>", color, text));
}

std::vector<std::string> DebugLog::mLines() {
    // The copy is made under the lock, so a caller can walk its result while other threads add
    // lines.
    const std::lock_guard lock(lines_mutex);
    return lines;
}

void DebugLog::keep_line(const std::vector<std::string>& values) {
    const std::lock_guard lock(lines_mutex);
    // A full list is emptied instead of losing its oldest line: the 22nd line finds 21 and ends up
    // alone.
    if (lines.size() >= kMostLines) lines.clear();
    lines.push_back(join(values, ", "));
}

void DebugLog::start() {
    node().make_persistent();
    errors_.emplace([](LogLevel level, std::string_view message) {
        if (level < LogLevel::Error) return;
        Log(message);
        Log("");  // the place of a stack trace, which console lines do not carry
    });
}

void ShowFPS::start() {
    f_LastInterval = frame_clock().real_time;
    i_Frames = 0;
}

void ShowFPS::update() {
    ++i_Frames;
    const double now = frame_clock().real_time;
    // The rate is an average over the interval: 30 frames in 0.6 s give 50. As this test lets
    // through only a later time, the division below has a positive divisor for any interval that
    // is not negative.
    if (now <= f_LastInterval + f_UpdateInterval) return;
    f_Fps = static_cast<float>(i_Frames / (now - f_LastInterval));
    i_Frames = 0;
    f_LastInterval = now;
}

void diagnostics::time::awake() {
    instance = this;
    startTime = PublicTools::getTime("yyyy-MM-dd HH:mm:ss:SS");
}

}  // namespace tamri
