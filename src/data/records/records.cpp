/*
 * Turns texts stored in content rows into typed values: model lists, colours and camera poses. Bad
 * input is treated differently by kind: a model list is logged and comes back empty, a colour
 * stays zero, and a camera pose throws.
 */
#include "core/debug_log.hpp"
#include "core/json.hpp"
#include "data/records/camera_pose.hpp"
#include "data/records/content.hpp"
#include "data/records/modules.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

std::optional<Vec3> read_colour(const std::string& red, const std::string& green, const std::string& blue) {
    const auto r = parse_float(red), g = parse_float(green), b = parse_float(blue);
    if (!r || !g || !b) return std::nullopt;
    // Scales 0 to 255 down to 0 to 1, so "51" becomes 0.2.
    return Vec3(*r, *g, *b) / 255.f;
}

}  // namespace

std::vector<std::pair<std::string, float>> read_submodel_list(const std::string& text) try {
    std::vector<std::pair<std::string, float>> models;
    for (const auto& [name, number] : parse_json_members(text)) {
        models.emplace_back(name, from_json_value<float>(number));
    }
    return models;
} catch (const Error& failure) {
    // One bad number discards the whole list, including members already read.
    DebugLog::DebugLogInfo(fmt::format("submodelList: {}", failure.what()));
    return {};
}

InitialDisplay initial_display(float display_number) {
    constexpr float kTranslucentBelow = -1.5f, kHiddenWithin = 0.1f;
    // The limits lie between whole numbers: -2 is translucent, 0 is hidden, and 1 and -1 are
    // normal.
    if (display_number < kTranslucentBelow) return InitialDisplay::Translucent;
    return std::abs(display_number) < kHiddenWithin ? InitialDisplay::Hidden : InitialDisplay::Normal;
}

StartStopPoint::StartStopPoint(const StartStopInfo& info) {
    const auto start = read_colour(info.qr, info.qg, info.qb);
    if (!start) return;
    startCol = *start;
    // An unreadable insertion colour leaves the origin colour in place.
    stopCol = read_colour(info.zr, info.zg, info.zb).value_or(Vec3(0));
}

std::optional<camera_params> read_camera_pose(std::string_view text) {
    if (trim(text).empty()) return std::nullopt;
    return from_json_text<std::optional<camera_params>>(text);
}

std::string camera_pose_text(const camera_params& pose) {
    return to_json_text(pose);
}

}  // namespace tamri
