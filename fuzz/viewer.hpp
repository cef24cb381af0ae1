#pragma once

#include <optional>

#include "app/application.hpp"
#include "core/json.hpp"
#include "fuzz/target.hpp"
#include "services/services.hpp"

namespace tamri::fuzz {

/// The real viewer on the sample content, without a surface. Its frames are long, so that few of them get far.
class Viewer {
public:
    static constexpr const char* kSkeleton = "SA0101047";

    Viewer();

    const Services& services() const { return services_; }
    /// The App records of the contents on offer, by id.
    const std::map<std::string, Json>& records() const { return records_; }
    const Json& record(const std::string& id) const { return records_.at(id); }

    /// Leaves whatever is open, and opens that. Returns whether its title came.
    bool open(const Json& record);
    /// Opens a content on offer, unless it is open and its scene has not changed since.
    void stay_in(const std::string& id);

    void send(const std::string& text) { application_->send(text); }
    /// Each waits a little for the workers.
    void frames(int count);
    /// Taps one of the buttons that are shown, counting round.
    void tap_button(unsigned number);
    void tap(Vec2 point);

private:
    void start();
    bool run_until(const std::function<bool()>& condition);
    bool heard(std::string_view event) const;

    Services services_{sample_content_folder()};
    std::map<std::string, Json> records_;
    Texts events_;  ///< since the last `open`
    std::string open_id_;
    std::optional<Application> application_;
};

}  // namespace tamri::fuzz
