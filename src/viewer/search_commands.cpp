// ModelSearch: the host's commands that name structures.
#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/global_state.hpp"
#include "core/json.hpp"
#include "engine/base/text.hpp"
#include "viewer/modes.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/search.hpp"

namespace tamri {

namespace {

/// The payload of "muscleAttachment".
struct jiroufuzhou {
    std::string nameList;
    std::string muscleName;
};
// Parsing goes by these member names, so they must stay equal to the keys of the host's JSON.
BOOST_DESCRIBE_STRUCT(jiroufuzhou, (), (nameList, muscleName))

}  // namespace

void isolate_together(const std::vector<std::string>& names) {
    SceneModels& models = *SceneModels::instance;
    XT_AllButton& toolbar = *XT_AllButton::Instance;
    // Without multi-select, choosing a second structure would not keep the first. The check avoids
    // the call when the mode is already on.
    if (!models.Multi_Selection()) toolbar.OpenMultipleModel();
    // The list says what is selected: a structure that a reset hid keeps its flag.
    const auto& selection = models.getSelects();
    models.OperaModelByNameList(
        [&](Model& model) {
            // Choosing a selected structure again would deselect it, so those in the list are
            // passed over.
            if (std::ranges::count(selection, &model, &Handle<Model>::get) == 0) models.ChooseModel(model);
        },
        names);
    toolbar.ISO();
    // Here that effect is wanted: choosing each selected structure once more empties the
    // selection.
    for (Model* model : living(models.getSelects())) models.ChooseModel(*model);
    toolbar.OpenMultipleModel();
}

void ModelSearch::ModelSearchEvent(const std::string& names) {
    // Split mode would refuse multi-select, and only the last name would be shown.
    if (SceneModels::instance->Split_mode() && PublicClass::splitmode) PublicClass::splitmode->closeMode();
    // The reset comes before the isolation, which it would otherwise undo. The toolbar does it
    // when the scene has set no button.
    reset ? reset->clicked() : XT_AllButton::Instance->ResetModel();
    isolate_together(split(names, ','));
}

void ModelSearch::MuscleAttachment(const std::string& namelist) {
    const auto attachment = from_json_text<jiroufuzhou>(namelist);
    // This leaves nothing selected, so the muscle has to be chosen after it.
    ModelSearchEvent(attachment.nameList);
    XT_TouchContorl::Instance->GiveUiValue_new(SceneModels::instance->ChooseModelByName(attachment.muscleName));
}

void ModelSearch::ModelSelectEvent(const std::string& names) {
    SceneModels& models = *SceneModels::instance;
    const auto list = split(names, ',');
    // One name leaves the mode as it is; "a,b" needs multi-select, or the second would replace the
    // first.
    if (list.size() > 1 && !models.Multi_Selection()) XT_AllButton::Instance->OpenMultipleModel();
    for (const std::string& name : list) models.IsChooseModelByNameSelect(name);
}

void ModelSearch::ModelHideEvent(const std::string& names) {
    for (const std::string& name : split(names, ',')) SceneModels::instance->hidemodel(name, false);
}

}  // namespace tamri
