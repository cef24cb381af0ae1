/*
 * Checks the modelled body and the kit that its shapes are made with. The helpers test one
 * structure at a time for its texts, its mesh and, for a muscle, its attachments, and the first
 * test runs them over the whole body. The second compares the skin and the landmarks with the
 * structures they belong to. The kit tests use balls and rods whose measures can be worked out by
 * hand.
 */
#include "content/figure/figure.hpp"

#include <algorithm>
#include <numbers>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "content/figure/envelope.hpp"
#include "content/figure/field.hpp"
#include "support/present.hpp"

namespace tamri::figure {
namespace {

/// Whether every edge is crossed as often one way as the other.
bool is_closed(const Shape& shape) {
    // Takes each triangle's edges in their direction, the third corner leading back to the first:
    // from index 5 to index 3 in the second triangle. In a closed mesh a neighbour runs along the
    // same edge the other way, so both sorted lists agree. A lone triangle has no such neighbours
    // and fails.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> forth, back;
    for (std::size_t i = 0; i < shape.indices.size(); ++i) {
        const auto from = shape.indices[i], to = shape.indices[i % 3 == 2 ? i - 2 : i + 1];
        forth.emplace_back(from, to);
        back.emplace_back(to, from);
    }
    std::ranges::sort(forth);
    std::ranges::sort(back);
    return forth == back;
}

float distance_to(const Shape& shape, vec3 point) {
    return glm::distance(nearest_point(shape, point).position, point);
}

void expect_complete_texts(const Structure& part) {
    static const std::regex plain_name{"[A-Z][A-Za-z0-9_]+"};
    EXPECT_TRUE(std::regex_match(part.name, plain_name));
    EXPECT_TRUE(part.note.ends_with("。"));
    EXPECT_TRUE(part.note_english.ends_with("."));
    if (part.name.ends_with("_L")) EXPECT_TRUE(part.chinese.starts_with("左") && part.english.starts_with("Left "));
}

void expect_sound_shape(const Shape& shape) {
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next check.
    ASSERT_GT(volume(shape), 0);
    EXPECT_TRUE(is_closed(shape));
    ASSERT_EQ(shape.normals.size(), shape.positions.size());
    EXPECT_TRUE(std::ranges::all_of(shape.normals, [](vec3 n) { return std::abs(glm::length(n) - 1) < 1e-3f; }));
    EXPECT_TRUE(shape.colours.empty() || shape.colours.size() == shape.positions.size());
    // Clamping leaves a colour within 0 to 1 as it is, so the distance measures how far it strays
    // outside.
    EXPECT_TRUE(
        std::ranges::all_of(shape.colours, [](vec4 c) { return glm::distance(c, glm::clamp(c, 0.f, 1.f)) < 1e-4f; }));
}

// Both ends must name a bone and a point, and the point has to lie on that bone's surface.
void expect_attached(const Structure& muscle) {
    for (const auto& end : {muscle.origin, muscle.insertion}) {
        const auto& [bone, point] = present(end);
        EXPECT_LT(distance_to(structure(bone).shape, point), 1e-3f) << bone;
    }
}

// Each test runs in a process of its own, so those that need the whole body are few.
TEST(Figure, EveryStructureIsNamedClosedAndOnItsSide) {
    std::set<std::string> names, chinese_names;
    std::set<System> systems;
    for (const Structure& part : body()) {
        SCOPED_TRACE(part.name);
        EXPECT_TRUE(names.insert(part.name).second);
        EXPECT_TRUE(chinese_names.insert(part.chinese).second);
        systems.insert(part.system);
        expect_complete_texts(part);
        expect_sound_shape(part.shape);
        // Left is at positive x. Middle structures are exempt, as their centre may fall on either
        // side.
        if (part.side != Side::middle) EXPECT_EQ(bounds(part.shape).centre().x > 0, part.side == Side::left);
        if (part.system == System::muscles) expect_attached(part);
    }
    EXPECT_GE(names.size(), 200u);
    // Counts on skin being the last system and on values without gaps from 0, so a system with no
    // structure fails here.
    EXPECT_EQ(systems.size(), static_cast<std::size_t>(System::skin) + 1);
    // A paired bone is known only by its name with the side. One lookup answers null for an
    // unknown name, the other throws.
    EXPECT_EQ(find_structure("Femur"), nullptr);
    EXPECT_THROW(structure("Femur"), std::out_of_range);
}

TEST(Figure, SkinAndLandmarksFitTheBody) {
    const Shape& skin = structure("Skin").shape;
    EXPECT_NEAR(bounds(skin).low.y, 0, 0.003);
    EXPECT_NEAR(bounds(skin).high.y, 1.73, 0.005);
    for (const Structure& part : body()) {
        if (part.system == System::skin || part.side == Side::right) continue;
        const vec3 foremost = std::ranges::max(part.shape.positions, {}, [](vec3 p) { return p.z; });
        // From inside the body, a ray forwards leaves through skin that faces forwards. A point
        // that has come through the skin meets nothing, or skin that faces backwards.
        const auto exit = cast_ray(skin, foremost, {0, 0, 1});
        EXPECT_TRUE(exit && exit->normal.z > -0.3f) << part.name << " pierces the skin";
    }

    const std::pair<const char*, const char*> cases[] = {{"Greater_Trochanter_L", "Femur_L"},
                                                         {"Acromion_R", "Scapula_R"},
                                                         {"Olecranon_L", "Ulna_L"},
                                                         {"Greater_Tubercle_L", "Humerus_L"},
                                                         {"Medial_Malleolus_R", "Tibia_R"},
                                                         {"Jugular_Notch", "Sternum"},
                                                         {"Spinous_Process_C7", "Seventh_Cervical_Vertebra"},
                                                         {"Navel", "Skin"}};
    for (const auto& [point, owner] : cases)
        EXPECT_LT(distance_to(structure(owner).shape, landmark(point)), 0.006f) << point;
    EXPECT_GT(bounds(structure("Left_Ventricle").shape).centre().x, 0);
    EXPECT_LT(bounds(structure("Liver").shape).centre().x, 0);
}

TEST(FigureKit, MeshesASolidTrulyAndTheSameEveryTime) {
    const Field hollow_ball = cut(ball({1, 2, 3}, 2), 0, {ball({1, 2, 3}, 1)});
    const Shape shape = mesh(hollow_ball, 0.1f, 0.005f);
    EXPECT_TRUE(is_closed(shape));
    // Radius 2 less a hollow of radius 1 leaves 4π/3 * 7, about 29.3.
    EXPECT_NEAR(volume(shape), 4 * std::numbers::pi / 3 * (8 - 1), 0.5);
    EXPECT_TRUE(shape == mesh(hollow_ball, 0.1f, 0.005f));

    const auto hit = present(cast_ray(shape, {1, 2, 9}, {0, 0, -1}));
    // The ball is centred at z = 3 with radius 2, so a ray from above meets it at 5.
    EXPECT_NEAR(hit.position.z, 5, 0.03);
    EXPECT_GT(hit.normal.z, 0.99f);
    EXPECT_FALSE(cast_ray(shape, {1, 2, 9}, {0, 0, 1}));
    // The point is 0.2 from the centre, inside the hollow, so the inner wall at radius 1 is
    // nearest.
    EXPECT_NEAR(distance_to(shape, {1, 2, 3.2}), 0.8, 0.03);
}

TEST(FigureKit, AnEnvelopeBridgesOnlyNarrowGaps) {
    const Shape rods[] = {tube({{0, 0, 0, 1}, {0, 6, 0, 1}}), tube({{2.4, 0, 0, 1}, {2.4, 6, 0, 1}}),
                          tube({{9, 0, 0, 1}, {9, 6, 0, 1}})};
    const Field cloth = envelope({&rods[0], &rods[1], &rods[2]}, {{-2, -2, -2}, {11, 8, 2}}, 0.2f, 1);
    // Negative means inside the cloth. The rods stand at x = 0, 2.4 and 9, so 1.2 lies midway in
    // the narrow gap, which is bridged, and 5.7 midway in the wide one, which stays open.
    EXPECT_LT(cloth({0, 3, 0}), 0);
    EXPECT_LT(cloth({1.2, 3, 0}), 0);
    EXPECT_GT(cloth({5.7, 3, 0}), 0);
}

}  // namespace
}  // namespace tamri::figure
