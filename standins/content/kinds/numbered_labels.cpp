// The kind "sign": a skull with numbered pins, coloured bone by bone as in an atlas plate.
#include <fmt/format.h>

#include "content/kinds/kinds.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "data/records/label_textures.hpp"
#include "engine/assets/archive.hpp"

namespace tamri::content {
namespace {

constexpr const char* kTitle = "颅的骨性标志";
/// The viewer falls back on this model when it cannot find another.
constexpr const char* kModelId = "15";
// The head's centre stands a pin length from the bone. The line starts at the surface of the head,
// so 0.026 - 0.0058 = 0.0202 of it shows.
constexpr float kPinLength = 0.026f, kHeadRadius = 0.0058f;

// One wash for a bone or for a left and right pair. `bone` is the name without its side, which
// `add_plates` appends.
struct Plate {
    const char* bone;
    bool paired;
    unsigned wash;  ///< multiplies the bone's own colour
};

// Nine plates, five of them paired, give fourteen bones. White, as for the mandible, leaves a
// bone's own colour as it is.
constexpr Plate kPlates[] = {
    {"Frontal_Bone", false, 0xFFF3C4},   {"Parietal_Bone", true, 0xD9F0E0},  {"Temporal_Bone", true, 0xFFD6D2},
    {"Occipital_Bone", false, 0xCFDFFF}, {"Sphenoid_Bone", false, 0xFFD9A0}, {"Zygomatic_Bone", true, 0xC4E8F5},
    {"Nasal_Bone", true, 0xD8F0B8},      {"Maxilla", true, 0xEBD8FA},        {"Mandible", false, 0xFFFFFF},
};

// The place in `kPins` is the number of the label, so a pin inserted in the middle renumbers those
// after it. Unlike in `Plate`, `bone` is the full name of a structure, side included.
struct Pin {
    const char *chinese, *english, *note, *note_english;
    const char* bone;
    Vec3 near;  ///< in the figure's centimetres; the pin stands on the nearest point of the bone
    // A direction in the figure's axes, from the bone towards the head. Its length does not
    // matter, since `pin_node` normalizes it, but it must not be zero.
    Vec3 lean;
};

// clang-format off
const Pin kPins[] = {
    {"额鳞", "Squama of the frontal bone", "额骨构成前额的部分，内含额窦。",
     "The part of the frontal bone that forms the forehead.", "Frontal_Bone", {0, 168, 7}, {0, .7, .7}},
    {"眶上缘", "Supra-orbital margin", "眶口的上界，其内、中1/3交界处有眶上孔或眶上切迹。",
     "The upper rim of the orbit, notched by the supra-orbital nerve.", "Frontal_Bone", {-3.2, 161.7, 6.8}, {-.6, .5, .7}},
    {"鼻骨", "Nasal bone", "成对的长方形小骨片，构成鼻背。",
     "A small oblong bone that forms the bridge of the nose.", "Nasal_Bone_L", {.3, 159.9, 8}, {.1, .6, 1}},
    {"眶下孔", "Infra-orbital foramen", "位于眶下缘中点下方，有眶下神经和血管通过。",
     "Lets the infra-orbital nerve and vessels out onto the face.", "Maxilla_L", {2.7, 157, 6.6}, {.45, -.25, 1}},
    {"上颌骨牙槽突", "Alveolar process of the maxilla", "容纳上列牙根的弓形突起。",
     "The arch that holds the roots of the upper teeth.", "Maxilla_R", {-1.6, 155.2, 7.2}, {-.7, -.1, .8}},
    {"颧骨", "Zygomatic bone", "构成面颊的隆起和眶的外下壁。",
     "Forms the prominence of the cheek.", "Zygomatic_Bone_R", {-5.6, 157.4, 5.4}, {-.85, 0, .6}},
    {"颏隆凸", "Mental protuberance", "下颌体前面正中的隆起，即颏的骨性基础。",
     "The bony point of the chin.", "Mandible", {0, 150.5, 7.4}, {0, -.6, .8}},
    {"颏孔", "Mental foramen", "位于第2前磨牙根的下方，有颏神经和血管通过。",
     "Lies below the second premolar, and lets the mental nerve out.", "Mandible", {2.7, 151.4, 5.4}, {.7, -.4, .7}},
    {"下颌角", "Angle of the mandible", "下颌支后缘与下颌底相交处，外面有咬肌附着。",
     "Where ramus and body meet; the masseter inserts on its outer side.", "Mandible", {5.2, 152, 0}, {1, -.55, 0}},
    {"髁突", "Condylar process", "上端的下颌头与颞骨的下颌窝构成颞下颌关节。",
     "Its head meets the temporal bone in the joint of the jaw.", "Mandible", {-6, 156.8, -.4}, {-1, -.4, 0}},
    {"颧弓", "Zygomatic arch", "由颧骨的颞突和颞骨的颧突连成，是咬肌的起点。",
     "The bridge from cheek to ear, from which the masseter arises.", "Temporal_Bone_L", {6.8, 158, .8}, {1, -.1, .35}},
    {"翼点", "Pterion", "额、顶、颞、蝶四骨会合处，骨质薄弱，深面有脑膜中动脉前支经过。",
     "A thin place where four bones meet, over the middle meningeal artery.", "Sphenoid_Bone", {6.6, 162.3, 1.4}, {1, .25, .25}},
    {"外耳门", "External acoustic opening", "外耳道的开口，位于颧弓根部的后下方。",
     "The opening of the ear canal.", "Temporal_Bone_L", {6, 157.7, -2.1}, {1, .05, -.25}},
    {"乳突", "Mastoid process", "外耳门后下方的突起，内含乳突小房，有胸锁乳突肌附着。",
     "The bump behind the ear, into which the sternocleidomastoid inserts.", "Temporal_Bone_L", {5.6, 155.8, -3.4}, {.9, -.6, -.3}},
    {"顶结节", "Parietal eminence", "顶骨外面最隆凸处，两侧之间是颅的最宽处。",
     "The most convex part of the parietal bone.", "Parietal_Bone_R", {-7.5, 168, -5.5}, {-.8, .6, -.25}},
    {"枕外隆凸", "External occipital protuberance", "枕骨后面正中的隆起，有项韧带和斜方肌附着。",
     "The bump at the back of the head, for the nuchal ligament and trapezius.", "Occipital_Bone", {0, 160.5, -13}, {0, -.2, -1}},
};
// clang-format on

/// A label plane: a head that faces away from the bone, on a line that points at it.
NodeTemplate pin_node(const std::string& name, const Pin& pin, Vec3 model_centre) {
    // Static, so that all pins share one mesh and one material, made at the first call.
    static const MeshPtr kHead = sphere_mesh(kHeadRadius);
    static const MaterialPtr kLook = make_material(rgb(0x12789B), Shader::Unlit);
    // The nearest point is sought in the figure's own space, so the centimetres become metres
    // first and the result is converted afterwards: {0, 168, 7} is looked up as {0, 1.68, 0.07}.
    const Vec3 foot = to_world(figure::nearest_point(figure::structure(pin.bone).shape, pin.near / 100.f).position);
    const Vec3 lean = glm::normalize(to_world_direction(pin.lean));
    // The points are in the node's own space. There +z runs along the lean, away from the bone, so
    // the line goes backwards from the rim of the head to the foot of the pin.
    const NodeTemplate::Line line{{.color = rgb(0x1E9CC6), .width = 0.0007f, .local = true},
                                  {{0, 0, -kHeadRadius}, {0, 0, -kPinLength}}};
    // Subtracting the centre puts the pin in the same space as the bones, which
    // `add_numbered_labels` shifts by the same amount.
    return {.name = name,
            .transform = {foot + lean * kPinLength - model_centre, look_rotation(lean)},
            .mesh = kHead,
            .material = kLook,
            .collision = NodeTemplate::Collision::Mesh,
            .children = {{.name = "Leader", .line = line}}};
}

/// Gives the bones their washes, and returns them with the teeth.
Parts add_plates(Content& content) {
    // The teeth get no wash and no row in the database, but they belong to the skull that is shown
    // and measured.
    Parts skull{&sample_part("Upper_Teeth"), &sample_part("Lower_Teeth")};
    Tables database;
    ArchiveWriter washes;
    for (const auto& [bone, paired, wash] : kPlates) {
        // A plain 4 by 4 picture is enough for a single colour. There is one for each plate, under
        // the bone's name without a side.
        washes.add_picture(bone, Image(4, 4, rgb(wash)));
        // An unpaired bone takes one turn with an empty suffix, so its name stays as it is.
        for (const char* side : paired ? std::vector{"_L", "_R"} : std::vector{""}) {
            skull.push_back(&sample_part(std::string(bone) + side));
            // Links the full name of the part to the name of the picture: both Parietal_Bone_L and
            // Parietal_Bone_R point to "Parietal_Bone". The second value must equal the name given
            // to `add_picture`.
            database.add(texture_table{skull.back()->name, bone});
        }
    }
    content.update_files["Android_sign/Sign_old.db"] = database.to_file();
    content.update_files["Android_sign/bonetex.android"] = washes.finish();
    return skull;
}

}  // namespace

// Builds one model of pins and bones about the middle of the skull, and registers it under the
// fixed model id, while the row and the offer carry the content's own id.
void add_numbered_labels(Content& content) {
    const std::string id = "SG0100001";
    const Parts skull = add_plates(content);
    // The viewer frames a label model together with its origin.
    const Vec3 centre = bounds_of(skull).centre();

    // The pins come first, since a label's number is its place among all the meshes.
    NodeTemplate model{.name = kModelId};
    for (const Pin& pin : kPins) {
        // Counted before the pin is added, hence the + 1: the first is PS_Skull_01 and the
        // sixteenth PS_Skull_16. The row below repeats the name, which ties the text to its node.
        const std::string name = fmt::format("PS_Skull_{:02}", model.children.size() + 1);
        model.children.push_back(pin_node(name, pin, centre));
        content.add_spoken_name(pin.english);
        content.tables.add(GetSubModel{name, pin.english, fmt::format("{}\n{}", pin.note, pin.note_english), name,
                                       pin.chinese, "head"});
    }
    // Bones must stay behind the pins in the list of children; a bone placed ahead of them would
    // shift the numbers.
    for (const Part* bone : skull) {
        NodeTemplate& node = model.children.emplace_back(bone->node());
        // The same shift as for the pins. If only one of the two were moved, the pins would no
        // longer touch the bone.
        node.transform.position -= centre;
        node.components.clear();
    }
    ArchiveWriter archive;
    archive.add_model(model);
    content.update_files[fmt::format("Android_sign/{}.assetbundle", kModelId)] = archive.finish();
    // The Chinese and the English title both lead to the same model, so the label model is found
    // under either. The English one is written out here and again in the offer, and the two should
    // be changed together.
    content.update_files["Android_sign/SAToSignId.xml"] =
        to_bytes(fmt::format(R"(<Atlases><Atlas signName="{0}" signId="{1}"/>)"
                             R"(<Atlas signName="Landmarks of the skull" signId="{1}"/></Atlases>)",
                             kTitle, kModelId));

    // By this row a lesson's model page knows the content for a label model.
    GetStructList row = scene_row(id, kTitle, {.shown = skull});
    row.nounType = "1";
    content.tables.add(row);
    // Picture and archives are those of the skull's ordinary parts. The model with the pins
    // travels separately, through `update_files`.
    content.add_offer({.id = id,
                       .kind = "sign",
                       .title = kTitle,
                       .title_english = "Landmarks of the skull",
                       .summary = "带编号的图谱式标注",
                       .summary_english = "Numbered, as on an atlas plate",
                       .picture = portrait({.shown = skull}),
                       .archives = archives_of(skull)});
}

}  // namespace tamri::content
