#pragma once

#include <array>
#include <map>
#include <unordered_map>

#include "data/records/modules.hpp"
#include "engine/render/material.hpp"
#include "modules/labels/label_list.hpp"

namespace tamri {

class AcupointTest;

/// What the rows of acupoints and of meridians share.
class AcupointRow : public LabelRow {
public:
    Handle<AcupointTest> test;

    void SetData(const AcupointInfo& info);
    void ChangeLabelCol();
    void OnClick() final;
    /// The point or meridian of the row.
    const AcupointInfo& info() const { return info_; }

private:
    virtual void mark(const AcupointInfo& info) = 0;

    AcupointInfo info_;
};

/// A row of the acupoint list.
class AcuElement : public AcupointRow {
    void mark(const AcupointInfo& point) override;
};

/// A row of the meridian list.
class MerElement : public AcupointRow {
    void mark(const AcupointInfo& meridian) override;
};

/// The kind "sign_acu": the points of some meridians as spheres on the body, with a list of points and one of
/// meridians. The meridians hang under the first child of the temporary model root, and their points under them.
class AcupointTest : public LabelList {
public:
    static inline Handle<AcupointTest> instance;

    // Set by the scene.
    Prefab sphere;                      ///< a ball of diameter 1 in its own space, without a collider
    Prefab acupoint_row, meridian_row;  ///< with an AcuElement, and with a MerElement
    Handle<Node> acuParent, merParent;  ///< hold the rows
    Handle<Node> showinfoBG;            ///< the bubble, anchored at its canvas's bottom left, with a text in it
    Handle<ui::Label> acuChName, acuCode, acuDes;
    Handle<Node> ExpPanel, MenuPanel, MerPanel;
    Handle<Node> i, ii;  ///< the buttons of the acupoint list and of the meridian list

    std::string db_path;
    std::vector<AcupointInfo> acuInfoList, jingluoInfoList;
    std::vector<Handle<AcuElement>> acuEleList;
    std::vector<Handle<MerElement>> merEleList;

    void awake() override;
    void start() override;
    void update() override;
    void late_update() override;

    void mark_point(const AcupointInfo& point);
    void mark_meridian(const AcupointInfo& meridian);
    static void ToNormalState(Material& material);
    static void ToSelectState(Material& material);

    /// Opens or closes the meridian list.
    void OpenSSPList() { MerPanel->set_active(!MerPanel->active()); }
    /// Of the children of the first child of `trans`, leaves only the named ones shown.
    static void SetSecondchildActived(Node& trans, const std::vector<std::string>& nameList);
    /// Writes the acupoints back to their table.
    void UpdateSSPTable();
    /// Shows every loaded structure.
    static void initSkin();

private:
    void read_points();
    std::vector<std::string> read_meridian_names() const;
    void build_lists();
    void add_point(const AcupointInfo& point, Node& place);
    Node* shown_object(const std::string& name) const;

    void tap(Vec2 point);
    void tap_sphere(Node& hit, const std::string& name);
    void unmark_all();
    void show_bubble(const std::string& text, Vec3 at);
    void explain(const AcupointInfo& point);

    std::unordered_map<std::string, Handle<Node>> objects_;   ///< the shown meridians and their points, by name
    std::vector<Handle<Node>> acuPosList;                     ///< the points that have a sphere
    std::map<std::array<float, 3>, std::string> acpoint_dic;  ///< their names, by their place in the world
    Handle<Node> lastSphere;
    Handle<ui::Label> showTxt;
    Vec3 objPos{0};  ///< what the bubble follows
};

}  // namespace tamri
