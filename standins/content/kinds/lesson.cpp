// A short lesson on the elbow, with every kind of element.
#include <fmt/format.h>

#include "content/drawing.hpp"
#include "content/kinds/kinds.hpp"
#include "content/kinds/motion.hpp"
#include "content/lesson_writer.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "content/speech.hpp"
#include "services/content_layout.hpp"

namespace tamri::content {
namespace {

// Builds one lesson as a series of pages and hands it over twice. Each page function draws a
// background and, all but the old animation's, lets a Teacher speak, whose clock decides when
// pictures, strokes and questions appear. The pages gather in one LessonWriter, in the order of
// the calls. add_lesson takes the served files from it first; only then does add_presenter_package
// add one more page and turn the times into steps, so these two must not change places.
constexpr const char* kId = "ML0100001";
constexpr const char* kModelId = "SA0107101";
constexpr const char* kTitle = "肘关节的屈与伸";

constexpr Color kPaper = rgb(0xF6F4EF), kInk = rgb(0x22303C), kFaint = rgb(0x6B7A88);
constexpr Color kBoard = rgb(0x1D3345), kTeal = rgb(0x12869E), kAmber = rgb(0xF2B84B);
constexpr Color kMuscle = rgb(0xA8473F), kWorkingMuscle = rgb(0xF0594A), kTendon = rgb(0xE6DDC8);

/// A page has a board with the figure at its left, and the teacher's points at its right.
constexpr Vec2 kBoardCorner{100, 200}, kBoardSize{960, 720};
// Leaves 16 pixels of the board at either side and 12 above and below. That makes 928 by 696, a
// ratio of 4 to 3, which is also that of the 800 by 600 film shown here.
constexpr Placing kOnBoard{{116, 212}, {928, 696}};
// Points stand 230 apart: at y 230, 460 and 690. The third ends at 890, just above the board's
// lower edge at 920, so a page has room for three.
constexpr Vec2 kFirstPoint{1130, 230}, kPointSize{720, 200};
/// The yaws at which a portrait looks straight at the front, and at the right side.
constexpr float kFromFront = 18, kFromRight = 108;

// Gives pointers to the shared sample parts, not copies.
Parts parts(std::initializer_list<const char*> names) {
    Parts found;
    for (const char* name : names) found.push_back(&sample_part(name));
    return found;
}

// Narrows any choice to the right upper limb, so `wanted` needs to test only what is left, such as
// the system.
Parts arm(const std::function<bool(const figure::Structure&)>& wanted) {
    return sample_parts([&](const figure::Structure& one) {
        return one.region == figure::Region::upper_limb && one.side == figure::Side::right && wanted(one);
    });
}

Scene arm_scene() {
    // The comparison relies on the order in which the systems are declared: those after the
    // muscles are left out.
    return {.shown = arm([](const auto& one) { return one.system <= figure::System::muscles; })};
}

Vec3 elbow() {
    return to_world(figure::landmark("Elbow_R"));
}

/// A cube that reaches `reach` metres from the elbow, which is thus in the middle of a portrait.
Bounds around_elbow(float reach) {
    // The edge is twice the reach: 0.11 gives a cube of 22 centimetres.
    return {elbow() - reach, elbow() + reach};
}

// Slides

Drawing slide(const std::string& heading, bool with_board = true) {
    Drawing page(kLessonPage, kPaper);
    page.box({100, 76}, {14, 72}, kTeal, 7);
    page.text(heading, {142, 110}, {.size = 64, .color = kInk, .bold = true}, {0, 0.5f});
    page.line({{100, 985}, {1820, 985}}, 2, rgb(0xD5D6D2));
    page.text(std::string("系统解剖学 · ") + kTitle, {100, 1025}, {.size = 28, .color = kFaint}, {0, 0.5f});
    if (with_board) page.box(kBoardCorner, kBoardSize, kBoard, 24);
    return page;
}

Image point(int number, const std::string& heading, const std::string& detail) {
    Drawing drawing(kPointSize);
    drawing.disc({34, 40}, 32, kTeal);
    drawing.text(std::to_string(number), {34, 38}, {.size = 38, .color = colors::kWhite, .bold = true}, Vec2(0.5f));
    drawing.text(heading, {92, 38}, {.size = 48, .color = kInk, .bold = true}, {0, 0.5f});
    // The detail starts at x 92 and wraps at 620, so it ends 8 pixels before the edge of the
    // picture.
    drawing.text(detail, {92, 82}, {.size = 36, .color = kFaint}, {0, 0}, kPointSize.x - 100);
    return drawing.image();
}

/// Builds a page sentence by sentence: what is added appears as the last sentence begins.
class Teacher {
public:
    // Keeps only a reference to the page, which belongs to the lesson. The Teacher can therefore
    // go once its page is told, but must not outlive the lesson.
    Teacher(LessonWriter& lesson, const std::string& name, const Drawing& background) : page(lesson.add_page(name)) {
        page.background(background.image());
    }

    /// Gives the time at which the sentence begins.
    float say(const std::string& sentence) {
        constexpr int kPace = 205;
        const Samples voice = spoken(sentence, kMandarin, kPace);
        // The sound starts at next_, and only then does wait move next_ on by the length of the
        // voice. A first sentence of 3 seconds begins at 0.35, the next one at 3.7, and the page
        // then lasts until 4.05.
        page.audio(encode_sound(voice, SoundFormat::Mp3), next_);
        began_ = next_;
        wait(static_cast<float>(voice.duration()));
        return began_;
    }
    void make_point(const std::string& heading, const std::string& detail) {
        // The corner is worked out before points_ goes up, as the first point has the number 1 but
        // no offset. The point appears at began_, so call say first; without it the point is there
        // from time 0.
        const Vec2 corner = kFirstPoint + Vec2(0, (kPointSize.y + 30) * points_);
        page.image(point(++points_, heading, detail), corner, began_);
    }
    void ask(const LessonQuestion& question) {
        // Questions take the same place on the page and differ in time only: each moves the clock
        // on by 0.95 seconds, the 0.6 and a breath.
        page.question(question, {{300, 220}, {1320, 92}, next_});
        wait(0.6f);
    }
    void wait(float seconds) {
        // A breath is added to whatever is asked for, so wait(2) takes 2.35 seconds. The page's
        // duration is set anew each time, and stays one breath behind the last thing added.
        next_ += seconds + kBreath;
        page.set_duration(next_ + kBreath);
    }

    LessonPage& page;

private:
    static constexpr float kBreath = 0.35f;
    // The start of the last sentence. It stays put through wait and ask, so several points made
    // after one sentence appear together.
    float began_ = 0;
    // Where the next sentence or question will start. It begins at one breath, so that the voice
    // doesn't set in the moment the page opens.
    float next_ = kBreath;
    int points_ = 0;
};

/// A little more than one turn, as a hand draws it.
std::vector<Vec2> ring(Vec2 centre, Vec2 radii) {
    constexpr int kPoints = 48;
    std::vector<Vec2> points;
    for (int i = 0; i <= kPoints; ++i) {
        // The angle runs over 6.9 radians, 0.62 more than a full turn, while the radius grows from
        // 0.94 to 1.08 of what was asked. The end thus passes outside the start instead of closing
        // the ring.
        const float share = static_cast<float>(i) / kPoints, angle = 4 + share * 6.9f;
        points.push_back(centre + radii * (0.94f + 0.14f * share) * Vec2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

std::vector<Vec2> underline(Vec2 from, float length) {
    constexpr float kSpacing = 12;
    std::vector<Vec2> points;
    // Stops at the last full step within the length: for 260 there are 22 points, the last at 252.
    for (int i = 0; static_cast<float>(i) * kSpacing <= length; ++i) {
        const float x = static_cast<float>(i) * kSpacing;
        points.push_back(from + Vec2(x, 3 * std::sin(x / 40)));
    }
    return points;
}

// The film

/// A muscle between two points: the shorter, the thicker.
void draw_muscle(Drawing& frame, Vec2 from, Vec2 to, float girth, float effort) {
    constexpr int kSteps = 24;
    constexpr float kBellyFrom = 0.08f, kBellyTo = 0.84f, kTendonWidth = 8;
    // A unit vector at right angles to the muscle. The two ends must differ, or there is no
    // direction to normalize.
    const Vec2 across = glm::normalize(Vec2(from.y - to.y, to.x - from.x));
    const auto edge = [&](float side) {
        std::vector<Vec2> points;
        for (int i = 0; i <= kSteps; ++i) {
            const float along = static_cast<float>(i) / kSteps;
            // The sine is 0 at both ends of the belly, where the width is half the tendon's, so
            // the belly runs into the tendon without a step. With a girth of 17 the middle is 21
            // wide on either side.
            const float width = kTendonWidth / 2 + girth * std::sin(glm::pi<float>() * along);
            points.push_back(glm::mix(from, to, glm::mix(kBellyFrom, kBellyTo, along)) + across * side * width);
        }
        return points;
    };
    std::vector<Vec2> outline = edge(1);
    // The second edge is added backwards, so that the outline goes once around the belly and
    // doesn't cross itself.
    std::ranges::reverse_copy(edge(-1), std::back_inserter(outline));
    frame.line({from, to}, kTendonWidth, kTendon);
    frame.shape(outline, glm::mix(kMuscle, kWorkingMuscle, effort));
    // Fibres are the same edge at a fraction of its width, so they bulge with the belly and draw
    // together towards its ends.
    for (const float fibre : {-0.6f, -0.2f, 0.2f, 0.6f}) frame.line(edge(fibre), 1.5f, rgb(0x000000, 0.16f));
}

/// The right arm from its side, bending and stretching once.
Bytes flexion_film() {
    constexpr int kFrames = 80, kRate = 20, kBoneSize = 800;
    constexpr float kReach = 0.46f, kMostFlexion = 120;
    // The portrait is centred on the elbow, so the middle of its 800 pixels is the point that goes
    // to kElbow and about which the forearm turns.
    constexpr Vec2 kSize{800, 600}, kElbow{320, 300}, kMiddle{kBoneSize / 2.f};
    const auto seen = [&](Parts bones) {
        return Drawing::of(
            portrait({.shown = std::move(bones), .framed = around_elbow(kReach), .yaw = kFromRight}, kBoneSize));
    };
    // What doesn't move is drawn once here, and copied into each frame.
    Drawing still(kSize, kBoard);
    still.paste(seen(parts({"Scapula_R", "Humerus_R"})), kElbow, kMiddle);
    // Finds the bones of the forearm and hand by place instead of by name: those whose centre is
    // lower than the elbow.
    const Drawing forearm = seen(arm([](const auto& one) {
        return one.system == figure::System::skeleton && sample_part(one.name).centre.y < elbow().y;
    }));

    const auto picture = [&](int index) {
        // One full wave over 80 frames, 4 seconds at this rate. The bend is 0 at frame 0, a half
        // (60°) at frame 20 and 1 (120°) at frame 40. Frame 80 would equal frame 0 and isn't made,
        // so a repeat runs on smoothly.
        const float phase = glm::two_pi<float>() * index / kFrames, bend = (1 - std::cos(phase)) / 2;
        // The sine is the speed of the bend: positive while the arm bends, negative while it
        // stretches. At frame 0 both efforts are 0, so neither name is lit and the caption reads
        // 伸.
        const float flexing = std::max(std::sin(phase), 0.f), extending = std::max(-std::sin(phase), 0.f);
        // Takes a point of the straight forearm, measured from the elbow, to where the bend puts
        // it. The angle must be the one with which the forearm is pasted, or the muscles would
        // come off the bone.
        const auto on_forearm = [&](Vec2 point) {
            return kElbow + Vec2(from_euler({0, 0, -kMostFlexion * bend}) * Vec3(point, 0));
        };
        Drawing frame(kSize);
        frame.paste(still, {0, 0});
        frame.paste(forearm, kElbow, kMiddle, -kMostFlexion * bend);
        // The girths go opposite ways as the arm bends: the triceps thins from 17 to 10, and the
        // biceps swells from 11 to 24.
        draw_muscle(frame, kElbow + Vec2(-20, -212), on_forearm({-20, 0}), 17 - 7 * bend, extending);
        draw_muscle(frame, kElbow + Vec2(34, -228), on_forearm({14, 44}), 11 + 13 * bend, flexing);
        frame.text("肱三头肌", kElbow + Vec2(-70, -100), {.size = 32, .color = extending > 0 ? kAmber : kPaper},
                   {1, 0.5f});
        frame.text("肱二头肌", kElbow + Vec2(70, -255), {.size = 32, .color = flexing > 0 ? kAmber : kPaper},
                   {0, 0.5f});
        const std::string caption = fmt::format("{}  {:.0f}°", flexing > 0 ? "屈" : "伸", kMostFlexion * bend);
        frame.text(caption, {560, 500}, {.size = 48, .color = kPaper, .bold = true});
        return frame.image();
    };
    return encode_mp4({int(kSize.x), int(kSize.y), kRate, kFrames, picture});
}

// Pages

void add_opening(LessonWriter& lesson, const Image& cover) {
    Drawing page(kLessonPage, kBoard);
    page.disc({1400, 520}, 430, rgb(0x27465E));
    // Scales the cover to 860 pixels, the diameter of the disc behind it.
    page.paste(Drawing::of(cover), {1400, 520}, Vec2(cover.width / 2.f), 0, 860.f / cover.width);
    page.text("系统解剖学 · 运动系统", {140, 320}, {.size = 42, .color = kAmber});
    page.text(kTitle, {134, 385}, {.size = 112, .color = colors::kWhite, .bold = true});
    page.box({140, 570}, {150, 8}, kAmber, 4);
    page.text("认识三块骨，看懂两组肌", {140, 615}, {.size = 48, .color = kPaper});
    page.text("轻触屏幕可以暂停和选页", {140, 850}, {.size = 32, .color = rgb(0x9FB0C0)});
    Teacher(lesson, "导入", page).say("同学们好。这节课我们学习肘关节的屈与伸。");
}

void add_bones(LessonWriter& lesson) {
    const Vec2 joint = kBoardCorner + kBoardSize / 2.f;
    Drawing page = slide("肘关节由三块骨构成");
    const Scene bones{
        .shown = parts({"Humerus_R", "Radius_R", "Ulna_R"}), .framed = around_elbow(0.11f), .yaw = kFromFront};
    page.paste(Drawing::of(portrait(bones, int(kBoardSize.y))), joint, Vec2(kBoardSize.y / 2));
    page.text("右肘 · 前面观", kBoardCorner + Vec2(30, 24), {.size = 30, .color = rgb(0x9FB0C0)});

    Teacher teacher(lesson, "关节的组成", page);
    // Speaks a sentence and pins a label to the bone as it begins. `on_bone` is measured from the
    // joint, and `side` is 1 for a label that runs to the right, -1 for one to the left.
    const auto name_bone = [&](const char* name, Vec2 on_bone, float side, const char* sentence, const char* detail) {
        constexpr Vec2 kSize{300, 60};
        // To the right, the dot is at 10, the line ends at 180 and the name starts at 194. To the
        // left, they are at 290, 120 and 106, where the name ends.
        const float dot = side > 0 ? 10 : kSize.x - 10, end = dot + side * 170;
        Drawing label(kSize);
        label.line({{dot, 30}, {end, 30}}, 3, kAmber);
        label.disc({dot, 30}, 8, kAmber);
        label.text(name, {end + side * 14, 28}, {.size = 44, .color = kAmber, .bold = true}, {side > 0 ? 0 : 1, 0.5f});
        // Moves the label back by the dot's own place in it, so that the dot and not the corner
        // lands on the bone. The say in here must come before make_point, which uses its time.
        teacher.page.image(label.image(), joint + on_bone - Vec2(dot, 30), teacher.say(sentence));
        teacher.make_point(name, detail);
    };
    name_bone("肱骨", {24, -200}, 1, "上方是肱骨。", "下端有肱骨滑车和肱骨小头");
    name_bone("尺骨", {-2, 190}, 1, "内侧是尺骨。", "滑车切迹抱住肱骨滑车");
    name_bone("桡骨", {-80, 190}, -1, "外侧是桡骨。", "桡骨头与肱骨小头、尺骨桡切迹相关节");
    teacher.page.stroke(ring(joint, {150, 110}), teacher.say("它们包在同一个关节囊里，构成肘关节。"), 1.2f);
}

void add_movement(LessonWriter& lesson) {
    Teacher teacher(lesson, "屈与伸", slide("一对作用相反的肌"));
    teacher.page.video(flexion_film(), kOnBoard, true);
    teacher.say("前面的肱二头肌收缩，肘关节屈。");
    teacher.make_point("屈：臂肌前群", "肱二头肌和肱肌收缩，前臂靠近上臂");
    teacher.say("后面的肱三头肌收缩，肘关节伸。");
    teacher.make_point("伸：臂肌后群", "肱三头肌收缩，牵拉尺骨鹰嘴");
    const float last = teacher.say("作用相反的肌，互称拮抗肌。");
    teacher.make_point("互为拮抗肌", "一组收缩时，另一组相应放松");
    // The third point's corner is at y 690, so this line runs at 762, between that point's heading
    // and its detail, and starts at x 92 like both.
    teacher.page.stroke(underline(kFirstPoint + Vec2(92, 532), 260), last + 1, 1, true);
}

void add_model(LessonWriter& lesson) {
    Teacher teacher(lesson, "三维观察", slide("在模型上找一找"));
    ModelRecord record{.pivot = elbow() + Vec3(0, 0.1f, 0), .yaw = 15, .distance = 3.2f};
    const float first = teacher.say("这是肱二头肌，位于臂前面的浅层。");
    teacher.make_point("肱二头肌", "有长、短两个头，止于桡骨粗隆");
    const float second = teacher.say("把它移开，深面就是肱肌。");
    teacher.make_point("肱肌", "在肱二头肌深面，止于尺骨粗隆");
    teacher.say("请暂停，自己转动模型，找到肱三头肌。");
    teacher.make_point("轮到你了", "轻触暂停，转到后面，点选肱三头肌");
    teacher.wait(2);
    // The operations are timed from the sentences that speak of them, so they can be filled in
    // only after say has given the times, and must be complete before the record goes to the page.
    // They are in order of time, and the Hide, which names nothing, comes after the biceps is
    // chosen.
    record.operations = {{first + 0.4f, "Choose", "Biceps_Brachii_R"},
                         {second + 0.5f, "Hide"},
                         {second + 1.3f, "Choose", "Brachialis_R"}};
    teacher.page.model(kModelId, kOnBoard, &record);
}

void add_questions(LessonWriter& lesson) {
    Teacher teacher(lesson, "随堂练习", slide("随堂练习", false));
    teacher.say("做三道题。");
    teacher.ask(
        {"伸肘关节的主要肌是哪一块？", {{"肱二头肌", false}, {"肱肌", false}, {"肱三头肌", true}, {"三角肌", false}}});
    teacher.ask({"哪些骨参与构成肘关节？", {{"肱骨", true}, {"肩胛骨", false}, {"尺骨", true}, {"桡骨", true}}});
    teacher.ask({"判断：肱二头肌与肱三头肌互为拮抗肌。", {{"", true}}});
}

void add_summary(LessonWriter& lesson, const Image& cover) {
    Drawing page = slide("小结");
    page.paste(Drawing::of(cover), kBoardCorner + kBoardSize / 2.f, Vec2(cover.width / 2.f), 0,
               kBoardSize.y / cover.width);
    Teacher teacher(lesson, "小结", page);
    // The three points below follow a single sentence, so they all appear with it.
    teacher.say("记住：三块骨，两组肌，前屈后伸。下节课见。");
    teacher.make_point("三块骨", "肱骨、尺骨、桡骨");
    teacher.make_point("两组肌", "前群：肱二头肌、肱肌\n后群：肱三头肌");
    teacher.make_point("前屈后伸", "摸着自己的上臂，屈伸几次试试");
    teacher.wait(1.5f);
}

/// Only the presenter plays an old package's animation. In an export, the still arm takes its place.
void add_old_animation(Content& content, LessonWriter& lesson) {
    constexpr float kSeconds = 5;
    LessonPage& page = lesson.add_page("分段观察", kSeconds);
    page.background(slide("附：分段观察屈肘（轻触模型，显示播放控制）", false).image());
    // Without a record the timed player would look at it from afar.
    const ModelRecord view{.pivot = elbow(), .yaw = 15, .distance = 5.5f};
    page.model(kOldAnimationId, {{100, 190}, {1720, 760}}, &view);
    // Enters the still arm under the same id that the page's model uses.
    content.tables.add(scene_row(kOldAnimationId, "屈肘", arm_scene()));
}

void add_presenter_package(Content& content, LessonWriter& lesson) {
    // Goes first, so that the added page has its times turned into steps like the others.
    add_old_animation(content, lesson);
    lesson.turn_times_into_steps();
    Files files = lesson.folder("ppt_control.xml"), package;
    files.merge(old_animation_package());
    // The lesson's own files move into a folder of their own, beside those of the old animation.
    for (auto& [name, bytes] : files) package["elbow/" + name] = std::move(bytes);
    content.add_file(fmt::format("{}/{}.vsl", services::kPresenterFolder, kTitle), zip(package));
}

}  // namespace

void add_lesson(Content& content) {
    constexpr int kCoverSize = 720;
    const Image cover = portrait(arm_scene(), kCoverSize);
    LessonWriter lesson(kTitle);
    add_opening(lesson, cover);
    add_bones(lesson);
    add_movement(lesson);
    add_model(lesson);
    add_questions(lesson);
    add_summary(lesson, cover);

    // The model page refers to this id, so the row must be there for it.
    content.tables.add(scene_row(kModelId, "右上肢的骨与肌", arm_scene()));
    std::string folder;
    Bytes everything;
    for (auto& [name, bytes] : lesson.served_files()) {
        // The bytes are copied for the version before the next line moves them away.
        everything.insert(everything.end(), bytes.begin(), bytes.end());
        folder = content.add_file(std::string(kId) + "/" + name, std::move(bytes));
        // Cuts the file's own name off the path that add_file gives, which leaves the folder with
        // its closing slash. Each file gives the same folder, so it doesn't matter which comes
        // last.
        folder.resize(folder.size() - name.size());
    }
    // The version is made from the bytes of all served files together, so a change to any page or
    // sound counts as a new version.
    content.add_offer({.id = kId,
                       .kind = "microlesson",
                       .title = kTitle,
                       .title_english = "Bending the elbow",
                       .summary = "一分钟微课：讲解、动画、模型与练习",
                       .summary_english = "A one-minute lesson, in Chinese",
                       .picture = cover.resized(kPortraitSize, kPortraitSize),
                       .app = {{"ab_path", folder}, {"app_version", version_of(everything)}}});
    add_presenter_package(content, lesson);
}

}  // namespace tamri::content
