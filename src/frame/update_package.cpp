/*
 * Merges one update package into the installed content in worker jobs: one unpacks it, one per
 * table merges its database, and a last one moves its label and model files.
 * merge_update_package() awaits them one after another, because they hand their data on through
 * the update folder and "temp.db". Both have fixed names, so two merges must not overlap. Tidying
 * up follows success and failure alike.
 */
#include "frame/update_package.hpp"

#include <filesystem>

#include "core/global_state.hpp"
#include "data/database.hpp"
#include "data/files.hpp"
#include "data/pending_file.hpp"
#include "data/records/modules.hpp"
#include "data/table_merge.hpp"
#include "data/zip.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

// The package's database has the same name as the main one, so it is renamed before it moves to
// the database folder.
constexpr const char* kUpdateDatabase = "temp.db";

struct TableMerge {
    std::string_view table;
    void (*merge)(const std::string& dbfile);
    float progress;  ///< once it is merged, in an update of all tables
};

template <class Record>
void merge_rows(const std::string& dbfile) {
    PublicTools::merge_table(dbfile, table_layout<Record>());
}

/// For a table without a key, which an update brings whole or not at all.
template <class Record>
void replace_rows(const std::string& dbfile) {
    // Read before the old table is touched. No rows means that the update brings none, and the
    // installed ones stay.
    const std::vector<Record> rows = read_table<Record>(dbfile);
    if (rows.empty()) return;
    auto table = open_table<Record>();
    // Dropping and refilling share one transaction, so that the table is not left empty or half
    // filled between them.
    table.transaction([&] {
        table.DropTable();
        table.CreateTable();
        for (const Record& row : rows) table.Insert(row);
    });
}

// In an update of all tables the merges run in this order, so the progress values must not fall
// from one line to the next.
constexpr TableMerge kTables[] = {
    {"GetSubModel", PublicTools::update_GetSubModel_db, 0},
    {"GetStructList", PublicTools::update_GetStructList_db, 0.3f},
    {"GetStructAbList", PublicTools::update_GetStructAbList_db, 0.3f},
    {"LayserSubModel", PublicTools::update_LayserSubModel_db, 0.5f},
    {"ModelRelationModel", PublicTools::update_ModelRelationModel_db, 0.5f},
    {"RightMenuLayerModel", PublicTools::update_RightMenuLayerModel_db, 0.65f},
    {"RightMenuModel", PublicTools::update_RightMenuModel_db, 0.65f},
    {"SignNewInfo", PublicTools::update_SignNewInfo_db, 0.8f},
    {"GetTextureModelList", PublicTools::update_GetTextureModelList_db, 0.8f},
    {"noun_no_info", PublicTools::update_noun_no_info_db, 0.8f},
    {"AcuLine", merge_rows<AcuLine>, 0.8f},
    {"AcuNounSubmodel", merge_rows<AcuNounSubmodel>, 0.8f},
    {"TriggerSubmodel", merge_rows<TriggerSubmodel>, 0.9f},
    {"skin", replace_rows<skin>, 0.9f},
    {"binglicamera", merge_rows<binglicamera>, 0.9f},
    {"MarkNoun", merge_rows<MarkNoun>, 0.9f},
    {"Sheet1", replace_rows<Sheet1>, 0.9f},
    {"Sheet2", merge_rows<Sheet2>, 0.9f},
    {"MotorAnatomy", merge_rows<MotorAnatomy>, 0.9f},
    {"MotorAnatomy_submodel", merge_rows<MotorAnatomy_submodel>, 0.9f},
    {"AbInfo", PublicTools::update_ab_info_db, 0.99f},
};

/// An update that lists no tables changes all of them.
std::vector<TableMerge> merges_for(const std::vector<std::string>& changed) {
    // Otherwise the merges follow the order of `changed`, and each gets an even share. For "skin",
    // an unknown name and "AcuLine", the unknown one is skipped and the shares are 1/3 and 2/3.
    if (changed.empty()) return {std::begin(kTables), std::end(kTables)};
    std::vector<TableMerge> merges;
    for (const std::string& name : changed) {
        const auto* known = std::ranges::find(kTables, name, &TableMerge::table);
        if (known == std::end(kTables)) continue;
        const float share = static_cast<float>(merges.size() + 1) / static_cast<float>(changed.size());
        merges.push_back({known->table, known->merge, share});
    }
    return merges;
}

/// Fills the update folder with this package alone, and gives the merges that its database calls for.
std::vector<TableMerge> unpack(const fs::path& package, const std::stop_token& stop) {
    const fs::path folder = fs::path(PublicClass::UpdatePath).parent_path();
    // Leftovers of an earlier package would be installed along with this one, and a rename onto a
    // filled folder would fail.
    fs::remove_all(folder);
    // A folder is a package that was unpacked during the download and set aside under the
    // package's name; a rename brings it back.
    if (fs::is_directory(package)) {
        fs::rename(package, folder);
    } else {
        install_package(package, folder, {}, stop);
    }
    // A package may consist of files alone; then there is nothing to merge, and install_folders()
    // still runs.
    if (!fs::is_regular_file(folder / kMainDatabase)) return {};
    remove_if_interrupted(database_path(kUpdateDatabase));
    fs::rename(folder / kMainDatabase, database_path(kUpdateDatabase));
    return merges_for(PublicTools::get_table_list(kUpdateDatabase));
}

void move_files(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    // The entries are collected first, because the renames take files out of the folder being
    // listed. Files of the same name in `to` are replaced, and subfolders are not moved.
    for (const auto& entry : std::vector(fs::directory_iterator(from), {})) {
        if (entry.is_regular_file()) fs::rename(entry, to / entry.path().filename());
    }
}

void install_folders() {
    for (const auto& entry : fs::directory_iterator(PublicClass::UpdatePath)) {
        if (!entry.is_directory()) continue;
        // The case of the folder name does not matter: "Model" and "MODEL" are the same. Folders
        // with other names are left, and go when the update folder is removed.
        const std::string name = to_upper(entry.path().filename().native());
        if (name == "ANDROID_SIGN") move_files(entry, PublicClass::SignPath);
        if (name == "MODEL") move_files(entry, PublicClass::ModelPath);
    }
}

}  // namespace

// The package name is taken by value, since the coroutine still needs it after its first
// suspension. An exception in any job ends the merge and gives false; tables merged before it stay
// merged.
Task<bool> merge_update_package(std::string package, std::function<void(float)> progress) {
    bool merged = false;
    try {
        const auto merges =
            co_await on_worker([package](const std::stop_token& stop) { return unpack(package, stop); });
        for (const TableMerge& table : merges) {
            co_await on_worker([merge = table.merge] { merge(kUpdateDatabase); });
            progress(table.progress);
        }
        co_await on_worker([] { install_folders(); });
        merged = true;
    } catch (const std::exception&) {
        report_exception("merging the update " + package);
    }
    guarded("tidying up after an update", [&] {
        // Not all of these need exist, and remove_all() takes a missing path without an error.
        for (const auto& used : {package, PublicClass::UpdatePath, database_path(kUpdateDatabase)})
            fs::remove_all(used);
    });
    co_return merged;
}

}  // namespace tamri
