#pragma once

#include <sigc++/signal.h>
#include <optional>
#include <unordered_map>

#include "data/records/content.hpp"
#include "viewer/model.hpp"
#include "viewer/record_action.hpp"

namespace tamri {

struct ModelInfo;
class RightMenuManager;

/// The model manager of one scene: which of the loaded structures belong to it (its scope), how they start, and every
/// operation that selects, shows, hides, fades, isolates or moves them. Names outside the scope are skipped.
///
/// Its four sides are in scene_scope.cpp, display_operations.cpp, isolation.cpp and framing.cpp.
class SceneModels : public Component {
public:
    using Names = std::vector<std::string>;
    using ModelMap = std::unordered_map<std::string, Handle<Model>>;
    using DisplayNumbers = std::vector<std::pair<std::string, float>>;
    using Operation = std::function<void(Model&)>;

    /// The manager that was started last.
    static inline Handle<SceneModels> instance;

    // An operation raises the first two in this order, and only then changes the scene.

    /// A step that a lesson can record and replay.
    static sigc::signal<void(RecordAction action, const std::string& parameter)> action_reported;
    /// The moment to take a snapshot for undoing what follows.
    static sigc::signal<void()> about_to_change;
    /// Structures are going back to their initial state: what came before can no longer be undone.
    static sigc::signal<void()> about_to_reset;

    // Starting

    /// Starts from the content row `nounNo`. With `isAsync` the caller goes on with the tasks `init2` and `init3`.
    void Init_SceneModels(const std::string& nounNo, bool isAsync);
    /// Starts from lists, in which names may be unknown. Without a scope list the init list is the scope.
    void Init_SceneModelsByList(const Names& initList, const std::optional<Names>& scopeList, const Names& rm_list,
                                const std::optional<GetStructList>& tmpIe, bool isAsync);
    /// False when there is no such row.
    bool InitData(const std::string& nounNo);
    bool InitDataByList(const Names& initList, const std::optional<Names>& scopeList, const Names& rm_list,
                        const std::optional<GetStructList>& tmpIe);
    /// Registers the scope from the cursor on, and tells whether it reached the end. A structure that is not loaded
    /// stops it, unless `canFail`.
    bool init2(bool canFail);
    /// The same over several frames, giving each structure the look that the content row asks for.
    Task<> init2(std::function<void(bool reached_end)> callBack, bool canFail);
    /// The finish: relations, layer menu, framing and the record of the initial state.
    void InitDataByList_phase2();
    void init3(const std::string& /*nounNo*/) { InitDataByList_phase2(); }
    Task<> init3(std::string nounNo, std::function<void()> clallBack);
    void InitRelation();
    void InitSceneModelByNo(const Names& rmids, const std::function<void()>& callback);
    void InitModelState();

    // Reading

    /// Whether `m` was hidden when the start finished.
    bool CompareHideState(const Model& m) const;
    std::vector<Model*> Get_init_models() const;
    /// In the order of registration.
    std::vector<Model*> Get_scope_models() const;
    int scope_model_numbers() const { return static_cast<int>(scope_scene_model_name.size()); }
    const ModelMap& getModels() const { return Models; }
    Model* GetModel(const std::string& name) const;
    static const ModelInfo* GetModelInfo(const Node& g);

    /// The structures that a content row lists, in order; nothing when there is no such row.
    static std::optional<DisplayNumbers> getSubmodelDic(const std::string& nouNo);
    static Names getListByNo(const std::string& no);
    static DisplayNumbers getSubmodelDicByObj(const GetStructList& gsl);
    static Names getListByObj(const GetStructList& gsl);

    // Selecting

    /// The selection rule: a selected structure leaves the selection; another one replaces it or, in multi-select,
    /// joins it.
    void ChooseModel(Model& m);
    /// The rule for a picked node. Gives its texts, if it is a structure that has some.
    const ModelInfo* ChooseModel(Node& g);
    void ChooseModel(const std::string& nounNo);
    Model* ChooseModelByName(const std::string& name);
    // These three tell whether the name is in the scope.
    bool IsChooseModelByName(const std::string& name) { return ChooseModelByName(name) != nullptr; }
    /// Selects the structure unless it is selected.
    bool IsChooseModelByNameSelect(const std::string& name);
    /// Leaves the structure selected last, and highlighted even if it was translucent.
    bool IsChooseModelByNameFadeTOHidi(const std::string& name);
    /// Gives the normal look, and leaves the selection list as it is.
    Model* NoSelectModel(const std::string& name);
    void CancleSelect();
    /// Before a pick: lets go of a multi-selection that has been given a look, so that it keeps that look.
    void CheckSelection();
    void BackSelectModel(std::vector<Handle<Model>> selection_model);
    Model* getLastChoose() const;
    /// Oldest first.
    std::vector<Handle<Model>>& getSelects() { return selection_scene_model_name; }
    Node* GetSelectModel() const;

    // On the selection, or on the structures of a content row. All can be recorded and undone.

    void Show();
    void Show(const std::string& nounNo);
    void ShowAll();
    /// Inverts what is shown.
    void ShowOthers();
    /// Hides each selected structure with its relations, or shows it again.
    void Hide();
    void Hide(const std::string& nounNo);
    void HideOthers();
    void Fade();
    void Fade(const std::string& nounNo);
    void FadeOthers();
    /// Shows the selection alone, or ends that, which needs no selection.
    void ISO();
    /// Ends an isolation whose display has been put back by other means, such as undo: the isolated structures go
    /// back to their parents, and the camera and what is shown stay as they are.
    void forget_isolation();
    /// `param` is a name, '$' and a vector text: moves that structure there, and its relations along.
    void SplitModel(const std::string& param);

    // By name, for the content modules: neither recorded nor undoable. Each gives the structure's node, or null.

    Node* Fedamodel(const std::string& name);
    Node* CloseModelByName(const std::string& name);
    Node* OpenModelByName(const std::string& name);
    Node* hidemodel(const std::string& name, bool isshow);
    /// Shows these and no others.
    void DisplayModels(const Names& names);
    void OperaModelByNounNo(const Operation& ac, const std::string& nounNo);
    void OperaModelByNameList(const Operation& ac, const Names& names);
    static void OperaModelByModelList(const Operation& ac, const std::vector<Model*>& names);

    void relationModelHideOrNormal(const std::string& name, bool hide);
    void relationModelSplite(const std::string& modelName, Vec3 currentPos);
    /// The initial position. Throws Error when the name has none.
    Vec3 getPos(const std::string& name) const;

    // Resetting

    /// Shows the structure with its normal look, out of the selection, where it started.
    void ResetModel(Node& g);
    void ResetAllModels(bool isAutoSetPosition);

    // Modes, and what the toolbar shows

    bool Multi_Selection() const { return is_multi_Mode; }
    void set_Multi_Selection(bool on);
    bool Split_mode() const { return isSplit; }
    void set_Split_mode(bool on);
    bool Hide_State() const { return isHide; }
    bool Tran_State() const { return isTran; }
    bool HideOther_State() const { return isHideOther; }
    bool TranOther_State() const { return isFadeOther; }
    void inithide() { isHide = false; }
    /// Takes away, or brings back, all layers of the layer menu's group of that name.
    void SendHideMessage(const std::string& name);
    void SendShowMessage(const std::string& name);

    // The model root, which outlives scenes

    /// Gives every loaded structure its normal look and place, hides it, and switches the root off.
    static void destoryTempParent();
    static void closeTempParent();
    static void openTempParent();
    static bool isParentActive();

    // Framing. A zero `camParentPos` or `dis` is worked out from what is shown under `temp_parent`.

    /// Applies the camera of the row that the scene started from.
    void SetCamera();
    /// The start framing of the current manager, seen from the front.
    static void SetCameraPosition();
    static void SetCameraPosition(Node* temp_parent, Vec3 camParentPos, float dis);
    static void SetCameraPosition(Node* temp_parent, Vec3 camParentPos, Vec3 camParentRot, float dis);
    /// Puts the pivot in place, and glides to the rotation and to the camera's world position.
    static void SetCameraPosition(Node* temp_parent, Vec3 camPos, Vec3 camParentPos, Vec3 camParentRot);
    /// The same, but the pivot glides too.
    static void SetSignPosition(Node* temp_parent, Vec3 camPos, Vec3 camParentPos, Vec3 camParentRot);
    static Vec3 initGmPos(Node* parent);
    static float calculateFitDis(Node* obj);
    /// The distance at which `length` times `param` is half the height of the view.
    static float GetCorners(float length, float param);

    Names init_scene_model_name;  ///< shown at the start
    Names scope_scene_model_name;
    std::vector<Handle<Model>> selection_scene_model_name;
    std::unordered_map<std::string, float> ModelDisplayFormartDic;
    /// For a name, the structures that hide and move with it, itself included.
    std::optional<std::unordered_map<std::string, std::vector<Handle<Model>>>> modelToRelation;
    std::unordered_map<std::string, Vec3> scope_scene_model_position;
    bool is_multi_Mode = false;
    bool isSplit = false;
    bool isHide = false;
    bool isTran = false;
    bool isHideOther = false;
    bool isFadeOther = false;
    bool isISO = false;
    bool IsSelectionLock = false;
    Handle<RightMenuManager> rmm;
    std::string init_nounNo;
    std::string scope_nounNo;
    std::vector<Handle<Node>> thismodel;  ///< the isolated structures
    Names temp_rm_list;
    std::optional<GetStructList> temp_tmpIe;
    int init_model_cousor = 0;  ///< the place in the scope list of the next name to register
    bool isInit3Down = false;
    float dis = 0;
    Vec3 camParentPos{0};
    Vec3 camParentRot{0};

private:
    enum class StartLook { Normal, FromRow };

    void InitVariate();
    void read_start_camera();
    bool register_next(StartLook look, bool canFail);
    bool all_registered() const { return init_model_cousor >= scope_model_numbers(); }
    void rebuild_relations();
    void hide_all_but_init_list();

    void announce(RecordAction action, const std::string& parameter = {});
    void drop_selection();
    /// Its normal look, unless it keeps its see-through one; in either case no longer selected.
    static void leave_selection(Model& model);
    std::vector<Model*> selected_models() const;
    std::vector<Model*> unselected_models() const;
    void return_to_initial_position(Model& model) const;

    void begin_isolation();
    void end_isolation();
    void return_isolated_to_parents();

    ModelMap Models;
    std::vector<Handle<Model>> registration_order_;
    /// Whether each structure of the init list was hidden when the start finished.
    std::unordered_map<std::string, bool> InitState;

    std::vector<Handle<Model>> hidiGOList;  ///< what isolation hid
    std::vector<Handle<Node>> parent;       ///< of each of `thismodel`, before isolation
    Vec3 Campos{0};
    Vec3 CamBoxpos{0};
};

}  // namespace tamri
