/*
 * Holds the fixed tables of body systems and regions, and looks them up by key. Both searches go
 * through the tables in order, but an unknown system falls back to a real entry while an unknown
 * region gives null. The entries last as long as the program, so parts can keep plain pointers to
 * them.
 */
#include "content/systems.hpp"

#include <algorithm>

namespace tamri::content {
namespace {

// "other" must stay last, as body_system relies on its place. Some systems have two keys with the
// same labels and menu group, such as "joints" and "connective", so that structures sorted under
// either name come together; their colours may still differ, as for "nerves" and "brain".
constexpr BodySystem kSystems[] = {
    {"skeleton", "骨骼系统", "Skeleton", MenuGroup::Bones, rgb(0xE6DAC0), 0.25f},
    {"joints", "关节与韧带", "Joints and ligaments", MenuGroup::Joints, rgb(0xC9D6D6), 0.45f},
    {"connective", "关节与韧带", "Joints and ligaments", MenuGroup::Joints, rgb(0xD8D6CB), 0.45f},
    {"muscles", "肌肉系统", "Muscles", MenuGroup::Muscles, rgb(0xB4524A), 0.35f},
    {"arteries", "动脉系统", "Arteries", MenuGroup::Arteries, rgb(0xD2302F), 0.55f},
    {"veins", "静脉系统", "Veins", MenuGroup::Veins, rgb(0x4467B8), 0.55f},
    {"nerves", "神经系统", "Nervous system", MenuGroup::Nerves, rgb(0xEBCB5A), 0.35f},
    {"brain", "神经系统", "Nervous system", MenuGroup::Nerves, rgb(0xDDAFA4), 0.45f},
    {"lymphatics", "淋巴系统", "Lymphatic system", MenuGroup::Lymphatics, rgb(0x7DB873), 0.45f},
    {"heart", "心脏结构", "Heart", MenuGroup::Organs, rgb(0xA83F3C), 0.55f},
    {"respiratory", "呼吸系统", "Respiratory system", MenuGroup::Organs, rgb(0xDFB4B0), 0.45f},
    {"digestive", "消化系统", "Digestive system", MenuGroup::Organs, rgb(0xDB9C88), 0.6f},
    {"urinary", "泌尿生殖系统", "Urogenital system", MenuGroup::Organs, rgb(0xC9906C), 0.55f},
    {"urogenital", "泌尿生殖系统", "Urogenital system", MenuGroup::Organs, rgb(0xC9906C), 0.55f},
    {"endocrine", "内分泌系统", "Glands", MenuGroup::Organs, rgb(0xC98F62), 0.45f},
    {"glands", "内分泌系统", "Glands", MenuGroup::Organs, rgb(0xC98F62), 0.45f},
    {"senses", "感觉器官", "Sense organs", MenuGroup::Organs, rgb(0xE6C8BA), 0.7f},
    {"skin", "皮肤与附属器", "Skin", MenuGroup::Skin, rgb(0xE0B094), 0.15f},
    {"integument", "皮肤与附属器", "Skin", MenuGroup::Skin, rgb(0xE0B094), 0.15f},
    {"other", "其他结构", "Other structures", MenuGroup::Organs, rgb(0xCCB8A8), 0.35f},
};

// to_part uses the figure's region value as an index here, so moving a row would give structures
// the wrong region.
constexpr BodyRegion kRegions[] = {
    {"head", "头部", "head"},
    {"neck", "颈部", "neck"},
    {"thorax", "胸部", "thorax"},
    {"abdomen", "腹部", "abdomen"},
    {"pelvis", "盆部", "pelvis"},
    {"back", "背部", "back"},
    {"upper_limb", "上肢", "upper limb"},
    {"lower_limb", "下肢", "lower limb"},
};

}  // namespace

const BodySystem& body_system(std::string_view key) {
    // The search leaves out the last entry. If nothing matches, it returns the end of the searched
    // range, which is that very entry, so the result can be dereferenced without a check.
    return *std::ranges::find(std::begin(kSystems), std::end(kSystems) - 1, key, &BodySystem::key);
}

const BodyRegion* body_region(std::string_view key) {
    const BodyRegion* found = std::ranges::find(kRegions, key, &BodyRegion::key);
    // Here the end lies past the table and must not be read, so it is turned into null.
    return found == std::end(kRegions) ? nullptr : found;
}

std::span<const BodyRegion> body_regions() {
    return kRegions;
}

}  // namespace tamri::content
