/*
 * Passes each console line to standard error, if its level is high enough, and then to the
 * listeners in order of registration, under one lock. Listeners are known by the address of their
 * callback, which is why they cannot be copied.
 */
#include "engine/base/log.hpp"

#include <fmt/format.h>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace tamri {
namespace {

struct Console {
    std::recursive_mutex mutex;  // a listener may itself write a line
    std::vector<const ConsoleListener::Callback*> listeners;
    // Read once, when the console is first used; the variable counts even if its value is empty.
    const LogLevel echo_from = std::getenv("TAMRI_VERBOSE") ? LogLevel::Info : LogLevel::Error;
};

Console& console() {
    static Console console;
    return console;
}

}  // namespace

void console_write(LogLevel level, std::string_view text) {
    const std::lock_guard lock(console().mutex);
    if (level >= console().echo_from) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    for (const auto* listener : console().listeners) (*listener)(level, text);
}

ConsoleListener::ConsoleListener(Callback callback) : callback_(std::move(callback)) {
    const std::lock_guard lock(console().mutex);
    console().listeners.push_back(&callback_);
}

ConsoleListener::~ConsoleListener() {
    // Waits for a line that another thread is delivering, so the callback is not destroyed in
    // mid-call.
    const std::lock_guard lock(console().mutex);
    std::erase(console().listeners, &callback_);
}

// Call it only inside a catch block: with no exception in flight, the bare throw ends the process.
void report_exception(std::string_view what) {
    try {
        throw;
    } catch (const std::exception& failure) {
        console_write(LogLevel::Exception, fmt::format("{} failed: {}", what, failure.what()));
    } catch (...) {
        console_write(LogLevel::Exception, fmt::format("{} failed", what));
    }
}

}  // namespace tamri
