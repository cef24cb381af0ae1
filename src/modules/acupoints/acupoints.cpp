// acuTEST: its start, its tables, and the small steps that its other sides share.
#include "modules/acupoints/acupoints.hpp"

#include <algorithm>
#include <ranges>

#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/repository.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "modules/acupoints/world_text.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {

void acuTEST::awake() {
    Instance = this;
    // The model is not built with the scene but only when the signal asks for it.
    listen(ChooseModel::signals.acupoints_wanted, [this] { acuinit(); });
}

void acuTEST::start() {
    const auto row = structure_row(PublicClass::app->app_id);
    // The button is hidden for content that has no row or whose row has no camera distance.
    if (!row || row->cameraDistance.empty()) show_if_present(neibuBtnGo, false);
}

// take_model() has to come first, because lines and points are looked up in the register it
// creates. The flag isinitdown is set last, once everything is in place.
void acuTEST::ACUInit() {
    isyincangMuscle = true;
    XT_TouchContorl::Instance->isacuSkin = false;
    if (whole_body()) {
        enable(xuemingBtn, false);
        show_if_present(changeJingLuoBtn, true);
    }
    take_model();

    const std::string& content = PublicClass::app->app_id;
    // All rows are kept, not just those of this content, because line_of() and points_of() search
    // them later for other owners.
    line_rows_ = read_table<AcuLine>();
    for (const AcuLine& row : line_rows_) {
        // A row of other content, or one whose line the model lacks, is passed over.
        Node* line = row.no == content ? first_named(ACUControll::instance->allLine, row.line) : nullptr;
        if (!line) continue;
        DebugLog::DebugLogInfo(row.line);
        acuLine.emplace_back(line);
    }
    point_rows_ = read_table<AcuNounSubmodel>();
    for (const AcuNounSubmodel& row : points_of(content)) {
        // Guarded one by one, so that a faulty point does not keep the others from being shown.
        guarded("showing the point " + row.qiu, [&] { take_point(row); });
    }
    jingluo->child(1).set_active(true);
    show_all(acuLine, true);

    // Off until collect_covering_structures() finds something to hide; for the whole body it stays
    // off.
    enable(YincangBut, false);
    if (!whole_body()) collect_covering_structures();
    isinitdown = true;
}

void acuTEST::take_model() {
    xuemai = acuProfeb();
    // The lists copied below are filled in the register's awake(), which has to have run by then.
    // It reads the tree under its own node, so it goes on the model's root.
    const ACUControll& registry = xuemai->add<ACUControll>();
    jingluo = xuemai->child(0);
    chiduModel = xuemai->child(2);
    jiegouModel = xuemai->child(3);
    chiduModel->set_active(false);
    jiegouModel->set_active(false);
    chidus = registry.allChiDu;
    biaozhus = registry.allBiaoJi;
    daAcuLine = registry.highlighted_lines;
}

void acuTEST::take_point(const AcuNounSubmodel& row) {
    constexpr int kLabels = 2;
    const ACUControll& registry = *ACUControll::instance;
    Node* point = first_named(registry.allAcu, row.qiu);
    if (!point) return console_warning("the acupoint model has no point " + row.qiu);

    Node& sphere = point->child(0);
    Node& board = point->child(1);
    const AcuPointInfo& info = sphere.require<AcuPointInfo>();
    const auto labels = point->all_in_tree<WorldText>(Inactive::Include);
    // The first two labels keep their Chinese text and get the point's code as the other language;
    // any further ones stay as they are.
    for (WorldText* label : labels | std::views::take(kLabels)) label->set_text({label->text().chinese, info.code});
    board.set_active(false);
    sphere.set_active(true);
    point->set_active(true);
    paint_normal(info);

    // Board and sphere are entered together, so the same index in `sbgs` and `qiu` means the same
    // point. That does not hold for `zhens`, where a point without a needle leaves no gap.
    sbgs.emplace_back(board);
    qiu.emplace_back(sphere);
    if (Node* needle = first_named(registry.allZhen, row.zhen)) zhens.emplace_back(needle);
}

// Each id text is treated as a whole: points with "5,7", "5,7" and an empty text give the single
// entry "5,7".
void acuTEST::collect_covering_structures() {
    for (const Node* sphere : qiu) {
        const std::string& ids = sphere->require<AcuPointInfo>().yincang;
        if (!ids.empty() && std::ranges::count(yincanglis, ids) == 0) yincanglis.push_back(ids);
    }
    if (!yincanglis.empty()) enable(YincangBut, true);
}

bool acuTEST::whole_body() {
    // False as well while no content is chosen.
    return PublicClass::app && PublicClass::app->app_id == kWholeBody;
}

std::vector<AcuNounSubmodel> acuTEST::points_of(const std::string& owner) const {
    std::vector<AcuNounSubmodel> rows;
    std::ranges::copy_if(point_rows_, std::back_inserter(rows), [&](const auto& row) { return row.no == owner; });
    return rows;
}

std::optional<AcuLine> acuTEST::line_of(const std::string& meridian) const {
    // If several rows share this number, the first one is given.
    const auto row = std::ranges::find(line_rows_, meridian, &AcuLine::no);
    return row == line_rows_.end() ? std::nullopt : std::optional(*row);
}

std::optional<GetStructList> acuTEST::structure_row(const std::string& id) {
    return open_table<GetStructList>().find(id);
}

void acuTEST::enable(ui::Button* control, bool enabled) {
    if (control) control->set_interactable(enabled);
}

// Colours all spheres that show this point, each by its own record: yellow for "0", blue for
// anything else. The list in `tongwei` includes the point itself.
void acuTEST::paint_normal(const AcuPointInfo& point) const {
    for (const AcuPointInfo* sphere : point.tongwei) {
        sphere->node().require<MeshRenderer>().set_material(sphere->is_jinxue == "0" ? yellowSphere : blueSphere);
    }
}

void acuTEST::show_needles(const AcuPointInfo& point, bool shown) const {
    // Searches `zhens` rather than the register, so only needles of points that were taken for
    // this content respond.
    for (const AcuPointInfo* sphere : point.tongwei) show_if_present(first_named(zhens, sphere->zhen), shown);
}

void acuTEST::show_spheres(const AcuPointInfo& point, bool shown) const {
    for (const AcuPointInfo* sphere : point.tongwei) show_if_present(first_named(qiu, sphere->qiu), shown);
}

void acuTEST::acuDataCopy(AcuPointInfo& point, const AcuSubmodel& record) {
    // Replaces the record's part alone; `tongwei` and `tongwei_names` keep their values, so the
    // links between spheres survive.
    static_cast<AcuSubmodel&>(point) = record;
}

}  // namespace tamri
