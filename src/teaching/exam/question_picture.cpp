#include "teaching/exam/question_picture.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/http.hpp"
#include "data/safe_path.hpp"
#include "engine/base/text.hpp"
#include "teaching/exam/exam_state.hpp"

namespace tamri {

void PictureControl::initImage(const std::string& url) {
    stop();
    obj->set_active(true);
    DebugLog::DebugLogInfo(url);
    if (contains(url, "http")) {
        download_ = run(download(url));
    } else if (!show([&] { return read_file(path_inside(PublicClass::filePath, url)); })) {
        show_missing();
    }
}

Task<> PictureControl::download(std::string url) {
    const HttpResponse reply = co_await fetch(WebRequest::get(std::move(url)));
    if (!reply.ok() || !show([&] { return Bytes(reply.Data.begin(), reply.Data.end()); })) show_missing();
}

void PictureControl::show_missing() {
    obj->set_active(true);
    missing_hint->set_active(!show([] { return read_file(GlobalVariable::missingPicPath()); }));
}

bool PictureControl::show(const std::function<Bytes()>& read) try {
    image->set_texture(load_texture(read()));
    return true;
} catch (const Error& failure) {
    DebugLog::DebugLogInfo(failure.what());
    return false;
}

void PictureControl::stop() {
    download_.cancel();
    image->set_texture(nullptr);
    missing_hint->set_active(false);
    obj->set_active(false);
}

}  // namespace tamri
