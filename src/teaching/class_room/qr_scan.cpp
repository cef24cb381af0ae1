/*
 * Shows the camera's picture, tries to decode a frame at intervals, and enters the first code
 * found into the class panel as if it had been typed. showQrScanPanel starts the camera and the
 * scan task; hideQrScanPanel ends both, and is the common way out for success, failure and a
 * restart. Decoding runs on a worker, while the scene's nodes are touched only outside it.
 * ShowQRCode goes the other way and draws a text as a code.
 */
#include "teaching/class_room/qr_scan.hpp"

#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include "core/debug_log.hpp"
#include "core/settings.hpp"
#include "engine/os/permissions.hpp"
#include "engine/scene/workers.hpp"
#include "teaching/class_room/class_panel.hpp"

namespace tamri {
namespace {

constexpr float kIntervalStep = 0.1f;
constexpr float kLineStep = 10;
constexpr int kQuietModules = 3;
const std::string kLogMark(40, '!');

}  // namespace

void QRCode::showQrScanPanel() {
    // Ends an earlier scan first, so that a second call does not leave two cameras on the node.
    hideQrScanPanel();
    QrScanPanel->set_active(true);
    if (!os::may_use_camera(settings().camera)) return give_up({"相机授权失败！", "The camera may not be used."});

    m_webCameraTexture = node().add<CameraCapture>();
    listen(m_webCameraTexture->failed, [this](const std::string& reason) {
        DebugLog::DebugLogInfo("开启扫码失败！！！！！！" + reason);
        // The camera cannot be destroyed from within its own signal.
        scanning_.cancel();
        // Kept in scanning_ as well, so that hiding the panel before it runs also cancels the
        // message.
        scanning_ = after(0, [this] { give_up({"开启相机失败！", "The camera could not be started."}); });
    });
    m_cameraTexture->set_texture(m_webCameraTexture->texture());
    // Must come before capture(): if that signals a failure at once, the handler replaces this
    // task. Started afterwards, the scan would overwrite the handler's task and wait for a camera
    // that never gets ready.
    scanning_ = run(scan());
    m_webCameraTexture->capture(settings().camera);
    const int RotationAngle = m_webCameraTexture->rotation();
    DebugLog::DebugLogInfo(kLogMark + std::to_string(RotationAngle));
    m_cameraTexture->node().set_local_euler({0, 0, RotationAngle});
}

void QRCode::hideQrScanPanel() {
    QrScanPanel->set_active(false);
    scanning_.cancel();
    if (m_webCameraTexture) m_webCameraTexture->destroy_now();
}

void QRCode::give_up(ui::Phrase reason) {
    node().require<ClassPanelControll>().requestFailed(std::move(reason));
    hideQrScanPanel();
}

void QRCode::addTime(bool flag) {
    // The interval never falls below one step: shortening 0.1 leaves 0.1, so the scan keeps a
    // pause between attempts.
    m_delayTime = std::max(kIntervalStep, m_delayTime + (flag ? kIntervalStep : -kIntervalStep));
}

Task<> QRCode::scan() {
    co_await until([this] { return m_webCameraTexture->is_prepared(); });
    std::optional<std::string> code;
    while (true) {
        // The frame is taken here and captured by value, so the worker uses neither the camera nor
        // this component.
        code = co_await on_worker([frame = m_webCameraTexture->texture()->image()] { return decode(frame); });
        DebugLog::DebugLogInfo(fmt::format("{:.1f}", m_delayTime));
        if (code) break;
        co_await seconds(m_delayTime);
    }
    DebugLog::DebugLogInfo(kLogMark + *code);
    hideQrScanPanel();
    auto& classes = node().require<ClassPanelControll>();
    classes.inputClassId->set_text(*code);
    classes.addClass();
}

void QRCode::fixed_update() {
    if (!QrScanPanel->active()) return;
    const float bottom = -ui::Box::of(*Line->parent()).size().y;
    const float next = Line->local_position().y - kLineStep;
    // With a parent 200 high, the line goes down by 10 each step to -190; the next step would give
    // -200, so it starts again at 0.
    Line->set_local_position({0, next < bottom + kLineStep ? 0 : next, 0});
}

std::optional<std::string> QRCode::decode(const Image& picture) {
    if (picture.empty()) return std::nullopt;
    // The view only points at the pixels, so `picture` must outlive the call. RGBX means four
    // bytes to a pixel, the fourth being ignored.
    const ZXing::Result result =
        ZXing::ReadBarcode({picture.pixels.data(), picture.width, picture.height, ZXing::ImageFormat::RGBX},
                           ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? std::optional(result.text()) : std::nullopt;
}

Image QRCode::ShowQRCode(const std::string& text, int size) try {
    const ZXing::BitMatrix modules = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                         .setEncoding(ZXing::CharacterSet::UTF8)
                                         .setMargin(kQuietModules)
                                         .encode(text, size, size);
    // The measures come from the matrix and not from `size`, as the encoder returns a larger one
    // if the code and its margin need more room.
    Image image(modules.width(), modules.height(), colors::kWhite);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The matrix counts its rows from the top and the image from the bottom: at a height
            // of 100, row 0 goes to row 99.
            if (modules.get(x, y)) image.set(x, image.height - 1 - y, colors::kBlack);
        }
    }
    return image;
} catch (const std::invalid_argument& failure) {
    throw Error("the text makes no QR code: {}", failure.what());
}

}  // namespace tamri
