/*
 * Holds what the label lists share: making, colouring and revealing rows, reading and gliding to
 * their camera poses, and filling the explanation panel. Rows keep their own pose, while the list
 * remembers the button that was coloured last.
 */
#include "modules/labels/label_list.hpp"

#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {

// The old pose is dropped first, so that a failure can't leave the row with the pose of earlier
// data.
void LabelRow::read_pose(const std::string& text) {
    m_params.reset();
    try {
        m_params = read_camera_pose(text);
    } catch (const Error& failure) {
        console_error(fmt::format("the camera pose of {}: {}", name(), failure.what()));
    }
}

void LabelRow::glide_to_pose() const {
    if (!m_params) return;
    SceneModels::SetSignPosition(PublicClass::Transform_parent, m_params->camera_pos, m_params->camera_parent_pos,
                                 m_params->camera_parent_rot);
}

void LabelList::mark_row(LabelRow& row) {
    // The old row is reset before the new one is coloured. In the other order, a second click on
    // the same row would end with it plain.
    if (lastLabel) lastLabel->set_tint(kPlainRow);
    lastLabel = row.node().require<ui::Button>();
    lastLabel->set_tint(kChosenRow);
}

Node& LabelList::make_row(const Prefab& row_template, Node& parent, ui::Phrase caption) {
    Node& row = row_template(parent);
    row.set_name(caption.chinese);
    // The Chinese caption stands in for a missing English one. The node's name is always the
    // Chinese one, which is what preselect compares.
    if (caption.english.empty()) caption.english = caption.chinese;
    row.require<ui::Button>().set_caption(std::move(caption));
    return row;
}

// Does nothing for a row without a scroll view above it or in a closed list.
void LabelList::reveal(Node& row) {
    auto* view = row.first_upwards<ui::ScrollView>();
    if (view && row.active_in_hierarchy()) view->reveal(row);
}

void LabelList::hide_tools(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        Node* tool = find_node(name, Inactive::Include);
        if (!tool) return DebugLog::DebugLogInfo("rightmenumanager error");
        tool->set_active(false);
    }
}

bool LabelList::model_view_pressed() {
    // What the pen draws over the model picks nothing, as with the viewer's own picking.
    return input().button_pressed(0) && Camera::main() && !XT_AllButton::isPrintMode &&
           !ChooseModel::CheckGuiRaycastObjects();
}

void show_sections(ui::Label& label, std::initializer_list<Section> sections) {
    std::string text;
    for (const auto& [heading, body] : sections) {
        if (!text.empty()) text += "\r\n";
        text += fmt::format("<size=48><color=#00FFFF>{}</color></size>：\r\n{}", heading, body);
    }
    label.set_text(text);
    // Comes after the new text is set, as the panel may still be scrolled down from a longer one.
    XT_TouchContorl::RestContent(label.node());
}

}  // namespace tamri
