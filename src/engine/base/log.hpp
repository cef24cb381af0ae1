#pragma once

#include <exception>
#include <functional>
#include <string_view>

// The engine console. Any thread may write to it.
namespace tamri {

enum class LogLevel { Info, Warning, Error, Exception };

/// Lines of at least the level Error also go to standard error, and all of them if TAMRI_VERBOSE is set.
void console_write(LogLevel level, std::string_view text);
inline void console_line(std::string_view text) {
    console_write(LogLevel::Info, text);
}
inline void console_warning(std::string_view text) {
    console_write(LogLevel::Warning, text);
}
inline void console_error(std::string_view text) {
    console_write(LogLevel::Error, text);
}

/// Hears every console line for as long as it lives, on the thread that wrote the line, one line at a time.
class ConsoleListener {
public:
    using Callback = std::function<void(LogLevel, std::string_view)>;
    explicit ConsoleListener(Callback callback);
    ~ConsoleListener();
    ConsoleListener(const ConsoleListener&) = delete;
    ConsoleListener& operator=(const ConsoleListener&) = delete;

private:
    Callback callback_;
};

/// Writes the exception being handled to the console, as a failure of `what`.
void report_exception(std::string_view what);

/// Runs `step`; an exception ends only that step and is logged. Returns whether it ran to its end.
template <class Step>
bool guarded(std::string_view what, Step&& step) {
    try {
        step();
        return true;
    } catch (...) {
        report_exception(what);
        return false;
    }
}

}  // namespace tamri
