/*
 * Wraps the application in plain C functions that report a status instead of throwing. Each
 * function that returns a status checks its arguments and hands the work to answer, which turns
 * exceptions into TAMRI_FAILED and keeps the reason for tamri_last_error. Most calls are refused
 * while the viewer is busy, that is, when made from inside a host callback; tamri_send is the
 * exception, because its text can wait in the queue.
 */
#include "tamri.h"

#include <cmath>

#include "app/application.hpp"
#include "engine/input/input.hpp"

struct tamri_viewer {
    tamri::Application application;
};

namespace tamri {
namespace {

// Each thread has its own, so the reason must be asked for on the thread whose call failed.
thread_local std::string last_error;

tamri_status fail(tamri_status status, const char* reason) noexcept {
    last_error = reason;
    return status;
}

/// Every call goes through here, so that no exception reaches the host.
template <class Call>
tamri_status answer(bool arguments_fit, Call&& call) noexcept {
    // The condition is worked out before this function is entered, and the lambda that uses the
    // pointers runs only if it holds.
    if (!arguments_fit)
        return fail(TAMRI_BAD_ARGUMENT, "an argument is null or out of range, or a call is still running");
    try {
        call();
        return TAMRI_OK;
    } catch (const std::exception& failure) {
        return fail(TAMRI_FAILED, failure.what());
    } catch (...) {
        return fail(TAMRI_FAILED, "unknown failure");
    }
}

bool idle(const tamri_viewer* viewer) {
    return viewer && !viewer->application.busy();
}

Application::Host to_host(tamri_host host) {
    // Both lambdas copy the struct, so the caller's tamri_host may go once creation returns, but
    // what its user pointer refers to must outlive the viewer. The strings passed on are valid
    // only during the callback.
    return {[host](const std::string& text) {
                if (host.on_text) host.on_text(host.user, text.c_str());
            },
            [host](const std::string& name, const std::string& argument) {
                if (host.on_request) host.on_request(host.user, name.c_str(), argument.c_str());
            }};
}

bool well_formed(const tamri_input_event* event) {
    // This leans on the order of the kinds: TAMRI_TOUCH_BEGAN is the lowest, TAMRI_COMPOSITION the
    // highest, and those from TAMRI_KEY_DOWN on carry a text, which must not be null.
    return event && event->kind >= TAMRI_TOUCH_BEGAN && event->kind <= TAMRI_COMPOSITION && std::isfinite(event->x) &&
           std::isfinite(event->y) && (event->text || event->kind < TAMRI_KEY_DOWN);
}

/// Nothing for a key that the viewer has no use for.
std::optional<InputEvent> to_input(const tamri_input_event& event) {
    const Vec2 point(event.x, event.y);
    switch (event.kind) {
        case TAMRI_TOUCH_BEGAN:
            return TouchEvent{event.id, TouchPhase::Began, point};
        case TAMRI_TOUCH_MOVED:
            return TouchEvent{event.id, TouchPhase::Moved, point};
        case TAMRI_TOUCH_ENDED:
            return TouchEvent{event.id, TouchPhase::Ended, point};
        case TAMRI_TOUCH_CANCELLED:
            return TouchEvent{event.id, TouchPhase::Cancelled, point};
        case TAMRI_MOUSE_MOVED:
            return MouseMoveEvent{point};
        case TAMRI_MOUSE_DOWN:
        case TAMRI_MOUSE_UP:
            return MouseButtonEvent{event.id, event.kind == TAMRI_MOUSE_DOWN};
        case TAMRI_WHEEL:
            return WheelEvent{event.y};
        case TAMRI_KEY_DOWN:
        case TAMRI_KEY_UP:
            // An unknown key name leaves the switch and gives nothing.
            if (const auto key = key_named(event.text)) return KeyEvent{*key, event.kind == TAMRI_KEY_DOWN};
            break;
        case TAMRI_TEXT:
            return TextEvent{event.text};
        case TAMRI_COMPOSITION:
            return CompositionEvent{event.text};
    }
    return std::nullopt;
}

}  // namespace
}  // namespace tamri

using namespace tamri;

tamri_status tamri_create(const char* settings, const char* data_folder, const tamri_host* host,
                          tamri_viewer** viewer) {
    // Cleared before any check, so the caller finds null after every failure.
    if (viewer) *viewer = nullptr;
    return answer(settings && data_folder && *data_folder && host && viewer, [&] {
        Settings parsed = parse_settings(settings);
        // The argument wins over any data folder that the settings name.
        parsed.data_folder = data_folder;
        *viewer = new tamri_viewer{Application(std::move(parsed), to_host(*host))};
    });
}

tamri_status tamri_destroy(tamri_viewer* viewer) {
    // Refused from inside a callback, where the application's own functions are still running and
    // would return into a deleted object.
    return answer(idle(viewer), [&] { delete viewer; });
}

tamri_status tamri_resize(tamri_viewer* viewer, int width, int height) {
    // The same limits as at creation: each side from 1 to 8192 pixels.
    return answer(idle(viewer) && Application::is_screen_size(width, height), [&] { screen().resize(width, height); });
}

tamri_status tamri_input(tamri_viewer* viewer, const tamri_input_event* event) {
    return answer(idle(viewer) && well_formed(event), [&] {
        // A key that the viewer does not know is dropped, and the call still answers TAMRI_OK.
        if (auto converted = to_input(*event)) input().push(std::move(*converted));
    });
}

tamri_status tamri_send(tamri_viewer* viewer, const char* text) {
    return answer(viewer && text, [&] { viewer->application.send(text); });
}

tamri_status tamri_call(tamri_viewer* viewer, const char* name, const char* text, int* result) {
    return answer(idle(viewer) && name && text, [&] {
        const bool yes = viewer->application.call(name, text);
        // The result may be null if the host does not need it. It is left untouched when the call
        // fails.
        if (result) *result = yes;
    });
}

tamri_status tamri_frame(tamri_viewer* viewer, float seconds, int* drawn) {
    return answer(idle(viewer) && std::isfinite(seconds), [&] {
        const bool was_drawn = viewer->application.frame(seconds);
        if (drawn) *drawn = was_drawn;
    });
}

const char* tamri_last_error(void) {
    // The pointer holds until the next failure on this thread. A call that succeeds does not clear
    // the text, so it means something only after a failed status.
    return last_error.c_str();
}
