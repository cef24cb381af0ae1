/*
 * Runs espeak-ng and takes the rate and the samples straight out of the WAV file that it prints.
 */
#include "content/speech.hpp"

#include <cstring>

#include "engine/base/error.hpp"
#include "engine/os/processes.hpp"

namespace tamri::content {

Samples spoken(const std::string& text, const std::string& voice, int words_a_minute) {
    constexpr std::size_t kRateAt = 24, kSamplesAt = 44;  // in a WAV file
    // The "--" keeps a text that starts with a dash from being read as an option.
    const auto wav =
        os::output_of("espeak-ng", {"--stdout", "-m", "-v", voice, "-s", std::to_string(words_a_minute), "--", text});
    if (!wav || wav->size() <= kSamplesAt) throw Error("espeak-ng cannot say \"{}\"", text);
    // The count comes from the bytes received, not from the lengths in the header.
    Samples sound{.values = std::vector<std::int16_t>((wav->size() - kSamplesAt) / sizeof(std::int16_t))};
    std::memcpy(&sound.rate, wav->data() + kRateAt, sizeof sound.rate);
    std::memcpy(sound.values.data(), wav->data() + kSamplesAt, sound.values.size() * sizeof(std::int16_t));
    return sound;
}

}  // namespace tamri::content
