// The keys that serve developers and content authors act only with the setting `development`.
#include <filesystem>

#include "core/global_state.hpp"
#include "end_to_end/viewer_test.hpp"
#include "modules/acupoints/acupoint_model.hpp"
#include "modules/acupoints/acupoints.hpp"
#include "modules/trigger_points/trigger_points.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

/// Long enough for a save, an export step, a request or a turn of the camera to show.
constexpr int kSettleFrames = 90;

/// What a key may change: the screen, the host's events, the requests to the services, the files of the data
/// folder, and what the case itself looks at.
struct Trace {
    Json screen;
    std::vector<std::string> events;
    std::size_t requests = 0;
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    std::string own;
    bool operator==(const Trace&) const = default;
};

struct Case {
    const char* content;  ///< "" for the scene dispatcher
    std::vector<const char*> keys;
    std::function<std::string()> own;
    /// Takes the scene as far as its keys need.
    std::function<void()> prepare = [] {};
};

std::string acupoint_poses() {
    std::string poses;
    if (!acuTEST::Instance) return poses;
    for (Node* sphere : acuTEST::Instance->qiu) {
        const AcuPointInfo& point = sphere->require<AcuPointInfo>();
        poses += point.pai_location + point.acu_camera + ";";
    }
    return poses;
}

struct DeveloperKeys : ViewerTest {
    Trace trace(const Case& one) {
        frames(kSettleFrames);
        Trace now{.screen = look()["widgets"], .events = take_event_names(), .own = one.own ? one.own() : ""};
        now.requests = services().requests().size();
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(options.settings.data_folder)) {
            if (!file.is_regular_file() || file.path().extension() == ".log") continue;
            now.files[file.path().string()] = {file.file_size(), file.last_write_time()};
        }
        return now;
    }
};

TEST_F(DeveloperKeys, ActOnlyWithTheDevelopmentSetting) {
    const Case cases[] = {
        {"", {"W", "Backspace"}},
        // Bookmarks, the turntable, the quiz and the cross-sections of the model scene; the camera's keys.
        {kSkeleton, {"G", "Y", "A", "M", "D", "End", "X", "T", "P", "R", "F1", "B"}},
        {"CF0100001",  // trigger points, with one chosen
         {"H", "N", "L", "B", "S"},
         {},
         [&] {
             until([] { return bool(CFDControll::instance->qiuP); });
             host("search", "TrP_Masseter_L");
         }},
        {"BL0100001", {"S", "Q", "C", "I"}},  // pathology
        {"AA0100000N", {"S", "B"}, acupoint_poses, [&] { until([] { return acuTEST::Instance->isinitdown; }); }},
        {"SS0100001", {"T"}},  // origins and insertions
    };
    for (const bool development : {false, true}) {
        options.settings.development = development;
        for (const Case& one : cases) {
            SCOPED_TRACE(fmt::format("{} with development {}", one.content, development));
            start();
            if (*one.content) open(one.content);
            one.prepare();
            // Something for the key that stores the pictures of a folder.
            write_file(PublicClass::filePath + "StartStop/a.png", "pixels");
            Trace before = trace(one);
            before.events.clear();  // those of the opening
            for (const char* name : one.keys) key(name);
            EXPECT_EQ(trace(one) == before, !development);
        }
    }
}

}  // namespace
}  // namespace tamri
