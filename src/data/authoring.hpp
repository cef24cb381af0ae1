#pragma once

#include <map>

#include "data/table_cache.hpp"
#include "data/table_merge.hpp"
#include "engine/render/texture.hpp"

// What the makers of content use to fill tables.
namespace tamri {

/// Stores each file of a folder as a row of `texture_mask`, numbered from 1 in the order of their names.
void store_mask_textures(const std::string& texture_path, const std::string& db_fullname);

/// Copies, fetches, reads and writes the table of T. `dbfile` is a file of the database folder; the others are paths.
template <class T>
struct MakeStaticDBTable {
    static void SetTextureDataToDB(const std::string& texture_path, const std::string& db_fullname) {
        store_mask_textures(texture_path, db_fullname);
    }

    /// Writes every row into the main database.
    static void Update_db_table(const std::string& dbfile) {
        const auto rows = open_table<T>(dbfile).Select().to_vector();
        auto target = open_table<T>();
        target.transaction([&] {
            for (const T& row : rows) target.upsert(row);
        });
    }

    /// Only starts the fetch.
    static void sign_UpdateTable(const std::string& api, const std::string& db_path, bool is_append) {
        DebugLog::DebugLogInfo("v1/app/xml ：" + api);
        DebugLog::DebugLogInfo(db_path);
        CacheOption<T>::setCache_dbPath(api, db_path, is_append);
        DebugLog::DebugLogInfo("getTempSignNew success");
    }

    /// Hands all rows to `ac`.
    static void opera_condition(const std::string& db_path, const std::function<void(std::vector<T>)>& ac) {
        DbRepository<T> table;
        table.CreateDb(db_path);
        table.CreateTable();
        auto rows = table.Select().to_vector();
        table.Close();
        ac(std::move(rows));
    }

    /// Writes rows back by their keys.
    static void update_condition(const std::vector<T>& struct_lsit, const std::string& db_path) {
        DbRepository<T> table;
        table.CreateDb(db_path);
        table.transaction([&] {
            for (const T& row : struct_lsit) table.Update(row);
        });
    }
};

/// When its scene starts, gives each bookmark the picture that has its name for an icon.
class SaveBase64ToDb : public Component {
public:
    std::map<std::string, TexturePtr> textures;

    void start() override;
    void SavePic64ToDb();
    static std::string textureToBase64String(const Texture& texture2D);
};

}  // namespace tamri
