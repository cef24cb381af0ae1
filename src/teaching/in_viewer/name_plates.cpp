/*
 * Hangs name plates under the structures they name, shows and hides them, and keeps their leader
 * lines in place. `EduModel` builds its plates the first time the mode is toggled, so `ShowPaizi`
 * finds nothing before that. `EduModel` and `MOVEpaizi` both move plates with `hang_under` and
 * keep handles to what they moved, since those nodes no longer belong to the template or group and
 * must be destroyed separately.
 */
#include "teaching/in_viewer/name_plates.hpp"

#include <algorithm>

#include "core/global_state.hpp"
#include "engine/render/line_renderer.hpp"
#include "modules/acupoints/world_text.hpp"
#include "viewer/registry.hpp"

namespace tamri {
namespace {

constexpr std::string_view kContentWithPlates = "SA0101047";
constexpr Vec3 kFacePositions[] = {{-0.05f, 0, 0.004f}, {-0.05f, 0, -0.004f}};

/// Moves a group's plate under its structure. Gives the group's second child if that went along, and else null.
Node* hang_under(Node& group, Node& structure) {
    Node& plate = group.child(0);
    // Both children are fetched before either is moved, because moving the plate out changes the
    // positions of those left in the group.
    Node* companion = group.child_count() > 1 ? &group.child(1) : nullptr;
    if (!companion) plate.child(1).require<test>().model = structure;
    plate.set_parent(&structure);
    if (companion) companion->set_parent(&structure);
    return companion;
}

}  // namespace

void test::late_update() {
    if (!model || !Pic) return;
    auto& line = node().require<LineRenderer>();
    // The line is written only when one of its ends has moved.
    if (std::vector ends{model->position(), Pic->position()}; ends != line.points()) line.set_points(std::move(ends));
}

void EduModel::awake() {
    instance = this;
    if (!PublicClass::app || PublicClass::app->app_id != kContentWithPlates) UIImage->node().set_active(false);
}

void EduModel::OpenORCloseEdu() {
    isEduModel = !isEduModel;
    // If no group matched a registered structure, the list is still empty and the next toggle
    // tries again.
    if (pai.empty()) build_plates();
    if (!isEduModel) InitPaizi();
    UIImage->set_face(UIsprite[isEduModel]);
}

void EduModel::build_plates() {
    for (const Node* section : plate_template().child(0).child(0).children()) {
        for (Node* group : section->children()) {
            // A group that is empty or whose structure is not registered gets no plate, and
            // `ShowPaizi` then ignores its name.
            Model* model = group->child_count() > 0 ? find_registered(group->name()) : nullptr;
            if (!model) continue;
            // The handle is taken first, since after `hang_under` the plate is no longer the
            // group's first child.
            pai.emplace_back(group->child(0))->set_active(false);
            if (Node* companion = hang_under(*group, model->node())) companions_.emplace_back(companion);
        }
    }
}

Node* EduModel::plate_named(const std::string& name) const {
    const auto found = std::ranges::find_if(pai, [&](const Node* plate) { return plate && plate->name() == name; });
    return found == pai.end() ? nullptr : static_cast<Node*>(*found);
}

void EduModel::ShowPaizi(const std::string& name) {
    Node* plate = plate_named(name);
    if (!plate) return;
    plate->set_active(true);
    // A plate that is queued already is only made visible again and keeps its age, so it may still
    // be the next to go.
    if (std::ranges::any_of(queue, [&](const Node* queued) { return queued == plate; })) return;
    queue.emplace_back(plate);
    // Each call adds at most one plate, so one removal is enough: with a limit of 10, the eleventh
    // hides the oldest.
    if (queue.size() <= showNum) return;
    if (queue.front()) queue.front()->set_active(false);
    queue.pop_front();
}

void EduModel::HidePaizi(const std::string& name) {
    // The plate stays in the queue and goes on counting towards the limit.
    if (Node* plate = plate_named(name)) plate->set_active(false);
}

void EduModel::InitPaizi() {
    for (Node* plate : pai) {
        if (plate) plate->set_active(false);
    }
}

void EduModel::DelectPai() {
    for (auto* nodes : {&pai, &companions_}) {
        // The list is emptied before its nodes are destroyed, so a second call finds nothing to
        // do.
        for (Node* hung : std::exchange(*nodes, {})) {
            if (hung) hung->destroy();
        }
    }
    queue.clear();
}

void MOVEpaizi::update() {
    if (input().key_pressed(Key::N)) change();
    if (input().key_pressed(Key::K)) changepos();
}

void MOVEpaizi::change() {
    for (Node* group : go) {
        // A group emptied by an earlier press is skipped, so its plate is not recorded twice.
        Model* model = group && group->child_count() > 0 ? find_registered(group->name()) : nullptr;
        if (!model) continue;
        hung_.emplace_back(group->child(0));
        if (Node* companion = hang_under(*group, model->node())) hung_.emplace_back(companion);
    }
}

void MOVEpaizi::on_destroy() {
    for (Node* hung : std::exchange(hung_, {})) {
        if (hung) hung->destroy();
    }
}

void MOVEpaizi::changepos() {
    if (!p) return;
    const auto letter = [&](Node& board) {
        for (int side = 0; side < std::ssize(kFacePositions); ++side) {
            board.child(side).require<WorldText>().set_text(name);
            board.child(side).set_local_position(kFacePositions[side]);
        }
    };
    for (Node* board : go2) {
        if (!board) continue;
        // The boards all come to the place of `p`, which itself stays there and is only lettered.
        board->set_position(p->position());
        letter(*board);
    }
    letter(*p);
}

}  // namespace tamri
