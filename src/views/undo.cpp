/*
 * Keeps a stack of scene snapshots on disk, one row for each step, and undoes by restoring the
 * newest. RecordModelStata() pushes before a change, by way of ExecutiveCommand() with an empty
 * command; RevocationCommand() restores and removes row `indexId`. The table, indexId and
 * isolated_ must agree, so awake() empties them together before the first push.
 */
#include "views/undo.hpp"

#include "core/debug_log.hpp"
#include "data/files.hpp"
#include "data/records/user.hpp"
#include "data/repository.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

namespace {

/// No snapshot outlives its scene, so none is worth waiting for the disk.
DbRepository<CommandList> open_stack() {
    return open_table<CommandList>("Command.db", Sync::Skip);
}

}  // namespace

void CommandManager::awake() {
    instance = this;
    // Trouble with the stack's file costs the undo step, not the operation.
    listen(SceneModels::about_to_change, [this] { guarded("storing an undo step", [this] { RecordModelStata(); }); });
    const auto forget = [this] { guarded("emptying the undo stack", [this] { CanOperaCommand(false); }); };
    listen(SceneModels::about_to_reset, forget);
    forget();
}

void CommandManager::RecordModelStata() {
    BaseCommand nothing;
    ExecutiveCommand(nothing);
}

void CommandManager::ExecutiveCommand(BaseCommand& command) {
    if (CloseCommandCompent) return;
    // indexId grows only after the insert, so a failed one does not count as a step.
    open_stack().Insert(CommandList{indexId + 1, Tamri_DirFiles::Object2Bytes(SceneModelState())});
    DebugLog::DebugLogInfo(fmt::format("插入命令 {}", ++indexId));
    // Undoing does not shorten isolated_: after 3 snapshots and one undo, the next push has to
    // drop the old third entry first.
    isolated_.resize(indexId - 1);
    isolated_.push_back(SceneModels::instance && SceneModels::instance->isISO);
    command.ExecuteCommand();
    CanOperaCommand(true);
}

void CommandManager::RevocationCommand() {
    if (CloseCommandCompent || indexId == 0) return;
    auto stack = open_stack();
    if (const auto row = stack.find(std::int64_t{indexId})) {
        DebugLog::DebugLogInfo(fmt::format("查询数据：{}", indexId));
        // A snapshot that cannot be restored is still removed below, so the next undo reaches the
        // step before it.
        guarded("undoing a step", [&] {
            PlayerCommand(Tamri_DirFiles::Bytes2Object<SceneModelState>(row->modelInfo)).RevocationCommand();
            const bool was_isolated = indexId <= std::ssize(isolated_) && isolated_[indexId - 1];
            if (!was_isolated && SceneModels::instance) SceneModels::instance->forget_isolation();
        });
    }
    DebugLog::DebugLogInfo(fmt::format("删除数据：{}", indexId));
    stack.Delete({.id = indexId});
    // Closed first, because at 0 CanOperaCommand() opens the same table again to rebuild it.
    stack.Close();
    CanOperaCommand(--indexId != 0);
}

void CommandManager::CanOperaCommand(bool val) {
    if (CloseCommandCompent) return;
    if (Backbtn) Backbtn->set_interactable(val);
    if (val) return;
    console_line("命令栈清空");
    ClearRecordStack();
}

void CommandManager::ClearRecordStack() {
    if (CloseCommandCompent) return;
    indexId = 0;
    isolated_.clear();
    if (Backbtn) Backbtn->set_interactable(false);
    auto stack = open_stack();
    stack.DropTable();
    stack.CreateTable();
}

}  // namespace tamri
