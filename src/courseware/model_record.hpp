#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "viewer/record_action.hpp"

namespace tamri {

/// One recorded operation of a model page.
struct RecordItem {
    float slideTime = 0;  ///< seconds of the page's clock
    RecordAction ra = RecordAction::Show;
    std::string raParams;

    bool operator==(const RecordItem&) const = default;
};

/// What a presenter did on one model page: the camera's pose at the start, and the operations in order.
/// The poses are vector texts, of places and Euler angles in the world.
struct RecordDoc {
    std::string initCamPos, initCamRot;
    std::string initCamParentPos, initCamParentRot;  ///< of the pivot
    float fieldOfView = 0;
    std::vector<RecordItem> ris;

    bool operator==(const RecordDoc&) const = default;
};

const char* action_name(RecordAction action);

/// Throws Error.
RecordDoc parse_model_record(std::string_view xml);
std::string model_record_text(const RecordDoc& record);

}  // namespace tamri
