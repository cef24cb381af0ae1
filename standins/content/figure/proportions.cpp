/*
 * Holds the measures of the body and builds lines, surfaces and solids from them. A Form resamples
 * a few sections into evenly spaced, smoothed slices once, and its queries interpolate between two
 * of these and measure outward from the slice's centre. Ribs start at the vertebra table and then
 * follow the trunk's surface, and the abdominal dome is bounded by the trunk too, so a change to
 * the trunk's sections moves them as well. The forms and the tables of fingers and toes are built
 * on first use and then shared.
 */
#include "content/figure/proportions.hpp"

#include <algorithm>
#include <cmath>

namespace tamri::figure {
namespace {

// The constructor lays slices this far apart and slice() turns a height back into an index with
// it, so both must use the same value.
constexpr float kSliceStep = 0.5f;
// More passes round off the kinks at the given sections further, but also flatten narrow bulges.
constexpr int kSmoothingPasses = 14;

}  // namespace

// Needs at least two sections with strictly falling heights, since the gap between neighbours is a
// divisor. Slice i lies at top_ - i * kSliceStep: the trunk, from 146 down to 86, gets 121 slices.
Form::Form(float squareness, const std::vector<Section>& sections)
    : squareness_(squareness), top_(sections.front().y), bottom_(sections.back().y) {
    const auto slice_of = [](const Section& s) {
        return vec4{s.x, (s.front + s.back) / 2, s.half_width, (s.front - s.back) / 2};
    };
    // Only ever moves down, because the slices are visited from the top. The loop ends at bottom_,
    // so there is always a section below this one.
    auto upper = sections.begin();
    const auto height_of_slice = [&](int index) { return top_ - static_cast<float>(index) * kSliceStep; };
    for (int index = 0; height_of_slice(index) >= bottom_; ++index) {
        const float y = height_of_slice(index);
        while (y < upper[1].y) ++upper;
        // The last argument is the share of the lower section: at 144.5, between trunk sections at
        // 146 and 143, it is 1.5 / 3, or one half.
        slices_.push_back(glm::mix(slice_of(upper[0]), slice_of(upper[1]), (upper->y - y) / (upper->y - upper[1].y)));
    }
    for (int pass = 0; pass < kSmoothingPasses; ++pass) {
        // Each pass reads from a copy, or a slice would be averaged with a neighbour already
        // changed in that pass. The first and last slices stay as given.
        const std::vector<vec4> rough = slices_;
        for (std::size_t i = 1; i + 1 < rough.size(); ++i) slices_[i] = (rough[i - 1] + rough[i] + rough[i + 1]) / 3.f;
    }
}

vec4 Form::slice(float y) const {
    // Heights beyond the ends use the end slices. Stopping just short of the last index keeps
    // upper + 1 within the list: with 121 slices the place is at most about 119.999, so the last
    // pair is 119 and 120.
    const float place = std::clamp((top_ - y) / kSliceStep, 0.f, slices_.size() - 1.001f);
    const auto upper = static_cast<std::size_t>(place);
    return glm::mix(slices_[upper], slices_[upper + 1], place - upper);
}

// Distance from the slice's centre to its outline along a level direction of unit length. The
// outline is where |x / z-radius of the slice|^n + |z / w-radius of the slice|^n equals 1, n being
// the squareness, and this solves for the length that reaches it. Straight ahead, at {0, 0, 1}, it
// gives slice.w.
float Form::radius(vec4 slice, vec3 direction) const {
    const vec2 unit = glm::abs(vec2{direction.x / slice.z, direction.z / slice.w});
    return std::pow(std::pow(unit.x, squareness_) + std::pow(unit.y, squareness_), -1 / squareness_);
}

vec3 Form::at(float angle, float y, float lift) const {
    const vec4 here = slice(y);
    const vec3 direction{std::sin(glm::radians(angle)), 0, std::cos(glm::radians(angle))};
    // The lift is added along the line from the axis, not square to the surface. The lower bound
    // keeps a deep negative lift from crossing the axis and coming out on the other side.
    return vec3{here.x, y, here.y} + direction * std::max(radius(here, direction) + lift, 0.05f);
}

vec3 Form::outward(vec3 point) const {
    const vec4 here = slice(point.y);
    // The tiny addition gives a point on the axis a direction, +Z, where normalising a zero vector
    // would give none.
    return glm::normalize(vec3{point.x - here.x, 0, point.z - here.y + 1e-5f});
}

float Form::lift_of(vec3 point) const {
    const vec4 here = slice(point.y);
    return glm::length(vec2{point.x - here.x, point.z - here.y}) - radius(here, outward(point));
}

// The field is negative inside and positive outside, being the largest of the distances past the
// side, the top and the bottom. The lift moves only the side; the ends stay at top_ and bottom_.
// The field keeps a pointer to this form, so the form must outlive it and stay where it is.
Field Form::solid(float lift) const {
    Bounds box;
    for (vec4 s : slices_) {
        box.add({s.x - s.z - lift, bottom_, s.y - s.w - lift});
        box.add({s.x + s.z + lift, top_, s.y + s.w + lift});
    }
    return {box, [this, lift](vec3 p) { return std::max({lift_of(p) - lift, p.y - top_, bottom_ - p.y}); }};
}

const Form& trunk() {
    // Static, so that the smoothing runs once and fields made by solid() can go on pointing at it.
    // The columns are those of Section: height, x, half width, front and back.
    static const Form form{2.4f,
                           {{146, 0, 3.6, -0.6, -5},
                            {143, 0, 6, 1.4, -6.2},
                            {140, 0, 8.6, 3.7, -7.6},
                            {136, 0, 10.7, 6.5, -8.9},
                            {131, 0, 12.1, 8.7, -9.7},
                            {125, 0, 13, 10, -9.9},
                            {119, 0, 13.1, 10, -9.3},
                            {113, 0, 12.4, 9.5, -8.2},
                            {108, 0, 11.6, 9, -7.3},
                            {103, 0, 11.8, 8.7, -7.2},
                            {97, 0, 12, 7.7, -8.3},
                            {92, 0, 11, 5.9, -9},
                            {86, 0, 9, 2.8, -9}}};
    return form;
}

const Form& arm() {
    // The front and back columns are z values, not radii: the first row, 0 and -5.8, gives a
    // centre at z -2.9 and a half depth of 2.9.
    static const Form form{2,
                           {{143, 16, 2.6, 0, -5.8},
                            {141.5, 16.5, 3.9, 1.2, -6.8},
                            {138, 17.2, 4.9, 2.3, -7.9},
                            {133, 18.2, 4.5, 2.1, -7.7},
                            {127, 19, 3.8, 2.2, -7.9},
                            {121, 19.9, 3.8, 2.3, -7.8},
                            {116, 20.7, 3.6, 1, -6.8},
                            {112, 21.3, 4.1, 0.3, -6.2},
                            {107, 22.2, 4.5, 1.4, -5.9},
                            {101, 23.3, 3.8, 1.9, -4.3},
                            {95, 24.4, 3, 2.2, -2.2},
                            {89, 25.3, 2.7, 2.8, -0.5},
                            {84, 25.7, 3, 3.3, 0.6}}};
    return form;
}

const Form& leg() {
    static const Form form{2.1f,
                           {{103, 9, 4, 1, -8},
                            {97, 9, 5.4, 3.8, -9.8},
                            {91, 9, 6.8, 5, -10.4},
                            {85, 8.9, 7.6, 6, -9.8},
                            {78, 8.9, 7.7, 6.8, -9},
                            {70, 8.9, 7.2, 6.9, -8.5},
                            {62, 8.6, 6.3, 5.9, -7.7},
                            {54, 8, 5.4, 4, -6.9},
                            {48, 7.8, 4.8, 2.4, -6.6},
                            {43, 7.8, 4.6, 1.5, -7},
                            {38, 7.9, 5.1, 1.2, -9},
                            {32, 7.9, 5.5, 1, -9.9},
                            {25, 7.7, 4.4, 0.5, -8.4},
                            {18, 7.4, 3.3, 0, -7.3},
                            {11, 7.3, 2.8, -0.3, -7},
                            {6, 7.2, 3, 0.2, -7.7},
                            {3, 6.8, 2.6, 0.2, -8.2}}};
    return form;
}

Knot vertebra_body(int index) {
    static const vec3 kHeightDepthRadius[kVertebrae + 1] = {
        {154.9, -2.6, 0.8},  {153.2, -2.5, 0.85}, {151.5, -2.3, 0.9}, {149.9, -2.2, 0.95}, {148.3, -2.2, 1},
        {146.7, -2.3, 1.1},  {145, -2.5, 1.2},    {143.2, -2.9, 1.3}, {141.3, -3.4, 1.35}, {139.2, -4, 1.4},
        {136.9, -4.6, 1.4},  {134.4, -5.1, 1.45}, {131.8, -5.3, 1.5}, {129.2, -5.2, 1.55}, {126.5, -4.8, 1.6},
        {123.8, -4.3, 1.7},  {121.1, -3.7, 1.8},  {118.4, -2.9, 1.9}, {115.6, -2.1, 2},    {112.7, -1.4, 2.05},
        {109.7, -0.9, 2.15}, {106.6, -0.8, 2.25}, {103.4, -1.2, 2.3}, {100.2, -2.2, 2.35}, {97.3, -3.8, 2.35}};
    // The columns are height, z and radius; x is zero because the spine lies on the midline. The
    // index may run from 0 to kVertebrae inclusive, which is why the table has one row more than
    // there are vertebrae.
    const vec3 row = kHeightDepthRadius[index];
    return {0, row.x, row.y, row.z};
}

vec3 vertebral_canal(int index) {
    const auto [centre, radius] = vertebra_body(index);
    // The distance behind the centre grows with the body: a radius of 2 gives 1.56 + 0.75 = 2.31.
    return centre - vec3{0, 0, radius * 0.78f + 0.75f};
}

// Two knots leave the vertebra, one beside its body and one further out and back; the others run
// along the trunk, just under its surface, from the back round to the angle and height in kEnds.
// The number must be 1 to 12. Ribs 11 and 12 get 5 knots in all, the others 8.
Path rib_line(int number) {
    // The angle on the trunk and the height at which each rib ends.
    static const vec2 kEnds[] = {{46, 139.2}, {33, 135.8}, {31, 132.6}, {33, 129.3}, {39, 125.6},  {46, 122.1},
                                 {55, 118.8}, {64, 115.8}, {75, 113.1}, {85, 110.6}, {100, 109.2}, {128, 109.6}};
    constexpr float kAngleOfRib = 146;
    const auto [body, radius] = vertebra_body(kFirstThoracic + number - 1);
    const vec2 end = kEnds[number - 1];
    const float start = number < 3 ? 120 : kAngleOfRib;
    const float half_height = number < 3 || number > 10 ? 0.5f : 0.64f;
    Path line{{body + vec3{radius * 0.9f, 0.5, -0.5}, 0.45f}, {body + vec3{3.1, 0.3, number < 3 ? -1.5 : -2.7}, 0.4f}};
    const int steps = number > 10 ? 2 : 5;
    for (int step = 0; step <= steps; ++step) {
        const float t = static_cast<float>(step) / steps;
        // The extra term lets the rib drop faster near the back and vanishes at both ends: half
        // way round it has covered 0.5625 of the fall, and at t = 1 it meets the height in kEnds
        // exactly.
        const float y = glm::mix(body.y - 0.6f, end.y, t + 0.25f * t * (1 - t));
        line.push_back(trunk().knot(glm::mix(start, end.x, t), y, -0.2f, step ? half_height : 0.5f));
    }
    return line;
}

// The thumb has four knots and the other fingers five, so code that walks the joints must go by
// each path's own size. The same holds for the toes.
const std::array<Path, 5>& fingers() {
    static const std::array<Path, 5> rays{{
        {{27.6, 86.4, 2.2, .62}, {30.2, 83.2, 3.8, .6}, {31.8, 80.7, 4.8, .5}, {32.8, 78.7, 5.3, .33}},
        {{26.8, 85.7, 1.6, .58},
         {28.5, 79.6, 2.6, .6},
         {29.6, 75.7, 3.5, .46},
         {30.1, 73.5, 4.3, .38},
         {30.4, 71.9, 5, .27}},
        {{25.7, 85.5, 1.4, .58},
         {26.4, 79.2, 2.4, .62},
         {27, 74.9, 3.4, .48},
         {27.4, 72.4, 4.4, .39},
         {27.7, 70.8, 5.4, .28}},
        {{24.7, 85.6, 1.5, .52},
         {24.4, 79.8, 2.6, .56},
         {24.4, 75.8, 3.6, .45},
         {24.5, 73.4, 4.5, .37},
         {24.6, 71.8, 5.3, .27}},
        {{23.7, 85.8, 1.7, .52},
         {22.5, 80.7, 2.9, .52},
         {21.9, 77.6, 3.7, .4},
         {21.7, 75.9, 4.3, .33},
         {21.6, 74.4, 4.9, .24}},
    }};
    return rays;
}

const std::array<Path, 5>& toes() {
    static const std::array<Path, 5> rays{{
        {{6.9, 4.6, 3, 1}, {7.5, 2, 9, 1}, {7.9, 1.6, 12.2, .72}, {8.2, 1.4, 14.6, .5}},
        {{8.4, 5.2, 2.5, .68},
         {9.6, 1.9, 9.4, .6},
         {10.1, 1.7, 12, .42},
         {10.3, 1.3, 13.3, .37},
         {10.4, 1.1, 14.3, .3}},
        {{9.5, 4.7, 2, .65}, {11, 1.7, 8.8, .55}, {11.7, 1.6, 11.2, .4}, {11.9, 1.2, 12.4, .35}, {12, 1, 13.3, .28}},
        {{10.3, 3.8, 1.2, .65},
         {12.3, 1.6, 7.8, .54},
         {13.1, 1.5, 10, .38},
         {13.4, 1.2, 11.1, .33},
         {13.5, 1, 12, .27}},
        {{10.9, 2.7, 0, .75},
         {13.4, 1.5, 6.5, .54},
         {14.3, 1.4, 8.5, .38},
         {14.6, 1.1, 9.4, .32},
         {14.7, 1, 10.2, .26}},
    }};
    return rays;
}

Field cranium() {
    return blend(1, {egg({0, 164.2, -3}, {7, 7.3, 8.6}), egg({0, 164.2, 1.2}, {5.8, 6.2, 5.9}),
                     egg({0, 160.4, -4.6}, {5.8, 4.6, 6.2})});
}

Field cranial_cavity() {
    // Derived from cranium(), so that reshaping the outside moves the inside with it.
    return cut(grown(cranium(), -0.55f), 1, {block({0, 156.6, 6}, {9, 5.4, 4.6}, 1.5f)});
}

Field auricle() {
    // These points are measured from the ear's own middle; the last step places the finished ear
    // on the head.
    const Field helix = rod({{0, 0.6, 0.9, .3},
                             {0.2, 2.1, 0.6, .33},
                             {0.7, 2.4, -0.7, .33},
                             {0.95, 1, -1.5, .33},
                             {0.7, -1.1, -1.1, .33},
                             {0.3, -2.2, 0, .46}});
    const Field bowl = blend(0.5f, {egg({0, 0.2, -0.3}, {0.75, 2.3, 1.35}), egg({0.3, 0.8, -0.7}, {0.45, 1.7, 1})});
    return placed(cut(blend(0.3f, {helix, bowl}), 0.3f, {egg({0.8, -0.2, 0.1}, {0.7, 0.9, 0.6})}), {7.3, 158.4, -2},
                  -12, {1, 0, 0});
}

Field external_nose() {
    const Field side = plate({0.7, 157.4, 7.6, .6},
                             {{0, 159.2, 7.8, .62}, {0, 158.1, 8.5, .64}, {0, 157.1, 9, .78}, {0, 156.5, 7.8, .55}});
    return blend(0.35f, {side, egg({0.95, 156.7, 7.85}, {0.65, 0.62, 0.9})});
}

Field abdominal_dome() {
    // Taking the trunk's solid at a lift of -0.7 holds the dome that far under the trunk's
    // surface.
    return overlap(blend(2, {egg({-4.2, 113, 0.6}, {10, 14, 10.6}), egg({4.4, 112.5, 0.6}, {9.8, 13, 10.4})}), 1,
                   {trunk().solid(-0.7f)});
}

}  // namespace tamri::figure
