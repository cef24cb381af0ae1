#pragma once

#include <chrono>
#include <filesystem>

#include "core/json.hpp"
#include "engine/base/math.hpp"
#include "engine/render/image.hpp"
#include "host/program.hpp"

namespace tamri {

/// One of our programs, which lie beside this one.
std::string program_path(std::string_view name);

/// A process of tamri-drive, seen from outside as any script would see it. A step that fails throws.
class DrivenViewer {
public:
    static constexpr Vec2 kScreen{1080, 1920};

    DrivenViewer(const std::filesystem::path& content, const std::filesystem::path& data);

    /// From the start to the event "title" and the first picture of that content.
    void open(const std::string& id);
    /// The same, but from the content's record on one frame at a time, each taking at least `frame` as on a phone.
    struct Opening {
        int frames = 0;
        double work = 0;   ///< in milliseconds, what the frames took
        double shown = 0;  ///< in milliseconds, from the record to the end of the first picture
    };
    Opening open_paced(const std::string& id, std::chrono::duration<double> frame);
    Json step(const Json& step);
    void host(const std::string& command, const std::string& data = "");
    void frames(int count = 1);
    void touch(const std::vector<Vec2>& points);
    void mouse(Vec2 point, const std::vector<int>& buttons, float wheel = 0);

    int frames_drawn() { return step({{"do", "stats"}})["drawn"]; }
    /// Where the shown structures are on the screen.
    std::vector<Vec2> centres();
    int count_with_look(std::string_view look);
    Vec2 centre_of_widget(std::string_view name);
    Image shot(bool exact);
    double peak_megabytes() const;

private:
    /// Waits for the catalogue and gives the record of that content.
    Json record_of(const std::string& id);

    std::filesystem::path data_;
    Program program_;
};

}  // namespace tamri
