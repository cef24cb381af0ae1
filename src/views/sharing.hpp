#pragma once

#include <vector>

#include "engine/scene/node.hpp"

namespace tamri {

/// Hides those of some nodes that are shown, for as long as a picture of the screen takes.
class KeptOutOfPicture {
public:
    explicit KeptOutOfPicture(std::vector<Handle<Node>> nodes);
    void bring_back();

private:
    std::vector<Handle<Node>> hidden_;
};

/// Takes a picture of the whole screen, for the host to share.
class ShareController : public Component {
public:
    // Set by the scene.
    Handle<Node> SharePanel;
    Handle<Node> DrawLinePanel;             ///< the pen's tools, which are kept out of the picture
    std::vector<Handle<Node>> other_tools;  ///< and so are these
    Handle<Node> ShareUsed;                 ///< shown only in the picture

    /// Each shot replaces the last.
    static std::string picture_path();

    /// Takes the shot, and then tells the host "share".
    void StartShot();
    void SetSharePanel(bool open);
    void CancelBtn() { SetSharePanel(false); }

private:
    Task<> shoot(TaskHandle earlier);

    TaskHandle latest_;
};

}  // namespace tamri
