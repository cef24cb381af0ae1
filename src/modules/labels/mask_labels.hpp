#pragma once

#include <map>

#include "data/records/modules.hpp"
#include "modules/labels/label_list.hpp"
#include "modules/labels/mask_picking.hpp"

namespace tamri {

class SignNewTest;

/// A row of the list of mask labels.
class SignNewElement : public LabelRow {
public:
    Handle<SignNewTest> test;

    void SetData(const SignNewInfo& info);
    void OnClick() override;
    void ChangeLabelCol();

private:
    SignNewInfo label_;
    Color sgnCol = colors::kBlack;
};

/// The kind "sign_new": named regions on the surface of structures, picked by a tap or from a list.
class SignNewTest : public LabelList {
public:
    static inline Handle<SignNewTest> instance;
    /// Names the content while a lesson's model page shows it; the current App is then the lesson's.
    static SharedApp tmpApp;

    // Set by the scene.
    Prefab SGNElement;  ///< a row with a SignNewElement
    Handle<Node> sgnParent;
    Handle<ui::Label> sgnChName, sgnEnName, sgnDes;
    Handle<Node> sgnExpPanel, sgnMenuPanel;

    std::vector<SignNewInfo> sgnInfoList;
    std::vector<Handle<SignNewElement>> sgnEleList;

    void awake() override;
    void start() override;
    void update() override;

    void ReadSgnTable();
    /// Puts the labels on the structures that are shown at the start. One whose pictures are missing keeps its look.
    void GetModel();
    /// Opens or closes the list.
    void OpenSSPList() { sgnMenuPanel->set_active(!sgnMenuPanel->active()); }
    /// Frames the whole group again.
    void MenuReset();

    /// Shows the label's texts, and lights `region` up in the label's highlight.
    void show_label(const SignNewInfo& label, Color region);

private:
    static bool is_wanted();
    void read_texture_rows();
    void build_rows();
    TexturePtr picture(const std::string& name);

    MaskPicker masks_;
    std::vector<Color> sgnColList;                     ///< of `sgnInfoList`
    std::map<std::string, std::string> main_mask_dic;  ///< label texture to mask
    std::map<std::string, std::string> model_tex_dic;  ///< structure to label texture
    std::map<std::string, TexturePtr> pictures_;       ///< both kinds, each decoded once
};

}  // namespace tamri
