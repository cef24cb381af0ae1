#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace tamri {

/// Downloads one file on a worker and installs it by its suffix: ".assetbundle" goes into the archive store, ".zip" is
/// unpacked beside its path, and anything else is moved into place. Nothing appears there before it is complete,
/// nor anything that is not of the format that its name promises.
///
/// Main thread only. Exactly one callback runs, on the main thread, and it may destroy the job. None runs after `Close`
/// or once the job is destroyed, so keep the job for as long as the download is wanted.
class HttpDownLoad {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::exception&)>;

    HttpDownLoad() = default;
    ~HttpDownLoad();
    HttpDownLoad(const HttpDownLoad&) = delete;
    HttpDownLoad& operator=(const HttpDownLoad&) = delete;

    /// Starts the download, closing an earlier one; an empty callback leaves the earlier one in place. With
    /// `NameSubDir` a zip goes into a folder named by its file name up to the first ".". False, and no callback, if it
    /// cannot start.
    bool DownLoad(const std::string& downUrl, const std::string& savePath, Success callBack, Failure errorCallBack,
                  bool NameSubDir = false);

    /// From 0 to 1; a zip is at 0.5 when it has arrived.
    float progress() const;
    /// Cancels the download, which then ends in the failure callback.
    void StopThread();
    /// Cancels the download without a callback.
    void Close();

    /// The length that the server announces, or -1. It blocks, and throws Error.
    static std::int64_t GetLength(const std::string& url);

private:
    struct Transfer;

    std::shared_ptr<Transfer> transfer_;
    Success succes_method;
    Failure fail_method;
};

}  // namespace tamri
