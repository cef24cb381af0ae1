#pragma once

#include <vector>

#include "data/records/camera_pose.hpp"
#include "viewer/model.hpp"

// What a bookmark keeps of a model scene. It is stored and sent as JSON, so the fields are fixed.
namespace tamri {

/// One structure that is not as the scene started.
struct mm {
    std::string name;
    vector3 pos;  ///< in the world
    bool isselect = false;
    bool isTrans = false;
    bool isActive = false;
    bool isSignShow = false;
};
BOOST_DESCRIBE_STRUCT(mm, (), (name, pos, isselect, isTrans, isActive, isSignShow))

/// A saved view: the camera, the modes, and the structures that differ from the baseline.
struct allMark {
    std::optional<camera_params> camera_Params;  ///< lacking only in a damaged one
    std::vector<mm> mms;
    bool is_multi_Mode = false;
    bool isSpliteMode = false;
};
BOOST_DESCRIBE_STRUCT(allMark, (), (camera_Params, mms, is_multi_Mode, isSpliteMode))

/// The display flags of a structure.
struct modelmessage {
    bool isselect = false;
    bool isTrans = false;
    bool isActive = false;
    bool isSignShow = false;

    bool operator==(const modelmessage&) const = default;
};

/// The scene's initial structures as they started, against which views are saved and restored.
class ViewBaseline {
public:
    /// Takes the scene as it is now.
    void take();

    /// The view as it is now.
    allMark capture() const;
    /// Resets the scene and brings back the view in the JSON text `mark`. Entries for structures that the baseline
    /// lacks are skipped. Throws Error, after the reset, if the text is no view.
    void restore(const std::string& mark) const;

private:
    struct Structure {
        Handle<Model> model;
        Vec3 pos;
        modelmessage flags;
    };

    void changeModelState(const std::vector<mm>& mms) const;

    std::vector<Structure> structures_;
};

}  // namespace tamri
