/*
 * Builds the acupoint contents of kind "acu", one for all the meridians and one for the
 * gallbladder meridian alone. Both draw on the same skin regions and on two archives, which are
 * added once at the start. Table rows tie each meridian's line, its points' spheres and their
 * needles to nodes of the model by name. Every meridian first gets rows and a view under its own
 * code, and the topics then add rows for the same meridians under their own ids, an order the
 * viewer relies on.
 */
#include <fmt/format.h>

#include "content/acupoints/acupoint_parts.hpp"
#include "content/kinds/kinds.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "data/records/modules.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

using figure::System;

// Names both the resource and the model inside its archive.
constexpr const char* kModelArchive = "acupoint_model";
constexpr const char* kSectionArchive = "ar_shexuejiepaoxue";

/// One content.
struct Topic {
    const char* id;
    const char* meridian;  ///< null for all
    const char* title;
    const char* title_english;
    const char* summary;
    const char* summary_english;
};

// clang-format off
constexpr Topic kTopics[] = {
    {"AA0100000N", nullptr, "十四经脉与腧穴", "Meridians and points", "十四经脉的循行、常用腧穴与针刺层次", "All fourteen meridians, their chief points and needling"},
    {"AA0101011N", "GB", "足少阳胆经", "Gallbladder meridian", "从目外眦沿体侧至第4趾", "From the eye down the side to the fourth toe"},
};
// clang-format on

/// What lies under the skin; the internal view shows the first list alone.
const std::vector kInnerView = {System::heart, System::respiratory, System::digestive, System::urinary};
const std::vector kBodyWall = {System::skeleton, System::joints, System::muscles,
                               System::arteries, System::veins,  System::nerves};

/// `owner` is a content's or a meridian's id.
void add_rows(Tables& tables, const std::string& owner, const Meridian& meridian) {
    // The owner is part of the key because one meridian is added under several owners. The
    // gallbladder meridian gets "GB/GB", "AA0100000N/GB" and "AA0101011N/GB".
    tables.add(AcuLine{owner + "/" + meridian.code, line_name(meridian), owner});
    for (const Acupoint& point : meridian.points) {
        // A point may have several spheres; each has its own row and its own needle.
        for (const std::string& sphere : sphere_names(meridian, point)) {
            tables.add(AcuNounSubmodel{owner, fmt::format("{}/{}", owner, sphere), sphere, needle_name(point, sphere)});
        }
    }
}

/// The view that shows most of a meridian.
Scene view_of(const Meridian& meridian) {
    Scene view{.fill = 0.74f};
    Vec3 facing(0);
    for (const SkinPlace& place : meridian.courses | std::views::join) {
        view.framed.add(place.position);
        facing += place.normal;
    }
    // An outer side is seen obliquely; an inner one from the front, as the other limb would hide it.
    const bool lateral = -facing.x > std::abs(facing.z);
    const float turn = lateral ? 55 : 0;
    // A summed normal of (-5, 0, 2) is lateral and gives 360 - 55 = 305 degrees; (-5, 0, -2) on a
    // meridian that is not yin gives 180 + 55 = 235. A yin meridian is never turned to the back,
    // even where its normals point there.
    view.yaw = facing.z < 0 && !meridian.yin ? 180 + turn : 360 - turn;
    // Adds the mirror image of the lowest corner, so that the other side comes into view: an x
    // range of -0.3 to -0.1 becomes -0.3 to 0.3. The box added is that single point.
    if (!lateral) view.framed.add(Bounds{view.framed.min * Vec3(-1, 1, 1), view.framed.min * Vec3(-1, 1, 1)});
    return view;
}

std::string internal_view(const Parts& skin) {
    std::vector<std::string> entries;
    for (const Part* part : skin) entries.push_back(part->name + ":1");
    for (const Part* part : sample_parts(kInnerView)) entries.push_back(part->name + ":0");
    return join(entries, ",");
}

Image picture_of(const Topic& topic, const Parts& skin, float yaw) {
    std::vector<Part> lines;
    for (const Meridian& meridian : meridians()) {
        if (topic.meridian && meridian.code != topic.meridian) continue;
        // A copy takes the mirrored courses, while the loop below reads the original; appending to
        // the list being read would invalidate the loop.
        auto courses = meridian.courses;
        for (const auto& left : meridian.courses)
            std::ranges::transform(left, std::back_inserter(courses.emplace_back()), on_right);
        lines.push_back({.mesh = share_mesh(cords(courses, 0.004f)), .material = tissue_material(meridian.colour, 0)});
    }
    // The scene points into `lines`, which must therefore be complete here and outlive the
    // drawing.
    Scene scene{.shown = select(lines), .framed = upper_part(bounds_of(skin)), .yaw = yaw};
    scene.shown.insert(scene.shown.end(), skin.begin(), skin.end());
    return portrait(scene);
}

void add_topic(Content& content, const Topic& topic, const Parts& skin) {
    // The skin has to stay at the front of `shown`: the layer menu below is made by skipping the
    // first skin.size() parts.
    Scene scene{.shown = skin, .yaw = topic.meridian ? 310.f : 0, .fill = 0.84f};
    for (const auto& systems : {kInnerView, kBodyWall})
        std::ranges::copy(sample_parts(systems), std::back_inserter(scene.shown));
    GetStructList row = scene_row(topic.id, topic.title, scene);
    // The layer menu serves needling, which has the skin to itself.
    row.rm_list =
        scene_row(topic.id, topic.title, {.shown = {scene.shown.begin() + skin.size(), scene.shown.end()}}).rm_list;
    // The field carries the list from internal_view here, not a distance: the skin's names with
    // ":1", then those of the inner organs with ":0", joined by commas.
    row.cameraDistance = internal_view(skin);
    content.tables.add(std::move(row));
    for (const Meridian& meridian : meridians()) {
        if (!topic.meridian || meridian.code == topic.meridian) add_rows(content.tables, topic.id, meridian);
    }
    content.add_offer({.id = topic.id,
                       .kind = "acu",
                       .title = topic.title,
                       .title_english = topic.title_english,
                       .summary = topic.summary,
                       .summary_english = topic.summary_english,
                       .icon = "timeline",
                       .picture = picture_of(topic, skin, scene.yaw),
                       .archives = archives_of(scene.scope())});
}

Bytes model_archive() {
    ArchiveWriter archive;
    archive.add_model({.name = kModelArchive,
                       .children = {meridian_layer(), {.name = "Free"}, measurement_model(), landmark_model()}});
    return archive.finish();
}

}  // namespace

// The scenes and topics keep pointers into the local `skin`, so it must neither grow nor go away
// before the last topic is added.
void add_acupoints(Content& content) {
    const std::vector<Part> skin = skin_regions();
    add_parts(content, skin);
    content.add_resource(kModelArchive, "file", model_archive());
    content.add_resource(kSectionArchive, "file", section_archive());

    // Takes the arms' inner structures by region and then the skin over them by its region's key,
    // as the skin's pieces are not among the sample parts searched here.
    Scene arms{.shown = sample_parts([](const auto& one) { return one.region == figure::Region::upper_limb; })};
    std::ranges::copy(select(skin, [](const Part& part) { return part.region->key == "upper_limb"; }),
                      std::back_inserter(arms.shown));
    content.tables.add(scene_row(kArmsRow, "上肢", arms));

    // The meridians' rows come first: the viewer takes a point's first row outside the whole body for its meridian.
    for (const Meridian& meridian : meridians()) {
        add_rows(content.tables, meridian.code, meridian);
        content.tables.add(scene_row(meridian.code, meridian.chinese, view_of(meridian)));
    }
    for (const Topic& topic : kTopics) add_topic(content, topic, select(skin));
}

}  // namespace tamri::content
