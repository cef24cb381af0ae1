/*
 * Decodes one video or sound stream of a media source with FFmpeg and hands it out piece by piece,
 * with times in seconds from the container's start. A Track opens the container, picks the stream
 * and turns packets into frames. Pictures and Sound each own one Track and turn its frames into
 * scaled images or into 16-bit stereo at kMixRate. A seek may land before the time asked for:
 * picture reading then skips ahead, while sound pieces carry their own times. Opening and reading
 * block, and a stop request ends them with an Error.
 */
#include <algorithm>
#include <utility>

#include "engine/media/ffmpeg/library.hpp"

namespace tamri::ffmpeg {
namespace {

using Kind = MediaSource::Kind;

/// Plain containers only: a playlist could name any file or address.
constexpr const char* kContainers = "mov,matroska,avi,flv,mpegts,mpeg,asf,ogg,mp3,wav,aac,flac,gif,v4l2";
// 15 seconds, as text because FFmpeg's options are strings.
constexpr const char* kNetworkTimeoutMicroseconds = "15000000";
// Limits the area and not the sides: 16,777,216 pixels, so 8192 x 2048 still passes.
constexpr std::int64_t kMostPixels = std::int64_t{4096} * 4096;
constexpr double kLongestSide = 1920;
constexpr double kUsualFrameRate = 25;
/// A time stamp beyond this many seconds is damage.
constexpr double kLatestTime = 1e7;

/// One stream of a source, decoded frame by frame.
class Track {
public:
    Track(const MediaSource& source, AVMediaType type, std::stop_token stop)
        : source_(source), type_(type), stop_(std::move(stop)) {
        open();
    }

    std::span<AVStream*> streams() const { return {format_->streams, format_->nb_streams}; }
    double frame_rate() const { return av_q2d(av_guess_frame_rate(format_.get(), stream_, nullptr)); }

    /// Nothing if the container does not say, or only guesses.
    std::optional<double> stated_duration() const {
        // A length worked out from the bit rate is only an estimate, so it counts as unknown.
        // Otherwise the stream's own length goes before the container's, which may belong to a
        // longer stream.
        if (format_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return std::nullopt;
        if (stream_->duration > 0) return stream_->duration * av_q2d(stream_->time_base);
        if (format_->duration > 0) return static_cast<double>(format_->duration) / AV_TIME_BASE;
        return std::nullopt;
    }

    /// Goes through all packets without decoding them, and back to the start.
    double measure_duration() {
        double duration = 0;
        while (read_packet()) duration += packet_->duration * av_q2d(stream_->time_base);
        // Reading has used up the packets, so without this the next decode would find the end at
        // once.
        seek(0);
        return duration;
    }

    void seek(double time) {
        // A server that sends only whole files is read on, or asked again.
        if (!format_->pb || !(format_->pb->seekable & AVIO_SEEKABLE_NORMAL)) {
            // After reading up to 8 s, a seek to 5 s opens the source anew, while a seek to 20 s
            // changes nothing and leaves the caller to read on.
            if (time < read_until_) open();
            return;
        }
        // Stamps count in the stream's time base and include the container's start: 2 s with a
        // start of 1.4 s and a base of 1/90000 gives 306000. The upper limit keeps the rounding
        // within range.
        const auto stamp = std::llround((std::min(time, kLatestTime) + start()) / av_q2d(stream_->time_base));

        // Decoding can only begin at a key frame, hence the search backwards. If the seek fails,
        // the decoder keeps its state.
        if (av_seek_frame(format_.get(), stream_->index, stamp, AVSEEK_FLAG_BACKWARD) < 0) return;
        // Drops frames from before the seek, and lets a decoder that was drained at the end accept
        // packets again.
        avcodec_flush_buffers(codec_.get());
    }

    /// False after the last frame. Damaged packets are passed over.
    bool decode(AVFrame& frame) {
        // Asks for a frame first, since one packet can give several, and feeds a packet only when
        // none comes. At the end a null packet makes the decoder release the frames it still
        // holds; later calls fetch them one by one until AVERROR_EOF.
        for (bool drained = false;;) {
            const int result = avcodec_receive_frame(codec_.get(), &frame);
            if (result == 0) return true;
            if (result == AVERROR_EOF || drained) return false;
            drained = !read_packet();
            avcodec_send_packet(codec_.get(), drained ? nullptr : packet_.get());
        }
    }

    // Gives `otherwise` for a frame without a stamp or with one out of range.
    double time_of(const AVFrame& frame, double otherwise) const {
        if (frame.best_effort_timestamp == AV_NOPTS_VALUE) return otherwise;
        const double time = frame.best_effort_timestamp * av_q2d(stream_->time_base) - start();
        return std::abs(time) < kLatestTime ? time : otherwise;
    }

private:
    void open() {
        // The old container must go first: it may still point to the io of memory_, which
        // open_container replaces.
        format_.reset();
        open_container(source_);
        read_until_ = 0;
        const AVCodec* decoder = nullptr;
        const int index = check(av_find_best_stream(format_.get(), type_, -1, -1, &decoder, 0),
                                type_ == AVMEDIA_TYPE_VIDEO ? "find a video in it" : "find a sound in it");
        stream_ = format_->streams[index];
        // Lets the demuxer skip the other streams' packets; read_packet filters out those that
        // come anyway.
        for (AVStream* other : streams()) {
            if (other != stream_) other->discard = AVDISCARD_ALL;
        }
        codec_ = own(avcodec_alloc_context3(decoder));
        check(avcodec_parameters_to_context(codec_.get(), stream_->codecpar), "set up the decoder");
        codec_->pkt_timebase = stream_->time_base;
        // Must be set before the decoder is opened, like the other fields here.
        codec_->max_pixels = kMostPixels;
        codec_->thread_count = 2;
        check(avcodec_open2(codec_.get(), decoder, nullptr), "open the decoder");
    }

    void open_container(const MediaSource& source) {
        if (source.kind == Kind::Memory) memory_.emplace(source.bytes);
        // Each kind of source may use only the protocols it needs, also for anything the container
        // itself refers to.
        Options options{{"protocol_whitelist", source.kind == Kind::Web    ? "http,https,tcp,tls"
                                               : source.kind == Kind::File ? "file"
                                                                           : "none"},
                        {"format_whitelist", kContainers},
                        {"rw_timeout", kNetworkTimeoutMicroseconds},
                        {"tls_verify", "1"}};
        // The prefix keeps a path with a colon in it from being taken for another protocol.
        const std::string address = source.kind == Kind::File ? "file:" + source.address : source.address;
        const AVInputFormat* camera = source.kind == Kind::Camera ? av_find_input_format("v4l2") : nullptr;

        AVFormatContext* format = own(avformat_alloc_context()).release();  // a failed opening frees it
        // FFmpeg polls this while it waits, and gives up on a nonzero result. It keeps the address
        // of stop_, so a Track must stay where it is while the container is open.
        format->interrupt_callback = {
            [](void* stop) -> int { return static_cast<std::stop_token*>(stop)->stop_requested(); }, &stop_};
        if (memory_) format->pb = memory_->io();
        check(avformat_open_input(&format, address.c_str(), camera, options.get()),
              camera ? "open the camera" : "open the media");
        format_.reset(format);
        check(avformat_find_stream_info(format, nullptr), "read the media");
    }

    // A container may start at 1.4 s, say; taking this off makes its beginning time 0.
    double start() const {
        return format_->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(format_->start_time) / AV_TIME_BASE;
    }

    /// A file that is cut short ends there; a connection that breaks is an error.
    bool read_packet() {
        // The stop is checked here too, as reading from memory never waits and so may not poll the
        // callback. Empty packets are skipped because the decoder could take one for the end of
        // the stream.
        do {
            if (stop_.stop_requested()) throw Error("The reading was stopped");
            av_packet_unref(packet_.get());
            const int result = av_read_frame(format_.get(), packet_.get());
            if (result == AVERROR_EOF || result == AVERROR_INVALIDDATA) return false;
            check(result, "read the media");
        } while (packet_->stream_index != stream_->index || packet_->size == 0);
        // Tells seek whether a time has already gone by. A packet without a stamp has a hugely
        // negative pts, which the maximum ignores.
        read_until_ =
            std::max(read_until_,
                     (static_cast<double>(packet_->pts) + packet_->duration) * av_q2d(stream_->time_base) - start());
        return true;
    }

    // The order matters: stop_ and memory_ are used by format_, so they stand before it and are
    // destroyed after it.
    MediaSource source_;
    AVMediaType type_;
    std::stop_token stop_;
    double read_until_ = 0;
    std::optional<MemoryFile> memory_;
    Owned<AVFormatContext> format_;
    AVStream* stream_;
    Owned<AVCodecContext> codec_;
    Owned<AVPacket> packet_ = own(av_packet_alloc());
};

class Pictures final : public PictureReader {
public:
    Pictures(const MediaSource& source, std::stop_token stop) : track_(source, AVMEDIA_TYPE_VIDEO, std::move(stop)) {
        // Without a stated length, as with a camera, the video counts as endless.
        info_.duration = track_.stated_duration().value_or(std::numeric_limits<double>::infinity());
        info_.frame_rate = track_.frame_rate() > 0 ? track_.frame_rate() : kUsualFrameRate;
        info_.has_sound = std::ranges::any_of(track_.streams(), [](const AVStream* stream) {
            return stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
        });
    }

    VideoInfo info() const override { return info_; }
    void seek(double time) override { track_.seek(time); }

    // Decodes at least one new frame, then skips those that are over by `time`. At 25 frames a
    // second and time 1.01, the frame at 0.96 ends at 1.00 and is passed over; the one at 1.00
    // lasts until 1.04 and is returned. Gives nothing once no new frame comes.
    std::optional<TimedPicture> read(double time) override {
        const double interval = 1 / info_.frame_rate;
        bool decoded = false;
        // The last picture is never out of date.
        while (track_.decode(*next_)) {
            std::swap(frame_, next_);
            decoded = true;
            time_ = track_.time_of(*frame_, time_ + interval);
            if (time_ + interval > time) break;
        }
        if (!decoded) return std::nullopt;

        // Pixels need not be square: 720 x 576 with an aspect of 64:45 becomes 1024 x 576.
        const double aspect = frame_->sample_aspect_ratio.num > 0 ? av_q2d(frame_->sample_aspect_ratio) : 1;
        glm::dvec2 size(frame_->width * std::clamp(aspect, 0.1, 10.0), frame_->height);
        // Only shrinks: 3840 x 2160 becomes 1920 x 1080. A very thin picture keeps at least one
        // pixel a side.
        size = glm::max(glm::round(size * std::min(1.0, kLongestSide / std::max(size.x, size.y))), 1.0);
        TimedPicture picture{time_};
        picture.image.width = static_cast<int>(size.x);
        picture.image.height = static_cast<int>(size.y);
        scaler_.convert(*frame_, picture.image);
        return picture;
    }

private:
    Track track_;
    VideoInfo info_;
    // A failed decode clears the frame it was given, so decoding goes into next_ and frame_ keeps
    // the last good picture.
    Owned<AVFrame> frame_ = own(av_frame_alloc()), next_ = own(av_frame_alloc());
    double time_ = 0;
    Scaler scaler_;
};

class Sound final : public SoundReader {
public:
    Sound(const MediaSource& source, std::stop_token stop) : track_(source, AVMEDIA_TYPE_AUDIO, std::move(stop)) {}

    // Without a stated length this reads the whole stream and goes back to the start, so it is
    // best called before reading.
    double duration() override {
        const std::optional<double> stated = track_.stated_duration();
        return stated ? *stated : track_.measure_duration();
    }

    void seek(double time) override {
        constexpr double kRunUp = 0.15;  // a decoder's first frames after a seek are incomplete
        track_.seek(std::max(time - kRunUp, 0.0));
        // It may still hold samples from before the seek; the next read makes a new one.
        resampler_.reset();
    }

    std::optional<TimedSound> read() override {
        if (!track_.decode(*frame_)) return std::nullopt;
        prepare_resampler();
        // Samples left in the resampler come out first, so the piece begins earlier than its
        // frame: with 10 ms held back, a frame at 2.00 gives a piece at 1.99.
        const double held_back = static_cast<double>(swr_get_delay(resampler_.get(), kMixRate)) / kMixRate;
        TimedSound piece{track_.time_of(*frame_, next_time_ + held_back) - held_back};
        // This is an upper limit. The second resize cuts the piece to what was really converted,
        // counted in stereo pairs.
        piece.samples.resize(check(swr_get_out_samples(resampler_.get(), frame_->nb_samples), "convert the sound"));
        auto* into = reinterpret_cast<std::uint8_t*>(piece.samples.data());
        piece.samples.resize(
            check(swr_convert(resampler_.get(), &into, static_cast<int>(piece.samples.size()),
                              const_cast<const std::uint8_t**>(frame_->extended_data), frame_->nb_samples),
                  "convert the sound"));
        next_time_ = piece.time + static_cast<double>(piece.samples.size()) / kMixRate;
        return piece;
    }

private:
    /// A stream may change its form midway.
    void prepare_resampler() {
        const std::array form{frame_->format, frame_->sample_rate, frame_->ch_layout.nb_channels};
        // Stores the new form and compares the old one. The check of resampler_ covers the time
        // after a seek, when the form is the same but the resampler is gone.
        if (std::exchange(form_, form) == form && resampler_) return;
        AVChannelLayout from, stereo;
        av_channel_layout_default(&from, frame_->ch_layout.nb_channels);
        av_channel_layout_default(&stereo, 2);
        SwrContext* resampler = nullptr;
        check(swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, kMixRate, &from,
                                  AVSampleFormat(frame_->format), frame_->sample_rate, 0, nullptr),
              "convert the sound");
        resampler_.reset(resampler);
        check(swr_init(resampler), "convert the sound");
    }

    Track track_;
    Owned<AVFrame> frame_ = own(av_frame_alloc());
    Owned<SwrContext> resampler_;
    std::array<int, 3> form_{};
    double next_time_ = 0;
};

}  // namespace

std::unique_ptr<PictureReader> open_pictures(const MediaSource& source, std::stop_token stop) {
    return std::make_unique<Pictures>(source, std::move(stop));
}

std::unique_ptr<SoundReader> open_sound(const MediaSource& source, std::stop_token stop) {
    return std::make_unique<Sound>(source, std::move(stop));
}

}  // namespace tamri::ffmpeg
