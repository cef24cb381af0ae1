#pragma once

#include "data/repository.hpp"
#include "engine/scene/task.hpp"

// Bringing the rows of another database into the main one. `dbfile` is a file of the database folder.
namespace tamri {

namespace PublicTools {

// Each merges one table of an update, in one transaction: a row replaces the one with its key, or is added.
void update_GetSubModel_db(const std::string& dbfile);
void update_GetStructList_db(const std::string& dbfile);
void update_LayserSubModel_db(const std::string& dbfile);
void update_ModelRelationModel_db(const std::string& dbfile);
void update_RightMenuLayerModel_db(const std::string& dbfile);
void update_RightMenuModel_db(const std::string& dbfile);
void update_SignNewInfo_db(const std::string& dbfile);
void update_GetStructAbList_db(const std::string& dbfile);
void update_GetTextureModelList_db(const std::string& dbfile);
void update_noun_no_info_db(const std::string& dbfile);
void update_ab_info_db(const std::string& dbfile);

/// The same for any table.
void merge_table(const std::string& dbfile, const TableLayout& table);

/// The names of the tables that the update says it changes.
std::vector<std::string> get_table_list(const std::string& dbfile);

/// Adds the models of the file's AbInfo table to PublicClass::Model_AB_dic; a model keeps the archive that it has.
void Model_AB_dic_update(const std::string& db_name);

}  // namespace PublicTools

/// Merges one table a row a frame, so that the loading panel keeps moving.
template <class T>
struct UpdateDb {
    /// Rows match by the column `prop_name`, and those in which it is empty are left out. `progress` gets 0, then up to
    /// 0.9, and 1 only if all went well.
    static Task<> Update_db(std::string dbfile, std::string prop_name, std::function<void(float)> progress) {
        constexpr float kRowsShare = 0.9f;
        progress(0);
        const auto& table = table_layout<T>();
        const Column& key = table.column(prop_name) ? *table.column(prop_name) : table.columns.front();
        const auto source = open_table<T>(dbfile);
        auto rows = source.getTableQuerry().where(key.name, Compare::NotEqual, "").to_vector();
        if (!rows.empty()) {
            auto target = open_table<T>();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const bool known = target.getTableQuerry().where(key.name, value_of(key, &rows[i])).first().has_value();
                known ? target.Update(rows[i]) : target.Insert(rows[i]);
                co_await next_frame();
                progress(static_cast<float>(i + 1) * kRowsShare / static_cast<float>(rows.size()));
            }
        }
        co_await next_frame();
        progress(1);
    }
};

}  // namespace tamri
