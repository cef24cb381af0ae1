#pragma once

#include "content/figure/plan.hpp"
#include "content/figure/proportions.hpp"

// The three kinds of shape that muscles have. Each runs from origin to insertion, and shows its fibres and its tendons
// through vertex colours that multiply kTendon.
namespace tamri::figure {

/// A muscle's shape and its two ends.
struct Flesh {
    Shape shape;
    vec3 start, end;
    bool pointed = true;  ///< Whether the ends are tips, rather than the middles of edges.
};

/// How much of a muscle's length is tendon.
struct Tendons {
    float start = 0.06f;
    float end = 0.15f;
    int intersections = 0;  ///< Tendinous bands across a sheet.
};

/// A cross-section of a muscle that lies in a form: between two angles, and `depth` under the surface.
struct Station {
    float y, from, to, thickness, depth = 0;
};

/// A muscle that runs along a limb and takes its share of the outline.
Flesh belly(const Form& form, const std::vector<Station>& stations, Tendons tendons = {});
/// A muscle that runs freely, flattened towards `facing`.
Flesh spindle(const Path& path, Tendons tendons = {}, float flatness = 1, vec3 facing = {0.1, 0.05, 1});

/// Takes a point of a sheet's table to its place in the body.
using Placing = std::function<vec3(vec3)>;
/// The table gives angle, height and lift on the form.
Placing on(const Form& form);
/// The table gives places, which are kept at least `lift` outside the trunk (less at the midline).
Placing over_trunk(float lift);
/// The table gives places, which are dropped onto the brain case.
Placing on_cranium();

/// A flat muscle spanned over a few of its fibres; the knots' radii are half its thickness.
Flesh sheet(const std::vector<Path>& fibres, Tendons tendons = {}, const Placing& place = nullptr);

/// Lets a muscle end in thin tendons that run from `fork` over or under the given digits' first two joints.
Flesh with_slips(Flesh flesh, vec3 fork, const std::array<Path, 5>& rays, std::initializer_list<int> digits,
                 vec3 offset);
/// For a muscle whose tendon goes on further than is modelled, and so must not be drawn to its bone.
Flesh cut_short(Flesh flesh);

/// What a muscle's table says of it besides its shape.
struct MuscleRow {
    int layer;
    Text text;
    const char *origin, *insertion;  ///< Names of bones, without their side.
};
void add_muscle(Plan& plan, const MuscleRow& row, Flesh flesh);

}  // namespace tamri::figure
