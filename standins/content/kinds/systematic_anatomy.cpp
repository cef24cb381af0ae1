/*
 * Turns a table of topics into catalogue contents. For each topic, the body's structures are
 * sorted into shown, translucent and hidden parts, and that scene yields the table row, the
 * picture and the list of archives. The menu groups, parts and relations that the topics share are
 * added once, beforehand. Topics are then built in parallel, each into a Content of its own, and
 * appended in table order, so the result does not depend on which finishes first.
 */
#include "content/kinds/kinds.hpp"
#include "content/layer_menu.hpp"
#include "content/parallel.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"

namespace tamri::content {
namespace {

using figure::Region;
using figure::System;
using Systems = std::vector<System>;

// This list and the ones like it must stay above kTopics, which copies them while the file's
// globals are initialised from top to bottom.
const Systems kBones = {System::skeleton, System::joints};
const Systems kBonesAndMuscles = {System::skeleton, System::joints, System::muscles};
const Systems kViscera = {System::heart, System::respiratory, System::digestive, System::urinary, System::endocrine};

struct Options {
    std::vector<Region> regions;  ///< none stands for the whole body
    bool right_side_only = false;
    // Tested before `exclusive`, so an exclusive topic still keeps its skeleton as translucent
    // parts.
    bool ghost_skeleton = false;
    bool exclusive = false;  ///< the other systems of these regions are not in the scope
    float yaw = 0;
    bool cut_away = false;  ///< the catalogue's picture shows what lies under the muscles of one side
};

/// One content.
struct Topic {
    const char* id;
    const char* title;
    const char* title_english;
    const char* summary;
    const char* summary_english;
    Systems shown;
    Options options;
};

const std::vector kTrunk = {Region::neck, Region::thorax, Region::abdomen, Region::pelvis, Region::back};

// clang-format off
const Topic kTopics[] = {
    {"SA0100000", "全身解剖", "Whole body", "骨、肌、内脏、血管与神经，逐层探索", "Bones, muscles, organs, vessels and nerves, layer by layer",
     kBonesAndMuscles, {.cut_away = true}},
    {"SA0101047", "骨骼系统", "Skeleton", "全身的骨与骨连结", "Bones and their joints",
     kBones, {.exclusive = true}},
    {"SA0103041", "肌肉系统", "Muscles", "由浅入深的骨骼肌", "From superficial to deep",
     kBonesAndMuscles, {.exclusive = true}},
    {"SA0104001", "心血管系统", "Heart and vessels", "心、动脉与静脉", "Heart, arteries and veins",
     {System::heart, System::arteries, System::veins}, {.ghost_skeleton = true, .exclusive = true}},
    {"SA0105001", "神经系统", "Nervous system", "脑、脊髓与周围神经", "Brain, cord and nerves",
     {System::nerves, System::senses}, {.ghost_skeleton = true, .exclusive = true}},
    {"SA0106001", "内脏", "Internal organs", "胸、腹、盆腔的器官", "Organs of the trunk",
     kViscera, {.regions = kTrunk, .ghost_skeleton = true}},
    {"SA0107001", "头颈部", "Head and neck", "颅、脑与颈部", "Skull, brain and neck",
     kBones, {.regions = {Region::head, Region::neck}}},
    {"SA0107002", "背部", "Back", "脊柱与背肌", "The spine and its muscles",
     kBonesAndMuscles, {.regions = {Region::head, Region::neck, Region::thorax, Region::abdomen, Region::pelvis,
                                    Region::back, Region::upper_limb}, .yaw = 180}},
    {"SA0107003", "上肢", "Upper limb", "从肩到手（右侧）", "From shoulder to hand",
     kBonesAndMuscles, {.regions = {Region::upper_limb}, .right_side_only = true}},
    {"SA0107004", "下肢", "Lower limb", "从髋到足", "From hip to foot",
     kBonesAndMuscles, {.regions = {Region::pelvis, Region::lower_limb}}},
};
// clang-format on

/// Structures that are hidden and shown together.
const std::vector<std::vector<const char*>> kRelations = {
    {"Mandible", "Lower_Teeth"},
    {"Patella_L", "Patellar_Ligament_L"},
    {"Patella_R", "Patellar_Ligament_R"},
};

bool has(const auto& list, auto value) {
    return std::ranges::count(list, value) > 0;
}

// Without regions the answer is yes at once, so neither the skin test nor right_side_only has an
// effect on a whole-body topic.
bool lies_in(const Options& place, const figure::Structure& structure) {
    if (place.regions.empty()) return true;
    return has(place.regions, structure.region) && structure.system != System::skin &&
           (!place.right_side_only || structure.side == figure::Side::right);
}

// The first matching case wins. In SA0104001 an artery is shown, a bone becomes translucent, and a
// muscle is dropped because the topic is exclusive; in SA0106001, which is not, a muscle of the
// thorax is kept as hidden.
Scene scene_of(const Topic& topic) {
    Scene scene{.yaw = topic.options.yaw};
    for (const figure::Structure& structure : figure::body()) {
        if (!lies_in(topic.options, structure)) continue;
        // The scene stores this pointer, so the part must outlive it; a copy in a local variable
        // would dangle.
        const Part* part = &sample_part(structure.name);
        if (has(topic.shown, structure.system)) {
            scene.shown.push_back(part);
        } else if (topic.options.ghost_skeleton && structure.system == System::skeleton) {
            scene.translucent.push_back(part);
        } else if (!topic.options.exclusive) {
            scene.hidden.push_back(part);
        }
    }
    return scene;
}

// The scene is a copy: what changes here affects the picture alone, not the row or archives that
// add_topic derives from the original.
Image picture_of(const Topic& topic, Scene scene) {
    if (topic.options.cut_away) {
        scene.shown = sample_parts([](const figure::Structure& one) {
            // Muscles stay on the right side only, while everything else but the skin is kept on
            // both, so the left half reveals the deeper layers.
            return one.system == System::muscles ? one.side == figure::Side::right : one.system != System::skin;
        });
    }
    // Comes after the cut-away, so that the frame is asked of the parts that will really be drawn.
    if (topic.options.regions.empty()) scene.framed = upper_part(scene.frame());
    return portrait(scene);
}

void add_topic(Content& content, const Topic& topic) {
    const Scene scene = scene_of(topic);
    content.tables.add(scene_row(topic.id, topic.title, scene));
    content.add_offer({.id = topic.id,
                       .title = topic.title,
                       .title_english = topic.title_english,
                       .summary = topic.summary,
                       .summary_english = topic.summary_english,
                       .picture = picture_of(topic, scene),
                       .archives = archives_of(scene.scope())});
}

// Ids run on across the groups, and the first name of a group serves as its key: Mandible is 1 and
// Lower_Teeth 2, both under "Mandible", then Patella_L is 3 under its own name.
void add_relations(Tables& tables) {
    int id = 0;
    for (const auto& names : kRelations) {
        for (const char* name : names) tables.add(ModelRelationModel{++id, name, sample_part(name).chinese, names[0]});
    }
}

}  // namespace

void add_systematic_anatomy(Content& content) {
    add_menu_groups(content.tables);
    add_parts(content, sample_parts());
    add_relations(content.tables);
    std::vector<Content> topics(std::size(kTopics));
    // Each call writes only to its own slot of a vector that is already at full size, so the
    // topics need no lock between them.
    in_parallel(topics.size(), [&](std::size_t i) { add_topic(topics[i], kTopics[i]); });
    for (Content& topic : topics) content.append(std::move(topic));
}

}  // namespace tamri::content
