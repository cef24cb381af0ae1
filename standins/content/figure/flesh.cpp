/*
 * Makes the meshes of muscles and enters them in the plan. A belly is lofted through
 * cross-sections in a form, a spindle is a strap along a path, and a sheet is a two-faced grid
 * over a few fibres. Vertex colours paint fibres and tendons as factors of kTendon, which
 * add_muscle sets as the plan's colour. Flesh carries the two ends and `pointed` along, and
 * add_muscle hands them to the recipe, where they later decide how the muscle is fastened to its
 * bones.
 */
#include "content/figure/flesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamri::figure {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// A fixed, irregular number in [-1, 1] for each bundle of fibres.
float grain(int bundle) {
    // The sign alternates and the size stays between 0.3 and 1, so neighbouring bundles differ by
    // at least 0.6. An even number of sides keeps this true where a ring closes.
    return (bundle % 2 ? 1 : -1) * (0.65f + 0.35f * std::sin(bundle * 2.4f));
}

// The default end share of 0.15 fades in from t = 0.8 to 0.9, give or take the bundle's 0.015,
// which makes the border ragged. A share of 0 is tested for, because the fade alone would still
// leave the tip half tendon.
float tendon_share(float t, int bundle, const Tendons& tendons) {
    constexpr float kFade = 0.05f;
    t += 0.015f * grain(bundle);
    const float start = tendons.start > 0 ? 1 - glm::smoothstep(tendons.start - kFade, tendons.start + kFade, t) : 0;
    const float end = tendons.end > 0 ? glm::smoothstep(1 - tendons.end - kFade, 1 - tendons.end + kFade, t) : 0;
    return std::max(start, end);
}

/// `flank` is 1 at a muscle's side edges, which are darker so that neighbours stand apart.
vec4 fibre_colour(float tendon, int bundle, float flank) {
    // The division cancels the tendon colour, by which this factor is multiplied later.
    const vec3 red = kMuscle / kTendon * (1 + 0.07f * grain(bundle));
    return {glm::mix(red, vec3{0.97f + 0.03f * grain(bundle)}, tendon) * (1 - 0.24f * flank), 1};
}

// Expects one tip, then rings of `sides` vertices, then the other tip, with at least two rings.
// With 20 sides and 182 vertices there are 9 rings; the tips borrow the places of the first and
// last ring vertex, 0 and 179.
Flesh painted_loft(Shape shape, int sides, const Tendons& tendons, bool dark_flanks) {
    const int count = static_cast<int>(shape.positions.size());
    const int rings = (count - 2) / sides;
    for (int i = 0; i < count; ++i) {
        const int place = std::clamp(i - 1, 0, count - 3);
        const int side = place % sides;
        const int ring = place / sides;
        const float t = static_cast<float>(ring) / (rings - 1);
        const float flank = dark_flanks ? std::pow(std::abs(std::cos(2 * kPi * side / sides)), 6.f) : 0.2f;
        shape.colours.push_back(fibre_colour(tendon_share(t, side, tendons), side, flank));
    }
    const vec3 start = shape.positions.front(), end = shape.positions.back();
    return {std::move(shape), start, end};
}

/// Falls like a quarter circle from 1 to 0 within `margin` of either end of [0, 1].
float rounded_edge(float t, float margin) {
    const float inset = 1 - std::min(1.f, std::min(t, 1 - t) / margin);
    return std::sqrt(std::max(0.f, 1 - inset * inset));
}

/// Spreads steps over [0, 1], closer together at the ends, where a sheet curves most.
float eased(int step, int steps) {
    const float t = static_cast<float>(step) / steps;
    return glm::mix(t, glm::smoothstep(0.f, 1.f, t), 0.45f);
}

// Measured after placing, as a table may hold an angle in x, which is not a length.
float length_of(const Path& path, const Placing& place) {
    float length = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += glm::distance(place(path[i - 1].position), place(path[i].position));
    return length;
}

/// Two faces of `rows` by `columns` quads, whose vertices alternate, joined at the rim.
std::vector<std::uint32_t> two_faced_grid(int rows, int columns) {
    std::vector<std::uint32_t> indices;
    // Vertices come in pairs, one for each face: with 8 columns, row 1, column 2 has 22 and 23. On
    // the rim both faces take the first of the pair, which closes the sheet.
    const auto at = [&](int row, int column, int face) -> std::uint32_t {
        const bool rim = row == 0 || row == rows || column == 0 || column == columns;
        return 2 * (row * (columns + 1) + column) + (rim ? 0 : face);
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            for (int face : {0, 1}) {
                auto a = at(row, column, face), b = at(row + 1, column, face);
                auto c = at(row + 1, column + 1, face), d = at(row, column + 1, face);
                if (face) std::swap(b, d);
                indices.insert(indices.end(), {a, b, c, a, c, d});
            }
        }
    }
    return indices;
}

}  // namespace

Flesh belly(const Form& form, const std::vector<Station>& stations, Tendons tendons) {
    constexpr int kSides = 20;
    constexpr int kStepsPerStation = 4;
    // Knots serve as carriers here: `outline` holds the middle angle and half the angle's span,
    // `layer` the depth and half the thickness, so the same smoothing handles all four. Stations
    // are listed from the top down, because the first tip is raised and the last one lowered by
    // half the thickness.
    Path outline, layer;
    for (const Station& s : stations) {
        outline.emplace_back((s.from + s.to) / 2, s.y, 0, std::abs(s.to - s.from) / 2);
        layer.emplace_back(s.depth, s.y, 0, s.thickness / 2);
    }
    outline = smoothed(outline, kStepsPerStation);
    layer = smoothed(layer, kStepsPerStation);
    const auto point = [&](std::size_t ring, vec2 across, float rise) {
        const auto [place, half_angle] = outline[ring];
        const auto [depth, half_thickness] = layer[ring];
        return form.at(place.x + half_angle * across.x, place.y + rise, half_thickness * (across.y - 1) - depth.x);
    };
    std::vector<vec3> points{point(0, {0, 0}, layer.front().radius)};
    for (std::size_t ring = 0; ring < outline.size(); ++ring) {
        for (int side = 0; side < kSides; ++side) {
            const vec2 round{std::cos(2 * kPi * side / kSides), std::sin(2 * kPi * side / kSides)};
            // A little boxier than an ellipse, so that neighbours meet.
            points.push_back(point(ring, round * (1 + 0.24f * std::abs(round.x * round.y)), 0));
        }
    }
    points.push_back(point(outline.size() - 1, {0, 0}, -layer.back().radius));
    return painted_loft(loft(std::move(points), kSides), kSides, tendons, true);
}

Flesh spindle(const Path& path, Tendons tendons, float flatness, vec3 facing) {
    const int sides = std::ranges::max(path, {}, &Knot::radius).radius > 0.8f ? 16 : 10;
    return painted_loft(strap(path, flatness, [=](vec3) { return facing; }, sides), sides, tendons, false);
}

Placing on(const Form& form) {
    // Keeps a reference, so the form must outlive the placing.
    return [&form](vec3 p) { return form.at(p.x, p.y, p.z); };
}

Placing over_trunk(float lift) {
    return [lift](vec3 p) {
        constexpr float kSoftness = 0.3f;
        // `lacking` is how far the point falls short of its lift. Half its sum with the hypotenuse
        // is a smooth maximum of it and 0: 2 gives 2.01, 0 gives 0.15 and -2 gives 0.01, so points
        // are pushed out but not pulled in.
        const float lacking = lift * glm::mix(0.45f, 1.f, glm::smoothstep(0.f, 3.f, p.x)) - trunk().lift_of(p);
        return p + trunk().outward(p) * (lacking + std::hypot(lacking, kSoftness)) / 2.f;
    };
}

Placing on_cranium() {
    return [skull = grown(cranium(), 0.12f)](vec3 p) {
        // The field gives the distance roughly, so the step towards the surface is repeated.
        for (int step = 0; step < 3; ++step) p -= skull.normal(p, 0.1f) * skull(p);
        return p;
    };
}

Flesh sheet(const std::vector<Path>& fibres, Tendons tendons, const Placing& placing) {
    const Placing place = placing ? placing : [](vec3 p) { return p; };
    const auto crosswise = [&](float u) {
        Path line;
        for (const Path& fibre : fibres) line.push_back(along(fibre, u));
        return line;
    };
    const int columns = std::clamp(static_cast<int>(length_of(crosswise(0.3f), place) * 1.7f), 8, 36);
    // Nine rows to a segment put the bands on whole rows: three intersections give 36 rows, with
    // bands at 9, 18 and 27.
    const int rows = tendons.intersections ? 9 * (tendons.intersections + 1)
                                           : std::clamp(static_cast<int>(length_of(fibres[1], place)), 14, 20);
    const auto middle = [&](float u, float v) { return place(along(crosswise(u), v).position); };

    Shape shape{.indices = two_faced_grid(rows, columns)};
    for (int row = 0; row <= rows; ++row) {
        const float u = eased(row, rows);
        // Counts the rows to the nearest band, with 9 for none. Rows near the two ends are left
        // out, as 0 and `rows` are multiples of 9 as well.
        const int from_band = tendons.intersections && row > 4 && row < rows - 4 ? std::min(row % 9, 9 - row % 9) : 9;
        const float fullness = from_band == 0 ? 0.45f : from_band == 1 ? 0.82f : 1;
        for (int column = 0; column <= columns; ++column) {
            constexpr float kStep = 0.01f;
            const float v = eased(column, columns);
            const vec3 normal = glm::normalize(
                glm::cross(middle(u + kStep, v) - middle(u - kStep, v), middle(u, v + kStep) - middle(u, v - kStep)));
            const float edge = rounded_edge(v, 0.22f);
            // Falls to 0 on the rim, where the two faces share their vertices.
            const float half = along(crosswise(u), v).radius * edge * rounded_edge(u, 0.06f) * fullness;
            const float tendon = from_band == 0 ? 0.85f : tendon_share(u, column, tendons);
            for (float face : {1, -1}) {
                shape.positions.push_back(middle(u, v) + normal * face * half);
                shape.colours.push_back(fibre_colour(tendon, column, 1 - edge));
            }
        }
    }
    face_outward(shape);
    return {std::move(shape), middle(0, 0.5f), middle(1, 0.5f), false};
}

Flesh with_slips(Flesh flesh, vec3 fork, const std::array<Path, 5>& rays, std::initializer_list<int> digits,
                 vec3 offset) {
    for (int digit : digits) {
        const Knot &base = rays[digit][0], &knuckle = rays[digit][1], &joint = rays[digit][2];
        const vec3 middle = glm::mix(base.position, knuckle.position, 0.3f) + offset * (base.radius + 0.25f);
        append(flesh.shape, tube({{fork, 0.24f},
                                  {middle, 0.2f},
                                  {knuckle.position + offset * (knuckle.radius + 0.05f), 0.2f},
                                  {joint.position + offset * joint.radius, 0.13f}},
                                 6, 3));
    }
    // The first digit listed stands for all, so the list must not be empty. Clearing `pointed`
    // keeps the forked end from being drawn to a bone.
    flesh.end = rays[*digits.begin()][2].position;
    flesh.pointed = false;
    return flesh;
}

Flesh cut_short(Flesh flesh) {
    flesh.pointed = false;
    return flesh;
}

void add_muscle(Plan& plan, const MuscleRow& row, Flesh flesh) {
    plan.system = System::muscles;
    plan.colour = kTendon;
    Recipe& recipe = plan.pair(row.text, std::move(flesh.shape));
    recipe.reaches_bones = flesh.pointed;
    recipe.structure.layer = row.layer;
    recipe.structure.origin = Attachment{row.origin, flesh.start};
    recipe.structure.insertion = Attachment{row.insertion, flesh.end};
}

}  // namespace tamri::figure
