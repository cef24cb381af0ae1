/*
 * Builds the sample body once and answers lookups by name. A plan collects recipes modelled in
 * centimetres, pairs by their left side; solids are meshed in parallel, then muscles are fastened
 * to the finished bone meshes, then the skin is added. Last, the results are sorted by system,
 * scaled to metres and doubled into left and right where paired. Each of these stages reads what
 * the ones before it left behind, so their order is fixed.
 */
#include "content/figure/figure.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <stdexcept>
#include <thread>

#include "content/figure/plan.hpp"

namespace tamri::figure {
namespace {

constexpr float kTolerancePerCell = 0.14f;
constexpr float kShadowCells = 9;

// A cell of 0.2 cm gives a tolerance of 0.028 cm and shading that reaches 1.8 cm. If the solid
// brings surroundings, hollows are judged against those, so the shade can come from more than the
// solid itself.
Shape make_shape(const Solid& solid) {
    Shape shape = mesh(solid.field, solid.cell, solid.cell * kTolerancePerCell);
    shade_hollows(shape, solid.surroundings.distance ? solid.surroundings : solid.field, solid.cell * kShadowCells);
    for (std::size_t i = 0; solid.tint && i < shape.positions.size(); ++i) {
        shape.colours[i] *= vec4{solid.tint(shape.positions[i]), 1};
    }
    return shape;
}

void make_shape(Recipe& recipe) {
    const Solid* solid = std::get_if<Solid>(&recipe.model);
    recipe.structure.shape = solid ? make_shape(*solid) : std::get<Shape>(recipe.model);
}

/// Runs the job for every recipe, on all cores.
void for_each(std::deque<Recipe>& recipes, const std::function<void(Recipe&)>& job) {
    // The shared counter gives each index to exactly one worker. `workers` is declared after
    // `next`, so its destructor joins the threads before the counter goes, and the call returns
    // when all of them have finished.
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
        workers.emplace_back([&] {
            for (std::size_t mine = next++; mine < recipes.size(); mine = next++) job(recipes[mine]);
        });
    }
}

const Recipe& recipe_named(const Plan& plan, const std::string& name) {
    const auto found = std::ranges::find(plan.recipes, name, [](const Recipe& r) { return r.structure.name; });
    if (found == plan.recipes.end()) throw std::logic_error("A muscle is fixed to the unknown bone " + name);
    return *found;
}

/// Bends the part of the shape near `tip` so that the tip comes to lie on `target`.
void draw_tip(Shape& shape, vec3 tip, vec3 target) {
    // With a reach of at least three times the shift, the pull fades by at most half a unit per
    // unit of length, which keeps the shape from folding over itself. For a shift of 2, the reach
    // is 6 and a point 3 from the tip moves by 1.
    const float reach = std::max(3.f, 3 * glm::distance(tip, target));
    for (vec3& position : shape.positions) {
        position += (target - tip) * (1 - glm::smoothstep(0.f, reach, glm::distance(position, tip)));
    }
    compute_normals(shape);
}

/// Moves a muscle's attachments from where its table has them onto the bones themselves.
void attach(Recipe& muscle, const Plan& plan) {
    for (auto* end : {&muscle.structure.origin, &muscle.structure.insertion}) {
        if (!*end) continue;
        auto& [bone_name, point] = **end;
        const Recipe& bone = recipe_named(plan, bone_name);
        const vec3 on_bone = nearest_point(bone.structure.shape, point).position;
        // Has to run while `point` is still the old tip. Likewise the bone is looked up before its
        // suffix is added below, since recipes carry names without a side.
        if (muscle.reaches_bones) draw_tip(muscle.structure.shape, point, on_bone);
        point = on_bone;
        if (bone.paired) bone_name += "_L";
    }
}

Structure in_metres(Structure structure) {
    for (vec3& position : structure.shape.positions) position *= kCentimetre;
    for (auto* end : {&structure.origin, &structure.insertion}) {
        if (*end) (*end)->point *= kCentimetre;
    }
    return structure;
}

/// One of the pair that is modelled by `structure`.
Structure on_side(Structure structure, Side side) {
    const bool left = side == Side::left;
    structure.side = side;
    structure.name += left ? "_L" : "_R";
    structure.chinese.insert(0, left ? "左" : "右");
    structure.english.insert(0, left ? "Left " : "Right ");
    if (left) return structure;
    structure.shape = mirrored(std::move(structure.shape));
    for (auto* end : {&structure.origin, &structure.insertion}) {
        if (!*end) continue;
        (*end)->point.x *= -1;
        // A bone on the midline has no suffix and keeps its name.
        if ((*end)->bone.ends_with("_L")) (*end)->bone.back() = 'R';
    }
    return structure;
}

std::vector<Structure> build_body() {
    Plan plan;
    for (auto add : {add_skull, add_trunk_bones, add_limb_bones, add_trunk_muscles, add_arm_muscles, add_leg_muscles,
                     add_organs, add_vessels_and_nerves})
        add(plan);
    for_each(plan.recipes, [](Recipe& recipe) { make_shape(recipe); });
    for_each(plan.recipes, [&](Recipe& recipe) { attach(recipe, plan); });
    add_skin(plan);

    // Equal keys keep their order of insertion, so within a system the structures follow the plan.
    // The pointers hold because the plan no longer grows.
    std::multimap<System, Recipe*> by_system;
    for (Recipe& recipe : plan.recipes) by_system.emplace(recipe.structure.system, &recipe);
    std::vector<Structure> structures;
    for (const auto& [system, recipe] : by_system) {
        Structure structure = in_metres(std::move(recipe->structure));
        if (recipe->paired) {
            for (Side side : {Side::left, Side::right}) structures.push_back(on_side(structure, side));
        } else {
            structure.english[0] = static_cast<char>(std::toupper(structure.english[0]));
            structures.push_back(std::move(structure));
        }
    }
    return structures;
}

}  // namespace

// The static is built by the first caller while others wait, and is const, so references and
// pointers into it stay valid.
const std::vector<Structure>& body() {
    static const std::vector<Structure> structures = build_body();
    return structures;
}

vec4 tissue_colour(const Structure& structure) {
    if (structure.system == System::muscles) return {kMuscle, 1};
    return structure.colour;
}

const Structure* find_structure(std::string_view name) {
    const auto found = std::ranges::find(body(), name, &Structure::name);
    return found == body().end() ? nullptr : &*found;
}

const Structure& structure(std::string_view name) {
    if (const Structure* found = find_structure(name)) return *found;
    throw std::out_of_range("The figure has no structure " + std::string{name});
}

}  // namespace tamri::figure
