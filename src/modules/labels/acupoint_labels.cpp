/*
 * Shows the acupoints of a content's meridians as balls on the body and ties them to two lists of
 * rows. On start the tables are read, the meridians that don't belong to the content are hidden,
 * and balls and rows are made for the points that remain. A click on a row and a tap on a ball
 * both end in the same marking, bubble and explanation, but find their point differently: the row
 * by object name, the tap by the ball's place in the world. The bubble is only given a world
 * position when shown; late_update turns that into a place on the canvas.
 */
#include "modules/labels/acupoint_labels.hpp"

#include "core/debug_log.hpp"
#include "data/authoring.hpp"
#include "data/files.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {
namespace {

/// The content that lists meridians instead of points.
constexpr const char* kAllMeridians = "AA0100000";
constexpr float kSphereScale = 0.35f, kSphereReach = 0.7f;
constexpr Vec2 kBubbleOffset{100, 50};

// Both states set all three properties, so that changing from one to the other leaves nothing of
// the former behind.
void set_look(Material& material, Color color, float alpha, float outline) {
    material.set_color(color);
    material.set("_AlphaScale", alpha);
    material.set("_OutLineScale", outline);
}

/// `point` is a sphere, or has one below it.
void restyle(Node* point, void (*look)(Material&)) {
    // A null `point` is let through, so callers can pass on the result of a failed lookup or a
    // selection that is not there yet.
    if (auto* renderer = point ? point->first_in_tree<MeshRenderer>() : nullptr) look(renderer->own_material());
}

// Serves as a map key that is compared exactly. A tapped ball is found only if its world position
// equals the one its place had when the list was built.
std::array<float, 3> place_of(const Node& node) {
    const Vec3 position = node.position();
    return {position.x, position.y, position.z};
}

}  // namespace

void AcupointRow::SetData(const AcupointInfo& info) {
    info_ = info;
    read_pose(info.camera_params);
}

void AcupointRow::ChangeLabelCol() {
    test->mark_row(*this);
}

// The row is coloured and its point or meridian marked even when it has no camera pose; only the
// move of the camera depends on one.
void AcupointRow::OnClick() {
    ChangeLabelCol();
    mark(info_);
    if (!m_params) return;
    SceneModels::SetCameraPosition(PublicClass::Transform_parent, m_params->camera_pos, m_params->camera_parent_pos,
                                   m_params->camera_parent_rot);
}

void AcuElement::mark(const AcupointInfo& point) {
    test->mark_point(point);
}

void MerElement::mark(const AcupointInfo& meridian) {
    test->mark_meridian(meridian);
}

// Setting up

void AcupointTest::awake() {
    instance = this;
    // The entry jump can come in the frame in which this wakes, before its start.
    const auto on_entry = [this](auto& rows) {
        return [this, &rows](const std::string& name) {
            // The rows are held by reference and looked up only when the delayed call runs, so
            // those that start() adds in the meantime are found.
            after(0, [this, &rows, name] { preselect(rows, name, *ExpPanel); });
        };
    };
    listen(ChooseModel::signals.acupoint_jump, on_entry(acuEleList));
    listen(ChooseModel::signals.meridian_jump, on_entry(merEleList));
}

void AcupointTest::start() {
    if (!PublicClass::kind_is("sign_acu")) return;
    hide_tools({"RightMenuManager", "XiaoRen", "CursorModeCanvas"});
    if (PublicClass::app->app_id == kAllMeridians) {
        i->set_active(false);
        ii->set_active(true);
    }
    db_path = Tamri_DirFiles::remove_name_suffix(PublicClass::app->xml_path) + "/SignAcu.db";
    PublicClass::Transform_temp->set_active(true);
    guarded("building the acupoint lists", [this] { build_lists(); });
    DebugLog::DebugLogInfo("---------链接数据库成功-----------");
    // Inactive nodes are searched too, because the bubble may be hidden at this time. show_bubble
    // relies on this label.
    showTxt = showinfoBG->first_in_tree<ui::Label>(Inactive::Include);
    PublicClass::appstate = App_State::Running;
}

// Splits the table by type into points ("XW") and meridians ("JL"). Rows of other types are
// dropped.
void AcupointTest::read_points() {
    for (AcupointInfo& row : read_label_table<AcupointInfo>(db_path)) {
        if (row.sm_type == "XW") {
            acuInfoList.push_back(std::move(row));
        } else if (row.sm_type == "JL") {
            jingluoInfoList.push_back(std::move(row));
        }
    }
}

// Takes the names from the contents row whose number is the current App's id; "A,B" gives the two
// names A and B. Without such a row the result is empty, which hides all the meridians and leaves
// the list of points empty.
std::vector<std::string> AcupointTest::read_meridian_names() const {
    const auto contents = read_label_table<AcuListInfo>(db_path);
    const auto own = std::ranges::find(contents, PublicClass::app->app_id, &AcuListInfo::noun_no);
    return own == contents.end() ? std::vector<std::string>() : split(own->line_list, ',');
}

void AcupointTest::SetSecondchildActived(Node& trans, const std::vector<std::string>& nameList) {
    if (trans.child_count() == 0) return;
    for (Node* child : trans.child(0).children()) child->set_active(std::ranges::count(nameList, child->name()) > 0);
}

void AcupointTest::build_lists() {
    read_points();
    const auto meridians = read_meridian_names();
    DebugLog::DebugLogInfo(fmt::format("jingmai  list {}", meridians.size()));
    SetSecondchildActived(*PublicClass::Transform_temp, meridians);
    // The first object of a name wins. The index is made before add_point hangs balls under the
    // places, so the balls are not in it, and it must be filled before shown_object is of use.
    for (Node* object : PublicClass::Transform_temp->tree()) objects_.try_emplace(object->name(), object);

    for (const AcupointInfo& point : acuInfoList) {
        Node* place = shown_object(point.sm_name);
        // A point gets a ball and a row only if its object exists and hangs directly under one of
        // the content's meridians. The meridian rows below are made without such a check.
        if (place && place->parent() && std::ranges::count(meridians, place->parent()->name())) {
            add_point(point, *place);
        }
    }
    for (const AcupointInfo& meridian : jingluoInfoList) {
        auto& row = add_row<MerElement>(*this, meridian_row, *merParent, {meridian.sm_ch_name, meridian.sm_em_name});
        console_line(row.name());
        row.SetData(meridian);
        merEleList.emplace_back(row);
    }
    DebugLog::DebugLogInfo(fmt::to_string(merEleList.size()));
}

void AcupointTest::add_point(const AcupointInfo& point, Node& place) {
    acuPosList.emplace_back(place);
    Node& ball = sphere(place);
    ball.set_local_scale(ball.local_scale() * kSphereScale);
    ball.add<SphereCollider>(kSphereReach);
    restyle(&ball, ToNormalState);
    // Of several points at the very same place, the first one gives the name that a tap finds.
    acpoint_dic.try_emplace(place_of(place), point.sm_ch_name);

    auto& row = add_row<AcuElement>(*this, acupoint_row, *acuParent, {point.sm_ch_name, point.sm_em_name});
    console_line(row.name());
    row.SetData(point);
    acuEleList.emplace_back(row);
}

Node* AcupointTest::shown_object(const std::string& name) const {
    const auto found = objects_.find(name);
    return found == objects_.end() ? nullptr : found->second.get();
}

// Marking

void AcupointTest::ToNormalState(Material& material) {
    set_look(material, colors::kYellow, 0.6f, 0);
}

void AcupointTest::ToSelectState(Material& material) {
    set_look(material, colors::kRed, 0.5f, 0.2f);
}

void AcupointTest::unmark_all() {
    for (Node* point : acuPosList) restyle(point, ToNormalState);
}

// All points are reset and not just the last one, because a meridian may have lit many.
// `lastSphere` becomes the place here and the ball itself in tap_sphere; restyle copes with both.
// Without an object the bubble stays as it was, but the texts still change.
void AcupointTest::mark_point(const AcupointInfo& point) {
    unmark_all();
    lastSphere = shown_object(point.sm_name);
    restyle(lastSphere, ToSelectState);
    if (lastSphere) show_bubble(point.sm_ch_name, lastSphere->position());
    explain(point);
}

void AcupointTest::mark_meridian(const AcupointInfo& meridian) {
    unmark_all();
    if (const Node* line = shown_object(meridian.sm_name)) {
        for (Node* point : line->children()) restyle(point, ToSelectState);
    }
    // The bubble belongs to a single point, and the code and description are emptied so that those
    // of an earlier point don't stand under the meridian's name.
    showinfoBG->set_active(false);
    acuChName->set_text(meridian.sm_ch_name);
    acuCode->set_text("");
    acuDes->set_text("");
}

void AcupointTest::show_bubble(const std::string& text, Vec3 at) {
    objPos = at;
    showinfoBG->set_active(true);
    showTxt->set_text(text);
}

void AcupointTest::explain(const AcupointInfo& point) {
    acuChName->set_text(point.sm_ch_name);
    acuCode->set_text(point.iso_code);
    show_sections(*acuDes, {{"定位", point.position}, {"主治", point.cure}, {"操作", point.handle}});
}

// Every frame

void AcupointTest::update() {
    if (model_view_pressed() && PublicClass::kind_is("sign_acu")) tap(input().pointer());
}

/// After the camera has moved, or the bubble would trail its point.
void AcupointTest::late_update() {
    const Camera* camera = Camera::main();
    if (!camera || !showinfoBG->active()) return;
    // Screen pixels are divided by the canvas scale before the offset is added, so the offset is
    // in canvas units. A point at (600, 400) on a canvas of scale 2 puts the bubble at (300, 200)
    // + (100, 50) = (400, 250).
    const Vec2 txtPos = camera->world_to_screen(objPos);
    const Vec3 place(txtPos / showinfoBG->first_upwards<ui::Canvas>()->scale() + kBubbleOffset, 0);
    if (place != showinfoBG->local_position()) showinfoBG->set_local_position(place);
}

// Needs a main camera, which model_view_pressed has checked. A hit on something that is no known
// ball changes nothing; only a tap beside everything clears the marks and closes the bubble and
// the panels.
void AcupointTest::tap(Vec2 point) {
    DebugLog::DebugLogInfo("22222222222222");
    if (const auto hit = cast_ray(*Camera::main(), point)) {
        const auto found = acpoint_dic.find(place_of(*hit->node));
        if (found != acpoint_dic.end()) tap_sphere(*hit->node, found->second);
        return;
    }
    DebugLog::DebugLogInfo("1111111");
    unmark_all();
    showinfoBG->set_active(false);
    DebugLog::DebugLogInfo("111111122222222");
    for (const Handle<Node>& panel : {MenuPanel, ExpPanel, MerPanel}) panel->set_active(false);
}

void AcupointTest::tap_sphere(Node& hit, const std::string& name) {
    ExpPanel->set_active(true);
    MenuPanel->set_active(false);
    restyle(lastSphere, ToNormalState);
    show_bubble(name, hit.position());
    lastSphere = hit;
    restyle(lastSphere, ToSelectState);
    // The map holds only the name, so the full record is looked up again by its Chinese name.
    for (const AcupointInfo& point : acuInfoList) {
        if (point.sm_ch_name == name) explain(point);
    }
}

// For the makers of content

void AcupointTest::UpdateSSPTable() {
    // Only the records that read_points sorted as points are handed over, not the meridians.
    MakeStaticDBTable<AcupointInfo>::update_condition(acuInfoList, db_path);
}

void AcupointTest::initSkin() {
    for (Model* structure : living(PublicClass::AllModels)) structure->BecomeDisplay();
}

}  // namespace tamri
