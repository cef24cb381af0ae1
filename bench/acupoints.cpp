// What 720 acupoints and their lines add to a frame in which the body turns.
#include <benchmark/benchmark.h>
#include <chrono>

#include "core/global_state.hpp"
#include "drive/driver.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scenes.hpp"
#include "modules/acupoints/acupoints.hpp"
#include "support/files.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {
namespace {

constexpr int kPoints = 720;

// Brings the viewer from its start to the acupoint scene. The steps wait on one another: the host
// answers isStart with initStart, and the catalogue is asked for once SceneSwitch is there.
void open_whole_body(Driver& driver) {
    const auto host = [&](const char* name, const std::string& data) {
        driver.step({{"do", "host"}, {"text", host_command(name, data)}});
    };
    driver.step({{"do", "until"}, {"event", "isStart"}});
    host("initStart", "");
    driver.step({{"do", "until"}, {"scene", "SceneSwitch"}});
    const Json catalogue = driver.step({{"do", "catalogue"}});
    for (const Json& app : catalogue["apps"]) {
        if (app["app_id"] == acuTEST::kWholeBody) host("app", json_text(app));
    }
    // Instance is tested first because it may still be null while the scene loads. If the
    // catalogue has no record with the wanted id, no app command was sent, so this wait runs out
    // and the error is thrown.
    if (!driver.run_until([] { return acuTEST::Instance && acuTEST::Instance->isinitdown; }, 60)) {
        throw Error("the acupoint scene did not open");
    }
}

/// The sample content has only the chief points; the others are put on its lines.
void fill_up_points(acuTEST& points) {
    // The first point lends its mesh and material to the new ones, so the scene must already hold
    // at least one point.
    const auto& model = points.qiu.front()->require<MeshRenderer>();
    // With 720 points or more this is zero or negative, and the loop below adds nothing.
    const int missing = kPoints - static_cast<int>(points.qiu.size());
    std::vector<Vec3> places;
    for (const Node* line : points.acuLine) {
        std::ranges::copy(line->require<MeshRenderer>().mesh()->positions.unpacked(), std::back_inserter(places));
    }
    for (int i = 0; i < missing; ++i) {
        Node& sphere = points.jingluo->add_child("Point");
        // Spreads the new points evenly over all the line vertices. With 7200 places and 600
        // missing points, i = 1 takes place 12 and i = 599 takes place 7188. Multiplying before
        // dividing keeps the steps even when the numbers do not divide.
        sphere.set_position(places[i * places.size() / missing]);
        sphere.add<MeshRenderer>(model.mesh(), model.material());
    }
}

/// Frames with and without the points take turns, so that the machine's load falls on both alike.
void turn_with_points(benchmark::State& state) {
    const TempFolder data;
    DriverOptions options;
    options.settings.data_folder = data.path();
    options.settings.surface = "offscreen";
    Driver driver(options);
    open_whole_body(driver);
    // The second stage is loaded before the points are added and the first frame is timed, so its
    // loading is in no measurement.
    if (state.range(0)) {
        bool loaded = false;
        ChooseModel::instance->LoadSecond([&] { loaded = true; });
        driver.run_until([&] { return loaded; }, 60);
    }
    acuTEST& points = *acuTEST::Instance;
    fill_up_points(points);

    const auto turn = [&] {
        // Each call moves on from the current angle, so the timed frame shows a body that has
        // turned since the one before.
        Interaction::instance->RotateOpera(Interaction::instance->x + 0.75f, 0);
        driver.step({{"do", "frames"}, {"count", 1}});
    };
    const auto milliseconds = [&](bool with_points) {
        points.xuemai->set_active(with_points);
        turn();  // the switch itself is not part of a frame's work
        const auto start = std::chrono::steady_clock::now();
        turn();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        // The clock has been read by now, so asking for the statistics adds nothing to the time.
        // Each round overwrites the counter, and the last value is reported.
        state.counters[with_points ? "with_points_triangles" : "body_triangles"] =
            driver.step({{"do", "stats"}})["triangles"].get<double>();
        return took.count();
    };
    std::vector<double> alone, together;
    for (auto _ : state) {
        alone.push_back(milliseconds(false));
        together.push_back(milliseconds(true));
    }
    // Sorts the caller's vector in place, which leaves later calls with the same answer. With 300
    // times it gives the one at index 150, the upper of the two in the middle. The vector must not
    // be empty.
    const auto median = [](std::vector<double>& times) {
        std::ranges::sort(times);
        return times[times.size() / 2];
    };
    state.counters["body_ms"] = median(alone);
    state.counters["with_points_ms"] = median(together);
    // A median of 4 ms alone and 5 ms together gives 25.
    state.counters["added_percent"] = 100 * (median(together) / median(alone) - 1);
    // This is the number of points that the scene itself lists, since fill_up_points does not
    // enter its spheres in qiu.
    state.counters["real_points"] = static_cast<double>(points.qiu.size());
}
// One iteration draws four frames, two for each state, and asks for statistics twice. The
// benchmark's own time covers all of that, so the comparison is in the counters.
BENCHMARK(turn_with_points)->ArgName("second_stage")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamri
