#pragma once

#include <memory>

#include "engine/media/encoding.hpp"
#include "engine/scene/task.hpp"

namespace tamri {

/// Makes an animated GIF on a worker while its pictures are still coming, each with a palette of its own.
/// Destroying it gives the GIF up, and leaves no file. Main thread only.
class GifEncoder {
public:
    explicit GifEncoder(const GifSettings& settings);
    ~GifEncoder();
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    /// Queues the next frame, which is scaled to the GIF's size. Returns false, and leaves it out, while the frames
    /// that wait already take 100 MB.
    bool add(Image picture);
    /// The share of the added frames that has been encoded, from 0 to 1.
    float progress() const;
    /// Waits for the remaining frames and writes the file. Throws Error if that or the encoding failed.
    Task<> save(std::filesystem::path path);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace tamri
