#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "engine/base/bytes.hpp"
#include "engine/base/math.hpp"

// The tables of the content modules. Lists are joined by ",", colour parts are texts from 0 to 255, and a
// `camera_params` column holds a camera pose (camera_pose.hpp).
namespace tamri {

/// One region of a colour-mask label.
struct SignNewInfo {
    static constexpr const char* kKey = "id";

    std::string id;
    std::string sm_name;
    std::string sm_ch_name;
    std::string sm_en_name;
    std::string r, g, b;  ///< its colour in the mask
    std::string description;
    std::string camera_params;
    std::string high_r, high_g, high_b;  ///< its highlight
};
BOOST_DESCRIBE_STRUCT(SignNewInfo, (),
                      (id, sm_name, sm_ch_name, sm_en_name, r, g, b, description, camera_params, high_r, high_g,
                       high_b))

/// The textures of a labelled model. Not stored.
struct SignNewTex {
    std::string mod_name;
    std::string main_tex;
    std::string mask_tex;
};

/// A muscle's origin and insertion, in that content's own database.
struct StartStopInfo {
    static constexpr const char* kKey = "mod_name";

    std::string mod_name;
    std::string ch_name;
    std::string en_name;
    std::string qr, qb, qg;  ///< colour of the origin
    std::string zr, zb, zg;  ///< colour of the insertion
    std::string start_desc;
    std::string stop_desc;
    std::string camera_params;
};
BOOST_DESCRIBE_STRUCT(StartStopInfo, (),
                      (mod_name, ch_name, en_name, qr, qb, qg, zr, zb, zg, start_desc, stop_desc, camera_params))

/// The textures of a bone, beside StartStopInfo.
struct StartStopTex {
    std::string bone_name;
    std::string main_tex;
    std::string mask_tex;
};
BOOST_DESCRIBE_STRUCT(StartStopTex, (), (bone_name, main_tex, mask_tex))

/// The two colours of a StartStopInfo, from 0 to 1. They stay zero from the first part that is not a number.
struct StartStopPoint {
    StartStopPoint() = default;
    explicit StartStopPoint(const StartStopInfo& info);

    Vec3 startCol{0};
    Vec3 stopCol{0};
};

/// A mask texture file, stored by the authoring tool.
struct texture_mask {
    static constexpr const char* kKey = "id";

    int id = 0;  ///< place in its folder, from 1
    std::string name;
    Bytes tex_data;
};
BOOST_DESCRIBE_STRUCT(texture_mask, (), (id, name, tex_data))

/// An acupoint or meridian of the label list, in the content's "SignAcu.db".
struct AcupointInfo {
    static constexpr const char* kKey = "id";

    std::string sm_type;  ///< "XW" acupoint, "JL" meridian
    std::string transparency;
    std::string sm_em_name;  ///< English name
    std::string handle;      ///< how to needle
    std::string id;
    std::string sm_name;  ///< its object in the model
    std::string position;
    std::string cure;  ///< indications
    std::string iso_code;
    std::string partition_name;
    std::string sm_ch_name;
    std::string camera_params;
};
BOOST_DESCRIBE_STRUCT(AcupointInfo, (),
                      (sm_type, transparency, sm_em_name, handle, id, sm_name, position, cure, iso_code, partition_name,
                       sm_ch_name, camera_params))

/// The meridian lines that a content shows, beside AcupointInfo.
struct AcuListInfo {
    std::string noun_no;
    std::string line_list;
    std::string camera_params;
    std::string ids;
};
BOOST_DESCRIBE_STRUCT(AcuListInfo, (), (noun_no, line_list, camera_params, ids))

/// One acupoint of a content or meridian.
struct AcuNounSubmodel {
    static constexpr const char* kKey = "id";

    std::string no;  ///< content id or meridian noun
    std::string id;
    std::string qiu;   ///< its sphere
    std::string zhen;  ///< its needle
};
BOOST_DESCRIBE_STRUCT(AcuNounSubmodel, (), (no, id, qiu, zhen))

/// The details of one acupoint. The host gets them as JSON, in this order.
struct AcuSubmodel {
    static constexpr const char* kKey = "zhen";

    std::string no;
    std::string guijing;  ///< its meridian
    std::string texing;   ///< characteristics
    std::string code;
    std::string zhouwei;  ///< surrounding structures
    std::string dingwei;  ///< location
    std::string name;
    std::string caozuo;          ///< operation
    std::string zhuzhi;          ///< indications
    std::string qiu;             ///< its sphere
    std::string yincang_muscle;  ///< muscles to hide
    std::string zhen;            ///< its needle
    std::string yincang;         ///< the model that the hide button hides
    std::string pai_location;    ///< where its name plate goes
    std::string acu_camera;
    std::string is_jinxue;  ///< whether needling is forbidden
};
BOOST_DESCRIBE_STRUCT(AcuSubmodel, (),
                      (no, guijing, texing, code, zhouwei, dingwei, name, caozuo, zhuzhi, qiu, yincang_muscle, zhen,
                       yincang, pai_location, acu_camera, is_jinxue))

/// One meridian line of a content or meridian.
struct AcuLine {
    static constexpr const char* kKey = "id";

    std::string id;
    std::string line;  ///< its object
    std::string no;
};
BOOST_DESCRIBE_STRUCT(AcuLine, (), (id, line, no))

/// One movement of motion anatomy.
struct MotorAnatomy {
    static constexpr const char* kKey = "ID";

    std::string ID;  ///< content id
    std::string NameEng;
    std::string NameCng;
    std::string Details;
    std::string ModelName;   ///< list of the parts to show
    std::string MuscleName;  ///< list of the muscles taking part
    std::string MuscleNameCng;
    std::string SecondaryMuscleName;
    std::string StageFrame;
    std::string ModelPosition;  ///< local x, local y, camera distance
    std::string MainMuscleName;
    std::string JointName;
    std::string MaxAngle;
};
BOOST_DESCRIBE_STRUCT(MotorAnatomy, (),
                      (ID, NameEng, NameCng, Details, ModelName, MuscleName, MuscleNameCng, SecondaryMuscleName,
                       StageFrame, ModelPosition, MainMuscleName, JointName, MaxAngle))

/// The names of a muscle of motion anatomy.
struct MotorAnatomy_submodel {
    static constexpr const char* kKey = "ID";

    std::string ID;
    std::string ChineseName;
    std::string ModelName;
    std::string EnglishName;
};
BOOST_DESCRIBE_STRUCT(MotorAnatomy_submodel, (), (ID, ChineseName, ModelName, EnglishName))

/// A group of bone landmarks.
struct MarkNoun {
    static constexpr const char* kKey = "mark_noun_no";

    std::string mark_noun_no;
    std::string fy_name;
    std::string map_name;
    std::string mark_id;
    std::string sm_name_list;
    std::string camera_params;
    std::string nail_model_name;  ///< the marker model in the group's archive
};
BOOST_DESCRIBE_STRUCT(MarkNoun, (),
                      (mark_noun_no, fy_name, map_name, mark_id, sm_name_list, camera_params, nail_model_name))

/// One landmark marker.
struct Sheet2 {
    static constexpr const char* kKey = "nail_id";

    std::string nail_id;
    std::string nail_no;  ///< its object in the marker model
    std::string camera_params;
    std::string nail_name;
};
BOOST_DESCRIBE_STRUCT(Sheet2, (), (nail_id, nail_no, camera_params, nail_name))

/// The name plate of a clinical section.
struct Sheet1 {
    std::string id;  ///< its object
    std::string cn_name;
};
BOOST_DESCRIBE_STRUCT(Sheet1, (), (id, cn_name))

/// One trigger point.
struct TriggerSubmodel {
    static constexpr const char* kKey = "trigger_id";

    std::string trigger_id;
    std::string en_name;
    std::string ch_name;
    std::string tenton_quyu;  ///< list of the skin areas of referred pain
    std::string camera_params;
    std::string trigger_no;  ///< its object
    std::string noun_no;
    std::string hide_muscle;
    std::string height_muscle;  ///< list of the muscles to highlight
    std::string hide_showsolo;
};
BOOST_DESCRIBE_STRUCT(TriggerSubmodel, (),
                      (trigger_id, en_name, ch_name, tenton_quyu, camera_params, trigger_no, noun_no, hide_muscle,
                       height_muscle, hide_showsolo))

/// One skin area.
struct skin {
    std::string cn_name;
    std::string name;  ///< its model
    std::string cfd;   ///< list of its trigger points
};
BOOST_DESCRIBE_STRUCT(skin, (), (cn_name, name, cfd))

/// One pathology, as the host sends it. Not stored.
struct pathology {
    std::string pat_no;
    std::string pat_name;
    std::string close_model;
    std::string label_sort;
    std::string pat_sort;
    std::string open_model;
    std::string camera_params;
    std::string label;
    std::string pat_id;
    std::string app_id;
    std::string hide_model;
};
BOOST_DESCRIBE_STRUCT(pathology, (),
                      (pat_no, pat_name, close_model, label_sort, pat_sort, open_model, camera_params, label, pat_id,
                       app_id, hide_model))

/// The camera of a pathology model.
struct binglicamera {
    static constexpr const char* kKey = "bingliname";

    std::string bingliname;
    std::string camera_params;
};
BOOST_DESCRIBE_STRUCT(binglicamera, (), (bingliname, camera_params))

}  // namespace tamri
