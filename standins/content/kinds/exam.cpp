/*
 * Builds a package of anatomy questions and offers it as an exam. Questions in words come from a
 * shared list, while a table here describes those about structures, which are either rendered to a
 * picture or video or written out as 3D parts with a camera. BankWriter makes one XML document per
 * bank, and banks() adds an index of them. add_exam renders the media once but packs everything
 * twice, since the paths in the final package contain a version taken from the first.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/kinds/kinds.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "data/xml.hpp"
#include "engine/media/encoding.hpp"
#include "services/sample_questions.hpp"

namespace tamri::content {
namespace {

using figure::Region;
using figure::System;
using services::kLocomotorTopic;
using services::kVesselsAndNervesTopic;
using services::kVisceraTopic;
using Names = std::vector<std::string_view>;

constexpr const char* kId = "QA0100001";
// Both the index file's name without its ending and the struct_code by which the offer refers to
// it.
constexpr const char* kIndex = "anatomy";
constexpr Color kMarked = rgb(0x35C4F0);

/// A question about some structures, which are shown among their neighbours.
struct ShownQuestion {
    // Decides how the question is shown: "picture" and "movie" get a media file, and any other
    // type gets a list of 3D structures.
    const char* type;
    const char* text;
    Names marked;
    Names right;
    Names wrong;
    // A function rather than a list, so that the parts are looked up when a question is built and
    // not while the table is being initialised.
    Parts (*among)();
    float yaw = 0;
};

// A structure must match one of the systems and one of the regions. With `right_side_only`, those
// of the midline drop out along with the left ones.
Parts parts_of(std::vector<System> systems, std::vector<Region> regions, bool right_side_only = false) {
    return sample_parts([&](const figure::Structure& one) {
        return std::ranges::count(systems, one.system) > 0 && std::ranges::count(regions, one.region) > 0 &&
               (!right_side_only || one.side == figure::Side::right);
    });
}

Parts skull() {
    return parts_of({System::skeleton}, {Region::head});
}
Parts chest() {
    return parts_of({System::skeleton}, {Region::thorax, Region::back});
}
Parts arm_bones() {
    return parts_of({System::skeleton}, {Region::upper_limb}, true);
}
Parts arm() {
    return parts_of({System::skeleton, System::muscles}, {Region::upper_limb}, true);
}
Parts leg_bones() {
    return parts_of({System::skeleton}, {Region::pelvis, Region::lower_limb});
}
Parts gut() {
    return parts_of({System::digestive}, {Region::abdomen, Region::pelvis});
}
Parts lungs() {
    return sample_parts({System::respiratory});
}
Parts heart() {
    return sample_parts({System::heart});
}

// clang-format off
const ShownQuestion kShownQuestions[] = {
    {"picture", "图中蓝色的骨是哪一块？", {"Frontal_Bone"}, {"额骨"}, {"顶骨", "枕骨", "颞骨"}, skull},
    {"picture", "图中蓝色的骨是哪一块？", {"Sternum"}, {"胸骨"}, {"锁骨", "肩胛骨", "舌骨"}, chest},
    {"picture", "图中蓝色的器官是哪一个？", {"Liver"}, {"肝"}, {"胃", "脾", "胰"}, gut},
    {"picture", "图中蓝色的是哪些肠管？", {"Ascending_Colon", "Transverse_Colon"}, {"升结肠", "横结肠"}, {"降结肠", "乙状结肠"}, gut},
    {"movie", "视频中蓝色的骨是哪一块？", {"Mandible"}, {"下颌骨"}, {"上颌骨", "颧骨", "蝶骨"}, skull},
    {"movie", "视频中蓝色的是哪个心腔？", {"Left_Ventricle"}, {"左心室"}, {"右心室", "左心房", "右心房"}, heart},

    {"model", "闪烁的是哪一块骨？", {"Humerus_R"}, {"肱骨"}, {"尺骨", "桡骨", "肩胛骨"}, arm_bones},
    {"model", "闪烁的是哪一块骨？", {"Occipital_Bone"}, {"枕骨"}, {"额骨", "顶骨", "蝶骨"}, skull, 180},
    {"model", "闪烁的是哪些骨？", {"Tibia_L", "Tibia_R", "Fibula_L", "Fibula_R"}, {"胫骨", "腓骨"}, {"股骨", "髌骨"}, leg_bones},
    {"model", "闪烁的是哪一块肌？", {"Deltoid_R"}, {"三角肌"}, {"肱二头肌", "肱三头肌", "肱桡肌"}, arm},
    {"model", "闪烁的是哪一个肺叶？", {"Middle_Lobe_Of_Right_Lung"}, {"右肺中叶"}, {"右肺上叶", "右肺下叶", "左肺上叶"}, lungs},
    {"thumbtack", "高亮的是哪一段肠管？", {"Transverse_Colon"}, {"横结肠"}, {"升结肠", "降结肠", "十二指肠"}, gut},
};
// clang-format on

bool is_marked(const ShownQuestion& question, const Part& part) {
    // Compares whole names. A marked name that is not among the question's parts matches nothing,
    // and the question would then show no highlight.
    return std::ranges::count(question.marked, part.name) > 0;
}

// Pictures and videos

/// The question's structures with the marked ones in blue, turned by `turn` degrees.
Image picture_of(const ShownQuestion& question, float turn, int size) {
    std::vector<Part> parts;
    for (const Part* part : question.among()) {
        // Parts are copied so that the blue material does not reach the shared ones.
        parts.push_back(*part);
        if (is_marked(question, *part)) parts.back().material = tissue_material(kMarked, 0.4f);
    }
    return portrait({.shown = select(parts), .yaw = question.yaw + turn}, size);
}

/// The same, swaying from side to side.
Bytes video_of(const ShownQuestion& question) {
    constexpr int kSize = 400, kViews = 16, kFrameRate = 12;
    constexpr float kSway = 30;
    constexpr Color kGround = rgb(0x1B2632);
    std::vector<Image> views;
    for (int view = 0; view < kViews; ++view) {
        // The cosine takes the turn from +30 degrees at view 0 to -30 at view 15 and slows it near
        // both ends, so the sway does not jerk where it reverses.
        Image picture = picture_of(question, kSway * std::cos(glm::pi<float>() * view / (kViews - 1)), kSize);
        for (int i = 0; i < kSize * kSize; ++i) {
            const Color pixel = picture.at(i % kSize, i / kSize);
            // Video frames carry no transparency, so the picture is laid over the ground colour
            // here: alpha 0 gives the ground, alpha 1 the pixel itself.
            picture.set(i % kSize, i / kSize, glm::mix(kGround, Color(Vec3(pixel), 1), pixel.a));
        }
        views.push_back(std::move(picture));
    }
    // Sixteen views make 30 frames, or 2.5 seconds. Frames 0 to 15 go forward, 16 shows view 14
    // again and 29 shows view 1, so a repeat starts at view 0 without showing an end view twice.
    constexpr int kFrames = 2 * (kViews - 1);
    return encode_mp4(
        {.width = kSize, .height = kSize, .frame_rate = kFrameRate, .frame_count = kFrames, .picture = [&](int frame) {
             return views[std::min(frame, kFrames - frame)];
         }});
}

// Banks

/// Writes one bank's document.
class BankWriter {
public:
    explicit BankWriter(const char* name) { document_.append_child("document").append_attribute("name") = name; }

    // Must be called before the first add(): until then library_ is an empty node, and pugixml
    // silently ignores what is appended to one. Question numbers start afresh in each library.
    void begin_library(std::string_view name) {
        library_ = document_.first_child().append_child("library");
        library_.append_attribute("name") = std::string(name).c_str();
        library_.append_attribute("id") = ++libraries_;
        questions_ = 0;
    }

    pugi::xml_node add(std::string_view type, std::string_view text, const Names& right, const Names& wrong) {
        pugi::xml_node question = library_.append_child("Question");
        // The third question of the second library gets "2.3". Such an id is unique within its
        // bank only, as every bank counts from 1.
        question.append_attribute("qid") = fmt::format("{}.{}", libraries_, ++questions_).c_str();
        set(question, "q", text);
        // Each option becomes an element of its own, so a question with several right answers has
        // several "right" elements.
        for (const std::string_view option : right) set(question, "right", option);
        for (const std::string_view option : wrong) set(question, "error", option);
        set(question, "grade", "1");
        set(question, "questionType", type);
        return question;
    }

    // Always appends and never replaces, which add() needs for its repeated options. The text is
    // copied into a string because a string_view need not end in a null character.
    static pugi::xml_node set(pugi::xml_node parent, const char* name, std::string_view text) {
        pugi::xml_node child = parent.append_child(name);
        child.text() = std::string(text).c_str();
        return child;
    }

    Bytes finish() const { return to_bytes(xml_text(document_)); }

private:
    pugi::xml_document document_;
    pugi::xml_node library_;
    int libraries_ = 0;
    int questions_ = 0;
};

void add_structures(pugi::xml_node element, const ShownQuestion& question) {
    constexpr float kFill = 0.84f;
    const Parts parts = question.among();
    // Two parallel arrays: the value at each position tells whether the part named at the same
    // position in "keys" is marked. They must be filled together.
    nlohmann::ordered_json structures;
    Vec3 pivot(0);  // where the viewer puts it: in the mean of the centres
    for (const Part* part : parts) {
        structures["keys"].push_back(part->name);
        structures["values"].push_back(is_marked(question, *part));
        pivot += part->centre / static_cast<float>(parts.size());
    }
    BankWriter::set(element, "modelName", "body");
    BankWriter::set(element, "highLightName", structures.dump());

    const Bounds box = bounds_of(parts);
    // Takes the larger of width and height, so the parts fit a square view: an extent of 0.84 asks
    // for a visible height of 1, and the distance is then 0.5 divided by the tangent of half the
    // field of view.
    const float height = std::max(box.size().x, box.size().y) / kFill;
    const float distance = height / 2 / std::tan(glm::radians(kFieldOfView / 2));
    // The mean of the centres is rarely the middle of the box, as many small parts on one side
    // pull it over, so the camera is shifted by the difference. At a yaw of 0 the shift is used as
    // it is; at 180 its x and z change sign.
    const Vec3 off_centre = from_euler({0, -question.yaw, 0}) * (box.centre() - pivot);
    pugi::xml_node camera = element.append_child("cameraParameter");
    camera.append_attribute("boxRotation") = vector_text({0, question.yaw, 0}).c_str();
    camera.append_attribute("localPos") = vector_text(off_centre + Vec3(0, 0, distance)).c_str();
    camera.append_attribute("cameraMinDis") = distance / 4;
    camera.append_attribute("cameraMaxDis") = distance * 2;
}

// Without a topic, all the questions are added, as the mock exam needs.
void add_text_questions(BankWriter& bank, std::string_view topic = {}) {
    for (const services::SampleQuestion& question : services::sample_questions()) {
        if (topic.empty() || question.topic == topic) bank.add("text", question.text, question.right, question.wrong);
    }
}

/// The path of a question's picture or video within the content; "" if it has neither.
std::string media_path(const ShownQuestion& question) {
    const std::string_view type = question.type;
    if (type != "picture" && type != "movie") return "";
    // Named by the question's position in the table: the first gives "media/0.png" and the fifth
    // "media/4.mp4". The argument must therefore be an element of kShownQuestions itself, as the
    // subtraction has no meaning for a copy.
    return fmt::format("media/{}.{}", &question - kShownQuestions, type == "movie" ? "mp4" : "png");
}

void add_shown_questions(BankWriter& bank, const Names& types, const std::string& folder) {
    for (const ShownQuestion& question : kShownQuestions) {
        if (std::ranges::count(types, std::string_view(question.type)) == 0) continue;
        const pugi::xml_node element = bank.add(question.type, question.text, question.right, question.wrong);
        if (const std::string path = media_path(question); path.empty()) {
            add_structures(element, question);
        } else {
            BankWriter::set(element, "url", folder + path);
        }
    }
}

/// The banks and their index. `folder` is where the content will lie within the data folder.
Files banks(const std::string& folder) {
    Files files;
    pugi::xml_document index;
    const pugi::xml_node entries = index.append_child("banks");
    // Writes a bank and its index entry together. `file` appears without its ending in the index
    // and with ".xml" in the package, so names must differ from one another and from kIndex.
    const auto add_bank = [&](const char* file, const char* name, const char* tips, const auto& fill) {
        BankWriter bank(name);
        fill(bank);
        files[fmt::format("{}.xml", file)] = bank.finish();
        // A node is a light handle, and this copy refers to the same element. It is needed because
        // `entries` is const and append_child is not.
        const pugi::xml_node entry = pugi::xml_node(entries).append_child("bank");
        BankWriter::set(entry, "bankName", name);
        BankWriter::set(entry, "tips", tips);
        BankWriter::set(entry, "fileName", file);
    };

    add_bank("theory", "系统解剖学", "按系统复习：单选题与多选题", [](BankWriter& bank) {
        for (const std::string_view topic : {kLocomotorTopic, kVisceraTopic, kVesselsAndNervesTopic}) {
            bank.begin_library(topic);
            add_text_questions(bank, topic);
        }
    });
    add_bank("recognition", "结构辨认", "看三维模型、图片和视频，认出结构", [&](BankWriter& bank) {
        const std::pair<const char*, Names> libraries[] = {
            {"三维辨认", {"model", "thumbtack"}}, {"看图辨认", {"picture"}}, {"视频辨认", {"movie"}}};
        for (const auto& [name, types] : libraries) {
            bank.begin_library(name);
            add_shown_questions(bank, types, folder);
        }
    });
    add_bank("mock", "模拟考试", "从全部题目中随机抽取，答错过的题会再次出现", [&](BankWriter& bank) {
        // A single library, so the numbering runs on from the questions in words to the shown
        // ones, and a question has a different id here than in the other banks.
        bank.begin_library("综合测验");
        add_text_questions(bank);
        add_shown_questions(bank, {"picture", "movie", "model", "thumbtack"}, folder);
    });
    files[fmt::format("{}.xml", kIndex)] = to_bytes(xml_text(index));
    return files;
}

}  // namespace

void add_exam(Content& content) {
    constexpr int kPictureSize = 720;
    Files media;
    Parts scope;
    for (const ShownQuestion& question : kShownQuestions) {
        for (const std::string_view name : question.marked) scope.push_back(&sample_part(name));
        const std::string path = media_path(question);
        if (path.empty()) {
            // A 3D question needs its neighbours' archives as well as those of the marked parts,
            // since they are displayed live; in a picture or video they are already drawn.
            std::ranges::copy(question.among(), std::back_inserter(scope));
        } else {
            media[path] =
                path.ends_with("png") ? encode_png(picture_of(question, 0, kPictureSize)) : video_of(question);
        }
    }
    const auto package = [&](const std::string& folder) {
        Files files = banks(folder);
        // Keeps an entry that is already there. The media lie under "media/", so they cannot meet
        // the name of a bank or the index.
        files.insert(media.begin(), media.end());
        return zip(files);
    };
    // A bank names its media by their path on the device, which has the version in it.
    const std::string version = version_of(package(""));
    content.add_offer({.id = kId,
                       .kind = "exam",
                       .title = "解剖学题库",
                       .title_english = "Anatomy questions",
                       .summary = "文字、图片、视频与三维辨认题",
                       .summary_english = "In words, pictures, videos and 3D",
                       .icon = "assignment",
                       .picture = picture_of(kShownQuestions[0], 0, kPortraitSize),
                       .archives = archives_of(scope),
                       .resource_name = fmt::format("{}.zip", kId),
                       .resource = package(fmt::format("qa/{}_{}/", kId, version)),
                       .app = {{"struct_code", kIndex}, {"app_version", version}}});
}

}  // namespace tamri::content
