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
///
/// The fields are written by its own start and operations unless a line says otherwise. A start (`InitVariate`) clears
/// what belongs to the scene before; what is shown and selected holds from the end of `InitDataByList_phase2` or
/// `init3` on.
class SceneModels : public Component {
public:
    using Names = std::vector<std::string>;
    using ModelMap = std::unordered_map<std::string, Handle<Model>>;
    using DisplayNumbers = std::vector<std::pair<std::string, float>>;
    using Operation = std::function<void(Model&)>;

    /// The manager that was started last, set as its start begins; a new start destroys the one before. Null before
    /// the first, and again once its scene is gone.
    static inline Handle<SceneModels> instance;

    // An operation raises the first two in this order, and only then changes the scene. A component listens through
    // `listen`, which lets go when it is destroyed; what is still connected when the viewer ends is dropped.

    /// A step that a lesson can record and replay.
    static sigc::signal<void(RecordAction action, const std::string& parameter)> action_reported;
    /// The moment to take a snapshot for undoing what follows.
    static sigc::signal<void()> about_to_change;
    /// Structures are going back to their initial state: what came before can no longer be undone.
    static sigc::signal<void()> about_to_reset;

    // What the scene's layer menu follows. It listens to these; the manager knows nothing of it.

    /// The content names its layer groups: the menu builds a button for each of `rmids` that it finds in `database`,
    /// and makes itself `rmm` of `models`.
    static sigc::signal<void(SceneModels& models, const Names& rmids, const std::string& database)> layers_named;
    /// All layers of the menu's group of that name are to be taken away (`away`), or brought back.
    static sigc::signal<void(const std::string& group, bool away)> group_switched;
    /// Asks the menu for the structures of the first layer of its group of that name; nothing when it has none.
    static sigc::signal<std::optional<std::vector<Model*>>(const std::string& group)> first_layer_asked;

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
    /// Reads the relation table for the registered structures, unless `modelToRelation` is set.
    void InitRelation();
    /// Builds the layer menu from these ids, when the scene has one, and then calls `callback`.
    void InitSceneModelByNo(const Names& rmids, const std::function<void()>& callback);
    /// Records `InitState`: which structures of the init list are hidden now.
    void InitModelState();

    // Reading

    /// Whether `m` was hidden when the start finished.
    bool CompareHideState(const Model& m) const;
    /// The registered structures of the init list, in its order.
    std::vector<Model*> Get_init_models() const;
    /// In the order of registration.
    std::vector<Model*> Get_scope_models() const;
    int scope_model_numbers() const { return static_cast<int>(scope_scene_model_name.size()); }
    const ModelMap& getModels() const { return Models; }
    Model* GetModel(const std::string& name) const;
    /// The texts of the structure on that node, or null when it holds none.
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
    /// The structure selected last, or null.
    Model* getLastChoose() const;
    /// Oldest first.
    std::vector<Handle<Model>>& getSelects() { return selection_scene_model_name; }
    /// The node of the structure selected first, or null.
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

    /// Shows the structure translucent.
    Node* Fedamodel(const std::string& name);
    /// Hides the structure and marks it as left out, until `OpenModelByName`.
    Node* CloseModelByName(const std::string& name);
    Node* OpenModelByName(const std::string& name);
    /// Shows the structure, or hides it, with the look it has.
    Node* hidemodel(const std::string& name, bool isshow);
    /// Shows these and no others.
    void DisplayModels(const Names& names);
    void OperaModelByNounNo(const Operation& ac, const std::string& nounNo);
    void OperaModelByNameList(const Operation& ac, const Names& names);
    static void OperaModelByModelList(const Operation& ac, const std::vector<Model*>& names);

    /// Hides the relations of `name`, or shows them with the normal look.
    void relationModelHideOrNormal(const std::string& name, bool hide);
    /// Moves the relations of `modelName` by as much as `currentPos` lies from its initial position.
    void relationModelSplite(const std::string& modelName, Vec3 currentPos);
    /// The initial position. Throws Error when the name has none.
    Vec3 getPos(const std::string& name) const;

    // Resetting

    /// Shows the structure with its normal look, out of the selection, where it started.
    void ResetModel(Node& g);
    /// Puts the scope back as the start left it, and lets go of the selection; then frames the start anew if asked.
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
    /// Switch the model root off and on; `isParentActive` tells which.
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

    // The start's data, set by `InitDataByList` (through `InitData` for a content row) and read from then on

    /// The names shown at the start, in the row's order.
    Names init_scene_model_name;
    /// The names that belong to the scene, in order; the init list when no scope is given.
    Names scope_scene_model_name;
    /// A content row's display number for each name of its list; set by `InitData` only, and left as it was by a start
    /// by lists.
    std::unordered_map<std::string, float> ModelDisplayFormartDic;
    /// The layer-menu ids to build the menu from at the finish.
    Names temp_rm_list;
    /// The content row that the start came from, if any; its camera is read again by `SetCamera`.
    std::optional<GetStructList> temp_tmpIe;
    /// The content rows of the init list and of the scope; set by a start from a row. A start by lists empties the
    /// first and leaves the second.
    std::string init_nounNo;
    std::string scope_nounNo;

    // Registration, as `init2` goes on

    /// The place in the scope list of the next name to register; 0 at a start, the scope's size once all are in.
    int init_model_cousor = 0;
    /// Each registered structure's position when it was registered: where a reset or a split puts it back.
    std::unordered_map<std::string, Vec3> scope_scene_model_position;
    /// For a name, the structures that hide and move with it, itself included; read from the relation table at the
    /// finish, empty (not set) before.
    std::optional<std::unordered_map<std::string, std::vector<Handle<Model>>>> modelToRelation;
    /// Whether the asynchronous finish `init3` has run once; a later run leaves the camera and initial state alone.
    bool isInit3Down = false;

    // The start camera, read from `temp_tmpIe`; a zero value is worked out from what is shown

    float dis = 0;         ///< the camera's distance from the pivot
    Vec3 camParentPos{0};  ///< the pivot's position in the world
    Vec3 camParentRot{0};  ///< the pivot's rotation, in degrees

    // What the operations leave, valid from the finish on. Undo, saved views and lesson replay put some back.

    /// The selection, oldest first; emptied by a start, by `CancleSelect`, and by `CheckSelection` under the lock.
    std::vector<Handle<Model>> selection_scene_model_name;
    /// Multi-select and the split mode; cleared by a start, and switched from outside through their setters.
    bool is_multi_Mode = false;
    bool isSplit = false;
    /// What the last Hide, Fade, HideOthers and FadeOthers left, which the toolbar shows; a scene's tools clear the
    /// last two after an undo or a reset.
    bool isHide = false;
    bool isTran = false;
    bool isHideOther = false;
    bool isFadeOther = false;
    /// Whether an isolation is on: set by `ISO`, cleared by it and by `forget_isolation`, and also by the toolbar's
    /// reset, an acupoint's look and an applied snapshot, which put the display back themselves.
    bool isISO = false;
    /// Set by an operation that gave the selection a look: with multi-select, the next pick starts a new selection.
    bool IsSelectionLock = false;
    /// The isolated structures, while an isolation is on.
    std::vector<Handle<Node>> thismodel;
    /// The scene's layer menu, set by the menu when it builds its buttons; null without one.
    Handle<RightMenuManager> rmm;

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

    /// The registered structures of the scope by name, and in the order of registration; emptied by a start.
    ModelMap Models;
    std::vector<Handle<Model>> registration_order_;
    /// Whether each structure of the init list was hidden when the start finished; recorded by `InitModelState`.
    std::unordered_map<std::string, bool> InitState;

    // Kept by an isolation from its beginning to its end

    std::vector<Handle<Model>> hidiGOList;  ///< what isolation hid
    std::vector<Handle<Node>> parent;       ///< of each of `thismodel`, before isolation
    Vec3 Campos{0};                         ///< the camera's local position before it
    Vec3 CamBoxpos{0};                      ///< the pivot's local position before it
};

}  // namespace tamri
