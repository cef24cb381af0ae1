#pragma once

#include <boost/describe/class.hpp>
#include <map>
#include <optional>
#include <string>

#include "core/records.hpp"

// What undo entries and bookmarks keep of a scene. Making one takes it; their bytes are stored, so the fields are
// fixed.
namespace tamri {

class Model;

/// The display state of one structure.
struct modelState {
    bool isFade = false;
    bool isActive = false;
    bool isSeleted = false;
    vector3 position;
    bool isSignShow = false;
    vector3 Boxposition;  ///< of the camera's pivot: the same in every entry
};
BOOST_DESCRIBE_STRUCT(modelState, (), (isFade, isActive, isSeleted, position, isSignShow, Boxposition))

/// The display state of every structure of the scene.
struct SceneModelState {
    SceneModelState();

    /// Null when the snapshot has none for `model`, which was registered after it was taken.
    const modelState* entry_of(const Model& model) const;
    /// Brings back what was shown and faded, hidden structures' looks included, and the pivot; not positions or the
    /// selection. Every structure wears its normal look or the translucent one afterwards, so the selection is
    /// emptied. A structure that the snapshot lacks is logged and left as it is. This is what undo does.
    void restore_display() const;

    /// Nothing when the scene had no model manager.
    std::optional<std::map<std::string, modelState>> SceneModelStateDict;
};
BOOST_DESCRIBE_STRUCT(SceneModelState, (), (SceneModelStateDict))

/// The pose of the orbit rig; all zero when the scene has none.
struct CameraParams {
    CameraParams();

    /// Puts the scene's rig into this pose.
    void restore() const;

    vector3 rotateAxis;  ///< the pivot's position
    float positionx = 0;
    float positiony = 0;
    float distance = 0;
    vector3 rotation;  ///< the rig's `y`, its `x`, and 0
};
BOOST_DESCRIBE_STRUCT(CameraParams, (), (rotateAxis, positionx, positiony, distance, rotation))

}  // namespace tamri
