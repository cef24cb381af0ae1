/*
 * Runs each download as a job on a worker and reports the outcome on the main thread. DownLoad
 * submits a Transfer, whose run receives into a PendingFile, retries passing failures and installs
 * the result by suffix; finish is then posted to the main thread and calls a callback. The
 * Transfer is shared by the HttpDownLoad and the submitted work, so it lives on when the job
 * object is destroyed early. While the worker runs, the two sides meet only in the stop request
 * and the atomic progress.
 */
#include "data/download.hpp"

#include <atomic>
#include <condition_variable>

#include "core/debug_log.hpp"
#include "core/settings.hpp"
#include "data/file_format.hpp"
#include "data/files.hpp"
#include "data/http.hpp"
#include "data/path_lock.hpp"
#include "data/pending_file.hpp"
#include "data/zip.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

/// The share of a zip's progress that its transfer fills; unpacking fills the rest.
constexpr float kZipTransferShare = 0.5f;

/// A refusal stays a refusal; a broken connection or a troubled server may do better next time.
bool worth_another_try(const HttpResponse& response) {
    // If IsSuccess is set, a 404 meets none of the tests and is final, while a 503 is tried again.
    constexpr int kRequestTimeout = 408, kTooManyRequests = 429, kFirstServerError = 500;
    const auto status = response.StatusCode;
    return !response.IsSuccess || status == kRequestTimeout || status == kTooManyRequests ||
           status >= kFirstServerError;
}

// The predicate never holds, so only the end of the time or a stop request ends the wait, and a
// spurious wake does not.
void pause_unless_stopped(std::chrono::milliseconds duration, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, duration, [] { return false; });
}

}  // namespace

/// What the job and its worker share. The worker does `run`; the callbacks belong to the main thread.
struct HttpDownLoad::Transfer {
    void run(const std::stop_token& stop) {
        // A closed job for the same path may still be winding down.
        const PathGuard guard(savepath + std::string(kPendingSuffix));
        remove_leftovers(std::filesystem::path(savepath).parent_path());
        for (int attempt = 1;; ++attempt) {
            // Each attempt has its own file, so the pieces of a broken transfer do not end up
            // before those of the next.
            PendingFile file(savepath);
            const HttpResponse response = receive(file, stop);
            // An Error from installing leaves the loop: only the transfer is repeated.
            if (response.ok()) return install(file, stop);
            // Attempts count from 1, so with a limit of 3 the third failure throws without another
            // pause.
            if (stop.stop_requested() || attempt >= limits.download_attempts || !worth_another_try(response)) {
                throw Error("{}: {}", url, response.Error);
            }
            pause_unless_stopped(wall_time(limits.download_retry_pause), stop);
        }
    }

    HttpResponse receive(PendingFile& file, const std::stop_token& stop) {
        const auto write = [&](std::string_view piece, std::int64_t announced) {
            file.write(as_bytes(piece));
            expected = announced;
            // Without a positive announced length there is nothing to divide by, and the progress
            // stays where it is.
            if (announced > 0) report_received(static_cast<float>(file.size()) / static_cast<float>(announced));
            return true;
        };
        return fetch_streaming(url, wall_time(limits.download_stall), write, stop);
    }

    // Half of a zip gives a percent of 50 but a progress of 0.25; for another file the progress is
    // 0.5.
    void report_received(float share) {
        percent = static_cast<int>(share * 100);
        progress = is_zip() ? share * kZipTransferShare : share;
    }

    void install(PendingFile& file, const std::stop_token& stop) {
        // Fills the share also when no length was announced.
        report_received(1);
        DebugLog::DebugLogInfo(fmt::format("completed file percent:{}", percent));
        DebugLog::DebugLogInfo(fmt::format("bytes:{}::{}", file.size(), expected));
        // Comes before all the branches, so a file of the wrong format is refused before it is
        // stored, unpacked or moved.
        check_format(file.close(), savepath);
        if (suffix() == "assetbundle") {
            store_archive(file.close());
        } else if (is_zip()) {
            unpack(file.close(), stop);
        } else {
            remove_if_interrupted(savepath);
            file.commit();
        }
        progress = 1;
    }

    void store_archive(const std::string& received) const {
        for (const char* line : {"--ab file start  ", "-- ab thread started", "-- ab ss"}) DebugLog::DebugLogInfo(line);
        Tamri_DirFiles::SaveAbfile(received, savepath, false, true);
        DebugLog::DebugLogInfo("-- ab end");
    }

    void unpack(const std::string& received, const std::stop_token& stop) {
        DebugLog::DebugLogInfo("--unzip file start  ");
        const std::filesystem::path path = savepath;
        // For "dir/a.b.zip" the folder is "dir/a"; without the flag the empty name leaves it at
        // "dir".
        const std::string sub_folder = sameNameSubDir ? split(path.filename().native(), '.').front() : "";
        // Maps unpacking onto the second half: when half is unpacked, the progress is 0.75.
        const auto report = [this](float share) { progress = std::lerp(kZipTransferShare, 1.f, share); };
        install_package(received, path.parent_path() / sub_folder, report, stop);
    }

    // After Close both callbacks are empty, so a call that was already posted does nothing.
    void finish(const std::optional<Error>& failure) {
        // Taken out first, since a callback may close or destroy the job.
        const Success succeeded = std::exchange(on_success, {});
        const Failure failed = std::exchange(on_failure, {});
        if (!failure && succeeded) succeeded();
        if (failure && failed) failed(*failure);
    }

    std::string suffix() const { return Tamri_DirFiles::get_name_suffix(savepath); }
    bool is_zip() const { return to_lower(suffix()) == "zip"; }

    std::string url;
    std::string savepath;
    bool sameNameSubDir;
    // A copy made at the start, so the worker does not read the shared settings while it runs.
    TimeoutSettings limits;
    Success on_success;
    Failure on_failure;

    std::stop_source cancel;
    // Written by the worker while the main thread reads it. The percent and expected below are
    // used by the worker alone and need no such care.
    std::atomic<float> progress = 0;
    int percent = 0;
    std::int64_t expected = 0;
};

HttpDownLoad::~HttpDownLoad() {
    Close();
}

bool HttpDownLoad::DownLoad(const std::string& downUrl, const std::string& savePath, Success callBack,
                            Failure errorCallBack, bool NameSubDir) {
    // Happens before the checks, so an earlier download is closed even when the new one is
    // refused.
    Close();
    DebugLog::DebugLogInfo("-- download: " + downUrl + savePath);
    if (callBack) succes_method = std::move(callBack);
    if (errorCallBack) fail_method = std::move(errorCallBack);
    if (!is_web_address(downUrl) || !std::filesystem::path(savePath).has_filename()) return false;

    // The values are given by position and must follow the order of the fields. The callbacks are
    // copied, so that the members remain for a later call that passes none.
    transfer_.reset(new Transfer{downUrl, savePath, NameSubDir, settings().timeouts, succes_method, fail_method});
    transfer_->cancel = workers().submit([transfer = transfer_, &main_thread = workers()](const std::stop_token& stop) {
        std::optional<Error> failure;
        try {
            transfer->run(stop);
        } catch (const std::exception& caught) {
            DebugLog::DebugLogInfo(fmt::format("download fail:{}", transfer->percent));
            // Only the message is kept, since the caught exception is gone by the time the main
            // thread calls back.
            failure.emplace(caught.what());
        }
        main_thread.post([transfer, failure] { transfer->finish(failure); });
    });
    DebugLog::DebugLogInfo("-- downalod asy started");
    return true;
}

float HttpDownLoad::progress() const {
    return transfer_ ? transfer_->progress.load() : 0;
}

void HttpDownLoad::StopThread() {
    if (transfer_) transfer_->cancel.request_stop();
}

void HttpDownLoad::Close() {
    if (!transfer_) return;
    StopThread();
    // Stopping alone would still end in the failure callback. The transfer itself is kept, so
    // progress can still be asked.
    transfer_->on_success = nullptr;
    transfer_->on_failure = nullptr;
}

std::int64_t HttpDownLoad::GetLength(const std::string& url) {
    std::optional<std::int64_t> length;
    // Answering false at the first piece ends the transfer, so the body is not loaded in full.
    const auto note_and_end = [&](std::string_view, std::int64_t announced) {
        length = announced;
        return false;
    };
    const HttpResponse response = fetch_streaming(url, wall_time(settings().timeouts.blocking), note_and_end);
    // Ending early may itself count as a failure, so the response matters only when no length was
    // noted. A good response without any piece gives 0.
    if (!length && !response.ok()) throw Error("{}: {}", url, response.Error);
    return length.value_or(0);
}

}  // namespace tamri
