/*
 * Makes an animated GIF of the turning body at the host's request. GenGif() and Test() both clear
 * away the earlier recording and its files, translate the request's words into numbers on a new
 * RecordGIF node, and run generate() as a task. That task films picture by picture into the
 * encoder, waits for it to finish, saves the file and sends its path to the host. `record` and
 * `recording_` belong together, so Init() ends both before the next request sets them.
 */
#include "views/turntable.hpp"

#include <map>

#include "controls/input_gate.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/host_text.hpp"
#include "core/settings.hpp"
#include "data/files.hpp"
#include "engine/media/gif_encoder.hpp"
#include "engine/scene/clock.hpp"

namespace tamri {
namespace {

/// Filming waits for an encoder that is this far behind, rather than fill the memory.
constexpr int kMostWaitingPictures = 4;

template <class T>
using Choices = std::map<std::string_view, T>;

const Choices<int> kQualities = {{"bestQ", 50}, {"midQ", 75}, {"fasterQ", 100}};
const Choices<float> kTurnSeconds = {{"quickS", 1.5f}, {"midS", 3.f}, {"slowS", 4.5f}};
const Choices<bool> kThereAndBack = {{"loop", false}, {"pingpong", true}};
const Choices<Vec3> kFullTurns = {{"rotateX", {0, 360, 0}}, {"rotateY", {360, 0, 0}}};

const GIFConfig kAuthorsRequest{"bestQ", "slowS", "pingpong", "rotateX"};
// Variations on fasterQ, quickS, loop, rotateX, which "fastQ" and "quickS" give unchanged.
// "pingpong" also takes midS, so there and back lasts 6 seconds.
const Choices<GIFConfig> kPresets = {
    {"fastQ", {"fasterQ", "quickS", "loop", "rotateX"}},   {"midQ", {"midQ", "quickS", "loop", "rotateX"}},
    {"bestQ", {"bestQ", "quickS", "loop", "rotateX"}},     {"quickS", {"fasterQ", "quickS", "loop", "rotateX"}},
    {"midS", {"fasterQ", "midS", "loop", "rotateX"}},      {"slowS", {"fasterQ", "slowS", "loop", "rotateX"}},
    {"rotateY", {"fasterQ", "quickS", "loop", "rotateY"}}, {"pingpong", {"fasterQ", "midS", "pingpong", "rotateX"}},
};

/// An unknown word leaves the setting as it starts.
template <class T>
void choose(T& setting, const Choices<T>& choices, const std::string& word, const char* field) {
    if (!choices.contains(word)) return DebugLog::DebugLogInfo(fmt::format("{}为空", field));
    setting = choices.at(word);
}

/// Tenths of a microsecond since 1601.
std::int64_t file_time() {
    using namespace std::chrono;
    constexpr sys_days kEpoch = year(1601) / January / 1;
    using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // The difference takes the finer of the two units, so no precision is lost; 1 January 1970
    // gives 116444736000000000, well within 64 bits.
    return (time_point_cast<Ticks>(frame_clock().calendar()) - kEpoch).count();
}

}  // namespace

// One recording

void RecordGIF::SetRecordSettings(bool aspect, int width, int height, float duration, int frame_rate, int repeats,
                                  int colours) {
    std::tie(autoAspect, GIFWidth, GIFHeight, gameTimingToStopRecord, fps, loop, quality) =
        std::tie(aspect, width, height, duration, frame_rate, repeats, colours);
}

Task<std::string> RecordGIF::StartRecordGIF() {
    Camera* camera = mCamera ? mCamera.get() : Camera::main();
    if (!camera) throw Error("there is no camera to film");
    // A width of 540 at an aspect of 0.5625 gives 960. This has to precede the encoder, which is
    // built with the final size.
    if (autoAspect) GIFHeight = static_cast<int>(std::round(GIFWidth / camera->aspect()));
    GifEncoder encoder({GIFWidth, GIFHeight, fps, loop, quality});

    pivot_ = XT_MouseFollowRotation::instance->emptyBox;
    pivot_before_ = pivot_->local_rotation();
    co_await film(encoder, *camera);
    // No more pictures are needed, so the rig gets its rotation back before the wait for the
    // encoder.
    end_turn();

    progressed(Stage::Recorded, 1);
    // Waits at least one frame, so that the Recorded message can be seen even if the encoder has
    // already finished.
    do {
        co_await next_frame();
        progressed(Stage::Saving, encoder.progress());
    } while (encoder.progress() < 1);
    const std::string path = fmt::format("{}{}{}.gif", PublicClass::filePath, optionalGifFileName, file_time());
    co_await encoder.save(path);
    co_return path;
}

/// Each picture is taken at its own place in the turn, whenever the frame comes: the steps are then even, and the last
/// leads into the first, on however slow a device.
Task<> RecordGIF::film(GifEncoder& encoder, Camera& camera) {
    // There and back in 9 seconds at 5 fps gives 45 pictures; 1.5 seconds give 7.5, rounded to 8,
    // with a step of 0.1875. The minimum of 1 keeps the step finite.
    const int pictures = std::max(static_cast<int>(std::round(length() * fps)), 1);
    const float step = length() / pictures;
    float time = 0;
    // Goes on until the time is up and all pictures are in: on a slow device the time runs out
    // first, and the rest follow at no more than one a frame.
    for (int taken = 0; taken < pictures || time < length(); time += frame_clock().delta) {
        const bool due = taken < pictures && taken * step <= time;
        // Estimates the pictures not yet encoded: 10 taken at a progress of 0.5 leave 5, so this
        // one waits for a later frame. `taken` stays as it is, so no place in the turn is skipped.
        if (due && taken * (1 - encoder.progress()) >= kMostWaitingPictures) {
            console_line("the GIF's buffer is full");
        } else if (due) {
            turn_to(taken * step);
            if (encoder.add(camera.capture(GIFWidth, GIFHeight))) ++taken;
        }
        // Returns the pivot to the running time, so that the viewer sees an even turn and not the
        // steps of the pictures.
        turn_to(std::min(time, length()));
        // Reports whichever lags: with 4 of 8 pictures taken at two thirds of the time, it is 0.5.
        progressed(Stage::Recording, std::min(time, taken * step) / length());
        co_await next_frame();
    }
}

void RecordGIF::turn_to(float seconds) const {
    // With 3 seconds each way, second 4.5 gives 1.5, which folds to 0.5: halfway round, on the way
    // back.
    const float turns = seconds / gameTimingToStopRecord;
    pivot_->set_local_euler(glm::mix(fromRotation, toRotation, turns > 1 ? 2 - turns : turns));
}

/// The rig still has the angles from before, and would jump to them at the next drag.
void RecordGIF::end_turn() {
    // Clearing pivot_ makes a second call, as from on_destroy(), do nothing, so a rotation made by
    // the user since then is kept.
    if (Node* pivot = std::exchange(pivot_, nullptr)) pivot->set_local_rotation(pivot_before_);
}

// The requests

void GIFControllerSetting::update() {
    if (settings().development && input().key_pressed(Key::A)) GenGif(to_json_text(kAuthorsRequest));
}

void GIFControllerSetting::Test(std::string_view name) {
    Init();
    if (kPresets.contains(name)) ConfigAndGenerateGif(kPresets.at(name));
}

void GIFControllerSetting::GenGif(const std::string& config) {
    Init();
    DebugLog::DebugLogInfo("序列化收到的消息：=====" + config);
    ConfigAndGenerateGif(from_json_text<GIFConfig>(config));
}

void GIFControllerSetting::Init() {
    // The task goes first, because generate() works on the node that end_recording() destroys.
    recording_.cancel();
    end_recording();
    // The folder is listed in full before anything is deleted, since it is unspecified whether a
    // directory_iterator notices entries that vanish under it.
    for (const auto& file : std::vector(std::filesystem::directory_iterator(PublicClass::filePath), {})) {
        if (!file.is_regular_file() || !file.path().native().ends_with(".gif")) continue;
        DebugLog::DebugLogInfo("fileAnd存在ShareGif.gif图" + file.path().string());
        Tamri_DirFiles::DelFile(file.path());
    }
}

void GIFControllerSetting::ConfigAndGenerateGif(const GIFConfig& configInfo) {
    record = node().add_child("RecordGIF").add<RecordGIF>();
    choose(record->quality, kQualities, configInfo.quality, "quality");
    choose(record->gameTimingToStopRecord, kTurnSeconds, configInfo.speed, "speed");
    choose(record->isPingpong, kThereAndBack, configInfo.loopType, "loopType");
    choose(record->toRotation, kFullTurns, configInfo.direction, "direction");
    record->progressed.connect([this](RecordGIF::Stage stage, float fraction) { show_progress(stage, fraction); });
    show_if_present(oldLogo, false);
    show_if_present(gifLogo, true);
    recording_ = run(generate());
}

Task<> GIFControllerSetting::generate() {
    std::string path;
    try {
        co_await next_frame();  // pictures can only be taken within a frame, and the host's request came between two
        path = co_await record->StartRecordGIF();
    } catch (...) {
        // A failure leaves the path empty: the scene is still tidied below, but no "gifOk" is
        // sent.
        report_exception("making a GIF");
    }
    end_recording();
    if (!path.empty()) send_event("gifOk", {{"saveUrl", ToSixteen(json_text(path))}});
}

void GIFControllerSetting::show_progress(RecordGIF::Stage stage, float fraction) {
    using enum RecordGIF::Stage;
    if (stage == Saving && fraction >= 1) return console_line("the GIF is encoded");
    if (!processUIMana) return;
    processUIMana->set_active(true);
    textProcess->set_text(fmt::format("{}%", std::ceil(fraction * 100)));
    progress_bar->set_amount(fraction);
    textTip->set_text(stage == Recording  ? ui::Phrase("GIF录制中，请稍等...", "Recording the GIF...")
                      : stage == Recorded ? ui::Phrase("GIF合成完毕", "The GIF is recorded")
                                          : ui::Phrase("GIF合成中，请稍候...", "Putting the GIF together..."));
}

void GIFControllerSetting::end_recording() {
    if (!record) return;
    record->node().destroy_now();
    show_if_present(oldLogo, true);
    show_if_present(gifLogo, false);
    show_if_present(processUIMana, false);
}

}  // namespace tamri
