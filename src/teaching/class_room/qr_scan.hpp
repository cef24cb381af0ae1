#pragma once

#include "engine/media/video.hpp"
#include "engine/ui/graphics.hpp"

namespace tamri {

/// Reads a class code from a QR code in front of the camera, and has the class panel on its node look it up.
class QRCode : public Component {
public:
    Handle<Node> QrScanPanel;
    Handle<ui::Picture> m_cameraTexture;
    Handle<Node> Line;  ///< sweeps its parent from the top down

    float m_delayTime = 2;  ///< seconds between two attempts

    void showQrScanPanel();
    /// Also stops the camera.
    void hideQrScanPanel();
    /// Lengthens or shortens the interval by a step, from the next attempt on.
    void addTime(bool flag);

    /// `text` as a square QR code. Throws Error if it does not fit into one.
    static Image ShowQRCode(const std::string& text, int size);
    /// The text of the QR code in `picture`, if there is one. Any thread may call it.
    static std::optional<std::string> decode(const Image& picture);

    void fixed_update() override;

private:
    Task<> scan();
    void give_up(ui::Phrase reason);

    Handle<CameraCapture> m_webCameraTexture;
    TaskHandle scanning_;
};

}  // namespace tamri
