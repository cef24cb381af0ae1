#pragma once

#include "data/records/user.hpp"
#include "engine/scene/component.hpp"
#include "views/scene_command.hpp"

namespace tamri {

/// The command that brings back the three snapshots of an older bookmark. Throws Error if they are damaged.
PlayerCommand command_of(const BookMarkInfo& row);

/// Writes the one fixed state of the current content to its file, and restores such files.
class saveSate : public Component {
public:
    static inline Handle<saveSate> instance;

    int index = 0;  ///< ends the state's name

    /// Where the current content's state is kept.
    static std::string file_path();
    void SaveOneBookmark();
    /// A file that is missing or damaged restores nothing, and is logged.
    void SetMarkData(const std::string& path);

    void awake() override;

private:
    Task<> write_state(std::string name);
    void LoadBookMark(PlayerCommand& playRecord);
};

}  // namespace tamri
