#pragma once

#include <vector>

#include "engine/ui/controls.hpp"
#include "views/scene_command.hpp"

namespace tamri {

/// The scene's undo stack. It takes a snapshot whenever the model manager is about to change structures, keeps them in
/// "Command.db", and forgets them at a reset.
class CommandManager : public Component {
public:
    static inline Handle<CommandManager> instance;

    int indexId = 0;                   ///< the number of snapshots, and the id of the newest
    Handle<ui::Button> Backbtn;        ///< set by the scene, which binds it to RevocationCommand
    bool CloseCommandCompent = false;  ///< set by a scene without undo: nothing here has any effect

    void RecordModelStata();
    /// Pushes a snapshot, and then runs `command`.
    virtual void ExecutiveCommand(BaseCommand& command);
    /// Undoes one step.
    virtual void RevocationCommand();
    /// Enables or disables the button; false also empties the stack.
    void CanOperaCommand(bool val);
    void ClearRecordStack();

    void awake() override;

private:
    /// For each snapshot, oldest first, whether the scene was isolated when it was taken: the snapshot's stored form
    /// has no room for it, and undoing the isolation has to end it.
    std::vector<bool> isolated_;
};

}  // namespace tamri
