#include "frame/content_kinds.hpp"

#include <filesystem>

#include "core/global_state.hpp"
#include "data/files.hpp"
#include "engine/base/text.hpp"
#include "frame/dispatcher.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using enum ContentKind::Resource;
using enum ContentKind::Preload;

constexpr ContentKind kKinds[] = {
    {"model", &AppOpera::model_path, "{}.xml", Common, Nothing, "UI2"},
    {"acu", &AppOpera::model_path, "{}.xml", Common, Nothing, "NewACU"},
    {"sign", &AppOpera::sign_path, "{}.assetbundle", Common, Archives, "UI_sign"},
    {"game", &AppOpera::game_path, "{}.assetbundle", Common, Archives, "Block_UI"},
    {"sign_new", &AppOpera::sign_ssp_path, "SignNew.db", Common, Archives, "UI_sign_all"},
    {"sign_ssp", &AppOpera::sign_ssp_path, "StartStop.db", Versioned, Archives, "UI_sign_all"},
    {"sign_acu", &AppOpera::acu_path, "SignAcu.zip", Versioned, Archives, "UI_sign_all"},
    {"medical", &PublicClass::MedicalPath, "{}.zip", Pathology, Skipped, "Medical"},
    {"medical_part", &PublicClass::MedicalPath, "{}.zip", Pathology, Skipped, "Medical"},
    {"exam", &AppOpera::QA_path, "{}.zip", Versioned, Archives, "totalScence"},
    {"microlesson", &PublicClass::LumeoPlayer_path, "{}/control.xml", Lesson, Skipped, "LumeoPlayer"},
    {"demo", &PublicClass::ModelPath, "{}.assetbundel", Common, Archives, "UIInternal"},
    {"animation", &PublicClass::Anim_TimelinePath, "{}.timeline", Versioned, Skipped, "MotorAnatomy"},
    {"cfd", &AppOpera::model_path, "{}", Versioned, Nothing, "CFD"},
    {"new_cfd", &AppOpera::model_path, "{}", Versioned, Nothing, "CFD"},
    {"ARscene", &AppOpera::model_path, "{}", Versioned, Nothing, "ARscene"},
    {"ppt", &AppOpera::model_path, "{}", Versioned, Archives, "ppt"},
};

constexpr ContentKind kUnknownKind{"", &AppOpera::model_path, "{}", Versioned, Nothing, ""};

/// Deletes the entries of `folder` whose name is `base` and a rest for which `chosen(rest, is_folder)` holds.
template <class Chosen>
void remove_named(const std::string& folder, const std::string& base, Chosen chosen) {
    if (!fs::is_directory(folder)) return;
    for (const auto& entry : std::vector(fs::directory_iterator(folder), {})) {
        const std::string name = entry.path().filename();
        if (name.starts_with(base) && chosen(name.substr(base.size()), entry.is_directory())) fs::remove_all(entry);
    }
}

/// 3 for "_3".
std::optional<int> version_in(std::string_view rest) {
    return rest.starts_with('_') ? parse_int(rest.substr(1)) : std::nullopt;
}

}  // namespace

std::string ContentKind::resource_path(const App& app) const {
    return *folder + replace_all(file, "{}", app.app_id);
}

const ContentKind& content_kind(std::string_view app_type) {
    const auto* known = std::ranges::find(kKinds, app_type, &ContentKind::app_type);
    return known == std::end(kKinds) ? kUnknownKind : *known;
}

bool is_pathology_kind(std::string_view app_type) {
    return content_kind(app_type).resource == Pathology;
}

bool is_model_kind(std::string_view app_type) {
    return app_type == "model" || is_pathology_kind(app_type);
}

std::string pathology_database(const App& app) {
    return "medical/" + app.app_id + ".db";
}

VersionedName::VersionedName(std::string_view path, std::string version)
    : folder(Tamri_DirFiles::get_dir_from_full_path(path)), version(std::move(version)) {
    const std::string name = Tamri_DirFiles::get_file_name_from_full_path(path);
    base = Tamri_DirFiles::remove_name_suffix(name);
    suffix = Tamri_DirFiles::get_name_suffix(name);
}

void VersionedName::remove_older(bool files_too) const {
    remove_named(folder, base, [&](const std::string& rest, bool is_folder) {
        if (is_folder) return version_in(rest) && version_in(rest) < parse_int(version);
        const std::string mark = rest.substr(0, rest.find('.'));
        return files_too && (mark.empty() || version_in(mark)) && base + rest != file_name();
    });
}

void VersionedName::remove_other_folders() const {
    remove_named(folder, base, [&](const std::string& rest, bool is_folder) {
        return is_folder && rest.rfind('_') == 0 && rest != "_" + version;
    });
}

}  // namespace tamri
