#pragma once

#include <functional>

#include "engine/render/image.hpp"

// The making of sound and video files. Any thread may call these; they take their time, and throw Error.
namespace tamri {

/// Sound in memory, the channels interleaved.
struct Samples {
    int rate = 44100;
    int channels = 1;
    std::vector<std::int16_t> values;

    double duration() const {
        const std::size_t frames = values.size() / channels;  // a frame holds one value of each channel
        return static_cast<double>(frames) / rate;
    }
};

enum class SoundFormat { Wav, Mp3, Ogg };

/// A WAV file is a header of 44 bytes and then the samples. MP3 takes only the usual rates, from 8000 to 48000.
Bytes encode_sound(const Samples& sound, SoundFormat format);
/// All of a sound file, at 48000 Hz in stereo. For playing there is SoundClip, which stays compressed.
Samples decode_sound(Bytes file);

struct Film {
    int width = 1280;  ///< both even
    int height = 720;
    int frame_rate = 25;
    int frame_count = 0;
    /// Asked for each frame in turn; what it gives is scaled to the film's size.
    std::function<Image(int frame)> picture;
    Samples sound;  ///< may be empty
};

/// H.264 and AAC, laid out so that it plays while it downloads.
Bytes encode_mp4(const Film& film);

struct GifSettings {
    int width = 540;
    int height = 960;
    int frame_rate = 5;
    int repeats = 0;   ///< 0 for ever
    int quality = 75;  ///< from 1 to 100; a lower one gives finer colours and takes longer
};

}  // namespace tamri
