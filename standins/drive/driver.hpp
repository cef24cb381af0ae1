#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/application.hpp"
#include "core/json.hpp"
#include "engine/input/input.hpp"
#include "services/services.hpp"

namespace tamri {

struct DriverOptions {
    /// The viewer's settings. Unless `server` is given or the device is offline, the driver serves `content` itself.
    Settings settings;
    std::filesystem::path content = sample_content_folder();
    std::string server;
};

/// Runs the real viewer off screen, in the place of host and learner. docs/driver.md describes its steps.
class Driver {
public:
    static constexpr float kFrame = 1.f / 60;

    explicit Driver(DriverOptions options);

    /// Does one step and gives its answer. A bad step is answered, never thrown.
    Json step(const Json& step);
    Json step_from_text(const std::string& line);

    /// Runs frames until `condition` holds; false if that takes longer than `seconds` of the wall clock.
    bool run_until(const std::function<bool()>& condition, double seconds);

    /// Null unless the driver serves the content itself.
    Services* services() const { return services_.get(); }
    const Engine& engine() const { return application_->engine(); }

private:
    // The steps. Each may add to its answer, and throws if it fails.
    void host(const Json& step, Json& answer);
    void frames(const Json& step, Json& answer);
    void until(const Json& step, Json& answer);
    void touch(const Json& step, Json& answer);
    void mouse(const Json& step, Json& answer);
    void tap(const Json& step, Json& answer);
    void key(const Json& step, Json& answer);
    void type(const Json& step, Json& answer);
    void resize(const Json& step, Json& answer);
    void look(const Json& step, Json& answer);
    void ray(const Json& step, Json& answer);
    void shot(const Json& step, Json& answer);
    void stats(const Json& step, Json& answer);
    void catalogue(const Json& step, Json& answer);

    void frame() { application_->frame(kFrame); }
    void put_fingers(const std::vector<Vec2>& points);

    std::unique_ptr<Services> services_;
    std::string server_;
    std::filesystem::path content_;
    std::vector<std::string> events_;
    Json requests_ = Json::array();
    std::vector<Vec2> fingers_;
    std::bitset<Input::kButtons> buttons_;
    std::unique_ptr<Application> application_;  ///< made once the rest is there
};

/// The envelope text of a command from the host.
std::string host_command(const std::string& name, const std::string& data = "");
/// The JSON object inside an envelope text.
Json open_envelope(const std::string& text);

}  // namespace tamri
