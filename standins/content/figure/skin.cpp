/*
 * Builds the skin as one mesh from the parts already in a plan. The torso, the left arm and the
 * left leg are wrapped as separate distance fields, joined by smooth blends, given a face, hands
 * and feet, and made symmetric before meshing. A tint for each vertex is then worked out from its
 * position, and the result joins the plan as one more part. Parts added to the plan later are not
 * covered, so this step has to follow them.
 */
#include <future>

#include "content/figure/envelope.hpp"
#include "content/figure/plan.hpp"
#include "content/figure/proportions.hpp"

namespace tamri::figure {
namespace {

constexpr float kThickness = 0.55f;
constexpr float kGridCell = 0.4f;
constexpr float kSpan = 2.4f;

/// Digits, ears and nose are too fine to be wrapped.
bool has_sculpted_skin(const Structure& part) {
    return part.name.find("Phalanx") != std::string::npos || part.name == "Auricular_Cartilage" ||
           part.name == "Nasal_Cartilages";
}

/// A limb or the trunk is wrapped on its own, or the skin would form webs between them.
Field wrapped(const Plan& plan, Bounds region, const std::function<bool(const Structure&)>& belongs) {
    std::vector<const Shape*> shapes;
    // A deque leaves its elements in place as it grows at the end, so the pointers kept in shapes
    // stay valid; a growing vector could move them.
    std::deque<Shape> right_sides;
    for (const Recipe& recipe : plan.recipes) {
        const Structure& part = recipe.structure;
        if (!belongs(part) || has_sculpted_skin(part)) continue;
        shapes.push_back(&part.shape);
        // Mirrored copies are needed only where the region crosses x = 0: the torso box starts at
        // x = -18, but the arm box at 5 and the leg box at 0.2.
        if (recipe.paired && region.low.x < 0) shapes.push_back(&right_sides.emplace_back(mirrored(part.shape)));
    }
    return grown(envelope(shapes, region, kGridCell, kSpan), kThickness);
}

Field digits(const std::array<Path, 5>& rays, float padding) {
    std::vector<Field> parts;
    for (Path ray : rays) {
        for (Knot& joint : ray) joint.radius += padding;
        parts.push_back(rod(ray));
    }
    return blend(0.15f, parts);
}

Field sole() {
    // The heel egg reaches down to 2.2 - 2.5 = -0.3; whole_skin trims the foot at the ground plane
    // y = 0.
    return blend(1.5f, {egg({6.9, 2.2, -5.6}, {2.7, 2.5, 3.3}), rod({{8.4, 1.4, -4, 1.6}, {12.9, 1.3, 6, 1.5}}),
                        rod({{7.7, 1.4, 8.6, 1.6}, {12.6, 1.2, 6.6, 1.4}})});
}

/// Gives the wrapped head its features, with the eyes closed.
Field with_face(Field body) {
    const Field cheeks = blend(1.5f, {egg({0, 156.2, 2.8}, {5.4, 5, 4.5}), egg({0, 151, 6}, {1.9, 1.5, 1.7})});
    const Field head = blend(0.8f, {std::move(body), grown(cranium(), 1.1f), cheeks});
    const Field socket = egg({2.9, 160, 8.05}, {2, 1.15, 1.2});
    const Field nose = blend(0.3f, {rod({{0, 161, 7.2, .6}, {0, 159.2, 7.9, .6}}), external_nose()});
    const Field lips = blend(0.08f, {rod({{0, 154.05, 8.25, .42}, {0.8, 154.1, 8.15, .42}, {2.3, 153.7, 7.3, .25}}),
                                     rod({{0, 153.2, 8.12, .48}, {1, 153.25, 7.92, .45}, {2.3, 153.6, 7.3, .25}})});
    const Field eyelid = egg({3, 159.7, 5.85}, {1.65, 1.05, 1.35});
    // The eyelid joins after the socket has been cut, because the two overlap and the cut would
    // carve into it.
    return blend(0.35f, {blend(0.6f, {cut(head, 0.9f, {socket}), nose}), lips, eyelid, auricle()});
}

vec3 complexion(vec3 point) {
    static const Field lips = egg({0, 153.6, 8}, {2.3, 0.72, 2});
    static const Field brow = rod({{1.3, 161.7, 7.7, .3}, {3.2, 162.1, 7.2, .34}, {5.1, 161.5, 5.8, .2}});
    static const Field lashes = rod({{1.6, 159.55, 6.8, .08}, {3, 159.25, 7.1, .12}, {4.4, 159.55, 6.5, .08}});
    point.x = std::abs(point.x);
    // The tint is full from 0.05 inside the field and gone from 0.2 outside; on the field's
    // surface its weight is about 0.9.
    const auto within = [&](const Field& field) { return 1 - glm::smoothstep(-0.05f, 0.2f, field(point)); };
    const vec3 colour = glm::mix(vec3{1}, {0.95, 0.8, 0.8}, within(lips));
    return glm::mix(colour, {0.68, 0.63, 0.6}, std::max(within(brow), within(lashes)));
}

Field whole_skin(const Plan& plan) {
    const auto limb = [&](Region region, Bounds box) {
        // The tasks hold a reference to plan, so nothing may change it until both get() calls have
        // returned.
        return std::async(std::launch::async, wrapped, std::cref(plan), box,
                          [=](const Structure& s) { return s.region == region; });
    };
    auto left_arm = limb(Region::upper_limb, {{5, 79.4, -13}, {32, 144, 7}});
    auto left_leg = limb(Region::lower_limb, {{0.2, 0, -14}, {18, 104, 9.4}});
    const Field torso = wrapped(plan, {{-18, 82, -14}, {18, 173, 13}}, [](const Structure& s) {
        return s.region != Region::upper_limb && s.region != Region::lower_limb;
    });
    const Field arm = blend(0.5f, {left_arm.get(), digits(fingers(), 0.44f)});
    const Field leg = blend(0.5f, {blend(1, {left_leg.get(), sole()}), digits(toes(), 0.42f)});
    const Field body = with_face(blend(0.8f, {blend(1.6f, {torso, leg}), arm}));
    const Field navel = egg(trunk().at(0, 104, 1.85), {0.6, 0.8, 0.55});
    return symmetric(overlap(cut(body, 0.6f, {navel}), 0.2f, {beyond({0, 0, 0}, {0, 1, 0})}));
}

}  // namespace

void add_skin(Plan& plan) {
    constexpr float kCell = 0.22f;
    constexpr Bounds kFace{{-5.6, 152.2, 5}, {5.6, 163, 11}};
    constexpr float kTolerance = 0.022f;
    const Field field = whole_skin(plan);
    Shape shape = mesh(field, kCell, kTolerance, kFace);
    for (vec3 position : shape.positions) shape.colours.emplace_back(complexion(position), 1);

    plan.system = System::skin;
    plan.region = Region::thorax;
    plan.colour = rgb(0xE6BC9E);
    // The mesh is moved in after one() has made the recipe, so its colours must be complete by
    // now.
    plan.one({"skin", "皮肤", "人体最大的器官，有保护、感觉和调节体温的作用。",
              "The largest organ: it protects, senses and regulates temperature."},
             Shape{})
        .structure.shape = std::move(shape);
}

}  // namespace tamri::figure
