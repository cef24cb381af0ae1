/*
 * Drives an Application from JSON steps and packs what comes of each into one JSON answer. A
 * step's "do" picks a member function from a table; that function pushes input, runs frames or
 * reads state, and reports failure by throwing. Texts and requests from the application's
 * callbacks gather in events_ and requests_ until the end of the step moves them into its answer.
 * Input is pushed before a frame runs, so that the frame can act on it. Waiting goes through
 * run_until, which also keeps the frames at their pace.
 */
#include "drive/driver.hpp"

#include <algorithm>
#include <chrono>

#include "drive/inspection.hpp"
#include "engine/base/error.hpp"
#include "engine/render/image.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

constexpr std::string_view kEnvelopePrefix = "@VornMessage@";
constexpr double kDefaultPatience = 30;

// Throws unless `pair` is an array of exactly two numbers: at() refuses a shorter one, the size
// check a longer one. JSON can't write infinity, so one found here comes from a number too large
// for a float, such as 1e39.
Vec2 to_point(const Json& pair) {
    const Vec2 point(pair.at(0).get<float>(), pair.at(1).get<float>());
    if (pair.size() != 2 || glm::any(glm::isinf(point))) throw Error("a point is [x, y]");
    return point;
}

std::chrono::steady_clock::time_point from_now(double seconds) {
    using namespace std::chrono;
    // The bound keeps the conversion to nanoseconds from overflowing: 1e6 seconds are 1e15 ns,
    // well inside 64 bits. A negative time becomes 0, that is, now.
    constexpr double kLongest = 1e6;
    return steady_clock::now() + duration_cast<nanoseconds>(duration<double>(std::clamp(seconds, 0., kLongest)));
}

/// The line's JSON; null when it is not JSON, which is answered as a step that is not an object.
Json parsed_or_null(const std::string& line) {
    try {
        return parse_json(line);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

std::string host_command(const std::string& name, const std::string& data) {
    // `data` goes in as a JSON string, so JSON inside it is escaped, not nested: {"a":1} becomes
    // "{\"a\":1}".
    return std::string(kEnvelopePrefix) + json_text(Json{{"id", 0}, {"seq", ""}, {"name", name}, {"data", data}});
}

// Cuts the prefix off by its length alone, without comparing it. A text shorter than the prefix
// makes substr throw, and one that holds no JSON after it makes the parser throw.
Json open_envelope(const std::string& text) {
    return Json::parse(text.substr(kEnvelopePrefix.size()));
}

Driver::Driver(DriverOptions options) : server_(options.server), content_(options.content) {
    // A given server wins over own services. Offline with no server, services_ stays null and
    // server_ empty, which catalogue() tells apart later.
    if (server_.empty() && options.settings.online) {
        services_ = std::make_unique<Services>(content_);
        server_ = services_->base_address();
    }
    // Has to come before the settings are moved into the application below.
    if (!server_.empty()) options.settings.server = server_;
    // Both callbacks write to members of this driver, so those must exist before the application
    // and outlive it. The header therefore declares application_ last. Texts that arrive during
    // construction wait in events_ for the first step.
    const auto on_text = [this](const std::string& text) { events_.push_back(text); };
    const auto on_request = [this](const std::string& name, const std::string& argument) {
        requests_.push_back({{"name", name}, {"argument", argument}});
    };
    application_ = std::make_unique<Application>(std::move(options.settings), Application::Host{on_text, on_request});
}

Json Driver::step_from_text(const std::string& line) {
    return step(parsed_or_null(line));
}

Json Driver::step(const Json& step) {
    static const std::map<std::string, void (Driver::*)(const Json&, Json&)> kSteps = {
        {"host", &Driver::host},     {"frames", &Driver::frames},
        {"until", &Driver::until},   {"touch", &Driver::touch},
        {"mouse", &Driver::mouse},   {"tap", &Driver::tap},
        {"key", &Driver::key},       {"type", &Driver::type},
        {"resize", &Driver::resize}, {"look", &Driver::look},
        {"ray", &Driver::ray},       {"shot", &Driver::shot},
        {"stats", &Driver::stats},   {"catalogue", &Driver::catalogue}};

    Json answer = {{"ok", true}};
    try {
        if (!step.is_object() || !step.contains("do")) throw Error("a step is a JSON object with \"do\"");
        const auto found = kSteps.find(step["do"].get<std::string>());
        if (found == kSteps.end()) throw Error("there is no step {}", step["do"].dump());
        (this->*found->second)(step, answer);
    } catch (const std::exception& failure) {
        // Replaces the whole answer, so fields that the step had added before it failed are
        // dropped.
        answer = {{"ok", false}, {"error", failure.what()}};
    }
    // Outside the try block, so a failed step still hands over its events. The exchange empties
    // the list, and each text is reported once.
    answer["events"] = std::exchange(events_, {});
    if (!requests_.empty()) answer["requests"] = std::exchange(requests_, Json::array());
    return answer;
}

// The condition is tested before the deadline: one that already holds costs no frame, and one that
// the last frame fulfilled counts even if that frame ran late.
bool Driver::run_until(const std::function<bool()>& condition, double seconds) {
    const auto deadline = from_now(seconds);
    for (auto frame_over = from_now(0); !condition();) {
        if (from_now(0) > deadline) return false;
        // The viewer's time-outs must not run out merely because its frames are quick.
        workers().wait_for_result(frame_over);
        // Taken before the frame runs, so the frame's own work counts towards its 1/60 s: after a
        // frame of 5 ms, about 11.7 ms are left to wait.
        frame_over = from_now(kFrame);
        frame();
    }
    return true;
}

void Driver::host(const Json& step, Json&) {
    application_->send(step.at("text"));
    frame();
}

void Driver::frames(const Json& step, Json&) {
    const int count = step.value("count", 1);
    if (count < 0) throw Error("\"count\" is negative");
    // These frames run back to back, without the pacing of run_until. Each is given 1/60 s, so a
    // count of 60 stands for one second however fast it goes.
    for (int i = 0; i < count; ++i) frame();
}

void Driver::until(const Json& step, Json&) {
    if (step.value("idle", false)) {
        const auto idle = [] { return !workers().busy(); };
        if (!run_until(idle, step.value("seconds", kDefaultPatience))) throw Error("the workers are still busy");
        return;
    }
    const bool for_event = step.contains("event");
    // With both keys present the event wins; with neither, at() throws and the step fails.
    const std::string name = step.at(for_event ? "event" : "scene");
    // Looks only through events that no answer has carried yet, since step() empties the list each
    // time. An event reported by an earlier step is not found again. The one found stays in the
    // list and goes out with this answer.
    const auto reached = [&] {
        if (!for_event) return scenes().active() == name;
        return std::ranges::any_of(events_,
                                   [&](const std::string& text) { return open_envelope(text)["name"] == name; });
    };
    if (!run_until(reached, step.value("seconds", kDefaultPatience))) {
        throw Error("\"{}\" did not come in time; the scene is \"{}\"", name, scenes().active());
    }
}

/// A finger is known by its place in the list.
void Driver::put_fingers(const std::vector<Vec2>& points) {
    // Walks the longer of the old and new lists. From two fingers {A, B} to one {C}, finger 0
    // moves to C and finger 1 ends at B. Leaving out the first of several points therefore lifts
    // the last finger and moves the others.
    for (std::size_t i = 0; i < std::max(points.size(), fingers_.size()); ++i) {
        const int id = static_cast<int>(i);
        if (i >= points.size()) {
            input().push(TouchEvent{id, TouchPhase::Ended, fingers_[i]});
        } else {
            input().push(TouchEvent{id, i < fingers_.size() ? TouchPhase::Moved : TouchPhase::Began, points[i]});
        }
    }
    // Only now, since the loop needs the old places to tell a new finger from a moved one and to
    // say where one was lifted.
    fingers_ = points;
    frame();
}

void Driver::touch(const Json& step, Json&) {
    if (!step.at("points").is_array()) throw Error("\"points\" is a list");
    std::vector<Vec2> points;
    // All points are converted before any is pushed, so a bad one leaves the fingers as they were.
    for (const Json& point : step["points"]) points.push_back(to_point(point));
    put_fingers(points);
}

void Driver::mouse(const Json& step, Json&) {
    std::bitset<Input::kButtons> buttons;
    // The list names every button that is held, so leaving it out releases them all. set() throws
    // for a number outside the bitset, before anything has been pushed.
    for (const int button : step.value("buttons", std::vector<int>())) buttons.set(button);
    const float wheel = step.value("wheel", 0.f);

    // The move goes first, so that a press in the same step happens at the new place.
    if (step.contains("at")) input().push(MouseMoveEvent{to_point(step["at"])});
    for (int button = 0; button < Input::kButtons; ++button) {
        if (buttons[button] != buttons_[button]) input().push(MouseButtonEvent{button, buttons[button]});
    }
    buttons_ = buttons;
    if (wheel != 0) input().push(WheelEvent{wheel});
    frame();
}

void Driver::tap(const Json& step, Json&) {
    // The target is found first: if the widget can't be reached, this throws and fingers already
    // down stay down.
    const Vec2 point = step.contains("widget") ? point_on_widget(step["widget"]) : to_point(step.at("at"));
    // Fingers left from a touch step are lifted in a frame of their own. Otherwise the tap's
    // finger would take place 0 as a move, not as a new touch.
    if (!fingers_.empty()) put_fingers({});
    put_fingers({point});
    put_fingers({});
}

void Driver::key(const Json& step, Json&) {
    const auto key = key_named(step.at("key").get<std::string>());
    if (!key) throw Error("there is no key {}", step["key"].dump());
    // Without "down" the key is pressed in one frame and released in the next. With it, only that
    // one change is sent, so a key can be held across steps.
    const std::vector<bool> states =
        step.contains("down") ? std::vector{step["down"].get<bool>()} : std::vector{true, false};
    for (const bool down : states) {
        input().push(KeyEvent{*key, down});
        frame();
    }
}

void Driver::type(const Json& step, Json&) {
    input().push(TextEvent{step.at("text")});
    frame();
}

void Driver::resize(const Json& step, Json&) {
    const int width = step.at("size").at(0), height = step.at("size").at(1);
    if (!Application::is_screen_size(width, height)) throw Error("no screen has that size");
    screen().resize(width, height);
    frame();
}

// Runs no frame, so it shows the state that the last one left.
void Driver::look(const Json&, Json& answer) {
    answer["scene"] = scenes().active();
    answer["camera"] = describe_camera();
    answer["structures"] = describe_structures();
    answer["widgets"] = describe_widgets();
    answer["info"] = describe_info();
    answer["mini_map"] = describe_mini_map();
}

void Driver::ray(const Json& step, Json& answer) {
    const Vec2 point = to_point(step.at("at"));
    // Started after the point is parsed, so "ms" covers the search for the hit alone.
    const auto start = std::chrono::steady_clock::now();
    answer["hit"] = describe_hit(point);
    answer["ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Driver::shot(const Json& step, Json&) {
    write_file(step.at("path").get<std::string>(), encode_png(screen().capture(step.value("exact", false))));
}

void Driver::stats(const Json&, Json& answer) {
    const DrawStats drawing = screen().stats();
    answer.update({{"frames", frame_clock().frame},
                   {"drawn", drawing.frames_drawn},
                   {"triangles", drawing.triangles},
                   {"draw_calls", drawing.draw_calls},
                   {"gpu_objects", drawing.gpu_objects},
                   {"tasks", engine().task_count()},
                   {"nodes", engine().node_count()}});
}

// Asks the driver's own services, a short-lived set over the same content when offline, or the
// given server. `entries` is a copy and so outlasts the short-lived one.
void Driver::catalogue(const Json&, Json& answer) {
    // Offline, the host still knows what it offered before.
    const auto entries = services_         ? services_->catalogue()
                         : server_.empty() ? Services(content_).catalogue()
                                           : services::catalogue(server_);
    // Set even when there are no entries, so the answer then has an empty list instead of no
    // "apps" at all.
    answer["apps"] = Json::array();
    for (const CatalogueEntry& entry : entries) answer["apps"].push_back(entry.app);
}

}  // namespace tamri
