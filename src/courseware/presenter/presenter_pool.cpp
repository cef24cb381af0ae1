#include "courseware/presenter/presenter_pool.hpp"

#include <algorithm>
#include <filesystem>

#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "courseware/presenter/home_page.hpp"
#include "courseware/presenter/package.hpp"
#include "data/files.hpp"
#include "data/old_package/old_package.hpp"

namespace tamri {

using Home = PPTHomePageController;

void PresenterPool::PPTInit() {
    PPTResourcePool::PPTInit();
    initProgress({"资源解析中......", "Unpacking the lesson..."});
    run(open_package(std::exchange(isSkipUnzip, false)));
}

Task<> PresenterPool::open_package(bool unpacked) {
    const auto report = [this](float share) { sp->current_progress = share; };
    try {
        if (!unpacked) {
            Tamri_DirFiles::DelectDir(Home::TempFilePath);
            co_await Tamri_DirFiles::UnZipAsync(Home::tmpSelectPath, Home::TempFilePath, report, true);
        }
        PPTGlobal::PPTPath = claim_unpacked_lesson(unpacked ? Home::currentFilePath : Home::tmpSelectPath) + "/";
        unzipProgress(1);
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo(failure.what());
        sp->CloseProgress();
        homePage->set_active(true);
        node().require<Home>().report_failure();
    }
}

Task<> PresenterPool::load_course() {
    if (!open_document(kCourseDocument)) co_return sp->CloseProgress();
    for (Slide& slide : slideDoc.slides) guarded("reading an old animation", [&] { replace_flat_animation(slide); });
    co_await load_models();

    initProgress({"正在准备课件...", "Preparing the pages..."});
    for (int page = 1; page <= PPTGlobal::SLIDE_SUM; ++page) {
        co_await build_page(page);
        sp->current_progress = static_cast<float>(page) / static_cast<float>(PPTGlobal::SLIDE_SUM);
    }
    co_await real_seconds(0.01f);
    node().send("ControllerInit");
    sp->CloseProgress();
}

void PresenterPool::replace_flat_animation(Slide& slide) {
    const std::string data = old_package_data();
    if (!slide.me || !std::filesystem::exists(data)) return;
    const ModelElement& model = *slide.me;
    if (TamriOldLitdbTools::readLiteDbNoInfo(data, model.modelId) != "PPTAnimation2D") return;

    VideoElement video{static_cast<const ElementBaseClass&>(model), /*isPlayAudio=*/true, /*isLoop=*/true};
    video.id = static_cast<int>(slide.videos.size());
    video.fileName = model.modelId + ".mp4";
    loadMp4s.push_back(page_file(slide.pageNum, video.fileName));
    TamriOldLitdbTools::get2d(data, old_package_password(), model.modelId,
                              PPTGlobal::PPTPath + std::to_string(slide.pageNum));
    slide.videos.push_back(std::move(video));
    std::ranges::sort(slide.videos, {}, &VideoElement::appearTime);
    slide.me.reset();
}

void PresenterPool::on_destroy() {
    PPTResourcePool::on_destroy();
    for (const std::string& video : loadMp4s) Tamri_DirFiles::DelFile(video);
}

}  // namespace tamri
