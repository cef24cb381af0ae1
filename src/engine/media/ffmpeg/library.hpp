#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/base/error.hpp"
#include "engine/media/codecs.hpp"

// The codec module. It is not linked with the engine, and uses only what the engine's headers define.
namespace tamri::ffmpeg {

struct Free {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
    void operator()(AVFormatContext* format) const {
        format->iformat ? avformat_close_input(&format) : avformat_free_context(format);
    }
    void operator()(AVIOContext* io) const {
        av_freep(static_cast<void*>(&io->buffer));  // it takes the address of the pointer that it frees
        avio_context_free(&io);
    }
};

template <class T>
using Owned = std::unique_ptr<T, Free>;

/// Takes what FFmpeg has allocated. Throws Error if that is null.
template <class T>
Owned<T> own(T* object) {
    if (!object) throw Error("The codecs are out of memory, or lack a part");
    return Owned<T>(object);
}

/// Throws Error if `result` is one of FFmpeg's error codes.
int check(int result, std::string_view doing);

class Options {
public:
    Options(std::initializer_list<std::pair<const char*, std::string>> options = {});
    ~Options() { av_dict_free(&dictionary_); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    AVDictionary** get() { return &dictionary_; }

private:
    AVDictionary* dictionary_ = nullptr;
};

/// Lets FFmpeg read or write bytes in memory as if they were a file.
class MemoryFile {
public:
    /// For reading.
    explicit MemoryFile(std::shared_ptr<const Bytes> bytes);
    /// For writing.
    MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    AVIOContext* io() const { return io_.get(); }
    Bytes take_written();

private:
    static int read(void* self, std::uint8_t* into, int size);
    static int write(void* self, std::uint8_t* from, int size);
    static std::int64_t seek(void* self, std::int64_t offset, int whence);

    std::shared_ptr<const Bytes> source_;
    Bytes written_;
    std::size_t position_ = 0;
    Owned<AVIOContext> io_;
};

/// Brings pictures to another size and pixel format.
class Scaler {
public:
    /// To the size of `image`, whose pixels it makes.
    void convert(const AVFrame& frame, Image& image);
    Owned<AVFrame> convert(const Image& image, int width, int height, AVPixelFormat format);

private:
    void prepare(glm::ivec2 from, int from_format, glm::ivec2 to, int to_format);

    Owned<SwsContext> context_;
};

std::unique_ptr<PictureReader> open_pictures(const MediaSource& source, std::stop_token stop);
std::unique_ptr<SoundReader> open_sound(const MediaSource& source, std::stop_token stop);
Bytes write_sound(const Samples& sound, SoundFormat format);
Bytes write_mp4(const Film& film);
std::unique_ptr<GifWriter> start_gif(const GifSettings& settings);

}  // namespace tamri::ffmpeg
