#pragma once

#include <functional>
#include <string>

#include "engine/base/bytes.hpp"

namespace tamri {

/// Reads a lesson package of the old kind: a main DocumentDatabase without a password, a companion with one, and a key
/// file. Media are split, their first part in the companion and the rest in the main one. Any thread may use it.
struct TamriOldLitdbTools {
    /// The package's password; "" and a log line if it cannot be read.
    static std::string loadKeyDat(const std::string& record_file_path);

    /// The page type that the scene `id` of the main database `url` asks for: "PPTAnimation", "PPTAnimation2D",
    /// "PPTBookmark", or else, also after a logged failure, "PPTTamri".
    static std::string readLiteDbNoInfo(const std::string& url, const std::string& id);

    /// Writes the video of scene `id` as "<outpath>/<id>.mp4", if that scene is a 2D animation. Throws Error.
    static void get2d(const std::string& datPath, const std::string& key, const std::string& id,
                      const std::string& outpath);
    /// The same whatever the scene is. After a failure an older video is still there.
    static void LoadVideo(const std::string& url, const std::string& password, const std::string& sceneName,
                          const std::string& outpath);

    /// The path of the companion of the main database `url`.
    static std::string companion_of(const std::string& url);
    /// Both parts of the stored file `id`, joined; `between` is called when the first is read. Throws Error.
    static Bytes read_split_file(const std::string& url, const std::string& password, const std::string& id,
                                 const std::function<void()>& between = {});
};

}  // namespace tamri
