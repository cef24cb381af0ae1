#pragma once

#include <map>

#include "engine/ui/controls.hpp"

namespace tamri {

/// The page on which the presenter opens: it lists the lesson packages on this computer, and plays or deletes the
/// selected one. It shares its node with the pool and the driver, which answer its "PPTInit".
class PPTHomePageController : public Component {
public:
    static inline std::string TempFilePath;     ///< where this run unpacks packages
    static inline std::string tmpSelectPath;    ///< the package to open
    static inline std::string currentFilePath;  ///< that of the selected row

    // Set by the scene.
    Handle<Node> parentTransForm;  ///< holds the rows
    Handle<ui::ToggleGroup> tg;
    Prefab fileItem;  ///< a row: a toggle, with a label "Time" somewhere below
    Handle<ui::Label> notText;
    Handle<Node> emptyFilePanel;
    Handle<ui::Label> emptyFileText;
    Handle<Node> deleButton;
    Handle<ui::Button> playButton;

    /// Deletes what earlier runs unpacked, and makes a new, empty folder for this one.
    static std::string getTempPath();
    /// Asks the user for a folder; "" if they cancel.
    static std::string getFilePath();

    void refreshFile();
    /// Plays the selected package; without one, the user is asked for a file.
    void play();
    /// Asks the user for a package, and selects it.
    void browse() { SelectFile(std::string()); }
    void deleteFile();
    void SelectFile(Node& row, bool unzip);
    /// Makes `path` the lesson to open; an empty one asks the user. False if they cancel.
    bool SelectFile(std::string path);
    /// Says that the chosen package could not be played.
    void report_failure();
    void PPTEnd();
    void exit();

    void on_enable() override;
    void start() override;
    bool receive(std::string_view message, const std::any& argument) override;

private:
    Node& row_of(const std::string& path);
    void select_nothing();

    Handle<Node> currentFileObj;
    std::map<std::string, Handle<Node>> fileDic;
};

}  // namespace tamri
