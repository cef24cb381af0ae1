/*
 * Fills the tables behind the viewer's layer menu and draws its pictures in code from lists of
 * brush strokes. A glyph's dabs become smooth strokes, the strokes a map of coverage, and the
 * coverage the alpha of a PNG in one flat colour, once switched on and once switched off. Groups
 * and their layers are added for all contents together, and parts are then added one by one. A
 * part finds its layer through an id made of the group's number and the layer's.
 */
#include "content/layer_menu.hpp"

#include <fmt/format.h>

#include "content/figure/shape.hpp"
#include "data/records/content.hpp"

namespace tamri::content {
namespace {

/// A place of a brush and its radius there, on a square of 24 with y going up.
struct Dab {
    float x, y, radius;
};
/// The brush follows a smooth curve through the dabs.
using Stroke = std::vector<Dab>;

// One group of the menu. The order of the table below is the order in which the groups are added.
struct Glyph {
    MenuGroup group;
    const char* name;
    Color colour;
    std::vector<Stroke> strokes;
    std::vector<Stroke> cuts;  ///< taken out of the strokes
};

// clang-format off
const Glyph kGlyphs[] = {
    {MenuGroup::Skin, "皮肤", rgb(0xF0C3A6),
     {{{12, 20.3, 2.4}}, {{12, 14.6, 2.6}, {12, 10.5, 2.3}},
      {{11, 15.6, 1.4}, {8, 14.6, 1.2}, {5.6, 9.5, 0.9}}, {{13, 15.6, 1.4}, {16, 14.6, 1.2}, {18.4, 9.5, 0.9}},
      {{11, 10, 1.5}, {9.8, 2.2, 1.1}}, {{13, 10, 1.5}, {14.2, 2.2, 1.1}}}},
    {MenuGroup::Muscles, "肌肉", rgb(0xEE7F72),
     {{{3, 3, 1}, {6, 6, 1.3}, {9, 9, 3.9}, {12, 12, 5}, {15, 15, 3.9}, {18, 18, 1.3}, {21, 21, 1}}},
     {{{7.4, 8, 0.1}, {10.8, 13.2, 0.45}, {16, 16.6, 0.1}}, {{8, 7.4, 0.1}, {13.2, 10.8, 0.45}, {16.6, 16, 0.1}}}},
    {MenuGroup::Bones, "骨学", rgb(0xF2E8D0),
     {{{6, 6, 2.4}, {12, 12, 1.7}, {18, 18, 2.4}}, {{4, 7.2, 2.5}}, {{7.2, 4, 2.5}}, {{20, 16.8, 2.5}}, {{16.8, 20, 2.5}}}},
    {MenuGroup::Joints, "关节", rgb(0xBFE0E6),
     {{{12, 21, 1.9}, {12, 18, 2}, {12, 15.8, 2.8}}, {{9.5, 14.9, 2.4}}, {{14.5, 14.9, 2.4}},
      {{12, 3, 1.9}, {12, 6, 2}, {12, 8.2, 2.8}}, {{8.4, 9.6, 1.5}, {12, 9, 2}, {15.6, 9.6, 1.5}},
      {{5.4, 16, 0.4}, {4.2, 12, 0.7}, {5.4, 8, 0.4}}, {{18.6, 16, 0.4}, {19.8, 12, 0.7}, {18.6, 8, 0.4}}}},
    {MenuGroup::Organs, "内脏", rgb(0xF2A7A7),
     {{{12, 21.5, 0.9}, {12, 15, 0.9}}, {{12, 15, 0.8}, {8, 12, 0.8}}, {{12, 15, 0.8}, {16, 12, 0.8}},
      {{8, 16.5, 1.8}, {6.4, 12, 3.5}, {6, 8, 4}, {3.8, 4.6, 1.7}},
      {{16, 16.5, 1.8}, {17.6, 12, 3.5}, {18, 8, 4}, {20.2, 4.6, 1.7}}}},
    {MenuGroup::Arteries, "动脉", rgb(0xF5555A),
     {{{7, 8, 2.2}, {6.6, 13, 2.1}, {11.5, 16.4, 2}, {16.6, 13, 1.9}, {17, 3.5, 1.8}},
      {{8.6, 16, 1.1}, {6.6, 21.4, 0.9}}, {{11.8, 17, 1}, {11.8, 22, 0.9}}, {{14.8, 16, 1}, {17, 21.4, 0.9}}}},
    {MenuGroup::Veins, "静脉", rgb(0x6FA0F5),
     {{{12.5, 21, 1.9}, {12, 14, 1.7}, {8.5, 8.5, 1.2}, {7.5, 2.5, 0.8}}, {{12, 14, 1.4}, {15.5, 9, 1.1}, {16, 2.5, 0.8}},
      {{9, 9.6, 0.9}, {5.5, 9, 0.7}, {3, 6.5, 0.6}}, {{15, 10, 0.9}, {18.5, 9.6, 0.7}, {21, 7, 0.6}}}},
    {MenuGroup::Nerves, "神经", rgb(0xF7D860),
     {{{9, 15, 3.5}}, {{9, 15, 2.2}, {12.5, 11, 0.9}, {14.5, 7.5, 0.8}, {18, 5.5, 0.7}},
      {{18, 5.5, 0.7}, {22, 6.5, 0.5}}, {{18, 5.5, 0.7}, {19.5, 2, 0.5}},
      {{9, 15, 2}, {5.5, 18, 0.8}, {2.5, 19, 0.4}}, {{9, 15, 2}, {9.5, 19.5, 0.8}, {8.5, 22.5, 0.4}},
      {{9, 15, 2}, {13.5, 16.8, 0.8}, {16.5, 19.5, 0.4}}, {{9, 15, 2}, {5.8, 11.8, 0.8}, {4.6, 8, 0.4}}},
     {{{9, 15, 1.3}}}},
    {MenuGroup::Lymphatics, "淋巴", rgb(0x8AD68A),
     {{{12, 22, 0.7}, {12, 14, 0.7}, {7, 8, 0.7}, {4.5, 2.5, 0.6}}, {{12, 14, 0.7}, {17, 8.5, 0.7}, {19, 2.5, 0.6}},
      {{12, 16.2, 2.8}, {12, 14.6, 3.1}}, {{7.3, 8.2, 2.2}, {6.5, 7, 2.3}}, {{16.9, 8.4, 2}, {17.5, 7.2, 2.1}}}},
};
// clang-format on

constexpr int kPictureSize = 120;
// Five pixels to a unit: a dab at (12, 12) with radius 2 becomes a disc of radius 10 about (60,
// 60).
constexpr float kPixelsPerUnit = kPictureSize / 24.f;
constexpr Color kSwitchedOff = rgb(0x8494A4, 0.75f);

/// How much of each pixel the strokes cover.
std::vector<float> coverage(const std::vector<Stroke>& strokes) {
    // A stroke is painted as separate discs, so too few of them would show as beads along a thin
    // line.
    constexpr int kDabsPerPiece = 48;
    std::vector<float> covered(std::size_t{kPictureSize} * kPictureSize);
    for (const Stroke& stroke : strokes) {
        figure::Path path;
        for (const Dab& dab : stroke) path.emplace_back(dab.x, dab.y, 0, dab.radius);
        // A single dab has no curve to follow and is painted as it is, a plain disc.
        for (const figure::Knot& knot : path.size() > 1 ? smoothed(path, kDabsPerPiece) : path) {
            const Vec2 centre = Vec2(knot.position) * kPixelsPerUnit;
            // The extra half pixel makes the edge fade over one pixel. A radius of 2 units gives a
            // reach of 10.5: a pixel whose centre is 9 away is covered fully, one 10 away by half,
            // one 11 away not at all.
            const float reach = knot.radius * kPixelsPerUnit + 0.5f;
            // Limits the work to the disc's square, cut off at the picture's border so that the
            // index below stays in range.
            const glm::ivec2 low = glm::max(centre - reach, 0.f), high = glm::min(centre + reach, kPictureSize - 1.f);
            for (int y = low.y; y <= high.y; ++y) {
                for (int x = low.x; x <= high.x; ++x) {
                    float& pixel = covered[y * kPictureSize + x];
                    // The lower bound is what the pixel has already, so overlapping discs keep the
                    // greatest coverage and do not add up to hard edges.
                    pixel = std::clamp(reach - glm::distance(Vec2(x, y) + 0.5f, centre), pixel, 1.f);
                }
            }
        }
    }
    return covered;
}

/// As Base64 of a PNG.
std::string picture(const Glyph& glyph, Color colour) {
    // A glyph without cuts gets a coverage of 0 throughout, which leaves its strokes whole.
    const std::vector<float> drawn = coverage(glyph.strokes), cut = coverage(glyph.cuts);
    Image image(kPictureSize, kPictureSize);
    for (int i = 0; i < std::ssize(drawn); ++i) {
        // Colour is the same even where nothing is drawn; only alpha varies, so scaling the
        // picture brings no dark fringe to its edges.
        image.set(i % kPictureSize, i / kPictureSize, {Vec3(colour), colour.a * drawn[i] * (1 - cut[i])});
    }
    return to_base64(encode_png(image));
}

// The key that ties a part's row to its layer's row, such as "2_1" for layer 1 of group 2. Both
// functions below must build it here, or the parts would lose their layer.
std::string layer_id(MenuGroup group, int layer) {
    return fmt::format("{}_{}", static_cast<int>(group), layer);
}

}  // namespace

void add_menu_groups(Tables& tables) {
    for (const Glyph& glyph : kGlyphs) {
        // The pictures hold no words, so both languages have the same ones.
        const std::string on = picture(glyph, glyph.colour), off = picture(glyph, kSwitchedOff);
        const int id = static_cast<int>(glyph.group);
        tables.add(RightMenuModel{id, glyph.name, off, on, on, off, off, on, on, off});
        // Layers count from 1, and the last one is included.
        for (int layer = 1; layer <= kMenuLayers; ++layer) {
            tables.add(RightMenuLayerModel{layer, layer_id(glyph.group, layer), id});
        }
    }
}

void add_to_layer_menu(Tables& tables, const Part& part) {
    // The viewer takes layer 1 of the bones for the whole skeleton; organs of several systems share no order of depth.
    const MenuGroup group = part.system->group;
    // In the other groups the part's own layer has to lie from 1 to kMenuLayers, as no other
    // layers have a row to refer to.
    const int layer = group == MenuGroup::Bones || group == MenuGroup::Organs ? 1 : part.layer;
    tables.add(LayserSubModel{part.name, layer_id(group, layer), part.id, part.name});
}

}  // namespace tamri::content
