#pragma once

#include <optional>
#include <vector>

#include "engine/base/error.hpp"
#include "viewer/snapshot.hpp"

namespace tamri {

/// The toolbar's flags, taken when it is made. Its bytes are stored with bookmarks, so the fields are fixed.
struct SceneBtnState {
    SceneBtnState();

    bool isMultiBtnUI = false;
    bool isSplitBtnUI = false;
    bool isTranUI = false;
    bool isTranOtherUI = false;
    bool isHideUI = false;
    bool isHideOtherUI = false;
    bool isExplainBtnSwitch = true;
    bool isLittleMapSwitch = true;
    bool isExplainChange = false;
    bool isExplainShow = false;
    std::string chinese, english, note;
    std::optional<std::map<int, bool>> rightIndexUIFlags;
    std::optional<std::map<int, std::vector<std::vector<int>>>> rightIndexUIIndexs;
};
BOOST_DESCRIBE_STRUCT(SceneBtnState, (),
                      (isMultiBtnUI, isSplitBtnUI, isTranUI, isTranOtherUI, isHideUI, isHideOtherUI, isExplainBtnSwitch,
                       isLittleMapSwitch, isExplainChange, isExplainShow, chinese, english, note, rightIndexUIFlags,
                       rightIndexUIIndexs))

/// Something that can be done and taken back.
class BaseCommand {
public:
    virtual ~BaseCommand() = default;
    virtual void ExecuteCommand() {}
    virtual void RevocationCommand() {}
};

/// A captured scene that can be brought back. Restoring what it does not hold throws Error.
class PlayerCommand : public BaseCommand {
public:
    /// Captures the structures.
    PlayerCommand();
    /// Captures structures, toolbar and camera; or nothing.
    explicit PlayerCommand(bool isRecord);
    /// With 1, captures the toolbar.
    explicit PlayerCommand(int recordBtn);
    explicit PlayerCommand(SceneModelState models);
    PlayerCommand(SceneModelState models, SceneBtnState buttons, CameraParams camera);

    /// Brings back what was shown and faded.
    void RevocationCommand() override;
    /// Brings back everything (modes, camera, positions, selection), and tells the host.
    void ReadBookMark();

    std::optional<SceneModelState> modelsState;
    std::optional<SceneBtnState> btnState;
    std::optional<CameraParams> cameraParams;
};

/// What a command's snapshot holds; Error when it holds nothing.
template <class T>
const T& held(const std::optional<T>& snapshot) {
    if (!snapshot) throw Error("the command does not hold that snapshot");
    return *snapshot;
}

}  // namespace tamri
