#pragma once

#include <memory>
#include <optional>
#include <stop_token>

#include "engine/media/encoding.hpp"

// What the engine asks of the codec module (media/ffmpeg). Everything here may block, may be used by one thread at a
// time, and throws Error. Times are seconds from the start of the media.
namespace tamri {

struct MediaSource {
    enum class Kind { Memory, File, Web, Camera };

    Kind kind = Kind::Memory;
    std::string address;
    std::shared_ptr<const Bytes> bytes;
};

struct VideoInfo {
    double duration = 0;  ///< infinite for a camera or a still picture
    double frame_rate = 0;
    bool has_sound = false;
};

struct TimedPicture {
    double time;
    Image image;
};

class PictureReader {
public:
    virtual ~PictureReader() = default;
    virtual VideoInfo info() const = 0;
    /// Goes to `time`, or somewhat before it.
    virtual void seek(double time) = 0;
    /// The next picture, passing over those that are already out of date at `time`; nothing after the last.
    virtual std::optional<TimedPicture> read(double time) = 0;
};

/// All sound is mixed and played at this rate, in stereo.
inline constexpr int kMixRate = 48000;

struct StereoSample {
    std::int16_t left = 0, right = 0;
};

struct TimedSound {
    double time;
    std::vector<StereoSample> samples;
};

class SoundReader {
public:
    virtual ~SoundReader() = default;
    /// Only before the first `read`.
    virtual double duration() = 0;
    /// Goes to `time`, or somewhat before it.
    virtual void seek(double time) = 0;
    /// The next few milliseconds; nothing after the last.
    virtual std::optional<TimedSound> read() = 0;
};

class GifWriter {
public:
    virtual ~GifWriter() = default;
    /// Scaled to the GIF's size.
    virtual void add(const Image& picture) = 0;
    virtual Bytes finish() = 0;
};

class Codecs {
public:
    /// `stop` breaks off the opening and all later reading.
    virtual std::unique_ptr<PictureReader> open_pictures(const MediaSource& source, std::stop_token stop) const = 0;
    virtual std::unique_ptr<SoundReader> open_sound(const MediaSource& source, std::stop_token stop) const = 0;

    virtual Bytes encode_sound(const Samples& sound, SoundFormat format) const = 0;
    virtual Bytes encode_mp4(const Film& film) const = 0;
    virtual std::unique_ptr<GifWriter> start_gif(const GifSettings& settings) const = 0;

protected:
    ~Codecs() = default;
};

/// Loads the module on the first call: linked in, FFmpeg would cost every start a tenth of a second and 30 MB.
const Codecs& codecs();

}  // namespace tamri

/// The one symbol that the module exports.
extern "C" [[gnu::visibility("default")]] const tamri::Codecs* tamri_codecs();
