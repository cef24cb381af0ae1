/*
 * Builds the table that ties each subject's tab, its kinds of content and the function that fills
 * its sheet together.
 */
#include "host/subjects/subjects.hpp"

namespace tamri::host {

// By this table "medical" belongs to Pathology, Structure, Search and Views, in that order.
// Pathology, Landmarks and TriggerPoints repeat the kinds that their sheets wait for in
// on_opening, so change both places together, or a sheet stays unfilled for the new kind.
std::vector<Subject> subjects() {
    const std::vector<std::string> models = {"model", "medical", "medical_part"};
    return {
        {"Pathology", {"healing", {"病变", "Cases"}}, {"medical", "medical_part"}, fill_pathology_sheet},
        {"Structure", {"touch_app", {"结构", "Structure"}}, models, fill_structure_sheet},
        {"Search", {"search", {"查找", "Find"}}, models, fill_search_sheet},
        {"Acupoints", {"timeline", {"经穴", "Points"}}, {"acu"}, fill_acupoint_sheet},
        {"Labels", {"label", {"标签", "Labels"}}, {"sign_new", "sign_acu"}, fill_labels_sheet},
        {"Views", {"bookmark", {"视图", "Views"}}, models, fill_views_sheet},
        {"Landmarks", {"push_pin", {"标志", "Marks"}}, {"model"}, fill_landmark_sheet},
        {"TriggerPoints", {"whatshot", {"触发点", "Points"}}, {"cfd", "new_cfd"}, fill_trigger_point_sheet},
        {"Teaching", {"school", {"教学", "Teach"}}, {"model"}, fill_teaching_sheet},
        {"Class", {"group", {"班级", "Class"}}, {kClassRoomKind}, fill_class_sheet},
        {"Help", {"help_outline", {"帮助", "Help"}}, {}, fill_help_sheet},
        {"Account", {"person", {"账号", "Account"}}, {}, fill_account_sheet},
        {"Messages", {"swap_horiz", {"消息", "Messages"}}, {}, fill_messages_sheet},
    };
}

}  // namespace tamri::host
