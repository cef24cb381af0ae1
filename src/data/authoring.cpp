#include "data/authoring.hpp"

#include "core/global_state.hpp"
#include "data/files.hpp"
#include "data/records/modules.hpp"
#include "data/records/user.hpp"

namespace tamri {

void store_mask_textures(const std::string& texture_path, const std::string& db_fullname) {
    console_line("<Color=#00ff00> db路径 ：" + db_fullname + " </color>");
    const auto files = Tamri_DirFiles::GetAllDirInfoFromPath(texture_path);
    console_line(fmt::format("<Color=#00ff00> 贴图列表长度 ：{}</color>", files.size()));

    DbRepository<texture_mask> table;
    table.CreateDb(db_fullname);
    table.CreateTable();
    int id = 0;
    for (const std::string& file : files) {
        texture_mask mask{++id, Tamri_DirFiles::get_file_name_from_full_path(file), read_file(file)};
        if (const auto stored = table.getTableQuerry().where("name", mask.name).first()) {
            mask.id = stored->id;  // its place in the folder may now be another file's row
            table.Update(mask);
            DebugLog::DebugLogInfo("update : " + mask.name);
        } else {
            table.Insert(mask);
        }
    }
    DebugLog::DebugLogInfo("写入mask texture 数据成功");
}

void SaveBase64ToDb::start() {
    PublicClass::InitStaticData();
    SavePic64ToDb();
}

void SaveBase64ToDb::SavePic64ToDb() {
    auto table = open_table<bookmark>();
    for (bookmark& row : table.Select([](const bookmark& row) { return !row.name.empty(); })) {
        if (const auto found = textures.find(row.name); found != textures.end()) {
            row.icon = textureToBase64String(*found->second);
            table.Update(row);
        } else {
            console_error("not replace " + row.name);
        }
    }
}

std::string SaveBase64ToDb::textureToBase64String(const Texture& texture2D) {
    return to_base64(encode_png(texture2D.image()));
}

}  // namespace tamri
