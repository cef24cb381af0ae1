/*
 * Encodes pictures and sound into complete media files held in memory. A Container joins a muxer
 * with its encoders and needs a fixed order: add the streams, begin, encode frames, finish.
 * SoundTrack cuts samples into encoder-sized pieces, and Gif sends each picture through a filter
 * graph that gives it a palette before it is encoded. The functions at the end put these together
 * for sound files, MP4 and GIF.
 */
#include <algorithm>

#include "engine/media/ffmpeg/library.hpp"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

namespace tamri::ffmpeg {
namespace {

/// A media file in the making, in memory. The same frames always give the same bytes.
class Container {
public:
    explicit Container(const char* name) {
        AVFormatContext* format = nullptr;
        check(avformat_alloc_output_context2(&format, nullptr, name, nullptr), "make the container");
        format_.reset(format);
        format->pb = file_.io();
        format->flags |= AVFMT_FLAG_BITEXACT;
    }
    /// The GIF muxer holds one picture back, and lets go of it only when the file is ended.
    ~Container() {
        // Runs only if the header was written and finish did not get as far as the trailer. The
        // result is ignored, since a destructor must not throw.
        if (unfinished_) av_write_trailer(format_.get());
    }

    /// Gives the new stream's number. `set_up` fills in the encoder's parameters.
    int add_stream(const char* encoder_name, const std::function<void(AVCodecContext&)>& set_up) {
        const AVCodec* encoder = avcodec_find_encoder_by_name(encoder_name);
        if (!encoder) throw Error("This machine's FFmpeg has no encoder {}", encoder_name);
        AVCodecContext& codec = *encoders_.emplace_back(own(avcodec_alloc_context3(encoder)));
        codec.flags |= AV_CODEC_FLAG_BITEXACT;
        // Some containers keep the encoder's parameters in the file header instead of the stream,
        // and the encoder must know that before it is opened.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        set_up(codec);
        check(avcodec_open2(&codec, encoder, nullptr), "open the encoder");
        AVStream* stream = avformat_new_stream(format_.get(), nullptr);
        // Copied only after opening, because the encoder fills in some parameters then.
        check(stream ? avcodec_parameters_from_context(stream->codecpar, &codec) : AVERROR(ENOMEM), "add a stream");
        // Only a wish: the muxer may choose another base when the header is written, so encode
        // converts the stamps.
        stream->time_base = codec.time_base;
        // Streams and encoders are added in step, so this number also indexes encoders_.
        return stream->index;
    }

    int add_pictures(const char* encoder_name, Options options, glm::ivec2 size, int frame_rate, AVPixelFormat format) {
        return add_stream(encoder_name, [&](AVCodecContext& codec) {
            codec.width = size.x;
            codec.height = size.y;
            codec.pix_fmt = format;
            // One tick is one picture, so a frame's pts is simply its index.
            codec.time_base = {1, frame_rate};
            codec.framerate = {frame_rate, 1};
            // The search flag reaches options of the encoder itself, such as "preset" or
            // "gifflags".
            check(av_opt_set_dict2(&codec, options.get(), AV_OPT_SEARCH_CHILDREN), "set up the encoder");
        });
    }

    const AVCodecContext& encoder(int stream) const { return *encoders_[stream]; }

    void begin(Options options = {}) {
        check(avformat_write_header(format_.get(), options.get()), "begin the file");
        // Set only after the header has succeeded, as a trailer without a header is not allowed.
        unfinished_ = true;
    }

    /// Null ends the stream.
    void encode(int stream, const AVFrame* frame) {
        AVCodecContext* codec = encoders_[stream].get();
        check(avcodec_send_frame(codec, frame), "encode");
        // One frame may give no packet or several, so this takes packets until the encoder wants
        // more input or has ended.
        for (;;) {
            const int result = avcodec_receive_packet(codec, packet_.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
            check(result, "encode");
            // One tick of the encoder's time base, which is one picture.
            if (codec->codec_type == AVMEDIA_TYPE_VIDEO) packet_->duration = 1;
            // With 1/25 in the encoder and 1/12800 in the stream, stamp 3 becomes 1536.
            av_packet_rescale_ts(packet_.get(), codec->time_base, format_->streams[stream]->time_base);
            packet_->stream_index = stream;
            // Takes over the packet's data and leaves packet_ blank for the next round. It may
            // hold packets back to put the streams in order of time.
            check(av_interleaved_write_frame(format_.get(), packet_.get()), "write the file");
        }
    }

    Bytes finish() {
        // Encoders keep frames back, so each is drained before the trailer is written.
        for (int stream = 0; stream < std::ssize(encoders_); ++stream) encode(stream, nullptr);
        // Cleared first, so that the destructor does not write a second trailer if this one fails.
        unfinished_ = false;
        check(av_write_trailer(format_.get()), "end the file");
        return file_.take_written();
    }

private:
    // The muxer writes through this file's io, so it stands before format_ and outlives it.
    MemoryFile file_;
    Owned<AVFormatContext> format_;
    std::vector<Owned<AVCodecContext>> encoders_;
    Owned<AVPacket> packet_ = own(av_packet_alloc());
    bool unfinished_ = false;
};

/// Hands samples to a container in the pieces that its encoder wants.
class SoundTrack {
public:
    // Keeps references to both the container and the samples, which must outlive the track. The
    // stream is added here, so this has to come before Container::begin.
    SoundTrack(Container& container, const char* encoder_name, const Samples& sound)
        : container_(container), sound_(sound) {
        stream_ = container.add_stream(encoder_name, [&](AVCodecContext& codec) {
            constexpr int kBitsPerSample = 2;
            codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
            codec.sample_rate = sound.rate;
            codec.time_base = {1, sound.rate};
            // For example, 48000 Hz in stereo gives 192,000 bits a second.
            codec.bit_rate = std::int64_t{kBitsPerSample} * sound.rate * sound.channels;
            av_channel_layout_default(&codec.ch_layout, sound.channels);
        });
    }

    // Encodes whole pieces until `time` is reached, so it may run past it: at 48000 Hz, 0.04 s is
    // 1920 samples, and pieces of 1024 take it to 2048. Only the last piece of the sound may be
    // shorter. Calling it again goes on from there.
    void encode_until(double time) {
        const std::int64_t total = std::ssize(sound_.values) / sound_.channels;
        while (done_ < total && done_ < time * sound_.rate) {
            encode_piece(
                static_cast<int>(std::min<std::int64_t>(container_.encoder(stream_).frame_size, total - done_)));
        }
    }

private:
    void encode_piece(int count) {
        const Owned<AVFrame> frame = own(av_frame_alloc());
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = sound_.rate;
        frame->nb_samples = count;
        // Counts samples per channel, to match the time base of 1/rate.
        frame->pts = done_;
        av_channel_layout_default(&frame->ch_layout, sound_.channels);
        check(av_frame_get_buffer(frame.get(), 0), "make a piece of sound");
        // The source interleaves its channels, while the encoder wants one plane for each.
        // Dividing by 32768 maps 16384 to 0.5 and -32768 to -1.
        for (int channel = 0; channel < sound_.channels; ++channel) {
            auto* plane = reinterpret_cast<float*>(frame->data[channel]);
            for (int i = 0; i < count; ++i) plane[i] = sound_.values[(done_ + i) * sound_.channels + channel] / 32768.f;
        }
        container_.encode(stream_, frame.get());
        done_ += count;
    }

    Container& container_;
    const Samples& sound_;
    int stream_;
    std::int64_t done_ = 0;
};

class Gif final : public GifWriter {
public:
    explicit Gif(const GifSettings& settings) : settings_(settings) {
        build_filters();
        // With a palette for each frame, none can be stored as a difference from the last.
        container_.add_pictures("gif", {{"gifflags", "0"}, {"global_palette", "0"}}, {settings.width, settings.height},
                                settings.frame_rate, AV_PIX_FMT_PAL8);
        // The final delay is in hundredths of a second: 4 at 25 frames a second.
        container_.begin(
            {{"loop", std::to_string(settings.repeats)}, {"final_delay", std::to_string(100 / settings.frame_rate)}});
    }

    void add(const Image& picture) override {
        const Owned<AVFrame> frame = scaler_.convert(picture, settings_.width, settings_.height, AV_PIX_FMT_RGB32);
        frame->pts = count_++;
        filter(frame.get());
    }

    Bytes finish() override {
        // Null ends the graph's input and brings out the pictures it still holds, which must reach
        // the encoder before the container is finished.
        filter(nullptr);
        return container_.finish();
    }

private:
    void build_filters() {
        constexpr int kFinestQuality = 50, kColorsLostPerStep = 2;
        // Up to quality 50 the palette has 256 colors; above that it shrinks, to 206 at 75 and 156
        // at 100.
        const int colors = 256 - std::clamp(settings_.quality - kFinestQuality, 0, 50) * kColorsLostPerStep;
        // Each picture is split in two: one copy yields a palette, the other is drawn with it. The
        // names after the @ signs are those that `filter` looks up, and size, format and time base
        // must match the frames that `add` sends.
        const std::string description = fmt::format(
            "buffer@in=video_size={}x{}:pix_fmt={}:time_base=1/{},split[picture][sample];"
            "[sample]palettegen=stats_mode=single:reserve_transparent=0:max_colors={}[palette];"
            "[picture][palette]paletteuse=new=1:dither={},buffersink@out",
            settings_.width, settings_.height, int{AV_PIX_FMT_RGB32}, settings_.frame_rate, colors,
            settings_.quality <= kFinestQuality ? "sierra2_4a" : "bayer:bayer_scale=4");
        // Takes effect only if set before parsing adds the filters.
        graph_->nb_threads = 1;
        check(avfilter_graph_parse_ptr(graph_.get(), description.c_str(), nullptr, nullptr, nullptr), "set up the GIF");
        check(avfilter_graph_config(graph_.get(), nullptr), "set up the GIF");
    }

    void filter(AVFrame* frame) {
        // Takes over the frame's data, so the caller's frame is empty afterwards.
        check(av_buffersrc_add_frame(avfilter_graph_get_filter(graph_.get(), "buffer@in"), frame), "make a palette");
        for (;;) {
            const Owned<AVFrame> indexed = own(av_frame_alloc());
            const int result =
                av_buffersink_get_frame(avfilter_graph_get_filter(graph_.get(), "buffersink@out"), indexed.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
            check(result, "make a palette");
            container_.encode(0, indexed.get());
        }
    }

    GifSettings settings_;
    Container container_{"gif"};
    Owned<AVFilterGraph> graph_ = own(avfilter_graph_alloc());
    Scaler scaler_;
    std::int64_t count_ = 0;
};

/// Enough for the index of an MP4 file, so that it can stand before the data.
std::size_t index_size(const Film& film) {
    // The space is reserved before the real size is known, so this is an estimate: 250 frames and
    // 480,000 sound values give 4096 + 48 * (250 + 468) = 38,560 bytes.
    constexpr std::size_t kFixed = 4096, kPerPacket = 48, kSamplesPerPacket = 1024;
    return kFixed + kPerPacket * (film.frame_count + film.sound.values.size() / kSamplesPerPacket);
}

}  // namespace

Bytes write_sound(const Samples& sound, SoundFormat format) {
    // Any format other than Mp3 becomes Ogg Vorbis here.
    const bool mp3 = format == SoundFormat::Mp3;
    Container container(mp3 ? "mp3" : "ogg");
    SoundTrack track(container, mp3 ? "libmp3lame" : "libvorbis", sound);
    container.begin();
    // The extra second keeps rounding from cutting off the end; encoding stops at the last sample
    // anyway.
    track.encode_until(sound.duration() + 1);
    return container.finish();
}

Bytes write_mp4(const Film& film) {
    Container container("mp4");
    const int pictures = container.add_pictures(
        "libx264",
        {{"preset", "veryfast"}, {"threads", "2"}, {"colorspace", "smpte170m"}, {"g", std::to_string(film.frame_rate)}},
        {film.width, film.height}, film.frame_rate, AV_PIX_FMT_YUV420P);
    std::optional<SoundTrack> sound;
    // Without samples the film gets no sound stream at all.
    if (!film.sound.values.empty()) sound.emplace(container, "aac", film.sound);
    container.begin({{"moov_size", std::to_string(index_size(film))}});

    Scaler scaler;
    for (int index = 0; index < film.frame_count; ++index) {
        const Owned<AVFrame> frame = scaler.convert(film.picture(index), film.width, film.height, AV_PIX_FMT_YUV420P);
        frame->pts = index;
        container.encode(pictures, frame.get());
        // Sound follows up to the end of each picture, so the muxer has little to hold back. Sound
        // after the last picture is left out, apart from the rest of a piece.
        if (sound) sound->encode_until((index + 1.0) / film.frame_rate);
    }
    return container.finish();
}

std::unique_ptr<GifWriter> start_gif(const GifSettings& settings) {
    // The rate is used as a divisor and in the time base.
    if (settings.frame_rate <= 0) throw Error("A GIF needs a frame rate");
    return std::make_unique<Gif>(settings);
}

}  // namespace tamri::ffmpeg
