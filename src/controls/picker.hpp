#pragma once

#include <sigc++/signal.h>
#include <optional>
#include <string>

#include "core/records.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

class Model;

/// Marks a label of a label model, on its node or below, with the texts of the structure that it points at.
class LabelTexts : public Component {
public:
    std::optional<ModelInfo> Info;
};

/// How a label was picked: on the model, or in the list.
enum class TouchRotationModel { fingerTouch, signTouch };

/// Turns taps on the model view into selections, fills the info panel and tells the host. It sits on the main camera.
class XT_TouchContorl : public Component {
public:
    static inline Handle<XT_TouchContorl> Instance;
    /// The longest time from a tap on a structure to the next that makes the two a double tap.
    static constexpr float kDoubleTapGap = 0.3f;

    // Set by the scene. All but `Chinese`, `Explain` and `expPanel` are optional.
    Handle<ui::Label> Chinese, English, Explain;
    Handle<Node> expPanel;
    Handle<Node> littlemapObject;
    Handle<ui::Label> Sign_Chinese, Sign_English, Sign_Note;
    Handle<Node> SignExplain, SignListPanel;
    Handle<Camera> UI2Camera;  ///< with `UI2Texture`, where a lesson page shows the model view
    Handle<ui::Box> UI2Texture;
    Handle<ui::Control> zhenjiuButton;  ///< cannot be pressed while the camera flies to a structure

    bool isacuSkin = true;            ///< taps on structures are taken
    bool isBone = true;               ///< taps on empty space are taken
    bool isAtlasModelRotate = false;  ///< the camera turns to a label, and no taps are taken

    /// What the main camera and the interface's camera saw under the pointer at the latest press or release.
    std::optional<RayHit> RayInfo, RayInfo2;

    /// The texts of a structure are about to be shown, whether or not it is selected.
    sigc::signal<void(const std::string& name)> showing_structure;
    /// Just before the host hears of a pick. The name is "" when the tap selected nothing.
    sigc::signal<void(const std::string& name)> picked;

    void awake() override;
    void start() override;
    void update() override;
    void late_update() override;

    /// Shows a structure's texts and tells the host; null empties and hides the panel. Afterwards the panel follows
    /// the selection: while it shows a structure, it shows the one selected last, or blank texts once none is, however
    /// the selection changed (undo, reset, a restore, a tap on empty space, the host).
    void GiveUiValue_new(Model* model);
    /// Flies the camera to `current`.
    void FocusModel(Node& current);
    void ChooseMainModel(Node& current);
    void changcamera();
    void toggleExpPanel();
    /// A structure was tapped a moment ago, and a second tap now would be a double tap on it.
    bool awaits_second_tap() const;

    /// Tints a label, and shows its texts in the label panel.
    void ChooseSignModel(Node& current, TouchRotationModel touchmodel);
    void GiveSignInfo_mobile(Node& label);
    /// Shows a label's texts in the info panel instead.
    void GiveSignInfo(Node& label);

    void Init_UI();
    /// Where `UI2Texture` lies, in fractions of the screen.
    Rect getCamRect() const;
    /// Scrolls a text back to its beginning.
    static void RestContent(Node& text);

private:
    /// Turns the camera to face the label, and takes no taps meanwhile.
    void turn_to_label(const Node& label);
    /// Counts while it runs, stops by itself at its limit, and reads 0 from the frame after it stopped.
    struct Timer {
        float limit;
        float time = 0;
        bool running = false;

        void advance(float delta);
    };

    bool takes_input() const;
    bool interface_has_pointer() const;
    void follow_travel();
    /// Only in the frame of a press or a release; returns whether it did.
    bool cast_rays();
    /// Times the press. Returns whether it has been released in place; PublicClass::CurrentFingerState says if quickly.
    bool follow_press();
    void tap_structure(Node& structure);
    void tap_empty_space();
    void tap_label();
    void show_texts(const ModelInfo& info);
    ModelInfo announce(const Model& model);
    void report_blank();
    void clear_panel();
    bool holds_texts() const;
    void follow_selection();

    Handle<Camera> UIcamera;
    Timer double_tap_timer_{0.6f};
    Timer press_timer_{10};
    Vec2 press_point_{0};
    bool became_gesture_ = false;
    bool isChangeCamera = false;
    MaterialPtr tempMaterial;
    /// The structure whose texts the panel shows; `shows_structure_` tells it apart from a structure that is gone.
    Handle<Model> shown_;
    bool shows_structure_ = false;
};

/// Tells the host "model", with a structure's texts.
void send_model_event(ModelInfo info);

/// Puts the mini-map's picture in the bottom left corner, `lift` (a fraction of the screen) above the edge.
void set_little_map_viewport(Node& little_map, float lift);

}  // namespace tamri
