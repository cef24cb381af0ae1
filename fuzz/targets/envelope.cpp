#include <set>

#include "data/records/camera_pose.hpp"
#include "drive/driver.hpp"
#include "engine/base/text.hpp"
#include "fuzz/viewer.hpp"
#include "services/content_layout.hpp"

namespace tamri::fuzz {
namespace {

using services::kServerMark;

constexpr const char *kAcupoints = "AA0100000N", *kTriggerPoints = "CF0100001", *kInjuries = "BL0100001";

/// By the content that they are for. "{pose}" stands for a camera pose as a JSON string.
const std::pair<const char*, const char*> kScripts[] = {
    {Viewer::kSkeleton, "selectModels Femur_L,Tibia_L\nalphaOther\nalphaSel\nhideOther\nsingleShow\nhideSel\n"},
    {Viewer::kSkeleton, "modelList Femur_L,Femur_R\nhideModels Femur_R\nmuscleAttachment Femur_L\nhideSearch\nspin\n"},
    {Viewer::kSkeleton, "mb_id 42\nsave_bookmark\nsave_first_bookmark\nvoicePaint\nvoiceReset\nsound Femur_L\n"},
    {Viewer::kSkeleton, "languageType en\nlandscape\nautoRot\nportrait\nlanguageType zh\nARSupport true\n"},
    {Viewer::kSkeleton, R"(genGif {"quality":"fasterQ","speed":"quickS","loopType":"loop","direction":"rotateX"})"},
    {Viewer::kSkeleton, R"(initMark {"mark_noun_no":"MK_Femur_L","nail_no":"MK_Femur_L_1","nail_camera_params":{pose}}
singleNail {"nail_no":"MK_Femur_L_3","nail_camera_params":{pose}}
markBack
)"},
    {Viewer::kSkeleton, R"(@VornMessage@{"id":1,"seq":"end","name":"title","data":{"a":[1,2.5,null]}}
@VornMessage@{"id":2,"seq":"start","name":"selectModels","data":"Femur_L"}
)"},
    {kTriggerPoints, "search TrP_Masseter_L\nsearch TrP_Piriformis_L\nbackCFDskin Skin_Head_L\n"},
    {kInjuries,
     R"(showPathology {"close_model":"Femur_L","open_model":"Femoral_Neck_Fracture","hide_model":"Patella_L","camera_params":{pose}}
backMedical
)"},
    {kAcupoints, R"(acu CV12
jingluo BL
showORHideJingMai {"ID":"ST","Type":"false"}
hideRightMenu
ShuXueJiePou {"no":"ST36","camera_params":{pose}}
closeShuXueJiePou
showRightMenu
)"}};

/// An input is a list of lines. The first names the content that is open, by default the skeleton. Each of the others
/// is a text from the host: as it stands if it starts with "@", and otherwise a command's name, a blank and its data.
class Envelope : public Target {
public:
    Texts seeds() override {
        const std::string pose = Json(camera_pose_text({{0, 0, 10}, {}, {}})).dump();
        Texts seeds;
        for (const auto& [id, script] : kScripts) {
            seeds.push_back(fmt::format("{}\n{}", id, replace_all(script, "{pose}", pose)));
        }
        std::set<std::string> kinds;
        for (const auto& [id, record] : viewer_.records()) {
            if (!kinds.insert(record["app_type"]).second) continue;
            seeds.push_back("\napp " + replace_all(record.dump(), viewer_.services().base_address(), kServerMark));
        }
        return seeds;
    }

    Texts words() const override {
        return {"back", "voiceEdu", "nextTest", "backTest", "initStart", "\\u0000", "\\ud800", "../", "'", "%s{}"};
    }

    void run(const std::string& input) override {
        const Texts lines = split(replace_all(input, kServerMark, viewer_.services().base_address()), '\n');
        const auto names_content = [&](const auto& script) { return !lines.empty() && lines[0] == script.first; };
        viewer_.stay_in(std::ranges::any_of(kScripts, names_content) ? lines[0] : Viewer::kSkeleton);
        for (std::size_t i = 1; i < std::min(lines.size(), kMostLines); ++i) give(lines[i]);
        viewer_.frames(2);
    }

private:
    static constexpr std::size_t kMostLines = 16;
    static constexpr int kFramesToOpen = 12;

    void give(const std::string& line) {
        const std::size_t blank = std::min(line.find(' '), line.size());
        const std::string name = line.substr(0, blank), data = line.substr(std::min(blank + 1, line.size()));
        viewer_.send(line.starts_with('@') ? line : host_command(name, data));
        viewer_.frames(name == "app" ? kFramesToOpen : 1);
    }

    Viewer viewer_;
};

}  // namespace

std::unique_ptr<Target> envelope_target() {
    return std::make_unique<Envelope>();
}

}  // namespace tamri::fuzz
