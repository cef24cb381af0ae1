/*
 * Shows a region's sections one at a time, with a button for each, and marks the label board that
 * is tapped or searched for. Opening keeps the viewer's pose and distance limit, and closing
 * restores them. One board at most is marked: its own colour is taken to be white, while the
 * colours of letters over it are remembered until the mark goes. The part beside the landmark view
 * keeps its own list and cursor, and works without the sections being open.
 */
#include "modules/sections/clinical_sections.hpp"

#include "controls/picker.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/settings.hpp"
#include "data/repository.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/kit.hpp"
#include "frame/archive_loading.hpp"
#include "modules/landmarks/bone_landmarks.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

constexpr const char* kClinicalArchive = "clinical/sections";
constexpr const char* kBoardTag = "acu_paizi";

/// Faces the box from the front, from as near as shows all of it.
void frame(const Bounds& box) {
    constexpr float kMargin = 1.12f;
    const float aspect = screen().size().x / screen().size().y;
    // The larger of the height and the height needed for the width decides. A box 4 wide and 2
    // high on a screen of aspect 0.5 needs 4 / 0.5 = 8, so half of that, 4, is fitted and not 1.
    const float distance = SceneModels::GetCorners(std::max(box.size().y, box.size().x / aspect) / 2, kMargin);
    apply_camera_pose({box.centre() + Vec3(0, 0, distance), {}, box.centre()});
    Interaction::maxDistance = std::max(Interaction::maxDistance, 2 * distance);
}

void take_taps(bool viewer_takes_them) {
    XT_TouchContorl::Instance->isacuSkin = XT_TouchContorl::Instance->isBone = viewer_takes_them;
}

}  // namespace

ClinicalControll::Template ClinicalControll::archived(std::string name) {
    return [name = std::move(name)] { return load_optional_model(PublicClass::filePath + kClinicalArchive, name); };
}

void ClinicalControll::update() {
    if (settings().development && input().key_pressed(Key::P) && PublicClass::appstate == App_State::Running)
        ShowPouMian();
    if (!is_open() || !input().button_pressed(0)) return;
    Node* board = node_under_pointer();
    if (!board || board->tag() != kBoardTag) return;
    mark(*board);
    // The host gets the name of the tapped node's parent. For a face of a board from CreatPaizi()
    // that is the board, which bears its holder's name.
    const Json data{{"PouMianQiu", board->parent()->name()}};
    console_line(json_text(data));
    send_event("cfd", data);
}

// Sections

void ClinicalControll::ShowPouMian() {
    if (is_open()) return changeModel(0);
    // A load still on its way is dropped, or two quick requests could each open the view.
    loading_sections_.cancel();
    loading_sections_ = run([this]() -> Task<> {
        if (const auto sections = co_await jianbuPrafeb()) open(*sections);
    });
}

void ClinicalControll::open(const NodeTemplate& sections) {
    opening();
    rightUIParent->set_active(true);
    show_viewer(false);
    take_taps(false);
    // Pose and limit have to be read before frame() changes both.
    viewer_pose_ = current_camera_pose();
    viewer_max_distance_ = Interaction::maxDistance;

    ModelP = instantiate(sections);
    // The box is measured before changeModel() hides all sections but one, so the distance suits
    // every section and stays the same between them.
    if (const Bounds box = bounds_of_tree(*ModelP); !box.empty())
        ui::on_screen_shape(*ModelP, [box](bool) { frame(box); });
    for (Node* section : ModelP->children()) add_section(*section);
    changeModel(0);
}

void ClinicalControll::add_section(Node& section) {
    // Read before the section is added, so the first gets 0. The button's handler holds it by
    // value as the index for changeModel().
    const int place = static_cast<int>(modelS.size());
    modelS.emplace_back(section);
    Node& button = rightUIChild(*rightUIParent);
    button.set_name(fmt::to_string(place));
    button.require<ui::Button>().clicked.connect([this, place] { changeModel(place); });
    // The last child is no holder: a section with 4 children gives boards from children 0 to 2. A
    // holder without children is passed over.
    for (int holder = 0; holder < section.child_count() - 1; ++holder) {
        if (section.child(holder).child_count() > 0) PaiZi.emplace_back(section.child(holder).child(0));
    }
}

void ClinicalControll::close() {
    // Comes before the check, so that closing during a load also keeps the view from opening
    // later.
    loading_sections_.cancel();
    if (!is_open()) return;
    ModelP->destroy_now();
    modelS.clear();
    PaiZi.clear();
    rightUIParent->destroy_children_now();
    rightUIParent->set_active(false);
    Interaction::maxDistance = viewer_max_distance_;
    apply_camera_pose(viewer_pose_);
    take_taps(true);
    show_viewer(true);
}

void ClinicalControll::changeModel(int section) {
    initPaizi();
    for (int place = 0; place < std::ssize(modelS); ++place) modelS[place]->set_active(place == section);
}

// Boards

void ClinicalControll::initPaizi() {
    if (oldPai) paint(*oldPai, colors::kWhite);
    oldPai = nullptr;
    // Letters whose renderer is gone, as after close(), are skipped.
    for (const auto& [letters, color] : marked_letters_) {
        if (letters) paint(letters->node(), color);
    }
    marked_letters_.clear();
}

void ClinicalControll::mark(Node& board) {
    // The old mark must go first. If the same board were marked twice without this, the white put
    // on its letters would be remembered as their own colour.
    initPaizi();
    paint(board, colors::kRed);
    oldPai = board;
    // Letters of their own over the board would be dark on the red.
    for (Node* child : board.children()) {
        auto* letters = child->get<MeshRenderer>();
        if (!letters || !letters->material()) continue;
        marked_letters_.emplace_back(letters, letters->material()->color());
        paint(*child, colors::kWhite);
    }
}

void ClinicalControll::Search(const std::string& name) {
    initPaizi();
    Node* board = first_named(PaiZi, name);
    // Boards in hidden sections are found too, and the section on view does not change. An unknown
    // name just leaves nothing marked.
    if (auto* face = board ? board->first_in_tree<MeshRenderer>(Inactive::Include) : nullptr) mark(face->node());
}

void ClinicalControll::CreatPaizi(Node& root) {
    // The list is taken before any board is added, so new boards are not visited. Of 5 nodes,
    // those at 1, 2 and 3 get one; `place + 1` keeps an empty list from wrapping below zero.
    const std::vector<Node*> holders = root.tree();
    const auto names = open_table<Sheet1>();
    for (std::size_t place = 1; place + 1 < holders.size(); ++place) {
        Node& holder = *holders[place];
        const auto row = names.Select().where("id", holder.name()).first();
        paiziProfeb(holder, row ? row->cn_name : "").set_name(holder.name());
    }
}

// Beside the landmark view

void ClinicalControll::step_through(std::vector<Handle<Node>> objects) {
    qiu = std::move(objects);
    i = 0;
    loading_bingli_.cancel();
    if (bingli) bingli->destroy_now();
}

void ClinicalControll::step(int places) {
    if (qiu.empty()) return;
    i = wrapped(i + places, qiu.size());
    show_all(qiu, false);
    qiu[i]->set_active(true);
}

void ClinicalControll::ChangeBingli() {
    if (!NewBone::instance || !NewBone::instance->dingzi) return;
    loading_bingli_.cancel();
    loading_bingli_ = run([this]() -> Task<> {
        if (!bingli) {
            const auto model = co_await bingliPrafeb();
            if (!model) co_return;
            bingli = instantiate(*model);
        }
        Node& healthy = *NewBone::instance->dingzi;
        // The bone's own state tells which of the two is on view, so it is read here before the
        // next line flips it. The diseased model is loaded once and then kept until
        // step_through().
        bingli->set_active(healthy.active());
        healthy.set_active(!healthy.active());
    });
}

}  // namespace tamri
