#include "views/speech.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/json.hpp"
#include "core/settings.hpp"
#include "data/files.hpp"
#include "data/network.hpp"
#include "engine/base/text.hpp"
#include "engine/media/microphone.hpp"
#include "engine/scene/clock.hpp"

namespace tamri {
namespace {

constexpr int kClipSeconds = 10, kSampleRate = 16000;
/// The service's number for the language model to use.
constexpr int kMandarin = 80001;
constexpr float kFailureSeconds = 1;
constexpr std::string_view kClosingComma = "，";

/// The reply as JSON; null after any failure. Only its status is logged, since the address may hold the secret.
Task<Json> ask(WebRequest request) {
    request.timeout = wall_time(settings().timeouts.speech);
    const HttpResponse reply = co_await fetch(std::move(request));
    if (reply.ok()) co_return try_parse_json(reply.Data).value_or(Json());
    DebugLog::DebugLogInfo(fmt::format("the speech service failed, status {}", reply.StatusCode));
    co_return Json();
}

std::string RequestBody(const std::string& token, const Bytes& wav) {
    return json_text({{"dev_pid", kMandarin},
                      {"format", "wav"},
                      {"token", token},
                      {"len", wav.size()},
                      {"channel", 1},
                      {"cuid", settings().speech.api_id},
                      {"rate", kSampleRate},
                      {"speech", to_base64(wav)}});
}

std::string recognised_text(const Json& reply) {
    const Json* results = find_member(reply, "result");
    if (member_text(reply, "err_msg") != "success." || !results || !results->is_array() || results->empty()) return "";
    std::string text = scalar_text(results->front());
    if (text.ends_with(kClosingComma)) text.resize(text.size() - kClosingComma.size());
    return text;
}

}  // namespace

ASRTools::ASRTools() = default;
ASRTools::~ASRTools() = default;

void ASRTools::DelectDir(const std::string& path) {
    Tamri_DirFiles::ClearFolder(path);
}

void ASRTools::start() {
    savePath = PublicClass::filePath + "asrTemp/";
    Tamri_DirFiles::CreateDir(savePath);
    listen(button->pressed, [this] {
        isDown = true;
        lastIsDownTime = frame_clock().time;
    });
    for (auto* ending : {&button->released, &button->left}) listen(*ending, [this] { isDown = false; });

    if (!Tamri_Network::get_network_is_acitve()) {
        token = "";
    } else if (!settings().speech.api_key.empty()) {
        run(request_token());
    }
}

Task<> ASRTools::request_token() {
    const SpeechSettings& service = settings().speech;
    WebRequest request{.url = service.token_url + "?" +
                              encode_fields({{"grant_type", "client_credentials"},
                                             {"client_id", service.api_key},
                                             {"client_secret", service.secret_key}}),
                       .body = ""};
    const Json reply = co_await ask(std::move(request));
    const Json* given = find_member(reply, "access_token");
    if (given && given->is_string() && find_member(reply, "expires_in")) token = scalar_text(*given);
}

void ASRTools::update() {
    button->node().set_active(token.has_value());
    const double held_for = frame_clock().time - lastIsDownTime;
    if (!isDown) {
        if (microphone_) recognition_ = run(startIdentify(stopSpeech()));
    } else if (!microphone_) {
        if (held_for > delay) StartSpeech();
    } else if (held_for > speechTimeOut) {
        DebugLog::DebugLogInfo("超时");
        stopSpeech();
        show_status({"超时", "Too long"});
    }
}

void ASRTools::on_disable() {
    if (stopSpeech() && inputField) show_status("");
}

void ASRTools::StartSpeech() {
    recognition_.cancel();  // its answer would land in the middle of this recording
    lastIsDownTime = frame_clock().time;
    microphone_ = std::make_unique<Microphone>(kClipSeconds, kSampleRate);
    button->set_on(true);
    show_status({"录音中······", "Listening······"});
}

std::unique_ptr<Microphone> ASRTools::stopSpeech() {
    isDown = false;
    if (button) button->set_on(false);
    return std::move(microphone_);
}

Task<> ASRTools::startIdentify(std::unique_ptr<Microphone> recording) {
    show_status({"正在识别······", "Recognising······"});
    const std::string path = save(*recording);
    recording.reset();
    co_await next_frame();

    std::string audioToString;
    if (path.empty()) {
        show_status({"识别失败", "Not recognised"});
        co_await real_seconds(kFailureSeconds);
    } else {
        try {
            audioToString = co_await AsrData(path);
        } catch (const Error& failure) {
            DebugLog::DebugLogInfo(fmt::format("{} 清空异常", failure.what()));
        }
    }
    inputField->set_text(audioToString);
}

std::string ASRTools::save(Microphone& recording) const try {
    const std::string path = savePath + replace_all(new_guid(), "-", "") + ".wav";
    write_file(path, encode_sound(recording.finish(), SoundFormat::Wav));
    return path;
} catch (const Error& failure) {
    DebugLog::DebugLogInfo(failure.what());
    return "";
}

Task<std::string> ASRTools::AsrData(std::string path) {
    if (!token) throw Error("there is no token for the speech service yet");
    const Bytes wav = read_file(path);
    DebugLog::DebugLogInfo(path);
    co_return recognised_text(
        co_await ask(WebRequest::post_json(settings().speech.recognition_url, RequestBody(*token, wav))));
}

void ASRTools::show_status(const ui::Phrase& status) {
    inputField->changed.block();
    inputField->set_text(status.text());
    inputField->changed.unblock();
}

}  // namespace tamri
