/*
 * Implements the Codecs interface on FFmpeg, with helpers for errors, options, files in memory and
 * picture conversion. One Module object passes requests on to free functions of this namespace.
 * MemoryFile serves FFmpeg's I/O callbacks from a single position shared by reads, writes and
 * seeks, and Scaler reuses one context for both directions, so neither object can serve two
 * threads at once.
 */
#include "engine/media/ffmpeg/library.hpp"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>

namespace tamri::ffmpeg {
namespace {

constexpr int kIoBufferSize = 32 << 10;
constexpr int kBytesPerPixel = 4;

// FFmpeg may replace or free an I/O buffer itself, so it must come from its own allocator.
std::uint8_t* new_io_buffer() {
    return static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
}

// Size and format must be set before the buffer is asked for. Alignment 0 lets FFmpeg choose, so a
// row may be longer than its pixels need; go by linesize.
Owned<AVFrame> new_picture(int width, int height, AVPixelFormat format) {
    Owned<AVFrame> frame = own(av_frame_alloc());
    frame->width = width;
    frame->height = height;
    frame->format = format;
    check(av_frame_get_buffer(frame.get(), 0), "make a picture");
    return frame;
}

class Module final : public Codecs {
public:
    // Both calls act on the whole process, and run once because tamri_codecs keeps a single
    // Module.
    Module() {
        av_log_set_level(AV_LOG_QUIET);  // failures are thrown
        avdevice_register_all();
    }

    std::unique_ptr<PictureReader> open_pictures(const MediaSource& source, std::stop_token stop) const override {
        // Without the qualifier the name would find this member function instead of the free one.
        return ffmpeg::open_pictures(source, std::move(stop));
    }
    std::unique_ptr<SoundReader> open_sound(const MediaSource& source, std::stop_token stop) const override {
        return ffmpeg::open_sound(source, std::move(stop));
    }
    Bytes encode_sound(const Samples& sound, SoundFormat format) const override { return write_sound(sound, format); }
    Bytes encode_mp4(const Film& film) const override { return write_mp4(film); }
    std::unique_ptr<GifWriter> start_gif(const GifSettings& settings) const override {
        return ffmpeg::start_gif(settings);
    }
};

}  // namespace

// Passes results of zero and above through, so a call that returns a count can be wrapped in
// place.
int check(int result, std::string_view doing) {
    if (result >= 0) return result;
    char reason[AV_ERROR_MAX_STRING_SIZE];
    av_strerror(result, reason, sizeof reason);
    throw Error("Cannot {}: {}", doing, +reason);
}

Options::Options(std::initializer_list<std::pair<const char*, std::string>> options) {
    // The dictionary copies name and value, so the strings need not outlive this call. A repeated
    // name keeps its last value.
    for (const auto& [name, value] : options) av_dict_set(&dictionary_, name, value.c_str(), 0);
}

// The I/O context holds this object's address, so the object must stay where it is for as long as
// the context is used.
MemoryFile::MemoryFile(std::shared_ptr<const Bytes> bytes)
    : source_(std::move(bytes)),
      io_(own(avio_alloc_context(new_io_buffer(), kIoBufferSize, 0, this, read, nullptr, seek))) {}

MemoryFile::MemoryFile()
    : io_(own(avio_alloc_context(new_io_buffer(), kIoBufferSize, 1, this, nullptr, write, seek))) {}

// The flush brings in what still sits in the I/O buffer. The bytes are moved out, so call this
// once, after the last write.
Bytes MemoryFile::take_written() {
    avio_flush(io());
    return std::move(written_);
}

int MemoryFile::read(void* self, std::uint8_t* into, int size) {
    auto& file = *static_cast<MemoryFile*>(self);
    // This also covers a seek past the end. With 100 bytes and the position at 90, a request for
    // 32768 gives 10, and the next one gives the end of the file.
    if (file.position_ >= file.source_->size()) return AVERROR_EOF;
    const std::size_t count = std::min<std::size_t>(size, file.source_->size() - file.position_);
    std::copy_n(file.source_->begin() + file.position_, count, into);
    file.position_ += count;
    return static_cast<int>(count);
}

int MemoryFile::write(void* self, std::uint8_t* from, int size) {
    auto& file = *static_cast<MemoryFile*>(self);
    // Grows the file but never shortens it, so going back to patch a header keeps the rest: 4
    // bytes written at position 4 of 100 leave 100.
    file.written_.resize(std::max(file.written_.size(), file.position_ + size));
    std::copy_n(from, size, file.written_.begin() + file.position_);
    file.position_ += size;
    return size;
}

/// FFmpeg's buffering turns every other kind of seek into one from the start.
std::int64_t MemoryFile::seek(void* self, std::int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(self);
    // A query for the size leaves the position alone. A null source_ marks a file that is being
    // written.
    if (whence == AVSEEK_SIZE) return std::ssize(file.source_ ? *file.source_ : file.written_);
    if (whence != SEEK_SET || offset < 0) return AVERROR(EINVAL);
    file.position_ = offset;
    return offset;
}

void Scaler::prepare(glm::ivec2 from, int from_format, glm::ivec2 to, int to_format) {
    // The old context is released because the call either returns it or frees it and makes
    // another; keeping ownership here would free it twice.
    context_ = own(sws_getCachedContext(context_.release(), from.x, from.y, AVPixelFormat(from_format), to.x, to.y,
                                        AVPixelFormat(to_format), SWS_BICUBIC, nullptr, nullptr, nullptr));
}

void Scaler::convert(const AVFrame& frame, Image& image) {
    constexpr int kUnchanged = 1 << 16;
    prepare({frame.width, frame.height}, frame.format, {image.width, image.height}, AV_PIX_FMT_RGBA);
    const int* matrix = sws_getCoefficients(frame.colorspace);
    // Set on each conversion, since frames can differ in matrix and range and the context may be
    // new. The output has full range; brightness stays at 0, and contrast and saturation at 1.0 in
    // 16.16 fixed point.
    sws_setColorspaceDetails(context_.get(), matrix, frame.color_range == AVCOL_RANGE_JPEG, matrix, 1, 0, kUnchanged,
                             kUnchanged);
    // The scaler needs rows with room after their ends.
    const Owned<AVFrame> padded = new_picture(image.width, image.height, AV_PIX_FMT_RGBA);
    check(sws_scale(context_.get(), frame.data, frame.linesize, 0, frame.height, padded->data, padded->linesize),
          "convert a picture");
    const int row = image.width * kBytesPerPixel;
    image.pixels.resize(static_cast<std::size_t>(row) * image.height);
    // Drops the padding: an Image packs its rows tightly, so a width of 3 takes 12 bytes, whatever
    // linesize is.
    av_image_copy_plane(image.pixels.data(), row, padded->data[0], padded->linesize[0], row, image.height);
}

Owned<AVFrame> Scaler::convert(const Image& image, int width, int height, AVPixelFormat format) {
    if (image.empty()) throw Error("Cannot encode an empty picture");
    // RGB0 ignores the fourth byte, so transparent pixels are encoded with the colour they hold.
    prepare({image.width, image.height}, AV_PIX_FMT_RGB0, {width, height}, format);
    const int row = image.width * kBytesPerPixel;
    const Owned<AVFrame> padded = new_picture(image.width, image.height, AV_PIX_FMT_RGB0);
    av_image_copy_plane(padded->data[0], padded->linesize[0], image.pixels.data(), row, row, image.height);
    Owned<AVFrame> frame = new_picture(width, height, format);
    check(sws_scale(context_.get(), padded->data, padded->linesize, 0, image.height, frame->data, frame->linesize),
          "convert a picture");
    return frame;
}

}  // namespace tamri::ffmpeg

const tamri::Codecs* tamri_codecs() {
    // Built on the first call and kept until the process ends, so callers hold a plain pointer and
    // never delete it.
    static const tamri::ffmpeg::Module module;
    return &module;
}
