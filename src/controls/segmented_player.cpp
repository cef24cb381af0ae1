/*
 * Plays an animated model from an old package with a slider, a bar and a button for each segment,
 * and a choice between continuous and segmented play. The three static values must be set before
 * start, which reads the document, the camera and then the model. From then on update moves time_,
 * the position within one pass as a fraction of the clip, and late_update closes passes, stops at
 * segment ends and redraws the slider and bars. m marks the segment up to which ends count as
 * handled, and the segments in `list` and the bars in `progress` share one index.
 */
#include "controls/segmented_player.hpp"

#include <algorithm>

#include "core/debug_log.hpp"
#include "core/public_tools.hpp"
#include "data/old_package/document_database.hpp"
#include "data/old_package/old_package.hpp"
#include "data/xml.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/tween.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {

std::string AnimationControl::url;
std::string AnimationControl::pwd;
std::string AnimationControl::aniNo;

namespace {

const PerRun kPackage{AnimationControl::url, AnimationControl::pwd, AnimationControl::aniNo};

constexpr float kTurnSeconds = 1;
/// The widths of all bars add up to about this.
constexpr float kBarShares = 1000;
constexpr float kGrey = 0.19607843f;
constexpr std::string_view kWhite = "白色";
constexpr std::pair<std::string_view, Color> kBackgrounds[] = {
    {kWhite, colors::kWhite}, {"灰色", {kGrey, kGrey, kGrey, 1}}, {"黑色", colors::kBlack}};
/// These are seen about the origin, wherever the player stands.
constexpr std::string_view kCentredAnimations[] = {"SA0607004", "SA0607005", "SA0607006", "SA0607007"};

float number(const pugi::xml_node& element, const char* name) {
    const std::optional<float> value = parse_float(element.attribute(name).value());
    if (!value || !std::isfinite(*value)) throw Error("The animation's \"{}\" is not a number", name);
    return *value;
}

void log_with_time(const std::string& step) {
    DebugLog::DebugLogInfo(step + PublicTools::getTime("hh:mm:ss.fffffff"));
}

}  // namespace

void Animation_MouseFollowRotation::alternate(ui::Button& button, bool& turned, Direction first, Direction second) {
    const Direction direction = std::exchange(turned, !turned) ? second : first;
    button.set_face(sprite[static_cast<std::size_t>(direction)]);
    ChangeDirection(direction);
}

void Animation_MouseFollowRotation::ChangeDirection(Direction direction) {
    // Rows are yaw and pitch in the order of Direction's enumerators, so both must change
    // together. The last row, {0, -90}, turns the axis to (-90, 0, 0) and then tells the rig (0,
    // 90), as the pitch is passed with the opposite sign.
    constexpr Vec2 kYawAndPitch[] = {{180, 0}, {0, 0}, {-90, 0}, {90, 0}, {0, 90}, {0, -90}};
    const Vec2 angles = kYawAndPitch[static_cast<std::size_t>(direction)];
    // The rig is told, or the next drag would jump back to where the turn began.
    const auto arrive = [angles] { Interaction::instance->RotateOpera(angles.x, -angles.y); };
    tween_rotation(*Interaction::instance->rotateAxis, {angles.y, angles.x, 0},
                   {.seconds = kTurnSeconds, .done = arrive});
}

// Setting up

void AnimationControl::start() {
    LoadXml();
    if (!anim) return;
    animationSlider->set_range(0, pass() * kPasses);
    set_playing(false);
    // Flips the mode once, which also gives the button its face; playing therefore starts in the
    // opposite of the initial isPlayContinuously.
    PlayContinuouslyORSegmentedPlayback();
}

void AnimationControl::LoadXml() {
    DebugLog::DebugLogInfo("开始从DB库中读取XML文件");
    DocumentDatabase data(replace_all(url, "\\", "/"));
    // A missing document is not an error: anim stays unset, and start, update, late_update and the
    // controls that touch the clip test for that.
    if (!data.find(aniNo + ".xml")) return DebugLog::DebugLogInfo(fmt::format("库中不存在此模型场景：{0}", aniNo));

    const auto is_element = [](const pugi::xml_node& node) { return node.type() == pugi::node_element; };
    const pugi::xml_document document = parse_xml(as_text(data.read(aniNo + ".xml")));
    const pugi::xml_node description = document.document_element().find_child(is_element);
    total = number(description, "total");
    effective = number(description, "effective");
    // Both are divisors in add_segment, so zero must not get through.
    if (total <= 0 || effective <= 0) throw Error("The animation {} has no length", aniNo);
    guarded("the animation's camera", [&] { set_up_camera(description); });

    std::vector<Segmentation> segments;
    for (const pugi::xml_node segment : description.children()) {
        if (!is_element(segment)) continue;
        segments.push_back({number(segment, "start"), number(segment, "end"), number(segment, "count"),
                            segment.attribute("name").value(), segment.attribute("countString").value()});
    }
    if (segments.empty()) DebugLog::DebugLogInfo("无分段信息");
    // Segments are parsed before the model is loaded and shown only after it, so a bad number or a
    // failed load leaves no bars or buttons behind.
    LoadModels(description.attribute("object").value());
    for (Segmentation& segment : segments) add_segment(std::move(segment));
}

void AnimationControl::set_up_camera(const pugi::xml_node& description) {
    Interaction::minDistance = number(description, "minDis");
    Interaction::maxDistance = number(description, "maxDis");
    const float distance = number(description, "distance");
    console_line(fmt::format("float.Parse(animation.GetAttribute:{}", distance));

    Interaction& rig = *Interaction::instance;
    const Node& stand = *node().parent();
    rig.RotateOpera(stand.euler());
    rig.ResetCameraPos();
    std::ranges::count(kCentredAnimations, aniNo) ? rig.SetTarget(Vec3(0), 1)
                                                  : rig.SetTarget(stand.position(), distance);
    rig.distance = distance;

    // The old far plane is kept for on_destroy. The field of view is read only when a far plane is
    // given.
    if (const auto far_plane = parse_float(description.attribute("farClipPlane").value())) {
        Camera& camera = rig.camera();
        far_plane_before_ = std::exchange(camera.far_plane, *far_plane);
        camera.field_of_view = parse_float(description.attribute("fieldOfView").value()).value_or(camera.field_of_view);
    }
    set_background(description.attribute("color").value());
}

void AnimationControl::set_background(std::string_view color) {
    for (const auto& [name, fill] : kBackgrounds) {
        if (name == color) background->backdrop = Backdrop{fill, fill};
    }
    if (color != kWhite) return;
    for (ui::Button* button : images) button->set_tint(ui::theme::kSurface);
}

void AnimationControl::add_segment(Segmentation segment) {
    const int index = static_cast<int>(list.size());
    Node& bar = bar_template(*progressParent);
    ui::Placement placement = bar.require<ui::Box>().placement();
    // A count of 30 with effective 100 gives trunc(30 * 1000 / 100) + 1 = 301; the added 1 keeps a
    // bar with count 0 from having no share at all.
    placement.grow = std::trunc(segment.count * kBarShares / effective) + 1;
    bar.require<ui::Box>().set_placement(placement);
    bar.find_below("Count")->require<ui::Label>().set_text(segment.countString);

    Node& button = button_template(*segmentedParent);
    button.require<ui::Button>().set_caption(fmt::format("{}.{}", index + 1, segment.name));
    button.require<tamri::SegmentedButton>().index = index;

    // Stored as fractions of the whole, to compare with time_: start 50 and end 100 of total 200
    // become 0.25 and 0.5.
    progress.push_back({segment.start / total, segment.end / total, bar.find_below("Fill")->get<ui::Panel>()});
    list.push_back(std::move(segment));
}

void AnimationControl::LoadModels(const std::string& abObjName) {
    log_with_time("开始获取加密文件：");
    Bytes archive = TamriOldLitdbTools::read_split_file(url, pwd, aniNo + ".assetbundle",
                                                        [] { log_with_time("开始获取未加密文件："); });
    const auto CurrentObj = Archive::open(std::move(archive))->model(aniNo);
    if (!CurrentObj || !std::ranges::count(CurrentObj->clips, abObjName, &AnimationClip::name)) {
        throw Error("The package has no model {} with a clip \"{}\"", aniNo, abObjName);
    }
    console_line("animated model " + aniNo);

    Node& made = instantiate(*CurrentObj);
    made.set_active(false);
    made.set_euler(made.euler() - Vec3(0, 180, 0));
    auto& clips = made.require<ClipPlayer>();
    clips.play(abObjName);
    // At speed 0 the clip does not advance by itself; set_time moves it.
    clips.speed = 0;
    clips.loop = true;
    anim = clips;
    log_with_time("模型加载完成：");
}

void AnimationControl::on_destroy() {
    if (far_plane_before_ && Camera::main()) Camera::main()->far_plane = *far_plane_before_;
}

// Controls

void AnimationControl::set_playing(bool playing) {
    isPlay = playing;
    playOrParse->set_face(playing ? spriteParse : spritePlay);
}

void AnimationControl::set_time(float time) {
    time_ = time;
    anim->set_normalized_time(time);
}

void AnimationControl::PlayOrParse() {
    if (anim) set_playing(!isPlay);
}

void AnimationControl::PlayContinuouslyORSegmentedPlayback() {
    if (!anim) return;
    isPlayContinuously = !isPlayContinuously;
    playOSP->set_face(POSP[isPlayContinuously ? 0 : 1]);
}

void AnimationControl::DownUiSilder() {
    onUISilder = true;
    set_playing(false);
}

void AnimationControl::sliderChange() {
    if (!anim) return;
    // The slider's far end is the end of the last pass, not the start of one more.
    playCount = std::min(static_cast<int>(animationSlider->value() / pass()), kPasses - 1);
    // If pass() is 1 and kPasses 3, a value of 2.4 is time 0.4 with playCount 2, and the far end,
    // 3, is time 1 with playCount 2.
    set_time(animationSlider->value() - pass() * playCount);
    // The last segment that has begun counts, also when the time lies between two or after them all: the end of
    // a segment passed over in an earlier drag must not stay marked as handled.
    for (int i = 0; i < std::ssize(progress); ++i) {
        // With starts 0, 0.3 and 0.6 and time 0.4, m ends as 0, so segment 1 is the next whose end
        // is handled.
        if (progress[i].min <= time_) m = i - 1;
    }
    show_progress();
}

void AnimationControl::SegmentedButton(int index) {
    if (!anim || index < 0 || index >= std::ssize(list)) return;
    set_time(progress[index].min);
    namePrint->set_text(list[index].name);
    // Makes this segment's end pending again, so that segmented play stops there even if it was
    // played before.
    m = index - 1;
}

// Playing

void AnimationControl::update() {
    if (!anim || !isPlay || !anim->node().active() || anim->duration() <= 0) return;
    set_time(time_ + frame_clock().delta / anim->duration());
}

void AnimationControl::late_update() {
    if (!anim) return;
    if (input().key_pressed(Key::Space)) PlayOrParse();
    if (onUISilder) return;
    if (isPlayContinuously && time_ >= pass()) {
        begin_next_pass();
        // playCount is back at 0 only after the last pass, so this ends the whole run.
        if (playCount == 0) set_playing(false);
    }
    handle_segment_ends();
    animationSlider->set_value_quietly(time_ + pass() * playCount);
    show_progress();
}

void AnimationControl::begin_next_pass() {
    set_time(0);
    m = -1;
    playCount = (playCount + 1) % kPasses;
}

// In continuous play, passed ends are only marked. In segmented play the first one stops the clip
// and sets the time back to it exactly, say from 0.507 to 0.5; since m is already i, playing on
// does not stop there again. The last segment rewinds for the next pass instead.
void AnimationControl::handle_segment_ends() {
    for (int i = m + 1; i < std::ssize(progress); ++i) {
        if (time_ < progress[i].max) continue;
        m = i;
        if (isPlayContinuously) continue;
        set_playing(false);
        return i + 1 == std::ssize(progress) ? begin_next_pass() : set_time(progress[i].max);
    }
}

void AnimationControl::show_progress() {
    for (std::size_t i = 0; i < progress.size(); ++i) {
        const Bar& bar = progress[i];
        // The end is tested first, so a segment of no length gives 0 or 1 and never divides by
        // zero. In a segment from 0.2 to 0.6, time 0.3 fills a quarter.
        bar.fill->set_amount(time_ >= bar.max ? 1 : time_ <= bar.min ? 0 : (time_ - bar.min) / (bar.max - bar.min));
        if (bar.min < time_ && time_ < bar.max) namePrint->set_text(list[i].name);
    }
}

void SegmentedButton::GoTo() const {
    if (AnimationControl::instance) AnimationControl::instance->SegmentedButton(index);
}

// The panel

void PPTAniPanelControl::initAc(const std::array<std::string, 3>& param) {
    AnimationControl::url = param[0];
    AnimationControl::pwd = param[1];
    AnimationControl::aniNo = param[2];
}

void PPTAniPanelControl::update() {
    const AnimationControl* player = AnimationControl::instance;
    // LoadModels leaves the model switched off, so the flag is applied in every update and takes
    // effect once the model is there.
    if (player && player->model()) player->model()->set_active(model_shown_);
}

void PPTAniPanelControl::DestroyPPTAniPanel() {
    const AnimationControl* player = AnimationControl::instance;
    // The model was instantiated without a parent, so it is destroyed separately from the panel's
    // node.
    if (player && player->model()) player->model()->destroy_now();
    AnimationControl::instance = nullptr;
    node().destroy_now();
}

}  // namespace tamri
