#pragma once

#include "courseware/elements/element.hpp"
#include "engine/ui/graphics.hpp"

namespace tamri {

/// An element that shows a picture file. The file is decoded on a worker, while earlier pages play.
class PictureController : public BaseController {
public:
    void Pause() override {}
    void Begin() override {}

protected:
    void initImage(const std::string& fileName);
    /// The picture, decoded now if the worker is not done. Null if the file is missing or damaged.
    const TexturePtr& picture();

private:
    std::string path_;  ///< empty once decoded
    TexturePtr picture_;
};

/// Shows a picture from its appear time to its end time.
class ImageController : public PictureController {
public:
    ImageElement* ie = nullptr;
    Handle<ui::Picture> img;

    void InitCompent(int page) override;
    void Init() override;
    void Do(float slideTime) override;
    void GoDie(float slideTime) override;
    void DoAnimation(const PPTAnimation& ani) override;
    void DoSort() override { sortAniList(*ie); }
    void QuicklyComeIntoBowl(const pugi::xml_node& page) override { write_times(page, "Images/Image", *ie); }

private:
    void show(bool shown);
    Task<> shake(int step_id);

    bool isShowing = false;  ///< stays set after the end time
};

/// Puts a picture behind the page, where it stays until another takes its place.
class BgController : public PictureController {
public:
    BackGroundElement* currentBge = nullptr;
    Handle<Node> background;  ///< shared by the page's backgrounds

    void InitCompent(int page) override;
    void Init() override;
    void Do(float slideTime) override;
    void GoDie(float slideTime) override;
    void DoAnimation(const PPTAnimation& ani) override;
    void DoSort() override { sortAniList(*currentBge); }
    void QuicklyComeIntoBowl(const pugi::xml_node& page) override;

private:
    ui::Picture& img() const { return background->require<ui::Picture>(); }
    void show();

    bool isBgShowing = false;
};

}  // namespace tamri
