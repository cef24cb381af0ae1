#pragma once

#include "controls/input_gate.hpp"
#include "controls/picker.hpp"
#include "controls/small_controllers.hpp"
#include "controls/toolbar.hpp"
#include "engine/ui/kit.hpp"
#include "viewer/camera_presets.hpp"
#include "viewer/loading_display.hpp"
#include "viewer/scene_start.hpp"

// The pieces of which every scene with a body in it is put together. "UI2" has them all; another scene takes those
// that it needs and adds its own. The structs only serve while a scene is being built: keep Handles, not them.
namespace tamri {

class EnglishSpeak;

/// The height of the bar of `add_selection_bar`: a toolbar of icon buttons.
inline constexpr float kSelectionBarHeight =
    ui::theme::kIconButtonSize.y + 2 * (ui::theme::kRadius - ui::theme::kSmallRadius);

/// The orbit rig with the controllers that turn, pick and start the scene. It has no interface.
struct ModelView {
    Camera& camera;
    XT_MouseFollowRotation& gate;
    CameraPresets& presets;
    XT_TouchContorl& picker;
    XT_AllButton& toolbar;
    ChooseModel& start;
};
ModelView build_model_view();

/// A model view with the least interface that a scene needs: the title, a way back, and the loading display.
struct ModelScene : ModelView {
    Node& canvas;     ///< "MainUICanvas"
    Node& controls;   ///< fills the screen; what is put here is hidden while the scene loads
    Node& top_right;  ///< a row for up to three icon buttons
    Node& left;       ///< a grid for up to six tools
    Node& windows;    ///< for sheets and dialogs, above the controls
    MoudleController& keys;
    UiANIMA& clean_view;

    Node* more_tools = nullptr;  ///< a grid in the sheet of `add_more_sheet`

    /// Has `node` go while the pen is out or the learner has cleared the view.
    void hide_when_busy(Node& node);
    /// An icon button in the "more" sheet, which closes when it is pressed.
    ui::Widget<ui::Button> add_more_tool(const std::string& name, ui::Face face, ui::Action action);
};
ModelScene build_model_scene();
/// The pen and its bar, which every such scene has, since the host may take it out in any of them.
void build_pen(ModelScene& scene);

// Each of these adds a piece with its controllers, in the order in which "UI2" does.

/// The picked structure's names and note along the bottom edge.
void add_info_panel(ModelScene& scene);
/// Hide, fade, isolate and their "others" forms, riding on the info panel; and the switch that clears the view.
void add_selection_bar(ModelScene& scene);
void add_undo_button(ModelScene& scene);
/// "ResetButton".
void add_reset_button(ModelScene& scene);
/// Multi-selection and split mode, and the label that names the mode.
void add_mode_buttons(ModelScene& scene);
/// The button that takes the pen out.
void add_pen(ModelScene& scene);
void add_layer_menu(ModelScene& scene);
void add_mini_map(ModelScene& scene);
void add_search(ModelScene& scene);
void add_help(ModelScene& scene);
/// The sheet with the camera's presets and the switches.
void add_more_sheet(ModelScene& scene);
/// Cursor, drag pointer and explode, in that sheet.
void add_pointer_tools(ModelScene& scene);
void add_name_plates(ModelScene& scene);
/// Needs the info panel, the selection bar and the reset button.
void add_quiz(ModelScene& scene);
void add_bookmarks(ModelScene& scene);
/// A screenshot for the host, from the "more" sheet or the pen's bar.
void add_sharing(ModelScene& scene);
void add_gif_recorder(ModelScene& scene);
void add_ar_loader(ModelScene& scene);
/// The button in the info panel that speaks the English name.
void add_pronunciation(ModelScene& scene);

/// All of the above.
ModelScene build_full_model_scene();
/// Bone landmarks and cross-sections, which only "UI2" has.
void add_clinical_views(ModelScene& scene);

/// The scene's speaker of English names, with a button for `play` at that place in a row.
EnglishSpeak& add_speaker(Node& header, int place, void (EnglishSpeak::*play)());
/// The mini-map's parent, which can hide it without changing the learner's choice.
Node& mini_map_holder(ModelScene& scene);
/// A line of text at the bottom of the screen, which follows `text` and is hidden while that is empty.
void add_caption(Node& parent, const std::string& name, std::function<ui::Phrase()> text);
/// Keeps a node on for as long as something holds.
void show_while(Node& node, std::function<bool()> holds);
/// Keeps a button's "on" look in step with a state that others change too.
void show_state(ui::Button& button, std::function<bool()> is_on);

}  // namespace tamri
