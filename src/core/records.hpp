#pragma once

#include <boost/describe.hpp>
#include <memory>
#include <string>

#include "engine/base/error.hpp"
#include "engine/base/math.hpp"
#include "engine/scene/handle.hpp"

// The small records that every storey shares.
namespace tamri {

class Node;
struct NodeTemplate;

/// The stored form of a vector. It converts to and from Vec3.
struct vector3 {
    float x = 0, y = 0, z = 0;

    vector3() = default;
    vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    vector3(Vec3 vector) : x(vector.x), y(vector.y), z(vector.z) {}
    operator Vec3() const { return {x, y, z}; }
    bool operator==(const vector3&) const = default;
};
BOOST_DESCRIBE_STRUCT(vector3, (), (x, y, z))

/// What the host wants to be shown. A missing or null key reads as ""; members without a comment are only carried.
struct App {
    std::string youke_use;
    std::string platform;
    std::string struct_state;
    std::string fy_id;
    std::string fy_name;
    std::string Introduce;
    std::string struct_id;
    std::string struct_sort;
    std::string function_type;
    std::string struct_sell_amount;
    std::string visibel_identity;
    std::string struct_name;  ///< the content's name, as shown
    std::string struct_code;  ///< an exam's question bank
    std::string ab_path;      ///< the address of the content's own resource; once checked, its local file name
    std::string xml_path;     ///< once checked, that resource's local path
    std::string model_scope;
    std::string app_type;     ///< the content's kind
    std::string app_id;       ///< the content's key in the catalogue
    std::string app_version;  ///< a whole number
    std::string update_flag;
    std::string ab_list;  ///< the archives to load first, between commas; blank for all
    std::string isTablet;
    std::string JumpState;
    std::string signModelName;    ///< what to pick when the scene opens
    std::string tissueModelName;  ///< the tissue to show when it opens
    std::string interior_meridian;
};
BOOST_DESCRIBE_STRUCT(App, (),
                      (youke_use, platform, struct_state, fy_id, fy_name, Introduce, struct_id, struct_sort,
                       function_type, struct_sell_amount, visibel_identity, struct_name, struct_code, ab_path, xml_path,
                       model_scope, app_type, app_id, app_version, update_flag, ab_list, isTablet, JumpState,
                       signModelName, tissueModelName, interior_meridian))

/// A shared App, or none. Going through an empty one throws Error, as going through an empty Handle does.
class SharedApp {
public:
    SharedApp() = default;
    SharedApp(std::nullptr_t) {}
    SharedApp(std::shared_ptr<App> app) : app_(std::move(app)) {}
    SharedApp(App app) : app_(std::make_shared<App>(std::move(app))) {}

    explicit operator bool() const { return app_ != nullptr; }
    bool operator==(std::nullptr_t) const { return !app_; }
    void reset() { app_.reset(); }
    App* operator->() const { return &**this; }
    App& operator*() const {
        check_call(app_ != nullptr, "no content is open");
        return *app_;
    }

private:
    std::shared_ptr<App> app_;
};

/// The texts of one structure.
struct ModelInfo {
    std::string littleMap;  ///< its body region
    std::string model_Id;
    std::string ModelName;  ///< the name of its node
    std::string Chinese;
    std::string English;
    std::string Note;
};
BOOST_DESCRIBE_STRUCT(ModelInfo, (), (littleMap, model_Id, ModelName, Chinese, English, Note))

/// One resource of the catalogue or of a load list.
struct Download_Tamri_info {
    std::string name;  ///< of its file; a low-resolution variant's begins with "s_"
    std::string url;
    std::string version;
    std::string type;       ///< "AB" for a model archive, "anim_ab", "db", "update" or "lua"
    std::string load_type;  ///< empty for archives of the first loading stage
    bool isNeedDownload = false;
    Handle<Node> instance;  ///< of a loaded archive
    std::shared_ptr<const NodeTemplate> source;
};

}  // namespace tamri
