#pragma once

#include <fmt/format.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/scene/component.hpp"

namespace tamri {

/// The app's log file, "vorn.log" in the temp folder.
namespace tamri_log {
/// One entry, in the file alone. Any thread may call it, and it never fails.
void tamri_write_log(std::string_view text);
}  // namespace tamri_log

/// The log of the whole app; any thread may call its static members. As a component it keeps the latest errors.
class DebugLog : public Component {
public:
    static inline Handle<DebugLog> instance;

    /// To the console and the log file.
    static void DebugLogInfo(std::string_view text);
    /// To the console alone, in the colour RRGGBB.
    static void DebugLogInfo(std::string_view color, std::string_view text);

    /// Keeps the values, joined by commas, among `mLines`.
    template <class... Values>
    static void Log(const Values&... values) {
        keep_line({fmt::to_string(values)...});
    }
    /// The latest errors and what `Log` was given.
    static std::vector<std::string> mLines();

    void awake() override { instance = this; }
    void start() override;

private:
    static void keep_line(const std::vector<std::string>& values);

    std::optional<ConsoleListener> errors_;
};

/// Measures the frame rate.
class ShowFPS : public Component {
public:
    static float f_Fps;
    float f_UpdateInterval = 0.5f;

    void start() override;
    void update() override;

private:
    double f_LastInterval = 0;
    int i_Frames = 0;
};

namespace diagnostics {

/// Remembers when the app started. It has a namespace of its own because of the C function of its name.
class time : public Component {
public:
    static inline Handle<time> instance;
    std::string startTime;

    void awake() override;
};

}  // namespace diagnostics

}  // namespace tamri
