/*
 * Plays the spoken clip of a name, either from an archive that is opened at the first request and
 * then kept, or straight from a web address. A new request for an archive clip cancels the one
 * before, so the last name asked for is the one heard.
 */
#include "modules/pronunciation/english_speak.hpp"

#include <filesystem>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/files.hpp"
#include "data/http.hpp"
#include "data/safe_path.hpp"
#include "engine/base/text.hpp"
#include "frame/archive_loading.hpp"

namespace tamri {
namespace {

constexpr const char* kClipArchive = "mp3.assetbundle";

// Removes the first underscore and the one character after it: "Biceps_L" gives "Biceps", and
// "Rib_L_2" gives "Rib_2". It works on code points, so that a character of several bytes is not
// cut apart.
std::string without_side(std::string_view name) {
    std::u32string letters = to_code_points(name);
    if (const auto mark = letters.find('_'); mark != letters.npos) letters.erase(mark, 2);
    return to_utf8(letters);
}

}  // namespace

void EnglishSpeak::PrefLoadAudio() {
    PlayAssetClip(english ? english->text() : "");
}

void EnglishSpeak::PlaySignAudio() {
    PlayAssetClip(signenglish ? signenglish->text() : "");
}

void EnglishSpeak::PlayAssetClip(std::string name) {
    name = without_side(name);
    console_line(name);
    request_.cancel();
    request_ = run(play_from_archive(std::move(name)));
}

// If the archive could not be opened, `voiceAB` stays null and the next request tries again.
Task<> EnglishSpeak::play_from_archive(std::string name) {
    if (!voiceAB) co_await LoadAudio();
    if (!voiceAB) co_return;
    auto clip = voiceAB->file(name);
    if (!clip) co_return console_line("音频不存在");
    curAudioSound->play(make_sound(std::move(*clip)));
}

Task<> EnglishSpeak::LoadAudio() {
    voiceAB = co_await load_optional_archive(PublicClass::filePath + kClipArchive);
    if (!voiceAB) console_line("mp3.assetbundle null");
}

void EnglishSpeak::CheckHasAudioClip(const std::string& name) {
    const std::string file = name + ".mp3";
    speakBtn->set_active(is_safe_file_name(file) && std::filesystem::exists(PublicClass::filePath + file));
}

Task<> EnglishSpeak::PlayEnglishClip(std::string uri) {
    const auto reply = co_await fetch(WebRequest::get(uri));
    if (!reply.ok()) co_return console_line(reply.Error);
    curAudioSound->play(make_sound(Bytes(reply.Data.begin(), reply.Data.end())));
}

// Without a zip `done` runs at once, before this returns; otherwise it runs when the unpacking has
// ended.
void EnglishSpeak::UnZip(const std::string& path, const std::function<void()>& done) {
    if (!std::filesystem::exists(path)) return done();
    run(Tamri_DirFiles::unzipInThread(path, Tamri_DirFiles::get_dir_from_full_path(path), [=](bool) {
        done();
        Tamri_DirFiles::DelFile(path);
    }));
}

}  // namespace tamri
