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

const Systems kBones = {System::skeleton, System::joints};
const Systems kBonesAndMuscles = {System::skeleton, System::joints, System::muscles};
const Systems kViscera = {System::heart, System::respiratory, System::digestive, System::urinary, System::endocrine};

/// One content. Whatever lies in its regions is in its scope, unless it is `exclusive` to the systems on view.
struct Topic {
    const char* id;
    const char* title;
    const char* title_english;
    const char* summary;
    const char* summary_english;
    Systems shown;
    Systems translucent;
    bool exclusive = false;
    std::vector<Region> regions;  ///< none stands for the whole body
    bool right_side_only = false;
    float yaw = 0;
    /// For a tall figure, the catalogue's picture shows only this much of it, from the top.
    float pictured = 1;
};

const Topic kTopics[] = {
    {"SA0100000", "全身解剖", "Whole body", "全部系统，逐层显示", "Every system, layer by layer", kBonesAndMuscles},
    {"SA0101047",
     "骨骼系统",
     "Skeleton",
     "全身的骨与骨连结",
     "Bones and their joints",
     kBones,
     {},
     true,
     {},
     false,
     0,
     0.55f},
    {"SA0103041",
     "肌肉系统",
     "Muscles",
     "由浅入深的骨骼肌",
     "From superficial to deep",
     kBonesAndMuscles,
     {},
     true,
     {},
     false,
     0,
     0.55f},
    {"SA0104001",
     "心血管系统",
     "Heart and vessels",
     "心、动脉与静脉",
     "Heart, arteries and veins",
     {System::heart, System::arteries, System::veins},
     {System::skeleton},
     true,
     {},
     false,
     0,
     0.55f},
    {"SA0105001",
     "神经系统",
     "Nervous system",
     "脑、脊髓与周围神经",
     "Brain, spinal cord and nerves",
     {System::nerves, System::senses},
     {System::skeleton},
     true,
     {},
     false,
     0,
     0.55f},
    {"SA0106001",
     "内脏",
     "Internal organs",
     "胸、腹、盆腔的器官",
     "Organs of the trunk",
     kViscera,
     {System::skeleton},
     false,
     {Region::neck, Region::thorax, Region::abdomen, Region::pelvis, Region::back}},
    {"SA0107001",
     "头颈部",
     "Head and neck",
     "颅、脑与颈部",
     "Skull, brain and neck",
     kBones,
     {},
     false,
     {Region::head, Region::neck}},
    {"SA0107002",
     "背部",
     "Back",
     "脊柱与背肌",
     "The spine and its muscles",
     kBonesAndMuscles,
     {},
     false,
     {Region::neck, Region::thorax, Region::abdomen, Region::pelvis, Region::back},
     false,
     180},
    {"SA0107003",
     "上肢",
     "Upper limb",
     "从肩到手（右侧）",
     "From shoulder to hand (right)",
     kBonesAndMuscles,
     {},
     false,
     {Region::upper_limb},
     true},
    {"SA0107004",
     "下肢",
     "Lower limb",
     "从髋到足",
     "From hip to foot",
     kBonesAndMuscles,
     {},
     false,
     {Region::pelvis, Region::lower_limb}},
};

/// Structures that are hidden and shown together.
const std::vector<std::vector<const char*>> kRelations = {};

bool has(const auto& list, auto value) {
    return std::ranges::count(list, value) > 0;
}

Scene scene_of(const Topic& topic) {
    const auto in_place = [&](const figure::Structure& one) {
        if (topic.regions.empty()) return true;
        return has(topic.regions, one.region) && one.system != System::skin &&
               (!topic.right_side_only || one.side == figure::Side::right);
    };
    const auto parts_of = [&](const Systems& systems) {
        return sample_parts([&](const figure::Structure& one) { return in_place(one) && has(systems, one.system); });
    };
    const auto is_hidden = [&](const figure::Structure& one) {
        return !topic.exclusive && in_place(one) && !has(topic.shown, one.system) &&
               !has(topic.translucent, one.system);
    };
    return {.shown = parts_of(topic.shown),
            .translucent = parts_of(topic.translucent),
            .hidden = sample_parts(is_hidden),
            .yaw = topic.yaw};
}

Image picture_of(const Topic& topic, Scene scene) {
    scene.framed = scene.frame();
    scene.framed.min.y = glm::mix(scene.framed.max.y, scene.framed.min.y, topic.pictured);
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
    in_parallel(topics.size(), [&](std::size_t i) { add_topic(topics[i], kTopics[i]); });
    for (Content& topic : topics) content.append(std::move(topic));
}

}  // namespace tamri::content
