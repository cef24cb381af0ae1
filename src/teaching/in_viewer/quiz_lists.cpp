// The structures for which the quiz asks.
#include "core/global_state.hpp"
#include "teaching/in_viewer/quiz.hpp"

namespace tamri {
namespace {

/// "Txt/framework"
constexpr std::string_view kBones = R"([
    {"name": "Frontal_Bone", "chName": "额骨", "enName": "Frontal bone"},
    {"name": "Parietal_Bone_R", "chName": "右顶骨", "enName": "Right parietal bone"},
    {"name": "Occipital_Bone", "chName": "枕骨", "enName": "Occipital bone"},
    {"name": "Temporal_Bone_R", "chName": "右颞骨", "enName": "Right temporal bone"},
    {"name": "Zygomatic_Bone_L", "chName": "左颧骨", "enName": "Left zygomatic bone"},
    {"name": "Maxilla_R", "chName": "右上颌骨", "enName": "Right maxilla"},
    {"name": "Mandible", "chName": "下颌骨", "enName": "Mandible"},
    {"name": "Sternum", "chName": "胸骨", "enName": "Sternum"},
    {"name": "Sacrum", "chName": "骶骨", "enName": "Sacrum"},
    {"name": "Clavicle_R", "chName": "右锁骨", "enName": "Right clavicle"},
    {"name": "Scapula_L", "chName": "左肩胛骨", "enName": "Left scapula"},
    {"name": "Humerus_R", "chName": "右肱骨", "enName": "Right humerus"},
    {"name": "Ulna_L", "chName": "左尺骨", "enName": "Left ulna"},
    {"name": "Radius_R", "chName": "右桡骨", "enName": "Right radius"},
    {"name": "Hip_Bone_L", "chName": "左髋骨", "enName": "Left hip bone"},
    {"name": "Femur_R", "chName": "右股骨", "enName": "Right femur"},
    {"name": "Patella_L", "chName": "左髌骨", "enName": "Left patella"},
    {"name": "Tibia_R", "chName": "右胫骨", "enName": "Right tibia"},
    {"name": "Fibula_L", "chName": "左腓骨", "enName": "Left fibula"},
    {"name": "Calcaneus_R", "chName": "右跟骨", "enName": "Right calcaneus"}
])";

/// "Txt/muscle"
constexpr std::string_view kMuscles = R"([
    {"name": "Masseter_L", "chName": "左咬肌", "enName": "Left masseter"},
    {"name": "Sternocleidomastoid_R", "chName": "右胸锁乳突肌", "enName": "Right sternocleidomastoid"},
    {"name": "Pectoralis_Major_L", "chName": "左胸大肌", "enName": "Left pectoralis major"},
    {"name": "Rectus_Abdominis_R", "chName": "右腹直肌", "enName": "Right rectus abdominis"},
    {"name": "External_Oblique_L", "chName": "左腹外斜肌", "enName": "Left external oblique"},
    {"name": "Trapezius_R", "chName": "右斜方肌", "enName": "Right trapezius"},
    {"name": "Latissimus_Dorsi_L", "chName": "左背阔肌", "enName": "Left latissimus dorsi"},
    {"name": "Deltoid_R", "chName": "右三角肌", "enName": "Right deltoid"},
    {"name": "Biceps_Brachii_L", "chName": "左肱二头肌", "enName": "Left biceps brachii"},
    {"name": "Brachioradialis_R", "chName": "右肱桡肌", "enName": "Right brachioradialis"},
    {"name": "Extensor_Digitorum_L", "chName": "左指伸肌", "enName": "Left extensor digitorum"},
    {"name": "Gluteus_Maximus_R", "chName": "右臀大肌", "enName": "Right gluteus maximus"},
    {"name": "Tensor_Fasciae_Latae_L", "chName": "左阔筋膜张肌", "enName": "Left tensor fasciae latae"},
    {"name": "Sartorius_R", "chName": "右缝匠肌", "enName": "Right sartorius"},
    {"name": "Rectus_Femoris_L", "chName": "左股直肌", "enName": "Left rectus femoris"},
    {"name": "Vastus_Medialis_R", "chName": "右股内侧肌", "enName": "Right vastus medialis"},
    {"name": "Gracilis_L", "chName": "左股薄肌", "enName": "Left gracilis"},
    {"name": "Biceps_Femoris_R", "chName": "右股二头肌", "enName": "Right biceps femoris"},
    {"name": "Semitendinosus_L", "chName": "左半腱肌", "enName": "Left semitendinosus"},
    {"name": "Tibialis_Anterior_R", "chName": "右胫骨前肌", "enName": "Right tibialis anterior"}
])";

}  // namespace

// Picks the question list by the id of the open content. `EnterTestMode` parses the text into
// `modelTInfo`, so the keys of an entry are the names of that struct's members. `name` has to
// equal the name of the picked node to the letter, since `JudgeAnswer` compares the two: for
// "Femur_R", picking "Femur_L" is wrong. The other two are only shown, in the question and in the
// list of mistakes. The view refers to string literals, which last as long as the program, so it
// stays valid after the return.
std::string_view TestMode::question_list() {
    // With no content open the id is empty, matches neither case below and gives no quiz.
    const std::string id = PublicClass::app ? PublicClass::app->app_id : "";
    // The first id is also the one for which the name plates keep their button, in
    // name_plates.cpp. Both lists hold 20 questions, so a learner who answers each once and misses
    // one gets 19 * 100 / 20, or 95%. For any other id the empty text makes `EnterTestMode` skip
    // the parsing, and `GenerateTest` then finds nothing to ask. A further quiz needs its own list
    // and a case here.
    return id == "SA0101047" ? kBones : id == "SA0103041" ? kMuscles : "";
}

}  // namespace tamri
