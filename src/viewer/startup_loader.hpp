#pragma once

#include <sigc++/signal.h>

#include "core/records.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

class ShowProgress;

/// The last step of the start-up: makes the two roots under which models live, loads the first archives and the
/// structures' texts, and goes on to the scene switch.
class ManageModel : public Component {
public:
    static inline Handle<ManageModel> Instance;

    /// In the presenter flavours, for a lesson package on the command line. The listener unpacks it, and tells
    /// ManagerModelUnzipCall how far that has come; the scene switch waits for it.
    static sigc::signal<void(const std::string& package)> lesson_package_given;

    /// Loads the first few model archives of `targetList`, and leaves the scene.
    void load_assets_A(const std::vector<Download_Tamri_info>& targetList);
    void ManagerModelUnzipCall(float pg);

    /// The first argument of the command line that names a lesson package.
    static std::optional<std::string> package_argument();
    /// Makes "ModelParent" and "ModelParent_temp", unless they exist.
    static void create_roots();
    /// Reads the texts of the main database.
    static void ReadModelInfo();
    /// Adds those of another one.
    static void UpdateModelInfo(const std::string& db_name);
    /// Registers every structure under `parent`, shown or not.
    static void ReadModel(Node& parent);
    static void Destory_Transform_temp_child();

    void awake() override;

private:
    void look_for_lesson_package();
    Task<> load_archives(std::vector<Download_Tamri_info> load_list);
    void go_on_when_ready();

    Handle<ShowProgress> progress;
    bool isLoadAbDown = false;
    bool isUnzipDown = true;
};

}  // namespace tamri
