/*
 * Builds two animated joint movements, the bending of the elbow and of the knee, out of the parts
 * of the sample body. Each starts as a hinge that sorts bones by height into those that stay and
 * those that swing, and `rig_limb` turns the hinge into a model and a clip. For the content these
 * become table rows, an archive with the model, a timeline with the clip and an offer that names
 * both. The old package reuses the elbow's hinge, but changes its own copy and puts the clip
 * inside the model.
 */
#include "content/kinds/motion.hpp"

#include <fmt/format.h>

#include "content/kinds/kinds.hpp"
#include "content/limb_rig.hpp"
#include "content/old_package_writer.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "data/records/modules.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

using figure::Region;
using figure::Side;
using figure::Structure;

// Both hinges last this long. With the frame rate it gives 150 frames, a number that
// `kOldDescription` repeats by hand.
constexpr float kSeconds = 5;
constexpr int kFramesASecond = 30;

// What one hinge needs to become an offer and its rows. The order of the hinge's muscles matters,
// because `prime_movers` counts from the front.
struct Movement {
    Offer offer;
    std::string joint;
    std::string details;
    Hinge hinge;
    // Must not exceed the number of muscles, since `add_rows` steps an iterator this far.
    std::size_t prime_movers;  ///< the first so many of the hinge's muscles
    // The distance is positive here and is negated when the row is written: 6.4 becomes "-6.4".
    Vec3 position;             ///< the model's x and y, and the camera's distance
};

// A bone counts as a whole by the height of its centre, so one that crosses the joint still lands
// on one side. Other systems are rejected before their part is looked up.
Parts bones(const std::function<bool(const Structure&, Vec3 centre)>& wanted) {
    return sample_parts([&](const Structure& one) {
        // Without this the spine would show gaps, since the discs are filed under the joints and
        // not under the skeleton.
        const bool disc = one.system == figure::System::joints && one.region == Region::back;
        return (one.system == figure::System::skeleton || disc) && wanted(one, sample_part(one.name).centre);
    });
}

// The right arm's bones below the pivot swing, and those above it stay with the trunk. Both
// comparisons are strict, so no bone can be in both groups. The lambdas may capture locals by
// reference, because `bones` has run them by the time it returns.
Hinge elbow() {
    const Vec3 pivot = to_world(figure::landmark("Elbow_R"));
    // The upper cut lies 0.08 above the shoulder, which leaves out bones whose centres are higher.
    const float collar = to_world(figure::landmark("Shoulder_R")).y + 0.08f;
    const auto in_arm = [](const Structure& one) {
        return one.region == Region::upper_limb && one.side == Side::right;
    };
    return {.name = "Elbow_Flexion",
            .pivot = pivot,
            .degrees = -135,
            .seconds = kSeconds,
            .still = bones([&](const Structure& one, Vec3 centre) {
                // This test also lets the legs through; the comparison with the pivot drops what
                // lies below the elbow. The left arm fails both tests, being an upper limb on the
                // wrong side.
                const bool trunk = one.region != Region::upper_limb && one.region != Region::head;
                return centre.y > pivot.y && centre.y < collar && (in_arm(one) || trunk);
            }),
            .links = {{bones([&](const Structure& one, Vec3 centre) { return in_arm(one) && centre.y < pivot.y; })}},
            .muscles = {{.name = "Biceps_Brachii_R", .free_above = 0.24f, .bulge = 0.15f, .held = 0.05f},
                        {.name = "Brachialis_R", .free_above = 0.12f, .bulge = 0.08f},
                        {.name = "Brachioradialis_R", .free_below = 0.15f, .bulge = 0.1f},
                        {.name = "Pronator_Teres_R", .free_below = 0.07f},
                        {.name = "Extensor_Carpi_Radialis_Longus_R", .free_below = 0.1f},
                        {.name = "Flexor_Carpi_Radialis_R", .free_below = 0.07f}},
            .muscle_material = "QB_Diff",
            .centre = pivot + Vec3(-0.04f, 0.1f, 0.1f),
            .yaw = -86};
}

// Like the elbow, but with the left leg and with a second link for the patella, which has a factor
// of its own, 0.6. The positive angle turns the opposite way to the elbow's negative one.
Hinge knee() {
    const Vec3 pivot = to_world(figure::landmark("Knee_L"));
    const float waist = to_world(figure::landmark("Hip_L")).y + 0.22f;
    const Part* patella = &sample_part("Patella_L");
    const auto in_leg = [&](const Structure& one) {
        // The patella is left out by name; otherwise its height would also put it among the still
        // bones or those of the lower leg.
        return one.region == Region::lower_limb && one.side == Side::left && one.name != patella->name;
    };
    return {.name = "Knee_Flexion",
            .pivot = pivot,
            .degrees = 120,
            .seconds = kSeconds,
            .still = bones([&](const Structure& one, Vec3 centre) {
                // Only pelvis and back count as trunk here, so the right leg is dropped
                // altogether.
                const bool trunk = one.region == Region::pelvis || one.region == Region::back;
                return (in_leg(one) && centre.y > pivot.y) || (trunk && centre.y < waist);
            }),
            .links = {{bones([&](const Structure& one, Vec3 centre) { return in_leg(one) && centre.y < pivot.y; })},
                      {{patella}, 0.6f}},
            .muscles = {{.name = "Biceps_Femoris_L", .bulge = 0.15f, .held = 0.05f},
                        {.name = "Semitendinosus_L", .bulge = 0.15f, .held = 0.1f},
                        {.name = "Semimembranosus_L", .bulge = 0.12f, .held = 0.05f},
                        {.name = "Lateral_Head_Of_Gastrocnemius_L", .free_below = 0.2f},
                        {.name = "Medial_Head_Of_Gastrocnemius_L", .free_below = 0.2f},
                        {.name = "Sartorius_L", .free_above = 0.2f, .held = 0.4f},
                        {.name = "Gracilis_L"},
                        {.name = "Popliteus_L"}},
            .muscle_material = "DT_Diff",
            .centre = pivot + Vec3(0, 0.06f, -0.14f),
            .yaw = 78};
}

// The 3 makes biceps, brachialis and brachioradialis the main muscles, and the remaining three the
// secondary ones.
Movement elbow_flexion() {
    return {{.id = "DA0100001",
             .title = "肘关节屈曲",
             .title_english = "Elbow flexion",
             .summary = "肱二头肌、肱肌和肱桡肌怎样抬起前臂",
             .summary_english = "How three muscles lift the forearm"},
            "肘关节 Elbow",
            "前臂绕肱骨滑车的冠状轴向前上方转动。肱肌在任何位置都是主要的屈肌；肱二头肌在前臂旋后时最有力。"
            "阶段一为屈肘，屈肌缩短；阶段二为缓慢放下，屈肌边拉长边控制速度。\n"
            "The forearm swings forwards about the trochlea. Brachialis flexes it in every position; the biceps is "
            "strongest with the palm up. The flexors shorten in stage 1, and lengthen under load in stage 2.",
            elbow(),
            3,
            {0.015f, 0.15f, 6.4f}};
}

// The first three muscles of the hinge are the hamstrings; the five after them become the
// secondary ones.
Movement knee_flexion() {
    return {
        {.id = "DA0100002",
         .title = "膝关节屈曲",
         .title_english = "Knee flexion",
         .summary = "股后肌群怎样把足跟拉向臀部",
         .summary_english = "How the hamstrings draw the heel up"},
        "膝关节 Knee",
        "小腿绕股骨髁向后上方转动，髌骨沿髌面下滑。股后肌群是主要的屈肌，腓肠肌、缝匠肌和股薄肌协助，"
        "腘肌在开始时为伸直的膝关节解锁。阶段一为屈膝，阶段二为缓慢放下。\n"
        "The leg swings backwards about the femoral condyles while the patella slides down. The hamstrings do most "
        "of the work; popliteus first unlocks the straight knee. Stage 1 bends the knee, and stage 2 lowers the leg.",
        knee(),
        3,
        {-0.06f, 0.02f, 9.4f}};
}

/// The limb as it stands, from the side from which the scene shows it.
Image picture_of(const Hinge& hinge) {
    Scene scene{.yaw = -hinge.yaw};
    for (const Hinge::Muscle& muscle : hinge.muscles) scene.shown.push_back(&sample_part(muscle.name));
    // Taken while the scene holds just the muscles. After the bones are added the frame would grow
    // to the whole trunk, and the muscles would look small.
    scene.framed = bounds_of(scene.shown);
    std::ranges::copy(hinge.still, std::back_inserter(scene.shown));
    for (const Hinge::Link& link : hinge.links) std::ranges::copy(link.bones, std::back_inserter(scene.shown));
    return portrait(scene);
}

// `shown` is a copy that arrives with the skeleton's names and gains the muscles', so `ModelName`
// lists both.
void add_rows(Content& content, const Movement& movement, std::vector<std::string> shown) {
    std::vector<std::string> muscles, chinese;
    for (const Hinge::Muscle& muscle : movement.hinge.muscles) {
        const Part& part = sample_part(muscle.name);
        // The rigged name goes into both lists, so the row's muscles match entries of `ModelName`.
        // The reference from `emplace_back` is copied at once, before the vector can grow again.
        muscles.push_back(shown.emplace_back(rigged_name(part.name)));
        chinese.push_back(part.chinese);
        content.tables.add(MotorAnatomy_submodel{muscles.back(), part.chinese, muscles.back(), part.english});
    }
    // Taken after the loop, because each `push_back` might have invalidated it. It ends the main
    // muscles and begins the secondary ones.
    const auto first_helper = muscles.begin() + static_cast<std::ptrdiff_t>(movement.prime_movers);
    const Vec3 position = movement.position;
    // The stage changes halfway through the clip: 5 / 2 * 30 gives frame 75. `MaxAngle` drops the
    // sign that gives the direction, so -135 is written as "135°".
    content.tables.add(MotorAnatomy{.ID = movement.offer.id,
                                    .NameEng = movement.offer.title_english,
                                    .NameCng = movement.offer.title,
                                    .Details = movement.details,
                                    .ModelName = join(shown, ","),
                                    .MuscleName = join(muscles, ","),
                                    .MuscleNameCng = join(chinese, ","),
                                    .SecondaryMuscleName = join(std::vector(first_helper, muscles.end()), ","),
                                    .StageFrame = fmt::to_string(std::lround(kSeconds / 2 * kFramesASecond)),
                                    .ModelPosition = fmt::format("{},{},{}", position.x, position.y, -position.z),
                                    .MainMuscleName = join(std::vector(muscles.begin(), first_helper), ","),
                                    .JointName = movement.joint,
                                    .MaxAngle = fmt::format("{}°", std::abs(movement.hinge.degrees))});

    // The scene row needs a part to show, so this one has nothing but the hinge's name. The scene
    // holds its address, hence a local that outlives the call.
    const Part whole{.name = movement.hinge.name};
    Bounds about_origin;
    about_origin.add(Vec3(0));
    content.tables.add(scene_row(movement.offer.id, movement.offer.title, {.shown = {&whole}, .framed = about_origin}));
}

// Takes the movement by value, because the offer inside it is filled in and then moved out.
void add_movement(Content& content, Movement movement) {
    LimbRig rig = rig_limb(movement.hinge);
    add_rows(content, movement, rig.skeleton);

    // Read the name before the next lines move the model away.
    const std::string archive = "motion_" + to_lower(rig.model.name);
    rig.model.components = {{.kind = "Model"}, {.kind = "TextureData"}};
    content.add_archive({.name = archive, .children = {std::move(rig.model)}});

    ArchiveWriter timeline;
    // The clip has a timeline of its own, apart from the model's archive. Only `rig.model` was
    // moved from, so `rig.clip` is still whole.
    timeline.add_timeline("new timeline", {{rig.clip}});
    Offer& offer = movement.offer;
    offer.kind = "animation";
    offer.picture = picture_of(movement.hinge);
    offer.archives = {archive};
    offer.resource_name = offer.id + ".timeline";
    offer.resource = timeline.finish();
    content.add_offer(std::move(offer));
}

// The numbers follow the elbow's clip: 45 + 30 frames bend it to 135° and 75 lower it, 150 in all.
// Change them together with `kSeconds`, the frame rate or the angle. `object` repeats the hinge's
// name.
constexpr const char* kOldDescription = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <scene mode="Animation3D" object="Elbow_Flexion" total="150" effective="150" minDis="2" maxDis="12" distance="5.6"
         farClipPlane="100" fieldOfView="10" color="灰色">
    <segment start="0" end="45" count="45" name="屈至直角" countString="0°–90°"/>
    <segment start="45" end="75" count="30" name="屈到最大" countString="90°–135°"/>
    <segment start="75" end="150" count="75" name="缓慢放下" countString="135°–0°"/>
  </scene>
</root>)";

}  // namespace

void add_motion(Content& content) {
    add_movement(content, elbow_flexion());
    add_movement(content, knee_flexion());
}

// Works on a fresh hinge and touches no `Content`, so the elbow that `add_motion` offers is
// unaffected.
Files old_animation_package() {
    Hinge hinge = elbow();
    hinge.yaw += 180;  // the player turns it back
    hinge.still = {&sample_part("Clavicle_R"), &sample_part("Scapula_R"), &sample_part("Humerus_R")};
    // The hinge's centre was 0.1 above the pivot; now it is 0.08 below.
    hinge.centre.y -= 0.18f;
    LimbRig rig = rig_limb(hinge);
    // No timeline goes with this package, so the model must hold its clip before `add_model`
    // writes it.
    rig.model.clips = {rig.clip};
    // One id serves as the model's name and as the stem of both files.
    const std::string id = rig.model.name = kOldAnimationId;
    ArchiveWriter archive;
    archive.add_model(rig.model);
    return make_old_package({{id + ".xml", to_bytes(kOldDescription)}}, {{id + ".assetbundle", archive.finish()}},
                            "sample");
}

}  // namespace tamri::content
