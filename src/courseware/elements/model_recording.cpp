// ModelController in the presenter: its steps, and the recording.
#include <filesystem>

#include "controls/picker.hpp"
#include "controls/segmented_player.hpp"
#include "core/debug_log.hpp"
#include "core/public_tools.hpp"
#include "courseware/elements/model_page.hpp"
#include "engine/base/bytes.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

std::string vector_text(Vec3 vector) {
    return PublicTools::Vector32Str(vector, "f6");
}

}  // namespace

// A step that take_step turns down does nothing at all. When an animation panel is attached, an
// entrance goes to that panel and leaves the recorded queue and the tools' cameras alone;
// otherwise it needs a page that is on show (isEnd false) and opens the scene with an empty queue.
void ModelController::DoAnimation(const PPTAnimation& ani) {
    if (!presenting() || !take_step(*me, ani)) return;
    if (ani.action == PPTAction::entr && pac) {
        pac->ToggleAniObj(true);
    } else if (ani.action == PPTAction::entr && !isEnd) {
        XT_TouchContorl::Instance->GiveUiValue_new(nullptr);
        SceneModels::openTempParent();
        tempRecordQueue.clear();
        SetModelCam(false);
    } else if (ani.action == PPTAction::exit) {
        // What was recorded is written once the teacher chooses to save it, as the rest of the page is.
        GoDie(0);
    }
}

void ModelController::ToggleCurrentPageRecord() {
    isPageRecording = !isPageRecording;
    DebugLog::DebugLogInfo(fmt::format("ToggleCurrentPageRecord: model {}", isPageRecording));
    if (!isPageRecording) return;
    rd.reset();  // of a recording that was not saved
    // Until the next pulse, operations added now are stamped 0.
    slideTime = 0;
}

// Static, so a caller needs no controller at hand. The stamp is the time of the last pulse, not of
// the call itself, so operations between two pulses share one time and keep their order in the
// queue.
void ModelController::addAction(RecordAction recordAction, const std::string& pms) {
    if (!instance || !instance->isPageRecording) return;
    instance->tempRecordQueue.push_back({instance->slideTime, recordAction, pms});
}

void ModelController::record_pulse(float time) {
    // Set before the check and before any addAction below, which reads it as the stamp.
    slideTime = time;
    if (!isPageRecording) return;
    const Node &pivot = *Interaction::instance->rotateAxis, &eye = Interaction::instance->node();
    // The first pulse of a recording fixes the starting pose. Without it there is no document, and
    // writeRecordDoc writes nothing.
    if (!rd) {
        rd = {.initCamPos = vector_text(eye.position()),
              .initCamRot = vector_text(eye.euler()),
              .initCamParentPos = vector_text(pivot.position()),
              .initCamParentRot = vector_text(pivot.euler()),
              .fieldOfView = Camera::main()->field_of_view};
    }
    // The exchange stores the new turn and hands back the old one, so an entry is added only when
    // the pivot has turned since the last pulse. A still camera adds nothing.
    if (std::exchange(lastCamParentRot, pivot.euler()) != pivot.euler()) {
        addAction(RecordAction::cpRot, vector_text(lastCamParentRot));
    }
    if (std::exchange(lastCamPos, eye.position()) != eye.position()) {
        addAction(RecordAction::camPos, vector_text(lastCamPos));
    }
}

void ModelController::writeRecordDoc() {
    DebugLog::DebugLogInfo("writeRecordDoc");
    if (!rd) return;
    DebugLog::DebugLogInfo("start save RecordDoc -" + rd->initCamParentPos);
    rd->ris = tempRecordQueue;
    // The earlier file has to be put aside first, as the write below goes to the same path.
    if (std::filesystem::exists(record_path())) {
        const std::string stamp = PublicTools::getTime("yyyy_MM_dd_HH_mm_ss");
        keep_aside(record_path(), page_file(pageNum, stamp + me->fileName));
    }
    write_file(record_path(), model_record_text(*rd));
    // A second call finds no document and returns, until a pulse of a running recording makes a
    // new one.
    rd.reset();
    DebugLog::DebugLogInfo("RecordDoc end！");
}

}  // namespace tamri
