#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <utility>
#include <vector>

// The tables that describe the content, all in the main database unless said otherwise. Lists are joined by ",".
namespace tamri {

/// A noun: a named group of structures that a scene shows. A content id is also a noun number.
struct GetStructList {
    static constexpr const char* kKey = "nounNo";

    std::string nounNo;
    std::string camPos;        ///< vector text, in the pivot's space
    std::string camParentRot;  ///< vector text, Euler degrees
    std::string camParentPos;  ///< vector text
    std::string nounName;
    std::string rm_list;         ///< list of RightMenuModel::rm_id, in menu order
    std::string collection_b;    ///< the noun whose `submodelList` is the scene's scope
    std::string nounType;        ///< "0" models, "1" labels
    std::string submodelList;    ///< JSON object: model name to display number; see read_submodel_list
    std::string cameraDistance;  ///< acupoint contents: list of "model:flag" for the inner view
};
BOOST_DESCRIBE_STRUCT(GetStructList, (),
                      (nounNo, camPos, camParentRot, camParentPos, nounName, rm_list, collection_b, nounType,
                       submodelList, cameraDistance))

/// The model names and display numbers of a `submodelList`, in order. A bad text is logged and gives none.
std::vector<std::pair<std::string, float>> read_submodel_list(const std::string& text);

enum class InitialDisplay { Normal, Translucent, Hidden };
/// What a display number of `submodelList` means.
InitialDisplay initial_display(float display_number);

/// The texts of one structure.
struct GetSubModel {
    static constexpr const char* kKey = "name";

    std::string name;
    std::string enName;
    std::string description;
    std::string submodelId;
    std::string chName;
    std::string partitionName;  ///< body region
};
BOOST_DESCRIBE_STRUCT(GetSubModel, (), (name, enName, description, submodelId, chName, partitionName))

/// The model archives of a content in one quality class.
struct GetStructAbList {
    static constexpr const char* kKey = "id";

    std::string ab_list;
    std::string id;
    std::string plat;
    std::string replace_app_id;  ///< if not empty, the content whose resources are used instead
    std::string app_id;
    std::string level;  ///< "1" low memory, "2" normal
};
BOOST_DESCRIBE_STRUCT(GetStructAbList, (), (ab_list, id, plat, replace_app_id, app_id, level))

/// The models that wear a label's main texture.
struct GetTextureModelList {
    static constexpr const char* kKey = "tex_name";

    std::string tex_name;
    std::string model_list;
};
BOOST_DESCRIBE_STRUCT(GetTextureModelList, (), (tex_name, model_list))

/// The label set of a content.
struct noun_no_info {
    static constexpr const char* kKey = "sn_id";

    std::string sn_id;
    std::string noun_no;
    std::string sign_new_ids;    ///< list of SignNewInfo::id
    std::string text_pair_list;  ///< JSON object: main texture to mask texture
};
BOOST_DESCRIBE_STRUCT(noun_no_info, (), (sn_id, noun_no, sign_new_ids, text_pair_list))

/// One model of a menu layer.
struct LayserSubModel {
    static constexpr const char* kKey = "id";

    std::string id;
    std::string layer_id;
    std::string sm_id;
    std::string sm_Name;  ///< model name
};
BOOST_DESCRIBE_STRUCT(LayserSubModel, (), (id, layer_id, sm_id, sm_Name))

/// A group of the layer menu, with the Base64 pictures of its buttons in Chinese and in English.
struct RightMenuModel {
    static constexpr const char* kKey = "rm_id";

    int rm_id = 0;
    std::string rm_name;
    std::string add_img, remove_img, normal_img, disable_img;
    std::string add_img_en, remove_img_en, normal_img_en, disable_img_en;
};
BOOST_DESCRIBE_STRUCT(RightMenuModel, (),
                      (rm_id, rm_name, add_img, remove_img, normal_img, disable_img, add_img_en, remove_img_en,
                       normal_img_en, disable_img_en))

/// One layer of a menu group.
struct RightMenuLayerModel {
    static constexpr const char* kKey = "layer_id";

    int layer = 0;  ///< depth within the group
    std::string layer_id;
    int rm_id = 0;
};
BOOST_DESCRIBE_STRUCT(RightMenuLayerModel, (), (layer, layer_id, rm_id))

/// Models with the same `hide_id` are hidden and shown together.
struct ModelRelationModel {
    static constexpr const char* kKey = "id";

    int id = 0;
    std::string name;
    std::string ch_name;
    std::string hide_id;
};
BOOST_DESCRIBE_STRUCT(ModelRelationModel, (), (id, name, ch_name, hide_id))

/// One downloadable resource of the asset catalogue.
struct CommonAssetLib {
    static constexpr const char* kKey = "id";

    int id = 0;
    std::string ab_name;
    std::string url;
    std::string version;
    std::string type;       ///< "AB", "anim_ab", "db", "update" or "lua"
    std::string platform;   ///< "pc", "android" or "ios"
    std::string load_type;  ///< empty for the archives of the first load
};
BOOST_DESCRIBE_STRUCT(CommonAssetLib, (), (id, ab_name, url, version, type, platform, load_type))

/// The models that an archive holds.
struct AbInfo {
    static constexpr const char* kKey = "ab_name";

    std::string ab_name;
    std::string submodel_list;
};
BOOST_DESCRIBE_STRUCT(AbInfo, (), (ab_name, submodel_list))

/// The head of a stored archive.
struct Abfiles {
    static constexpr const char* kKey = "file_name";

    std::string file_name;  ///< without folders
    std::string head;       ///< Base64 of the first 1024 bytes
};
BOOST_DESCRIBE_STRUCT(Abfiles, (), (file_name, head))

/// One row of the version ledger: which version of a fetched table is on this device.
struct TableVersions {
    static constexpr const char* kKey = "table_name";

    std::string table_name;
    std::string version;
};
BOOST_DESCRIBE_STRUCT(TableVersions, (), (table_name, version))

/// In an update database: one table to merge.
struct FixTabs {
    static constexpr const char* kKey = "tab_name";

    std::string tab_name;
};
BOOST_DESCRIBE_STRUCT(FixTabs, (), (tab_name))

}  // namespace tamri
