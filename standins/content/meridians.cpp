/*
 * Turns the rows of the meridian table into points and lines on the sample figure's skin. Each
 * stop's aim is cast as a ray; the hits of numbered stops become acupoints, and all hits of a
 * stretch become the knots of a smooth curve. That curve is sampled in short steps, and each
 * sample is moved to the nearest place on the skin. Searches run in the figure's own space, in
 * metres, while the results are in the world.
 */
#include "content/meridians.hpp"

#include <algorithm>

#include "content/meridian_table.hpp"
#include "content/sample_body.hpp"
#include "engine/base/error.hpp"

namespace tamri::content {
namespace {

constexpr float kCentimetre = 0.01f;

const figure::Shape& skin() {
    return figure::structure("Skin").shape;
}

/// The skin's triangles near a box. Searching a patch is much faster than searching the whole skin.
figure::Shape patch_around(const figure::Bounds& box, float margin) {
    // A triangle is kept or dropped by its first corner alone, so the margin must exceed the size
    // of a triangle by enough to leave no holes near the box. Corners are copied without sharing,
    // so the patch's indices simply count up.
    const figure::Shape& whole = skin();
    figure::Shape patch;
    for (std::size_t first = 0; first < whole.indices.size(); first += 3) {
        const figure::vec3 corner = whole.positions[whole.indices[first]];
        if (corner.y < box.low.y - margin || corner.y > box.high.y + margin || box.distance(corner) > margin) continue;
        for (const std::uint32_t vertex : std::span(whole.indices).subspan(first, 3)) {
            patch.indices.push_back(static_cast<std::uint32_t>(patch.positions.size()));
            patch.positions.push_back(whole.positions[vertex]);
            patch.normals.push_back(whole.normals[vertex]);
        }
    }
    return patch;
}

SkinPlace in_world(const figure::SurfacePoint& point) {
    return {to_world(point.position), to_world_direction(point.normal)};
}

SkinPlace place_of(const Aim& aim) {
    // Only `from` is a place and needs scaling to metres; `toward` is a direction of any length
    // but zero.
    const auto hit = figure::cast_ray(skin(), aim.from * kCentimetre, glm::normalize(aim.toward));
    if (!hit) throw Error("no skin lies beyond ({}, {}, {})", aim.from.x, aim.from.y, aim.from.z);
    return in_world(*hit);
}

Meridian lay_on_skin(const MeridianRow& row) {
    Meridian meridian{row.code, row.chinese, row.english, rgb(row.colour)};
    meridian.yin = row.yin;
    meridian.paired = meridian.code != "GV" && meridian.code != "CV";
    for (const auto& stretch : row.stretches) {
        std::vector<Vec3> stops;
        for (const MeridianStop& stop : stretch) {
            const SkinPlace place = place_of(stop.aim);
            stops.push_back(place.position);
            // A stop without a number has already bent the line by now, but makes no acupoint.
            if (!stop.number) continue;
            meridian.points.push_back({meridian.code + std::to_string(stop.number), stop.chinese, stop.pinyin,
                                       stop.category, stop.location, stop.indications, stop.needling, place});
        }
        meridian.courses.push_back(course_over_skin(stops));
    }
    // Shorter codes come first, so LI4 precedes LI10, which plain text order would put first.
    std::ranges::sort(meridian.points, {},
                      [](const Acupoint& point) { return std::pair(point.code.size(), point.code); });
    return meridian;
}

/// The direction in which the line passes a stop. It is of unit length, so a short step beside a long one makes no
/// loop.
figure::vec3 heading(const std::vector<figure::vec3>& stops, std::size_t at) {
    // Neighbouring stops must differ, because a step of zero length has no direction.
    figure::vec3 sum{0};
    if (at > 0) sum += glm::normalize(stops[at] - stops[at - 1]);
    if (at + 1 < stops.size()) sum += glm::normalize(stops[at + 1] - stops[at]);
    return at > 0 && at + 1 < stops.size() ? sum / 2.f : sum;
}

}  // namespace

std::vector<SkinPlace> course_over_skin(std::span<const Vec3> in_the_world) {
    constexpr float kStep = 0.9f * kCentimetre;
    constexpr float kMargin = 5 * kCentimetre;
    constexpr float kLongestHandle = 2 * kCentimetre;
    std::vector<figure::vec3> stops;
    // Goes back from the world to the figure: it takes off the offset and applies the direction
    // mapping again, which relies on that mapping being its own inverse.
    for (const Vec3 stop : in_the_world) stops.push_back(to_world_direction(stop - to_world(figure::vec3(0))));

    std::vector<SkinPlace> course;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const figure::vec3 from = stops[i], to = stops[i + 1];
        const figure::Shape patch = patch_around({glm::min(from, to), glm::max(from, to)}, kMargin);
        const float length = glm::distance(from, to);
        // Stops 3 cm apart get handles of 1 cm; stops 12 cm apart get 2 cm, not 4. The curve thus
        // stays well within the patch's margin.
        const float handle = std::min(length / 3, kLongestHandle);
        const figure::vec3 leaving = from + heading(stops, i) * handle, arriving = to - heading(stops, i + 1) * handle;
        const int steps = std::max(2, static_cast<int>(length / kStep));
        // Later spans skip step 0, since the span before has already ended on that stop.
        for (int step = i ? 1 : 0; step <= steps; ++step) {
            const float t = static_cast<float>(step) / steps, s = 1 - t;
            const figure::vec3 near = s * s * s * from + 3 * s * t * (s * leaving + t * arriving) + t * t * t * to;
            course.push_back(in_world(figure::nearest_point(patch, near)));
        }
    }
    return course;
}

const std::vector<Meridian>& meridians() {
    static const std::vector<Meridian> all = [] {
        std::vector<Meridian> laid;
        for (const MeridianRow& row : meridian_table()) laid.push_back(lay_on_skin(row));
        return laid;
    }();
    return all;
}

}  // namespace tamri::content
