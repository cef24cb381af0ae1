/*
 * Splits the skin of the figure into parts by body region and side, each with names of its own. A
 * triangle goes whole to the region of its centre, which region_at finds as if on the left side,
 * the right being mirrored onto it. The triangles are first gathered as lists of indices; piece_of
 * then turns each list into a shape with its own points, and a table supplies the names.
 */
#include <fmt/format.h>
#include <unordered_map>

#include "content/acupoints/acupoint_parts.hpp"
#include "content/figure/proportions.hpp"
#include "content/sample_body.hpp"

namespace tamri::content {
namespace {

using figure::Region;

struct SkinRegion {
    const char* key;
    const char* chinese;
    const char* english;
    Region region;
};

// The order must be that of kRegions, since the result of region_at is an index into it.
enum { Head, Neck, Nape, Chest, Back, Belly, Groin, Shoulder, Elbow, Forearm, Hand, Thigh, Knee, Shank, Foot };
constexpr SkinRegion kRegions[] = {
    {"TouBu", "头部", "head", Region::head},
    {"JingBu", "颈部", "neck", Region::neck},
    {"XiangBu", "项部", "nape", Region::neck},
    {"XiongBu", "胸部", "chest", Region::thorax},
    {"BeiBu", "背部", "back", Region::back},
    {"FuBu", "腹部", "abdomen", Region::abdomen},
    {"ShengZhiBu", "耻骨区", "pubic region", Region::pelvis},
    {"JianBu", "肩臂部", "shoulder and arm", Region::upper_limb},
    {"ZhouBu", "肘部", "elbow", Region::upper_limb},
    {"XiaoBiBu", "前臂部", "forearm", Region::upper_limb},
    {"ShouBu", "手部", "hand", Region::upper_limb},
    {"TuiBu", "臀股部", "hip and thigh", Region::lower_limb},
    {"XiBu", "膝部", "knee", Region::lower_limb},
    {"XiaoTuiBu", "小腿部", "leg", Region::lower_limb},
    {"ZuBu", "足部", "foot", Region::lower_limb},
};

/// Of a place on the left side, in centimetres.
int region_at(figure::vec3 p) {
    const bool in_front = p.z > -2;
    // The arm is tested before the rest. Above 100 and up to 128 the smaller of the two lifts
    // decides between arm and trunk, while above and below that band a limit in x is enough.
    const bool on_arm = p.y > 128   ? p.x > 14.4f
                        : p.y > 100 ? figure::arm().lift_of(p) < figure::trunk().lift_of(p) && p.x > 14
                                    : p.x > 19 && p.y > 66;
    if (on_arm) return p.y > 116 ? Shoulder : p.y > 107 ? Elbow : p.y > 88 ? Forearm : Hand;
    if (p.y > 152 - 0.4f * p.z) return Head;
    if (p.y > 142.5f) return in_front ? Neck : Nape;
    if (p.y > 98) return !in_front ? Back : p.y > 119 ? Chest : Belly;
    // This border rises outwards from the midline: at x = 5 a y of 90 is above 89 and gives Groin,
    // while at x = 10 it is below 94 and gives Thigh.
    if (in_front && p.y > 84 + p.x) return p.y > 92 ? Belly : Groin;
    return p.y > 53 ? Thigh : p.y > 40 ? Knee : p.y > 8 ? Shank : Foot;
}

figure::Shape piece_of(const figure::Shape& whole, const std::vector<std::uint32_t>& indices) {
    figure::Shape piece;
    std::unordered_map<std::uint32_t, std::uint32_t> renumbered;
    for (const std::uint32_t index : indices) {
        // A point gets the next free number when first met: indices 40, 41, 42, 42, 41, 57 become
        // 0, 1, 2, 2, 1, 3. Points on a border are copied into each piece that uses them.
        const auto [entry, is_new] = renumbered.try_emplace(index, piece.positions.size());
        piece.indices.push_back(entry->second);
        if (!is_new) continue;
        piece.positions.push_back(whole.positions[index]);
        piece.normals.push_back(whole.normals[index]);
        piece.colours.push_back(whole.colours[index]);
    }
    return piece;
}

}  // namespace

std::vector<Part> skin_regions() {
    const figure::Structure& skin = figure::structure("Skin");
    std::map<std::pair<int, bool>, std::vector<std::uint32_t>> pieces;
    for (std::size_t first = 0; first < skin.shape.indices.size(); first += 3) {
        const auto triangle = std::span(skin.shape.indices).subspan(first, 3);
        figure::vec3 centre(0);
        // One factor takes the mean of the three corners and turns metres into the centimetres
        // that region_at expects.
        for (const std::uint32_t corner : triangle) centre += skin.shape.positions[corner] * (100.f / 3);
        auto& indices = pieces[{region_at({std::abs(centre.x), centre.y, centre.z}), centre.x > 0}];
        indices.insert(indices.end(), triangle.begin(), triangle.end());
    }

    std::vector<Part> parts;
    for (const auto& [place, indices] : pieces) {
        const SkinRegion& region = kRegions[place.first];
        const bool left = place.second;
        Part& part = parts.emplace_back(
            to_part({.name = fmt::format("VADUDUD_{}_{}", region.key, left ? "L" : "R"),
                     .chinese = fmt::format("{}{}皮肤", left ? "左" : "右", region.chinese),
                     .english = fmt::format("Skin of the {} {}", left ? "left" : "right", region.english),
                     .note = skin.note,
                     .note_english = skin.note_english,
                     .system = skin.system,
                     .region = region.region,
                     .colour = skin.colour,
                     .shape = piece_of(skin.shape, indices)}));
        part.archive = "skin_regions";
    }
    return parts;
}

}  // namespace tamri::content
