#include "host/window.hpp"

#include <SDL.h>

#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri::host {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The viewer has timers and replies to attend to even when nothing moves, so it gets frames at rest too; they draw
// nothing, and between them the process sleeps. Below 8 frames a second it would take the machine for a slow one.
constexpr auto kBusyPause = 2ms, kLivelyPause = 16ms, kRestingPause = 100ms;
constexpr auto kLivelyFor = 1s;
constexpr int kSmallestSide = 320;

/// A hidden window could not be brought back, since no launcher looks after this one.
const std::map<std::string, void (*)(SDL_Window*)> kWindowStates = {{"maximise", SDL_MaximizeWindow},
                                                                    {"minimise", SDL_MinimizeWindow},
                                                                    {"restore", SDL_RestoreWindow},
                                                                    {"hide", SDL_MinimizeWindow}};

glm::ivec2 size_for_display() {
    constexpr float kShare = 0.85f;
    constexpr Vec2 kShape{16, 9.5f};
    SDL_Rect usable{0, 0, 1600, 900};
    SDL_GetDisplayUsableBounds(0, &usable);
    return kShape * kShare * std::min(usable.w / kShape.x, usable.h / kShape.y);
}

std::optional<Key> key_of(SDL_Keycode code) {
    if (code == SDLK_KP_ENTER) return Key::Return;
    if (code == SDLK_AC_BACK) return Key::Escape;
    return key_named(replace_all(replace_all(SDL_GetKeyName(code), " ", ""), "Ctrl", "Control"));
}

/// A window with a current OpenGL ES 3 context.
class Window {
public:
    explicit Window(glm::ivec2 size) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
            SDL_GL_SetAttribute(channel, 8);
        window_.reset(SDL_CreateWindow("Tamri", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (window_) context_.reset(SDL_GL_CreateContext(window_.get()));
        if (!context_) throw Error("cannot open a window with OpenGL ES 3: {}", SDL_GetError());
        SDL_SetWindowMinimumSize(window_.get(), kSmallestSide, kSmallestSide);
        SDL_GL_SetSwapInterval(1);
        SDL_StopTextInput();
    }

    glm::ivec2 pixels() const {
        glm::ivec2 size;
        SDL_GL_GetDrawableSize(window_.get(), &size.x, &size.y);
        return size;
    }

    void show_frame() { SDL_GL_SwapWindow(window_.get()); }

    void show_title(const CatalogueEntry* content) {
        const std::string title =
            content ? ui::Phrase(content->title, content->title_english).text() + " - Tamri" : "Tamri";
        if (title != SDL_GetWindowTitle(window_.get())) SDL_SetWindowTitle(window_.get(), title.c_str());
    }

    void grant(const std::string& request, const std::string& argument) {
        SDL_Window* window = window_.get();
        const bool on = argument == "on";
        if (request == "orientation" && argument != "any") turn(argument == "landscape");
        if (request == "text_input") on ? SDL_StartTextInput() : SDL_StopTextInput();
        if (request == "keep_awake") on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        if (request == "open_url" && (argument.starts_with("http://") || argument.starts_with("https://"))) {
            SDL_OpenURL(argument.c_str());
        }
        if (request == "window" && kWindowStates.contains(argument)) kWindowStates.at(argument)(window);
        if (request == "full_screen") SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (const auto size = parse_pair(argument, 'x'); size && request == "window_size") {
            SDL_SetWindowSize(window, size->x, size->y);
        }
        if (const auto place = parse_pair(argument, ','); place && request == "window_place") {
            SDL_SetWindowPosition(window, place->x, place->y);
        }
        if (request == "window_input") takes_input_ = on;
        if (request == "quit") closed = true;
    }

    void handle(const SDL_Event& event, Host& host) {
        const bool begins_input = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN ||
                                  event.type == SDL_KEYDOWN || event.type == SDL_MOUSEWHEEL ||
                                  event.type == SDL_TEXTINPUT;
        if (begins_input && !takes_input_) return;
        switch (event.type) {
            case SDL_QUIT:
                closed = true;
                break;
            case SDL_WINDOWEVENT:
                screen().resize(pixels().x, pixels().y);
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) screen().request_redraw();
                break;
            case SDL_MOUSEMOTION:
                host.input(pointer_at(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                press(event.button, host);
                break;
            case SDL_MOUSEWHEEL:
                host.input(WheelEvent{event.wheel.preciseY});
                break;
            case SDL_FINGERDOWN:
                touch(event.tfinger, TouchPhase::Began, host);
                break;
            case SDL_FINGERMOTION:
                touch(event.tfinger, TouchPhase::Moved, host);
                break;
            case SDL_FINGERUP:
                touch(event.tfinger, TouchPhase::Ended, host);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (const auto key = key_of(event.key.keysym.sym))
                    host.input(KeyEvent{*key, event.type == SDL_KEYDOWN});
                break;
            case SDL_TEXTINPUT:
                host.input(TextEvent{event.text.text});
                break;
            case SDL_TEXTEDITING:
                host.input(CompositionEvent{event.edit.text});
                break;
        }
    }

    bool closed = false;

private:
    /// On a dense screen there are fewer of these than pixels.
    glm::ivec2 points() const {
        glm::ivec2 size;
        SDL_GetWindowSize(window_.get(), &size.x, &size.y);
        return size;
    }

    /// From fractions of the window, counted from its top left.
    Vec2 to_screen(Vec2 fractions) const { return Vec2(fractions.x, 1 - fractions.y) * Vec2(pixels()); }
    MouseMoveEvent pointer_at(int x, int y) const { return {to_screen((Vec2(x, y) + 0.5f) / Vec2(points()))}; }

    void press(const SDL_MouseButtonEvent& event, Host& host) const {
        constexpr std::array<Uint8, Input::kButtons> kButtons = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
        const int button = static_cast<int>(std::ranges::find(kButtons, event.button) - kButtons.begin());
        if (button == Input::kButtons) return;
        if (event.state == SDL_PRESSED) host.input(pointer_at(event.x, event.y));
        host.input(MouseButtonEvent{button, event.state == SDL_PRESSED});
    }

    void touch(const SDL_TouchFingerEvent& event, TouchPhase phase, Host& host) const {
        if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;  // a track pad moves the mouse
        host.input(TouchEvent{static_cast<int>(event.fingerId), phase, to_screen({event.x, event.y})});
    }

    /// A window cannot turn, so it takes the other shape: the one it last had, or else as large as fits the display.
    void turn(bool landscape) {
        const glm::ivec2 now = points();
        if (landscape == (now.x > now.y)) return;
        glm::ivec2 turned = other_shape_;
        if (turned.x == 0 || landscape != (turned.x > turned.y)) {
            constexpr float kShare = 0.92f;
            SDL_Rect usable{0, 0, now.y, now.x};
            SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_.get()), &usable);
            turned = Vec2(now.y, now.x) * std::min({1.f, kShare * usable.w / now.y, kShare * usable.h / now.x});
        }
        other_shape_ = now;
        SDL_RestoreWindow(window_.get());
        SDL_SetWindowSize(window_.get(), turned.x, turned.y);
        SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }

    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window_{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, void (*)(void*)> context_{nullptr, SDL_GL_DeleteContext};
    glm::ivec2 other_shape_{0};
    bool takes_input_ = true;
};

}  // namespace

std::optional<glm::ivec2> parse_pair(std::string_view text, char separator) {
    const std::vector<std::string> numbers = split(text, separator);
    const std::optional<int> x = parse_int(numbers.front()), y = parse_int(numbers.back());
    if (numbers.size() != 2 || !x || !y) return std::nullopt;
    return glm::ivec2(*x, *y);
}

bool has_display() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Where no display answers, SDL falls back on a driver that shows nothing.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver != "offscreen" && driver != "dummy") return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

void run_in_window(const HostOptions& options, std::optional<glm::ivec2> size) {
    Window window(size.value_or(size_for_display()));
    Host host(options, Surface::Host, window.pixels());
    host.requested.connect([&](const std::string& name, const std::string& argument) { window.grant(name, argument); });

    Clock::time_point last_frame = Clock::now(), last_activity = last_frame;
    while (!window.closed) {
        const Clock::time_point now = Clock::now();
        if (host.frame(std::chrono::duration<float>(now - std::exchange(last_frame, now)).count())) {
            window.show_frame();
            window.show_title(host.session().content());
            last_activity = now;
        }
        const bool opening = host.session().stage() == Session::Stage::Opening;
        const bool lively = host.busy() || now - last_activity < kLivelyFor;
        const auto pause = !lively ? kRestingPause : opening && host.busy() ? kBusyPause : kLivelyPause;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(now + pause - Clock::now());
        SDL_Event event;
        for (int waiting = std::max<int>(left.count(), 0); SDL_WaitEventTimeout(&event, waiting); waiting = 0) {
            window.handle(event, host);
            last_activity = Clock::now();
        }
    }
}

}  // namespace tamri::host
