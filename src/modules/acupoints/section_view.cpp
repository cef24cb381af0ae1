/*
 * Puts a cross-section in place of the body and brings the body back on closing. LoadAcuAnatomy
 * reads the host's request, keeps the camera pose, swaps the panels and starts read_section, which
 * waits for the archive and hands the result to setAB. drop_section raises requests_ on each load
 * and on closing, so a read begun earlier finds another number and leaves the scene alone.
 * Oldcamera_Params doubles as the sign that the view is open.
 */
#include "modules/acupoints/section_view.hpp"

#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/language.hpp"
#include "frame/archive_loading.hpp"
#include "modules/acupoints/acupoints.hpp"
#include "modules/acupoints/button_faces.hpp"
#include "viewer/camera_poses.hpp"

namespace tamri {

void AcuAnatomy::LoadAcuAnatomy(const std::string& data) {
    // Read first: after "acuAnanomyJGLoad" the host waits for the end of the loading.
    info = from_json_value<AcuAnatomyInfo>(parse_json(data));
    VornMessageManager::SendMessageToRN("acuAnanomyJGLoad", nullptr, "");
    // Another section put into the open view keeps the first pose, or closing would return to a
    // section's camera.
    if (!Oldcamera_Params) saveCamera();
    drop_section();

    show_body(false);
    ShowOrShutAcuAnatomyUI(false);
    isAcuAnanomyJG = true;
    ViewControll::ChangeBtnState(AcuAnanomyJGBtn, true, "acuJiegou");
    // Until the section is read, the screen would be empty but for the section's buttons.
    if (loading) loading->Set_Progress(language().Text_tipThree);
    run(read_section(requests_));
    if (info.camera_params.empty()) return DebugLog::DebugLogInfo("此个剖面结构没有摄像机参数");
    ChangeCamera(info.camera_params);
}

Task<> AcuAnatomy::read_section(int request) {
    std::shared_ptr<const NodeTemplate> section;
    if (info.no.empty()) {
        co_await next_frame();
        DebugLog::DebugLogInfo("前端并未发送需展示剖面的编号");
    } else {
        section = co_await load_optional_model(PublicClass::filePath + kSectionArchive, info.no);
    }
    // If a second load raises requests_ from 1 to 2 during the first read, that read comes back
    // with 1 and is passed over.
    if (request == requests_) {
        setAB(section.get());
        if (loading) loading->StopLoad();
    }
    // Sent for outdated and failed reads too, since each acuAnanomyJGLoad leaves the host waiting
    // for an end.
    VornMessageManager::SendMessageToRN("acuAnanomyJGLoadSuccess", nullptr, "");
}

void AcuAnatomy::setAB(const NodeTemplate* section) {
    show_if_present(missing_notice, !section);
    if (!section) return;
    acuAnatomyObj = instantiate(*section);
    // The layer may have been switched off while the section was being read.
    if (acuAnatomyObj->child_count() > 1 && !isAcuAnanomyJG) acuAnatomyObj->child(1).set_active(false);
}

void AcuAnatomy::ShutAcuAnatomy() {
    if (!Oldcamera_Params) return;
    if (loading) loading->StopLoad();
    return_to_kept_pose(Oldcamera_Params);
    show_body(true);
    ShowOrShutAcuAnatomyUI(true);
    drop_section();
}

void AcuAnatomy::drop_section() {
    ++requests_;
    if (acuAnatomyObj) acuAnatomyObj->destroy_now();
    show_if_present(missing_notice, false);
}

void AcuAnatomy::ShowOrShutAcuAnaJG() {
    isAcuAnanomyJG = !isAcuAnanomyJG;
    ViewControll::ChangeBtnState(AcuAnanomyJGBtn, isAcuAnanomyJG, "acuJiegou");
    if (acuAnatomyObj && acuAnatomyObj->child_count() > 1) acuAnatomyObj->child(1).set_active(isAcuAnanomyJG);
}

void AcuAnatomy::ChangeCamera(const std::string& camera) {
    DebugLog::DebugLogInfo("acuAnatomy======" + camera);
    apply_pose_text(camera);
}

void AcuAnatomy::saveCamera() {
    Oldcamera_Params = current_camera_pose();
}

void AcuAnatomy::ShowOrShutAcuAnatomyUI(bool isShow) {
    show_if_present(oldLeftUI, isShow);
    show_if_present(oldRightUI, isShow);
    show_if_present(acuLeftUI, !isShow);
}

void AcuAnatomy::show_body(bool shown) {
    show_if_present(PublicClass::Transform_parent, shown);
    if (acuTEST::Instance) show_if_present(acuTEST::Instance->xuemai, shown);
}

}  // namespace tamri
