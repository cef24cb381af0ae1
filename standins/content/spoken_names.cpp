/*
 * Makes an archive of spoken names, or reads it from disk if the same script was spoken before. A
 * single run of espeak-ng says all names, the sound is cut at its long silences, and the clips are
 * encoded in parallel. Clips and names are matched by order alone, so each step must keep the
 * order of the set.
 */
#include "content/spoken_names.hpp"

#include "content/parallel.hpp"
#include "content/speech.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

constexpr const char* kVoice = "en-gb";
constexpr int kWordsAMinute = 150;

/// All names are spoken in one go, and told apart by pauses that are longer than any within a name.
std::string script_of(const std::set<std::string>& names) {
    std::string script;
    for (const std::string& name : names) {
        // The ampersand goes first, or the one in "&lt;" would itself be replaced.
        script += replace_all(replace_all(name, "&", "&amp;"), "<", "&lt;") + R"(.<break time="900ms"/>)";
    }
    return script;
}

std::vector<Samples> split_at_pauses(const Samples& speech) {
    // The threshold is 0.7 seconds, below the 0.9 of the break. At a rate of 22050 that is 15435
    // samples, with a tail of 1102.
    const int pause = speech.rate * 7 / 10, tail = speech.rate / 20;
    std::vector<Samples> clips;
    // Starting with a full pause makes the first sound open a clip and drops any silence before
    // it.
    int silence = pause;
    for (const std::int16_t value : speech.values) {
        if (value != 0 && silence >= pause) clips.push_back({.rate = speech.rate});
        silence = value == 0 ? silence + 1 : 0;
        // Short silences within a name are kept. A long one is copied until it reaches the
        // threshold, and the loop below trims that; it stops in time because each clip starts with
        // a non-zero sample.
        if (silence < pause) clips.back().values.push_back(value);
    }
    for (auto& [rate, channels, values] : clips) {
        while (values.back() == 0) values.pop_back();
        values.resize(values.size() + tail);
    }
    return clips;
}

Bytes speak(const std::set<std::string>& names) {
    const std::vector<Samples> clips = split_at_pauses(spoken(script_of(names), kVoice, kWordsAMinute));
    // One silence too many or too few would shift every later clip to a wrong name, so a differing
    // count throws.
    if (clips.size() != names.size()) throw Error("espeak-ng spoke {} of {} names", clips.size(), names.size());
    std::vector<Bytes> files(clips.size());
    in_parallel(clips.size(), [&](std::size_t i) { files[i] = encode_sound(clips[i], SoundFormat::Mp3); });

    ArchiveWriter archive;
    for (auto file = files.begin(); const std::string& name : names)
        archive.add_file(name + ".mp3", std::move(*file++));
    return archive.finish();
}

}  // namespace

Bytes spoken_archive(const std::set<std::string>& names) {
    // Voice, speed and script all enter the key, so changing one leads to another file. The
    // numbers used for splitting do not.
    const std::size_t key = std::hash<std::string>()(fmt::format("{} {} {}", kVoice, kWordsAMinute, script_of(names)));
    const auto kept = std::filesystem::path(TAMRI_SPEECH_CACHE) / fmt::format("{:x}.zip", key);
    if (std::filesystem::exists(kept)) return read_file(kept);
    Bytes archive = speak(names);
    guarded("keeping the spoken names", [&] { write_file(kept, archive); });
    return archive;
}

}  // namespace tamri::content
