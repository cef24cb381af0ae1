/*
 * Lets the user pick named regions on the surface of structures, by a tap or from a list. The
 * tables give each structure a label texture, each label texture a mask, and each label the colour
 * that stands for its region. A tap reads a colour from the mask picker and compares it with the
 * labels' colours, while a row already knows its own; both then go through show_label. The tables
 * have to be read before the structures are dressed, since that step looks up its pictures in the
 * maps they fill.
 */
#include "modules/labels/mask_labels.hpp"

#include <set>

#include "core/debug_log.hpp"
#include "core/json.hpp"
#include "data/safe_path.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {

SharedApp SignNewTest::tmpApp;

namespace {

const PerRun kLessonContent{SignNewTest::tmpApp};

// A malformed colour becomes black, which show_label takes as having no region to highlight.
Color region_of(const SignNewInfo& label) {
    return read_region_color(label.r, label.g, label.b).value_or(colors::kBlack);
}

// An App that is not set names no row, so either of the two that ReadSgnTable compares may be
// null.
bool is_named_by(const SharedApp& app, const noun_no_info& row) {
    return app && app->app_id == row.noun_no;
}

}  // namespace

void SignNewElement::SetData(const SignNewInfo& info) {
    label_ = info;
    sgnCol = region_of(info);
    read_pose(info.camera_params);
}

void SignNewElement::OnClick() {
    ChangeLabelCol();
    DebugLog::DebugLogInfo(label_.sm_ch_name);
    test->show_label(label_, sgnCol);
    glide_to_pose();
}

void SignNewElement::ChangeLabelCol() {
    test->mark_row(*this);
}

// Also true without a current App, and when `tmpApp` names the content while the current App is of
// another kind.
bool SignNewTest::is_wanted() {
    return !PublicClass::app || PublicClass::kind_is("sign_new") || tmpApp;
}

void SignNewTest::awake() {
    instance = this;
    listen(ChooseModel::signals.label_jump,
           [this](const std::string& name) { preselect(sgnEleList, name, *sgnExpPanel); });
}

void SignNewTest::start() {
    if (!is_wanted()) return;
    hide_tools({"XiaoRen", "CursorModeCanvas", "RightMenuManager"});
    guarded("reading the labels", [this] {
        ReadSgnTable();
        GetModel();
    });
    PublicClass::appstate = App_State::Running;
}

void SignNewTest::ReadSgnTable() {
    const auto contents = read_table<noun_no_info>(kMainDatabase, [](const noun_no_info& row) {
        return is_named_by(PublicClass::app, row) || is_named_by(tmpApp, row);
    });
    if (contents.empty()) return console_error("noun_no_info has no labels for this content");

    // Has to come before read_texture_rows, which keeps only the textures that this map has a mask
    // for.
    guarded("text_pair_list",
            [&] { main_mask_dic = from_json_text<decltype(main_mask_dic)>(contents.front().text_pair_list); });
    read_texture_rows();

    // Whole ids are compared, so with "1,12" the label 2 is not taken.
    const auto ids = split(contents.front().sign_new_ids, ',');
    sgnInfoList =
        read_table<SignNewInfo>(kMainDatabase, [&](const SignNewInfo& row) { return std::ranges::count(ids, row.id); });
    // Gets one colour for each label, even a malformed one, because update() uses the same index
    // for both lists.
    sgnColList.clear();
    for (const SignNewInfo& label : sgnInfoList) {
        if (!read_region_color(label.r, label.g, label.b)) console_error("malformed colour of " + label.sm_ch_name);
        sgnColList.push_back(region_of(label));
    }
    build_rows();
}

void SignNewTest::read_texture_rows() {
    for (const GetTextureModelList& row : read_table<GetTextureModelList>()) {
        if (!main_mask_dic.contains(row.tex_name)) continue;
        for (const std::string& structure : split(row.model_list, ',')) {
            // A structure that is listed under several label textures keeps the first; the others
            // are only logged.
            if (!model_tex_dic.emplace(structure, row.tex_name).second) {
                DebugLog::DebugLogInfo(structure + "  repeat!!!!!!");
            }
        }
    }
}

/// A label may be several regions of one name; the first of them that has a pose stands for it in the list.
void SignNewTest::build_rows() {
    std::set<std::string> listed;
    for (const SignNewInfo& region : sgnInfoList) {
        if (!listed.insert(region.sm_ch_name).second) continue;
        const auto label = std::ranges::find_if(sgnInfoList, [&](const SignNewInfo& other) {
            return other.sm_ch_name == region.sm_ch_name && !other.camera_params.empty();
        });
        // A name of which no region has a pose gets no row, but its regions can still be picked on
        // the model, as update() goes through all the labels. With two regions of one name, the
        // first without a pose and the second with one, the only row shows the second.
        if (label == sgnInfoList.end()) continue;
        auto& row = add_row<SignNewElement>(*this, SGNElement, *sgnParent, {label->sm_ch_name, label->sm_en_name});
        row.SetData(*label);
        sgnEleList.emplace_back(row);
    }
}

TexturePtr SignNewTest::picture(const std::string& name) {
    // The empty entry is made before loading, so a picture that fails stays null in the map and is
    // neither tried nor logged again for the next structure that uses it.
    const auto [entry, is_new] = pictures_.try_emplace(name);
    if (!is_new) return entry->second;
    try {
        entry->second = load_texture(read_file(path_inside(PublicClass::sign_texture_path, name + ".png")));
    } catch (const Error& failure) {
        console_error(fmt::format("the label texture {}: {}", name, failure.what()));
    }
    return entry->second;
}

void SignNewTest::GetModel() {
    for (Model* structure : SceneModels::instance->Get_init_models()) {
        const auto found = model_tex_dic.find(structure->name());
        if (found == model_tex_dic.end()) continue;
        // at() finds its key, since read_texture_rows enters only textures that `main_mask_dic`
        // contains.
        const TexturePtr surface = picture(found->second), mask = picture(main_mask_dic.at(found->second));
        if (surface && mask) masks_.dress(*structure, surface, mask);
    }
}

void SignNewTest::update() {
    if (!model_view_pressed() || !is_wanted()) return;
    const auto hit = cast_ray(*Camera::main(), input().pointer());
    // A tap beside the model closes both panels, whereas one on a structure without a region under
    // the pointer leaves them as they are.
    if (!hit) {
        sgnExpPanel->set_active(false);
        sgnMenuPanel->set_active(false);
        return;
    }
    const auto chosCol = masks_.region_at(*hit);
    if (!chosCol) return;
    console_line(fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", chosCol->r, chosCol->g, chosCol->b, chosCol->a));
    for (std::size_t i = 0; i < sgnInfoList.size(); ++i) {
        if (!same_color(sgnColList[i], *chosCol)) continue;
        sgnExpPanel->set_active(true);
        sgnMenuPanel->set_active(false);
        show_label(sgnInfoList[i], *chosCol);
    }
}

void SignNewTest::show_label(const SignNewInfo& label, Color region) {
    sgnChName->set_text(label.sm_ch_name);
    sgnEnName->set_text(label.sm_en_name);
    show_sections(*sgnDes, {{"相关介绍", label.description}});
    masks_.choose(region);
    // For black the choice is still passed on to the picker, but the highlight colour is left
    // alone. For other regions a malformed highlight falls back to the common look.
    if (same_rgb(region, colors::kBlack)) return;
    masks_.highlight_with(read_region_color(label.high_r, label.high_g, label.high_b).value_or(kChosenRegionLook));
}

void SignNewTest::MenuReset() {
    const auto shown = SceneModels::instance->Get_init_models();
    // The first shown structure's parent stands for the whole group; with no structures the camera
    // stays.
    if (!shown.empty()) SceneModels::SetCameraPosition(shown.front()->node().parent(), Vec3(0), 0);
}

}  // namespace tamri
