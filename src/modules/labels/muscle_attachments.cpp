/*
 * Loads a table of muscles and one of bone pictures, dresses the bones, and turns a tap or a row
 * click into a shown muscle with its two areas lit. A tap yields a mask colour, which is compared
 * with the start and stop colours of the listed muscles; a row already holds its muscle. Both ways
 * meet in present. sspInfoList and sspList are filled together and share an index, which the pick
 * relies on.
 */
#include "modules/labels/muscle_attachments.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/settings.hpp"
#include "data/authoring.hpp"
#include "data/safe_path.hpp"
#include "frame/archive_loading.hpp"
#include "frame/dispatcher.hpp"
#include "modules/labels/mask_labels.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

/// Some areas are thin lines, so a tap also tries its neighbours, in pixels.
constexpr Vec2 kRayOffsets[] = {{0, 0}, {0, 2}, {0, -2}, {2, 0}, {-2, 0}};

}  // namespace

void StartStopElement::SetData(const StartStopInfo& info) {
    sspinfo = info;
    read_pose(info.camera_params);
}

void StartStopElement::OnClick() {
    // Hiding comes first, because present shows this row's muscle, which is itself in the list
    // being hidden.
    test->ClearMuscle();
    ChangeLabelCol();
    test->present(sspinfo);
    glide_to_pose();
}

void StartStopElement::ChangeLabelCol() {
    test->mark_row(*this);
}

void StartStopTest::start() {
    if (!PublicClass::kind_is("sign_ssp")) return;
    hide_tools({"RightMenuManager", "XiaoRen", "CursorModeCanvas"});
    ClearMuscleBtn->set_active(true);
    // The order matters: the path serves both tables, the second table names the pictures to read,
    // and the bones take those pictures last.
    guarded("reading the origins and insertions", [this] {
        db_path = path_inside(AppOpera::sign_ssp_path, PublicClass::app->ab_path);
        ReadSSPTable();
        ReadTexTable();
        ReadTexture();
        GetModel();
    });
    PublicClass::appstate = App_State::Running;
}

void StartStopTest::ReadSSPTable() {
    for (const StartStopInfo& muscle : read_label_table<StartStopInfo>(db_path)) {
        // Skipped ahead of all three lists, so that their indexes stay equal.
        if (!SceneModels::instance->GetModel(muscle.mod_name)) continue;
        sspInfoList.push_back(muscle);
        sspList.emplace_back(muscle);
        auto& row = add_row<StartStopElement>(*this, SSPElement, *Parent, {muscle.ch_name, muscle.en_name});
        row.SetData(muscle);
        sspEleList.emplace_back(row);
    }
}

void StartStopTest::ReadTexTable() {
    texInfoList = read_label_table<StartStopTex>(db_path);
    std::erase_if(texInfoList, [](const StartStopTex& row) { return row.bone_name.empty(); });
}

/// The pixels come from the archive; the folder only says which of its pictures may be used.
void StartStopTest::ReadTexture() {
    const auto archive = open_optional_archive(PublicClass::filePath + "pic.assetbundle");
    // Without the archive no picture is stored, and a lookup later reports the file and gives
    // null.
    if (!archive) return;
    for (const StartStopTex& bone : texInfoList) {
        for (const std::string& name : {bone.main_tex, bone.mask_tex}) {
            const std::string file = name + ".png";
            // Rows may share a picture, which is then stored once. For the name femur the key is
            // femur.png, while the archive is asked for femur.
            if (map_dic.contains(file) || !is_safe_file_name(file)) continue;
            guarded(file, [&] {
                if (!std::filesystem::is_regular_file(PublicClass::sign_texture_path + file)) return;
                if (TexturePtr texture = archive->texture(name)) map_dic.emplace(file, std::move(texture));
            });
        }
    }
    DebugLog::DebugLogInfo(fmt::to_string(map_dic.size()));
}

TexturePtr StartStopTest::picture(const std::string& name) const {
    const auto found = map_dic.find(name + ".png");
    if (found != map_dic.end()) return found->second;
    console_error("无贴图数据：" + name + ".png");
    return nullptr;
}

void StartStopTest::GetModel() {
    for (Model* structure : SceneModels::instance->Get_init_models()) {
        for (const StartStopTex& bone : texInfoList) {
            if (bone.bone_name != structure->name()) continue;
            masks_.dress(*structure, picture(bone.main_tex), picture(bone.mask_tex));
        }
    }
}

void StartStopTest::UpdateSSPTable() {
    MakeStaticDBTable<StartStopInfo>::update_condition(sspInfoList, db_path);
}

void StartStopTest::update() {
    if (!PublicClass::kind_is("sign_ssp")) return;
    if (settings().development && input().key_pressed(Key::T)) {
        MakeStaticDBTable<StartStopInfo>::SetTextureDataToDB(PublicClass::filePath + "StartStop", db_path);
    }
    if (!model_view_pressed()) return;
    // The exact point goes first, and the neighbours follow only until one finds a muscle.
    for (const Vec2 offset : kRayOffsets) {
        if (pick_at(input().pointer() + offset)) return;
    }
}

bool StartStopTest::pick_at(Vec2 point) {
    const auto hit = cast_ray(*Camera::main(), point);
    if (!hit) {
        close_panels();
        return false;
    }
    const auto chosCol = masks_.region_at(*hit);
    if (!chosCol) return false;
    // Counts samples, not taps: if the first ray meets a colour of no muscle and the second finds
    // one, a single tap counts 2.
    ++clickTimes;
    for (std::size_t i = 0; i < sspList.size(); ++i) {
        ExpPanel->set_active(true);
        MenuPanel->set_active(false);
        // Where two muscles share a colour, the first in the list wins.
        if (!same_rgb(*chosCol, sspList[i].startCol) && !same_rgb(*chosCol, sspList[i].stopCol)) continue;
        present(sspInfoList[i]);
        return true;
    }
    return false;
}

void StartStopTest::present(const StartStopInfo& muscle) {
    ShowInfo(muscle);
    ShowMuscle(muscle);
    const StartStopPoint ends(muscle);
    masks_.choose(ends.startCol);
    masks_.answer(ends.stopCol);
}

void StartStopTest::ShowInfo(const StartStopInfo& muscle) {
    ChName->set_text(muscle.ch_name);
    BiName->set_text(muscle.en_name);
    show_sections(*Description, {{"起点", muscle.start_desc}, {"止点", muscle.stop_desc}});
}

void StartStopTest::ShowMuscle(const StartStopInfo& muscle) {
    if (Model* structure = SceneModels::instance->GetModel(muscle.mod_name)) structure->BecomeDisplay();
}

void StartStopTest::ClearMuscle() {
    for (const StartStopInfo& muscle : sspInfoList) {
        if (Model* structure = SceneModels::instance->GetModel(muscle.mod_name)) structure->BecomeHide();
    }
}

void StartStopTest::Clear() {
    ClearMuscle();
    // The count is zeroed either way, so after a single sample this call only hides the muscles,
    // and a second call with no tap between closes the panels too.
    if (std::exchange(clickTimes, 0) == 1) return;
    close_panels();
    // With nothing listed, no tap or row can have lit an area.
    if (sspInfoList.empty()) return;
    masks_.choose(colors::kMagenta);
    masks_.answer(colors::kMagenta);
}

void StartStopTest::close_panels() {
    ExpPanel->set_active(false);
    MenuPanel->set_active(false);
}

// For the first kind the pictures are still in map_dic, so nothing is read again, and dressing
// restores the colours lit last.
void StartStopTest::MenuReset() {
    if (PublicClass::kind_is("sign_ssp")) GetModel();
    if (PublicClass::kind_is("sign_new")) SignNewTest::instance->GetModel();
}

}  // namespace tamri
