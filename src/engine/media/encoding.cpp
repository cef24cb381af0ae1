/*
 * Checks what is to be encoded and hands the work to the codec module, except for WAV, which is
 * written here and so works without that module. Decoding goes through the module's sound reader
 * and gathers its pieces into one sound.
 */
#include "engine/media/encoding.hpp"

#include "engine/base/error.hpp"
#include "engine/media/codecs.hpp"

namespace tamri {
namespace {

void check(const Samples& sound) {
    // The channel count is tested before it divides. Empty sound passes, which lets a film go
    // without any.
    if (sound.rate <= 0 || sound.channels < 1 || sound.channels > 2 || sound.values.size() % sound.channels != 0) {
        throw Error("Cannot encode {} samples in {} channels at {} Hz", sound.values.size(), sound.channels,
                    sound.rate);
    }
}

Bytes encode_wav(const Samples& sound) {
    constexpr std::size_t kHeaderSize = 44, kFormatSize = 16, kPcm = 1, kSampleSize = 2;
    const std::size_t data_size = sound.values.size() * kSampleSize;
    Bytes file;
    file.reserve(kHeaderSize + data_size);
    const auto tag = [&](std::string_view text) { file.insert(file.end(), text.begin(), text.end()); };
    // Writes the lowest byte first, as WAV requires: 44100 in four bytes becomes 44 AC 00 00 in
    // hexadecimal.
    const auto number = [&](std::size_t value, int size) {
        for (int byte = 0; byte < size; ++byte) file.push_back(value >> 8 * byte & 255);
    };
    tag("RIFF");
    // The RIFF size leaves out the tag and the size field itself, 8 bytes. One second of mono at
    // 44100 Hz has 88200 bytes of data and gives 88236 here.
    number(kHeaderSize + data_size - 8, 4);
    tag("WAVEfmt ");
    number(kFormatSize, 4);
    number(kPcm, 2);
    number(sound.channels, 2);
    number(sound.rate, 4);
    number(std::size_t(sound.rate) * sound.channels * kSampleSize, 4);
    number(sound.channels * kSampleSize, 2);
    number(kSampleSize * 8, 2);
    tag("data");
    number(data_size, 4);
    for (const std::int16_t value : sound.values) number(static_cast<std::uint16_t>(value), kSampleSize);
    return file;
}

}  // namespace

Bytes encode_sound(const Samples& sound, SoundFormat format) {
    check(sound);
    return format == SoundFormat::Wav ? encode_wav(sound) : codecs().encode_sound(sound, format);
}

Samples decode_sound(Bytes file) {
    // The empty stop token means that nothing can break off this decoding. The reader shares
    // ownership of the bytes.
    const auto reader = codecs().open_sound({.bytes = std::make_shared<const Bytes>(std::move(file))}, {});
    Samples sound{.rate = kMixRate, .channels = 2};
    while (const auto piece = reader->read()) {
        for (const auto [left, right] : piece->samples) sound.values.insert(sound.values.end(), {left, right});
    }
    return sound;
}

Bytes encode_mp4(const Film& film) {
    check(film.sound);
    if (film.frame_count <= 0 || film.frame_rate <= 0) throw Error("A film needs frames and a frame rate");
    return codecs().encode_mp4(film);
}

}  // namespace tamri
