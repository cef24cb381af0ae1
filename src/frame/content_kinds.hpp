#pragma once

#include <string>
#include <string_view>

#include "core/records.hpp"

namespace tamri {

/// How contents of one `app_type` get onto the device and onto the screen.
struct ContentKind {
    /// What becomes of the content's own resource.
    enum class Resource {
        Common,     ///< nothing: all it needs came at start-up
        Versioned,  ///< one file, or a zip that unpacks into a folder of its own
        Lesson,     ///< a folder, of which only the control document is fetched beforehand
        Pathology,  ///< a package whose database and archives are installed
    };
    /// What happens between the check and the scene.
    enum class Preload {
        Skipped,  ///< the scene comes at once
        Nothing,  ///< the panel is shown, and the scene loads its own archives
        Archives,
    };

    std::string_view app_type;
    const std::string* folder;
    std::string_view file;  ///< the resource before its version is added; "{}" stands for the content's id
    Resource resource;
    Preload preload;
    std::string_view scene;  ///< empty for a kind that is not known

    std::string resource_path(const App& app) const;
};

const ContentKind& content_kind(std::string_view app_type);
/// "medical" or "medical_part".
bool is_pathology_kind(std::string_view app_type);
/// Those, or "model": the kinds that open in the full viewer.
bool is_model_kind(std::string_view app_type);
/// A pathology content's own database, relative to the database folder.
std::string pathology_database(const App& app);

/// The names under which one version of a resource lies: "qa/E1.zip" in version 3 is "qa/E1_3.zip" and "qa/E1_3".
struct VersionedName {
    VersionedName() = default;
    VersionedName(std::string_view path, std::string version);

    std::string file_name() const { return base + "_" + version + "." + suffix; }
    std::string file() const { return folder + file_name(); }
    std::string version_folder() const { return folder + base + "_" + version; }

    /// Deletes this resource's folders of lower versions and, if `files_too`, its files of any other.
    void remove_older(bool files_too) const;
    /// Deletes its folders of every other version.
    void remove_other_folders() const;

    std::string folder;  ///< with its closing "/"
    std::string base;
    std::string suffix;  ///< the same as `base` for a name without a dot
    std::string version;
};

}  // namespace tamri
