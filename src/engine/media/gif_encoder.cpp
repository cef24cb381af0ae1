/*
 * Encodes GIF frames in the background through a queue. The main thread adds pictures, and at most
 * one worker job at a time empties the queue into the writer. Saving waits until no job runs, then
 * finishes the file on a worker. Jobs share ownership of the state, so it outlives the GifEncoder
 * while one still runs.
 */
#include "engine/media/gif_encoder.hpp"

#include <deque>
#include <mutex>

#include "engine/base/error.hpp"
#include "engine/media/codecs.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

constexpr std::size_t kMostWaitingBytes = 100'000'000;

}  // namespace

struct GifEncoder::Shared {
    /// The worker's job, which ends when no frame waits.
    void encode_waiting() {
        std::unique_lock lock(mutex);
        // The lock is open during encoding, so that add and progress need not wait for it.
        while (!waiting.empty()) {
            const Image picture = std::move(waiting.front());
            waiting.pop_front();
            waiting_bytes -= picture.pixels.size();
            lock.unlock();
            encode(picture);
            lock.lock();
            ++encoded;
        }
        // Cleared under the same lock that saw the queue empty, so a frame added next starts a new
        // job and is not left lying.
        encoding = false;
    }

    void encode(const Image& picture) try {
        // After a failure the remaining frames are still taken and counted, but not encoded;
        // `write` throws the stored exception.
        if (failure) return;
        if (!writer) writer = codecs().start_gif(settings);
        writer->add(picture);
    } catch (...) {
        failure = std::current_exception();
    }

    void write(const std::filesystem::path& path, const std::stop_token& stop) {
        if (failure) std::rethrow_exception(failure);
        if (!writer) throw Error("A GIF needs at least one frame");
        // Takes the writer away, so a second save throws as if there were no frames.
        const Bytes file = std::exchange(writer, nullptr)->finish();
        if (!stop.stop_requested() && !given_up.stop_requested()) write_file(path, file);
    }

    GifSettings settings;
    std::stop_source given_up;

    // These belong to the job that runs.
    std::unique_ptr<GifWriter> writer;
    std::exception_ptr failure;

    std::mutex mutex;
    std::deque<Image> waiting;
    std::size_t waiting_bytes = 0;
    int added = 0, encoded = 0;
    bool encoding = false;
};

GifEncoder::GifEncoder(const GifSettings& settings) : shared_(std::make_shared<Shared>(settings)) {}

GifEncoder::~GifEncoder() {
    // Keeps a save under way from writing its file, unless that has already begun.
    shared_->given_up.request_stop();
    const std::lock_guard lock(shared_->mutex);
    shared_->waiting.clear();
}

bool GifEncoder::add(Image picture) {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->waiting_bytes + picture.pixels.size() > kMostWaitingBytes) return false;
    shared_->waiting_bytes += picture.pixels.size();
    shared_->waiting.push_back(std::move(picture));
    ++shared_->added;
    // Submits a job only if none is pending or running.
    if (!std::exchange(shared_->encoding, true)) {
        workers().submit([shared = shared_](const std::stop_token&) { shared->encode_waiting(); });
    }
    return true;
}

float GifEncoder::progress() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->added > 0 ? static_cast<float>(shared_->encoded) / shared_->added : 0;
}

Task<> GifEncoder::save(std::filesystem::path path) {
    // The state and path are parameters because a coroutine keeps its parameters, whereas captures
    // would die with the lambda.
    return [](std::shared_ptr<Shared> shared, std::filesystem::path path) -> Task<> {
        co_await until([shared] {
            const std::lock_guard lock(shared->mutex);
            return !shared->encoding;
        });
        co_await on_worker([shared, path](const std::stop_token& stop) { shared->write(path, stop); });
    }(shared_, std::move(path));
}

}  // namespace tamri
