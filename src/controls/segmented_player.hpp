#pragma once

#include <array>
#include <optional>

#include "engine/animation/players.hpp"
#include "engine/ui/controls.hpp"

namespace pugi {
class xml_node;
}

// The player for the animated models of old lesson packages.
namespace tamri {

/// A named stretch of a clip, in the unit of its description.
struct Segmentation {
    float start = 0;
    float end = 0;
    float count = 0;  ///< its share of the row of bars
    std::string name;
    std::string countString;  ///< the caption of its bar
};

/// Turns the view to six fixed directions. Each of its three buttons alternates between two opposite ones.
class Animation_MouseFollowRotation : public Component {
public:
    enum class Direction { Back, Forward, Right, Left, Up, Down };

    Handle<ui::Button> tod, lor, bof;
    std::array<ui::Face, 6> sprite;  ///< by Direction

    void TOD() { alternate(*tod, isd, Direction::Down, Direction::Up); }
    void LOR() { alternate(*lor, isr, Direction::Right, Direction::Left); }
    void BOF() { alternate(*bof, isb, Direction::Back, Direction::Forward); }
    void ChangeDirection(Direction direction);

private:
    void alternate(ui::Button& button, bool& turned, Direction first, Direction second);

    bool isd = false, isr = false, isb = false;
};

/// Plays one clip of a model from an old package: four passes on end, or a segment at a time. If the package cannot be
/// read the player stays empty, and its controls do nothing.
///
/// Times are in lengths of the clip. The view starts at the position and rotation of its node's parent.
class AnimationControl : public Component {
public:
    static constexpr int kPasses = 4;

    static inline Handle<AnimationControl> instance;
    /// Set before the player starts: the package's data file, its password, and the animation's id.
    static std::string url, pwd, aniNo;

    Handle<ui::Slider> animationSlider;
    Handle<ui::Label> namePrint;
    Handle<ui::Button> playOrParse, playOSP;
    ui::Face spritePlay, spriteParse;
    std::array<ui::Face, 2> POSP;  ///< continuous, segmented
    /// Those that lie on the background, and need a solid surface when it is light.
    std::vector<Handle<ui::Button>> images;
    Handle<Camera> background;
    Handle<Node> progressParent, segmentedParent;
    Prefab bar_template;     ///< with a Panel "Fill" and a Label "Count" below it
    Prefab button_template;  ///< with a Button and a SegmentedButton

    /// It is made hidden; null while the player is empty.
    Node* model() const { return anim ? &anim->node() : nullptr; }

    void PlayOrParse();
    void PlayContinuouslyORSegmentedPlayback();
    void DownUiSilder();
    void UpUiSilder() { onUISilder = false; }
    void sliderChange();
    /// Goes to the start of a segment; playing or pausing goes on.
    void SegmentedButton(int index);

    void on_enable() override { instance = this; }
    void start() override;
    void update() override;
    void late_update() override;
    void on_destroy() override;

private:
    struct Bar {
        float min = 0, max = 0;
        Handle<ui::Panel> fill;
    };

    void LoadXml();
    void set_up_camera(const pugi::xml_node& description);
    void set_background(std::string_view color);
    void add_segment(Segmentation segment);
    void LoadModels(const std::string& abObjName);

    float pass() const { return effective / total; }
    void set_playing(bool playing);
    void set_time(float time);
    void begin_next_pass();
    void handle_segment_ends();
    void show_progress();

    std::vector<Segmentation> list;
    std::vector<Bar> progress;
    Handle<ClipPlayer> anim;
    float total = 1;
    float effective = 1;  ///< the part of `total` that is played
    bool isPlay = false;
    bool isPlayContinuously = true;
    bool onUISilder = false;
    int m = -1;  ///< the last segment whose end has been handled
    int playCount = 0;
    /// Kept here, as the clip's seconds would not give a segment's bounds back exactly.
    float time_ = 0;
    std::optional<float> far_plane_before_;
};

/// A button that jumps to a segment.
class SegmentedButton : public Component {
public:
    int index = 0;

    void GoTo() const;
};

/// The player's panel, as a lesson's model page sees it.
class PPTAniPanelControl : public Component {
public:
    /// The controls lie in the viewport of the first, and show while it is on; the second draws the background.
    Handle<Camera> UICamera, UIBGCamera;

    /// The data file, the password and the animation's id.
    static void initAc(const std::array<std::string, 3>& param);
    /// Shows or hides the model from the next frame on, once there is one.
    void ToggleAniObj(bool active) { model_shown_ = active; }
    void DestroyPPTAniPanel();

    void update() override;

private:
    bool model_shown_ = false;
};

}  // namespace tamri
