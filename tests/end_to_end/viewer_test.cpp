/*
 * Drives a viewer for end-to-end tests by handing it JSON commands and reading its JSON answers.
 * Host messages, taps, touches, keys, typing and looks go through step(), which also gathers the
 * events that come with each answer into one shared list. The waits let the driver run until a
 * condition holds, and until_event() consumes that list from the front. A test sets its options,
 * then create() builds the driver from them; start() goes on to the scene "SceneSwitch", and
 * open() from there into one app.
 */
#include "end_to_end/viewer_test.hpp"

#include <algorithm>

#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/ui/box.hpp"

namespace tamri {
namespace {

constexpr double kPatience = 90;

// Gives the first entry whose `key` equals `name`, or a null Json when there is none, so callers
// test is_null() before reading fields.
Json named(const Json& list, const char* key, const std::string& name) {
    const auto found = std::ranges::find_if(list, [&](const Json& entry) { return entry[key] == name; });
    return found == list.end() ? Json() : *found;
}

}  // namespace

ViewerTest::ViewerTest()
    : listener_([this](LogLevel level, std::string_view line) {
          // logged() reads the same list under this lock.
          const std::lock_guard lock(lines_mutex_);
          lines_.emplace_back(level, line);
      }) {
    // These are only defaults: the driver reads them in create(), so a derived fixture's
    // constructor or a test may still replace them, as with another size or surface.
    Settings& settings = options.settings;
    settings.data_folder = data / "data";
    settings.surface = "offscreen";
    settings.width = 540;
    settings.height = 960;
    settings.seed = 1;
    settings.memory_mb = 4096;
    // Other tests run beside this one, and must not make it start offline.
    settings.timeouts.blocking = settings.timeouts.catalogue = settings.timeouts.download_stall = 60;
    settings.timeouts.bookmarks = 60;
}

void ViewerTest::TearDown() {
    // The driver goes first, so that exceptions logged while it shuts down are checked too.
    driver.reset();
    for (const auto& [level, line] : lines_) EXPECT_TRUE(level != LogLevel::Exception || expects_exceptions) << line;
}

void ViewerTest::create() {
    driver.reset();
    // An event left from the previous viewer would otherwise end a wait meant for the new one.
    events.clear();
    driver.emplace(options);
}

void ViewerTest::start() {
    create();
    until_event("isStart");
    host("initStart");
    until_scene("SceneSwitch");
}

Json ViewerTest::app_record(const std::string& id) {
    Json record = named(step({{"do", "catalogue"}})["apps"], "app_id", id);
    if (record.is_null()) throw Error("the catalogue has no {}", id);
    return record;
}

void ViewerTest::open(const std::string& id, const Json& changes) {
    if (!driver) start();
    Json record = app_record(id);
    // The test's changes win over the catalogue's values for the same keys.
    record.update(changes);
    // Emptied before the command is sent, so the "title" awaited below belongs to this opening.
    events.clear();
    host("app", record.dump());
    until_event("title");
    frames(2);
}

void ViewerTest::back() {
    host("back");
    until_scene("SceneSwitch");
}

Driver& ViewerTest::running() {
    if (!driver) throw Error("no viewer has been made");
    return *driver;
}

Services& ViewerTest::services() {
    Services* services = running().services();
    if (!services) throw Error("the viewer has no stand-in services");
    return *services;
}

// Events are kept before the answer is judged, so those of a failed command are still in the list
// when this throws.
Json ViewerTest::step(const Json& step) {
    Json answer = running().step(step);
    for (const Json& text : answer["events"]) events.push_back(open_envelope(text));
    if (answer["ok"] != true) throw Error("{} failed: {}", json_text(step), json_text(answer["error"]));
    return answer;
}

void ViewerTest::host(const std::string& command, const std::string& data) {
    step({{"do", "host"}, {"text", host_command(command, data)}});
}

void ViewerTest::frames(int count) {
    step({{"do", "frames"}, {"count", count}});
}

void ViewerTest::until(const std::function<bool()>& condition) {
    const auto reached = [&] {
        frames(0);  // collects the events
        return condition();
    };
    if (!running().run_until(reached, kPatience)) throw Error("waited in vain, in the scene {}", scenes().active());
}

void ViewerTest::until_scene(const std::string& name) {
    until([&] { return scenes().active() == name; });
}

// Drops the event found and those before it: with a, b, c in the list, waiting for b returns b's
// data and leaves c. A second wait for the same name therefore needs another such event.
Json ViewerTest::until_event(const std::string& name) {
    const auto find = [&] {
        return std::ranges::find_if(events, [&](const Json& event) { return event["name"] == name; });
    };
    until([&] { return find() != events.end(); });
    Json payload = (*find())["data"];
    events.erase(events.begin(), find() + 1);
    return payload;
}

std::vector<std::string> ViewerTest::take_event_names() {
    std::vector<std::string> names;
    for (const Json& event : std::exchange(events, {})) names.push_back(event["name"]);
    return names;
}

void ViewerTest::tap(const std::string& widget) {
    step({{"do", "tap"}, {"widget", widget}});
}

void ViewerTest::tap_at(Vec2 point) {
    step({{"do", "tap"}, {"at", {point.x, point.y}}});
}

// The frames run afterwards keep a following tap from counting as the second of a double tap.
void ViewerTest::tap_structure(const std::string& name) {
    constexpr int kDoubleTapFrames = 40;
    tap_at(point_on(name));
    frames(kDoubleTapFrames);
}

void ViewerTest::touch(const std::vector<Vec2>& points) {
    Json list = Json::array();
    for (const Vec2 point : points) list.push_back({point.x, point.y});
    step({{"do", "touch"}, {"points", list}});
}

// Sends steps + 1 touches, both ends included, then an empty list to lift the finger. With 4 steps
// they lie at 0, 0.25, 0.5, 0.75 and 1 of the way. `steps` must be positive, as it is the divisor.
void ViewerTest::drag(Vec2 from, Vec2 to, int steps) {
    for (int i = 0; i <= steps; ++i) touch({glm::mix(from, to, float(i) / steps)});
    touch({});
}

void ViewerTest::key(const std::string& name) {
    step({{"do", "key"}, {"key", name}});
}

void ViewerTest::type(const std::string& text) {
    step({{"do", "type"}, {"text", text}});
}

Json ViewerTest::look() {
    return step({{"do", "look"}});
}

Json ViewerTest::structure(const std::string& name) {
    return named(look()["structures"], "name", name);
}

Json ViewerTest::widget(const std::string& name) {
    return named(look()["widgets"], "name", name);
}

bool ViewerTest::shows_text(const std::string& text) {
    const Json widgets = look()["widgets"];
    return std::ranges::any_of(widgets,
                               [&](const Json& one) { return contains(one["text"].get<std::string>(), text); });
}

int ViewerTest::shown_count() {
    const Json structures = look()["structures"];
    return static_cast<int>(std::ranges::count_if(structures, [](const Json& one) { return one["shown"] == true; }));
}

Vec2 ViewerTest::point_on(const std::string& node_name) {
    const Node* node = find_node(node_name);
    const Camera* camera = Camera::main();
    if (!node || !camera) throw Error("{} is not on view", node_name);
    const Vec2 centre = camera->world_to_screen(node->require<Collider>().world_bounds().centre());

    // A spiral outwards from its centre.
    constexpr float kGoldenAngle = 2.39996f;
    // The radius grows as the square root of i, which spreads the points evenly: i = 0 is the
    // centre itself, i = 100 lies 10 away, and the last try about 141.
    for (int i = 0; i < 20000; ++i) {
        const Vec2 point = centre + std::sqrt(float(i)) * Vec2(std::cos(i * kGoldenAngle), std::sin(i * kGoldenAngle));
        const auto hit = cast_ray(*camera, point);
        // The ray must meet this very node first, and no interface element may cover the point, or
        // a tap there would go elsewhere.
        if (hit && hit->node == node && !ui::hit(point)) return point;
    }
    throw Error("{} cannot be reached", node_name);
}

// Searches the lines since the fixture was made, across viewers, as create() does not empty them.
bool ViewerTest::logged(std::string_view text) {
    const std::lock_guard lock(lines_mutex_);
    return std::ranges::any_of(lines_, [&](const auto& line) { return contains(line.second, text); });
}

}  // namespace tamri
