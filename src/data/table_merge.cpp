#include "data/table_merge.hpp"

#include "core/global_state.hpp"
#include "data/records/content.hpp"
#include "data/records/modules.hpp"
#include "engine/base/text.hpp"

namespace tamri::PublicTools {

void merge_table(const std::string& dbfile, const TableLayout& table) {
    Database update(database_path(dbfile));
    update.create_table(table);
    Database(database_path(kMainDatabase)).merge_from(update, table);
}

void update_GetSubModel_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<GetSubModel>());
}

void update_GetStructList_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<GetStructList>());
}

void update_LayserSubModel_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<LayserSubModel>());
}

void update_ModelRelationModel_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<ModelRelationModel>());
}

void update_RightMenuLayerModel_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<RightMenuLayerModel>());
}

void update_RightMenuModel_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<RightMenuModel>());
}

void update_SignNewInfo_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<SignNewInfo>());
}

void update_GetStructAbList_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<GetStructAbList>());
}

void update_GetTextureModelList_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<GetTextureModelList>());
}

void update_noun_no_info_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<noun_no_info>());
}

void update_ab_info_db(const std::string& dbfile) {
    merge_table(dbfile, table_layout<AbInfo>());
}

std::vector<std::string> get_table_list(const std::string& dbfile) {
    std::vector<std::string> names;
    for (FixTabs& row : open_table<FixTabs>(dbfile).Select().to_vector()) {
        if (!row.tab_name.empty()) names.push_back(std::move(row.tab_name));
    }
    return names;
}

void Model_AB_dic_update(const std::string& db_name) {
    for (const AbInfo& archive : read_table<AbInfo>(db_name)) {
        for (const std::string& model : split(archive.submodel_list, ',')) {
            PublicClass::Model_AB_dic.try_emplace(model, archive.ab_name);
        }
    }
}

}  // namespace tamri::PublicTools
