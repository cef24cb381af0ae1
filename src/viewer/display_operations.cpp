// SceneModels: selecting, showing, hiding, fading and resetting.
#include <algorithm>
#include <unordered_set>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "viewer/mini_map.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

// The signals belong to the class, so connections outlast a single SceneModels and stay until they
// are cleared.
sigc::signal<void(RecordAction, const std::string&)> SceneModels::action_reported;
sigc::signal<void()> SceneModels::about_to_change;
sigc::signal<void()> SceneModels::about_to_reset;
sigc::signal<void(SceneModels&, const SceneModels::Names&, const std::string&)> SceneModels::layers_named;
sigc::signal<void(const std::string&, bool)> SceneModels::group_switched;
sigc::signal<std::optional<std::vector<Model*>>(const std::string&)> SceneModels::first_layer_asked;

namespace {

// A signal added above needs its line here too, or its listeners would be carried over into the
// next run.
const PerRun kSignals{[] {
    SceneModels::action_reported.clear();
    SceneModels::about_to_change.clear();
    SceneModels::about_to_reset.clear();
    SceneModels::layers_named.clear();
    SceneModels::group_switched.clear();
    SceneModels::first_layer_asked.clear();
}};

const char* flag_text(bool on) {
    return on ? "True" : "False";
}

// Returns null when there is no structure, which is how the by-name operations tell their caller
// that a name was not found.
Node* change_if_present(Model* model, const SceneModels::Operation& change) {
    if (!model) return nullptr;
    change(*model);
    return &model->node();
}

}  // namespace

// Call this before an operation touches a structure: listeners of about_to_change can then still
// read the looks and visibility as they were.
void SceneModels::announce(RecordAction action, const std::string& parameter) {
    action_reported(action, parameter);
    about_to_change();
}

std::vector<Model*> SceneModels::selected_models() const {
    return living(selection_scene_model_name);
}

std::vector<Model*> SceneModels::unselected_models() const {
    const auto selection = selected_models();
    // The set spares a nested search: with 1000 structures in scope and 200 selected, that could
    // take 200,000 comparisons.
    const std::unordered_set<const Model*> selected(selection.begin(), selection.end());
    auto others = Get_scope_models();
    std::erase_if(others, [&](const Model* model) { return selected.contains(model); });
    return others;
}

// Selecting

void SceneModels::ChooseModel(Model& m) {
    action_reported(RecordAction::Choose, m.name());
    auto& selection = selection_scene_model_name;
    // A pick toggles. This search precedes the drop below, so that a second pick of the only
    // selected structure deselects it; dropped first, it would simply be selected anew.
    if (const auto place = std::ranges::find(selection, &m, &Handle<Model>::get); place != selection.end()) {
        selection.erase(place);
        m.BecomeNormal();
        return;
    }
    // Without multi-selection a pick replaces the others: with A selected, picking B leaves only
    // B. In multi mode B joins A.
    if (!is_multi_Mode) drop_selection();
    selection.emplace_back(m);
    // Made visible first, because the picked structure may be hidden.
    m.BecomeDisplay();
    m.BecomeHight();
}

const ModelInfo* SceneModels::ChooseModel(Node& g) {
    if (Model* model = g.get<Model>()) ChooseModel(*model);
    return GetModelInfo(g);
}

void SceneModels::ChooseModel(const std::string& nounNo) {
    OperaModelByNounNo([this](Model& model) { ChooseModel(model); }, nounNo);
}

Model* SceneModels::ChooseModelByName(const std::string& name) {
    Model* model = GetModel(name);
    if (model) ChooseModel(*model);
    return model;
}

bool SceneModels::IsChooseModelByNameSelect(const std::string& name) {
    Model* model = GetModel(name);
    // An already selected structure is left alone, since ChooseModel would toggle it off. The
    // result tells whether the name exists, not whether anything changed.
    if (!model || model->isSeleted) return model != nullptr;
    // Undo clears the flag and leaves the list, and the rule would then take the structure for selected.
    std::erase(selection_scene_model_name, model);
    ChooseModel(*model);
    return true;
}

bool SceneModels::IsChooseModelByNameFadeTOHidi(const std::string& name) {
    Model* model = GetModel(name);
    if (!model) return false;
    // Cleared first, because leave_selection lets a see-through structure keep its look.
    model->isTranslucent = false;
    const auto& selection = selection_scene_model_name;
    // A listed structure is toggled off here and on again below; one that is not listed is only
    // toggled on. Either way it ends selected, with a fresh highlight.
    if (std::ranges::find(selection, model, &Handle<Model>::get) != selection.end()) ChooseModel(*model);
    ChooseModel(*model);
    return true;
}

Model* SceneModels::NoSelectModel(const std::string& name) {
    Model* model = GetModel(name);
    if (model) model->BecomeNormal();
    return model;
}

void SceneModels::CancleSelect() {
    // An empty selection reports nothing, so no action is recorded without effect.
    if (!selection_scene_model_name.empty()) action_reported(RecordAction::cancleSelect, "");
    drop_selection();
}

void SceneModels::drop_selection() {
    // Looks are reset only for living structures; the clear below also removes handles whose
    // structure is gone.
    for (Model* model : selected_models()) leave_selection(*model);
    selection_scene_model_name.clear();
}

void SceneModels::leave_selection(Model& model) {
    // One that keeps its see-through look is not selected either: a bookmark would select it again, the host's
    // choice could not, and the layer menu would pass it by.
    model.isTranslucent ? void(model.isSeleted = false) : model.BecomeNormal();
}

void SceneModels::CheckSelection() {
    // In single mode the next ChooseModel drops the selection by itself. There is work here only
    // in multi mode, after an operation such as hiding or fading has raised the lock.
    if (!IsSelectionLock || !is_multi_Mode) return;
    // They keep the look that the operation gave them, but not the highlight of a selection that is gone, which the
    // next pick would not take away.
    for (Model* model : selected_models()) leave_selection(*model);
    selection_scene_model_name.clear();
    IsSelectionLock = false;
}

void SceneModels::BackSelectModel(std::vector<Handle<Model>> selection_model) {
    selection_scene_model_name = std::move(selection_model);
    // The last one is already in the restored list, so ChooseModel takes it out: [A, B, C] ends as
    // [A, B], with C back in its normal look.
    if (Model* last = getLastChoose()) ChooseModel(*last);
}

Model* SceneModels::getLastChoose() const {
    // Null as well when the last picked structure no longer exists, even if earlier ones do.
    return selection_scene_model_name.empty() ? nullptr : selection_scene_model_name.back().get();
}

// The earliest living pick, where getLastChoose gives the latest.
Node* SceneModels::GetSelectModel() const {
    const auto selection = selected_models();
    return selection.empty() ? nullptr : &selection.front()->node();
}

// Operations that can be recorded and undone

void SceneModels::Show() {
    announce(RecordAction::Show);
    OperaModelByModelList(&Model::BecomeDisplay, selected_models());
}

void SceneModels::Show(const std::string& nounNo) {
    announce(RecordAction::Show, nounNo);
    OperaModelByNounNo(&Model::BecomeDisplay, nounNo);
}

void SceneModels::ShowAll() {
    announce(RecordAction::ShowAll);
    OperaModelByModelList(&Model::BecomeDisplay, Get_scope_models());
}

void SceneModels::ShowOthers() {
    announce(RecordAction::ShowOthers);
    // Inverts the whole scope, whatever is selected: with A shown and B hidden, A is hidden and B
    // is shown.
    for (Model* model : Get_scope_models()) model->set_shown(!model->isActive);
}

void SceneModels::Hide() {
    announce(RecordAction::Hide);
    // Decided beforehand: of two selected structures that are related, the second would otherwise bring both back.
    std::vector<std::pair<Model*, bool>> outcomes;
    Names names;
    for (Model* model : selected_models()) {
        outcomes.emplace_back(model, model->isActive);
        names.push_back(model->name());
    }
    if (!names.empty()) DebugLog::DebugLogInfo(join(names, ","));
    for (const auto& [model, hide] : outcomes) {
        model->set_shown(!hide);
        relationModelHideOrNormal(model->name(), hide);
        // The last structure decides both flags: for a shown A followed by a hidden B, A is
        // hidden, B is shown and both flags end false.
        IsSelectionLock = isHide = hide;
    }
}

void SceneModels::relationModelHideOrNormal(const std::string& name, bool hide) {
    // Relations are optional: without a table, or without an entry for this name, only the
    // structure itself changes.
    if (!modelToRelation || !modelToRelation->contains(name)) return;
    const auto selection = selected_models();
    for (Model* related : living(modelToRelation->at(name))) {
        // One that is selected too comes back as it looks in the selection: the normal look would leave it
        // selected in name only.
        if (!hide && std::ranges::count(selection, related) == 0) related->BecomeNormal();
        related->set_shown(!hide);
    }
}

void SceneModels::Hide(const std::string& nounNo) {
    announce(RecordAction::Hide, nounNo);
    // Hides without toggling, unlike Hide() for the selection: a second call does not bring the
    // structures back.
    OperaModelByNounNo(&Model::BecomeHide, nounNo);
}

void SceneModels::HideOthers() {
    IsSelectionLock = true;
    announce(RecordAction::HideOthers);
    // The flag alone decides the direction. The first call hides the unselected structures and the
    // next shows them all, including those that were hidden by other means.
    isHideOther = !isHideOther;
    for (Model* model : unselected_models()) model->set_shown(!isHideOther);
}

void SceneModels::Fade() {
    announce(RecordAction::Fade);
    for (Model* model : selected_models()) {
        // Each structure toggles by its own flag, read before the look changes. One that was
        // see-through returns to the highlight, not to the normal look, because it is still
        // selected.
        IsSelectionLock = isTran = !model->isTranslucent;
        isTran ? model->BecomeTranslucent() : model->BecomeHight();
    }
}

void SceneModels::Fade(const std::string& nounNo) {
    IsSelectionLock = true;
    announce(RecordAction::Fade, nounNo);
    OperaModelByNounNo(&Model::BecomeTranslucent, nounNo);
}

void SceneModels::FadeOthers() {
    IsSelectionLock = true;
    announce(RecordAction::FadeOthers);
    isFadeOther = !isFadeOther;
    // The others return to the normal look rather than the highlight, as they are not selected.
    OperaModelByModelList(isFadeOther ? &Model::BecomeTranslucent : &Model::BecomeNormal, unselected_models());
}

// By name

Node* SceneModels::Fedamodel(const std::string& name) {
    return change_if_present(GetModel(name), [](Model& model) {
        // Shown first, since the structure may be hidden.
        model.BecomeDisplay();
        model.isTranslucent = true;
        model.BecomeTranslucent();
    });
}

Node* SceneModels::CloseModelByName(const std::string& name) {
    return change_if_present(GetModel(name), [](Model& model) {
        model.BecomeHide();
        // Marked as well as hidden. OpenModelByName takes both back, while hidemodel changes only
        // the visibility.
        model.isIgnore = true;
    });
}

Node* SceneModels::OpenModelByName(const std::string& name) {
    return change_if_present(GetModel(name), [](Model& model) {
        model.BecomeDisplay();
        model.isIgnore = false;
    });
}

// True shows the structure and false hides it, despite the method's name.
Node* SceneModels::hidemodel(const std::string& name, bool isshow) {
    return change_if_present(GetModel(name), [&](Model& model) { model.set_shown(isshow); });
}

void SceneModels::DisplayModels(const Names& names) {
    // The views point into names, which outlives the loop. What is not listed gets hidden, so an
    // empty list hides the whole scope.
    const std::unordered_set<std::string_view> shown(names.begin(), names.end());
    for (Model* model : Get_scope_models()) model->set_shown(shown.contains(model->name()));
}

void SceneModels::OperaModelByNounNo(const Operation& ac, const std::string& nounNo) {
    OperaModelByNameList(ac, getListByNo(nounNo));
}

void SceneModels::OperaModelByNameList(const Operation& ac, const Names& names) {
    // change_if_present calls the operation unchecked, so an empty one is turned away here.
    if (!ac) return;
    // Names without a structure in the scene are skipped, and the rest are still handled.
    for (const std::string& name : names) change_if_present(GetModel(name), ac);
}

void SceneModels::OperaModelByModelList(const Operation& ac, const std::vector<Model*>& names) {
    if (!ac) return;
    for (Model* model : names) change_if_present(model, ac);
}

// Resetting

void SceneModels::return_to_initial_position(Model& model) const {
    const auto initial = scope_scene_model_position.find(model.name());
    // A structure without a recorded position stays where it is, and one already in place is not
    // written again.
    if (initial == scope_scene_model_position.end() || model.node().position() == initial->second) return;
    model.node().set_position(initial->second);
}

void SceneModels::ResetModel(Node& g) {
    // Sent even when the node turns out to carry no Model.
    about_to_reset();
    change_if_present(g.get<Model>(), [this](Model& model) {
        model.BecomeDisplay();
        model.BecomeNormal();
        // With its normal look it is no longer selected, and the next pick must select it again.
        std::erase_if(selection_scene_model_name, [&](const Handle<Model>& one) { return one.get() == &model; });
        return_to_initial_position(model);
    });
}

void SceneModels::ResetAllModels(bool isAutoSetPosition) {
    about_to_reset();
    const std::unordered_set<std::string_view> init_list(init_scene_model_name.begin(), init_scene_model_name.end());
    for (Model* model : Get_scope_models()) {
        // A structure must be in the initial list and not be held back by CompareHideState. With
        // A, B and C in scope, A and B in the list and B held back, only A is shown.
        const bool shown = init_list.contains(model->name()) && !CompareHideState(*model);
        if (shown) model->BecomeNormal();
        model->set_shown(shown);
        return_to_initial_position(*model);
    }
    if (CameraSynchronization::instance) CameraSynchronization::instance->clear_regions();
    // The hidden ones leave the selection too, or a bookmark taken now would select them again.
    drop_selection();
    // With false the structures are reset but the camera keeps its present view.
    if (isAutoSetPosition) SetCameraPosition(PublicClass::Transform_parent, camParentPos, dis);
}

// Modes

void SceneModels::set_Multi_Selection(bool on) {
    action_reported(RecordAction::toggleMs, flag_text(on));
    // Switching off keeps the present selection until the next pick: with three selected, picking
    // a fourth then leaves only that one.
    is_multi_Mode = on;
}

void SceneModels::set_Split_mode(bool on) {
    action_reported(RecordAction::toggleSp, flag_text(on));
    isSplit = on;
}

void SceneModels::SendHideMessage(const std::string& name) {
    // The flag says hidden, not shown: true here, false in SendShowMessage.
    group_switched(name, true);
}

void SceneModels::SendShowMessage(const std::string& name) {
    group_switched(name, false);
}

}  // namespace tamri
