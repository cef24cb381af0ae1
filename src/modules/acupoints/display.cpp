// acuTEST: needling, the other buttons of the scene, and its reset.
#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "data/database.hpp"
#include "engine/base/text.hpp"
#include "modules/acupoints/acupoints.hpp"
#include "modules/acupoints/button_faces.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {
namespace {

using Names = SceneModels::Names;

/// The regions of the skin, which needling takes away.
constexpr const char* kBodyRegions =
    "VADUDUD_XiaoBiBu_R,VADUDUD_ShengZhiBu_L,VADUDUD_TouBu_R,VADUDUD_FuBu_R,VADUDUD_FuBu_L,VADUDUD_GaoWanBu_L,"
    "VADUDUD_JingBu_R,VADUDUD_XiongBu_L,VADUDUD_XiongBu_R,VADUDUD_ZuBu_R,VADUDUD_TuiBu_L,VADUDUD_XiangBu_R,"
    "VADUDUD_JianBu_R,VADUDUD_ZuBu_L,VADUDUD_XiangBu_L,VADUDUD_JianBu_L,VADUDUD_ShouBu_L,VADUDUD_GaoWanBu_R,"
    "VADUDUD_XiaoTuiBu_L,VADUDUD_BeiBu_L,VADUDUD_XiBu_L,VADUDUD_ShengZhiBu_R,VADUDUD_BeiBu_R,VADUDUD_XiaoTuiBu_R,"
    "VADUDUD_XiBu_R,VADUDUD_TouBu_L,VADUDUD_ZhouBu_R,VADUDUD_XiaoBiBu_L,VADUDUD_JingBu_L,VADUDUD_TuiBu_R,"
    "VADUDUD_ShouBu_R,VADUDUD_ZhouBu_L";

void tell_host(std::string event) {
    VornMessageManager::SendMessageToRN(std::move(event), nullptr, "");
}

/// Changes to several structures are made in multi-selection.
void in_one_batch(const std::function<void(SceneModels&)>& change) {
    XT_AllButton::Instance->OpenMultipleModel();
    change(*SceneModels::instance);
    XT_AllButton::Instance->OpenMultipleModel();
}

void show_in_one_batch(const Names& names, bool shown) {
    in_one_batch([&](SceneModels& models) {
        for (const std::string& name : names) models.hidemodel(name, shown);
    });
}

void choose_each(SceneModels& models, const std::string& list) {
    for (const std::string& name : split(list, ',')) models.IsChooseModelByName(name);
}

// Returns the value after the switch, so a caller can switch and act on the result in one
// expression.
bool flip(bool& flag, ui::Button* button, std::string_view faces) {
    flag = !flag;
    ViewControll::ChangeBtnState(button, flag, faces);
    return flag;
}

}  // namespace

void acuTEST::showPaizi() {
    flip(isshowPaizi, xuemingBtn, "sbg");
    if (!whole_body()) return show_all(sbgs, isshowPaizi);
    // thisxuemai may name another meridian than when the boards were last shown, so all go before
    // its own come back. A board is found by the name of its sphere, and a row without one is
    // passed over.
    show_all(sbgs, false);
    for (const AcuNounSubmodel& row : thisxuemai) show_if_present(first_named(sbgs, row.qiu), isshowPaizi);
}

void acuTEST::ShowChidu() {
    show_if_present(chiduModel, flip(isshowchidu, chiduBtn, "chidu"));
}

void acuTEST::Showjiegou() {
    show_if_present(jiegouModel, flip(isshowjiegou, jiegouBtn, "jiegou"));
}

void acuTEST::ShowJingluo() {
    show_all(acuLine, flip(isShowJingluo, jingluoBtn, "jingluo"));
    // The plain lines, the highlighted one among them, have just followed the switch, so the twin
    // goes whichever way it turned.
    show_if_present(thisDAACUline, false);
}

// Needling

void acuTEST::zhenjiumoshi() {
    // The first call alone asks for the second stage. exchange hands back the old value, so later
    // calls find true and skip the load.
    if (!std::exchange(second_stage_wanted_, true)) ChooseModel::instance->LoadSecond([this] { settle_latecomers(); });
    show_if_present(rightMenu, flip(iszhenjiu, zhenjiuButton, "zhenjiu"));
    if (iszhenjiu) {
        tell_host("openZhenJiu");
        // Must come before the skin is hidden below, since ShowNeiBu ends by resetting the models.
        // It turns isShowNeibu off first, so its own test for needling is not reached.
        if (isShowNeibu) ShowNeiBu();
        if (thisacu) {
            show_needles(*thisacu, true);
            show_spheres(*thisacu, false);
        }
        offer_muscle_button();
        if (isneedchangecamera) changeCamera();
    } else {
        tell_host("closeZhenJiu");
        if (thisacu) show_spheres(*thisacu, true);
        if (!isyincangMuscle) yincangMuscle(true);
        withdraw_muscle_button();
    }
    Names regions = split(kBodyRegions, ',');
    if (!iszhenjiu && isyincang) {
        // The skin that the hide button has taken away stays away with what lies under it.
        const Names covered = covering_structures();
        std::erase_if(regions, [&](const std::string& region) { return std::ranges::count(covered, region) > 0; });
    }
    show_in_one_batch(regions, !iszhenjiu);
    XT_TouchContorl::Instance->isacuSkin = iszhenjiu;
}

/// The second stage's structures come shown, whatever the learner has hidden in the meantime.
void acuTEST::settle_latecomers() {
    if (isShowNeibu) return show_internal_view();
    for (const Names& hidden : {hidden_muscles_, isyincang ? covering_structures() : Names()}) {
        for (const std::string& name : hidden) SceneModels::instance->hidemodel(name, false);
    }
}

void acuTEST::offer_muscle_button() {
    if (!thisacu || thisacu->yincang_muscle.empty()) return withdraw_muscle_button();
    enable(muscleBut, true);
    // The same point may have been chosen again while its muscles are hidden.
    isyincangMuscle = hidden_muscles_.empty();
    ViewControll::ChangeBtnState(muscleBut, isyincangMuscle, "muscle");
}

// Changes the button only. isyincangMuscle and hidden_muscles_ keep their values, so muscles that
// are still hidden have to be brought back by yincangMuscle first, as zhenjiumoshi and
// changeSelect do.
void acuTEST::withdraw_muscle_button() {
    ViewControll::ChangeBtnState(muscleBut, false, "muscle");
    enable(muscleBut, false);
}

// Hiding remembers the names in hidden_muscles_, and showing empties that list into the ones to
// show. With a point listing A,B the first call hides A and B; if the next call works on a point
// listing C, it shows C, A and B. Without a point the flag still turns and the remembered muscles
// still come back.
void acuTEST::yincangMuscle(bool isold) {
    const AcuPointInfo* point = isold ? oldAcu : thisacu;
    Names muscles = point ? split(point->yincang_muscle, ',') : Names();
    if (flip(isyincangMuscle, muscleBut, "muscle")) {
        std::ranges::move(std::exchange(hidden_muscles_, {}), std::back_inserter(muscles));
    } else {
        hidden_muscles_ = muscles;
    }
    show_in_one_batch(muscles, isyincangMuscle);
}

// What lies over the points, and what lies inside

void acuTEST::yincang() {
    if (isyincang && iszhenjiu) {
        // The structures come back with their skin, which needling then takes away again.
        isneedchangecamera = false;
        // isyincang is still set here, so this call leaves the covered skin hidden, and
        // yincangevent is what shows it. The camera flag around the sequence keeps the last call,
        // which turns needling on again, from moving the view.
        zhenjiumoshi();
        yincangevent();
        zhenjiumoshi();
        isneedchangecamera = true;
    } else {
        yincangevent();
    }
    ViewControll::ChangeBtnState(YincangBut, isyincang, "yincang");
}

void acuTEST::yincangevent() {
    // The flag still has its old value, which is the visibility wanted now: true means the
    // structures are hidden and have to be shown.
    show_in_one_batch(covering_structures(), isyincang);
    isyincang = !isyincang;
    // What comes back in the internal view is only what that view shows, and as it shows it.
    if (isShowNeibu && !isyincang) show_internal_view();
}

// An entry of yincanglis may itself hold several ids, so the entries are joined and split again:
// "1,2" and "3" give 1, 2 and 3. Each id stands for a row, whose structures are gathered; an id
// without a row adds nothing, and repeated names are kept.
Names acuTEST::covering_structures() const {
    Names structures;
    for (const std::string& id : split(join(yincanglis, ","), ',')) {
        const auto row = structure_row(id);
        if (row) std::ranges::move(SceneModels::getListByObj(*row), std::back_inserter(structures));
    }
    return structures;
}

void acuTEST::ShowNeiBu() {
    // Needling and the internal view exclude each other, and only turning the view on ends
    // needling. zhenjiumoshi shows skin as it ends, so it runs before show_internal_view, which
    // decides what stays visible.
    if (flip(isShowNeibu, neibuBtn, "neibu") && iszhenjiu) zhenjiumoshi();
    if (isyincang) yincang();
    isShowNeibu ? show_internal_view() : SceneModels::instance->ResetAllModels(false);
}

void acuTEST::show_internal_view() {
    // Read on first use and then kept. The content's row carries the list in cameraDistance, as
    // comma-separated entries; without a row the list stays empty and the view shows nothing.
    if (neibuModelList.empty()) {
        const auto row = structure_row(PublicClass::app->app_id);
        if (row) neibuModelList = split(row->cameraDistance, ',');
    }
    for (Model* model : PublicClass::AllModels) {
        if (model) model->BecomeHide();
    }
    SceneModels& models = *SceneModels::instance;
    for (const std::string& entry : neibuModelList) {
        const Names fields = split(entry, ':');
        // "Name:1" is made translucent; "Name:0" and a plain "Name" are simply shown.
        const bool translucent = fields.size() > 1 && fields[1] == "1";
        translucent ? models.Fedamodel(fields[0]) : models.hidemodel(fields[0], true);
    }
}

// The host's switches

void acuTEST::HideORShowJingMai(const std::string& data) {
    const Json request = parse_json(data);
    SearchXueMaiEvent(member_text(request, "ID"), member_text(request, "Type") == "true");
}

void acuTEST::SearchXueMaiEvent(const std::string& acuname, bool isshow) {
    const auto line = line_of(acuname);
    DebugLog::DebugLogInfo(database_path(kMainDatabase));
    DebugLog::DebugLogInfo(line ? line->line : "there is no meridian " + acuname);
    for (const AcuNounSubmodel& row : points_of(acuname)) {
        show_if_present(first_named(qiu, row.qiu), isshow);
        if (!isshow) hide_meridian_point(row);
    }
    // end_highlight may show the plain line again, so it has to run before the last step sets that
    // line as asked.
    if (isshowjingluo && thisaculineName == acuname) end_highlight();
    if (line) show_if_present(first_named(acuLine, line->line), isshow);
}

void acuTEST::hide_meridian_point(const AcuNounSubmodel& row) {
    if (thisacu && thisacu->qiu == row.qiu && first_named(qiu, row.qiu)) {
        const AcuPointInfo& point = *thisacu;
        // thisacu has to stay set until InitZhen has given its spheres their normal look; the
        // reference keeps the point at hand for the step after it.
        InitZhen();
        // Bringing back the hidden structures while needling shows the point's needles again, those of a side
        // already hidden too.
        show_needles(point, false);
        // The host has been told of a reset: a point without a needle is let go of as well as one with.
        thisacu = nullptr;
    }
    if (row.zhen.empty()) return;
    DebugLog::DebugLogInfo(row.zhen);
    Node* needle = first_named(zhens, row.zhen);
    if (!needle || !needle->active()) return;
    needle->set_active(false);
    // The needle of the point's other side may come first, and the point must still be let go of.
    if (thisacu && thisacu->zhen == row.zhen) thisacu = nullptr;
}

void acuTEST::HideORShowRightMenu(bool isshow) {
    show_if_present(rightMenuParent, isshow);
}

// Resets

void acuTEST::InitZhen() {
    if (thisacu) paint_normal(*thisacu);
    if (isyincang) yincang();
    enable(zhenjiuButton, false);
    enable(YincangBut, false);
    if (isshowPaizi) showPaizi();
    if (whole_body()) enable(xuemingBtn, false);
    tell_host("reset");
}

void acuTEST::initacu() {
    show_if_present(jingluo, true);
    show_all(zhens, false);
    show_all(qiu, true);
    show_all(sbgs, false);
    XT_TouchContorl::Instance->isacuSkin = false;
    if (thisacu) paint_normal(*thisacu);
    if (isshowPaizi) showPaizi();
    thisacu = oldAcu = nullptr;
    islast = false;
    show_if_present(rightMenu, false);
    end_highlight();
    // end_highlight gives the plain line back only if the lines are switched on, so all lines are
    // shown after it.
    show_all(acuLine, true);

    // These three are turned by flip alone and not by their own methods, which would change the
    // body's structures and, for needling, send the host closeZhenJiu.
    if (isyincang) flip(isyincang, YincangBut, "yincang");
    if (iszhenjiu) flip(iszhenjiu, zhenjiuButton, "zhenjiu");
    if (isShowNeibu) flip(isShowNeibu, neibuBtn, "neibu");
    isyincangMuscle = true;
    hidden_muscles_.clear();
    withdraw_muscle_button();
    XT_TouchContorl::Instance->changcamera();  // or a focus that is under way would give the button back
    enable(zhenjiuButton, false);

    initchidu();
    initbiaozhi();
    if (whole_body()) enable(xuemingBtn, false);
    // These methods switch over rather than set a state, so each is called only if its flag is off
    // its starting value.
    if (isshowchidu) ShowChidu();
    if (isshowjiegou) Showjiegou();
    if (!isShowJingluo) ShowJingluo();
    tell_host("reset");
}

// For a scene to bind

void acuTEST::ShowACU() {
    if (!thisacu) return;
    show_all(sbgs, false);
    show_if_present(button, false);
    show_if_present(jingluo, false);
    show_if_present(first_named(zhens, thisacu->zhen), true);
    if (!thisacu->yincang_muscle.empty()) show_if_present(ToggleUI, true);
    in_one_batch([this](SceneModels& models) {
        choose_each(models, thisacu->zhouwei);
        models.isISO = false;
        models.FadeOthers();
        choose_each(models, thisacu->zhouwei);
    });
    XT_TouchContorl::Instance->isacuSkin = true;
}

void acuTEST::fide(bool chosen) {
    if (!chosen || !thisacu) return;
    in_one_batch([this](SceneModels& models) {
        choose_each(models, thisacu->yincang_muscle);
        XT_AllButton::Instance->Translucent();
    });
}

void acuTEST::normal(bool chosen) {
    if (!chosen || !thisacu) return;
    in_one_batch([this](SceneModels& models) {
        choose_each(models, thisacu->yincang_muscle);
        XT_AllButton::Instance->Translucent();
        choose_each(models, thisacu->yincang_muscle);
    });
}

void acuTEST::hidi(bool chosen) {
    if (!chosen || !thisacu) return;
    // normal opens and ends a batch of its own, so it runs before the next batch and not inside
    // it.
    normal(true);
    in_one_batch([this](SceneModels& models) {
        for (const std::string& name : split(thisacu->yincang_muscle, ',')) models.IsChooseModelByNameFadeTOHidi(name);
        XT_AllButton::Instance->Hide();
    });
}

void acuTEST::changeMessage(int num) {
    // num indexes this table, so the order is part of what a scene binds to: 2 gives dingwei, and
    // -1 or 5 fails the check below and leaves the text alone.
    static constexpr std::array kTexts = {&AcuSubmodel::name, &AcuSubmodel::texing, &AcuSubmodel::dingwei,
                                          &AcuSubmodel::zhuzhi, &AcuSubmodel::caozuo};
    if (!thisacu || !MessageUI || num < 0 || num >= std::ssize(kTexts)) return;
    MessageUI->child(0).require<ui::Label>().set_text((*thisacu).*kTexts[num]);
}

void acuTEST::xueweimoshi() {
    show_if_present(ToggleUI, false);
}

void acuTEST::ClickAcu(const AcupointInfo& record) {
    show_if_present(infoShowBG, true);
    if (infoShowText) infoShowText->set_text(record.sm_ch_name);
}

}  // namespace tamri
