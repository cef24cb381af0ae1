#pragma once

#include <gmock/gmock.h>
#include <mutex>
#include <optional>

#include "drive/driver.hpp"
#include "engine/base/log.hpp"
#include "support/files.hpp"

namespace tamri {

/// Structures of both sample bodies, and a point of their model view, clear of the tools, where neither has any.
inline constexpr const char* kFemur = "Femur_L";
inline constexpr const char* kHumerus = "Humerus_R";
inline constexpr Vec2 kBlank{120, 330};

/// The real viewer on the sample content, driven as a host and a learner would. A step that fails throws, and so
/// fails the test; so does an exception that the viewer logs, unless the test expects some.
class ViewerTest : public ::testing::Test {
protected:
    static constexpr const char* kWholeBody = "SA0100000";
    static constexpr const char* kSkeleton = "SA0101047";

    ViewerTest();
    void TearDown() override;

    /// Creates the viewer from `options`, ending the last one first: a second call is a second start of the app.
    void create();
    /// Creates it, answers "isStart" and waits in "SceneSwitch".
    void start();
    /// The App record of a content on offer.
    Json app_record(const std::string& id);
    /// Opens a content, with `changes` made to its record, and waits for "title". Starts the viewer if need be.
    void open(const std::string& id, const Json& changes = Json::object());
    /// The host's "back", as far as "SceneSwitch".
    void back();

    /// The viewer made last; throws if there is none.
    Driver& running();
    /// Its stand-in services; throws if it has none.
    Services& services();

    Json step(const Json& step);
    void host(const std::string& command, const std::string& data = "");
    void frames(int count = 1);
    void until(const std::function<bool()>& condition);
    void until_scene(const std::string& name);
    /// Waits for an event and gives its data. It is taken out of `events`, with all that came before it.
    Json until_event(const std::string& name);
    /// The names of `events`, which is emptied.
    std::vector<std::string> take_event_names();

    void tap(const std::string& widget);
    void tap_at(Vec2 point);
    /// Taps a point at which that structure is the nearest, and waits until a second tap would not be a double tap.
    void tap_structure(const std::string& name);
    void touch(const std::vector<Vec2>& points);
    void drag(Vec2 from, Vec2 to, int steps = 10);
    void key(const std::string& name);
    void type(const std::string& text);

    Json look();
    /// Its entry in `look`; null if there is none.
    Json structure(const std::string& name);
    Json widget(const std::string& name);
    bool shows(const std::string& widget_name) { return !widget(widget_name).is_null(); }
    /// Whether any visible widget's text contains `text`.
    bool shows_text(const std::string& text);
    int shown_count();
    /// A screen point at which a ray hits that node first. Throws if there is none.
    Vec2 point_on(const std::string& node_name);

    bool logged(std::string_view text);

    TempFolder data;
    DriverOptions options;
    /// The envelopes that the host got, oldest first.
    std::vector<Json> events;
    bool expects_exceptions = false;

private:
    std::mutex lines_mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
    ConsoleListener listener_;

protected:
    std::optional<Driver> driver;
};

}  // namespace tamri
