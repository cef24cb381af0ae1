// Pathology: injuries of the skeleton ("medical") and diseases of the abdomen ("medical_part").
#include "content/kinds/kinds.hpp"
#include "content/layer_menu.hpp"
#include "content/lesions.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "core/json.hpp"
#include "data/database.hpp"
#include "data/records/modules.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

using figure::Region;
using figure::System;

// One lesion and the view of it. The lists below fill the fields by position, so a new field
// belongs at the end or in every entry; `hidden` may be left out and is then empty.
struct Case {
    const char* key;
    const char* chinese;
    const char* english;
    const char* note;
    const char* note_english;
    // The healthy structure that the lesion stands in for. `lesion_of` also takes from it whatever
    // a case does not set.
    const char* replaces;
    // A function and not a finished shape, so the geometry is made only when `lesion_of` asks for
    // it.
    std::function<figure::Shape()> shape;
    // As zero means "not given", the figure's origin itself cannot be chosen as a focus.
    Vec3 focus;          ///< in the figure's centimetres; zero for the middle of the shape
    // Negative values look from the body's right, as the -15 of the liver does.
    float seen_from;     ///< degrees from the front, towards the body's left
    float height;        ///< of the view
    // Names of parts, separated by commas.
    std::string hidden;  ///< what would be in the way
};

// One offer with its healthy surroundings and its lesions. There must be at least one case,
// because `add_collection` and `package_of` use the first without asking.
struct Collection {
    Offer offer;
    Scene scene;
    std::vector<Case> cases;  ///< the first is also shown by itself, as a specimen
};

// Keeps a reference and not a copy, so the fracture must outlive the function that is returned. A
// temporary would be gone by the time the shape is made.
auto broken(const Fracture& fracture) {
    return [&fracture] { return fractured(fracture); };
}

std::string names_of(const Parts& parts) {
    std::vector<std::string> names;
    for (const Part* part : parts) names.push_back(part->name);
    return join(names, ",");
}

// clang-format off
Collection injuries() {
    // The discs are picked by name, since a test for the skeleton alone would miss those filed
    // under another system.
    const auto is_shown = [](const figure::Structure& one) {
        return one.system == System::skeleton || one.name.starts_with("Intervertebral");
    };
    // Excluding what is shown keeps a disc that belongs to the joints from standing in both lists.
    const auto is_hidden = [&](const figure::Structure& one) {
        return !is_shown(one) && (one.system == System::joints || one.system == System::muscles || one.system == System::nerves);
    };
    // The disc is seen from 112 degrees, from the left and a little behind. The fourth lumbar
    // vertebra, the left hip bone and the bones of the left forearm are therefore hidden for that
    // case.
    return {
        {.id = "BL0100001", .kind = "medical", .title = "骨与关节损伤", .title_english = "Bone and joint injuries",
         .summary = "常见的骨折、脱位与椎间盘突出。", .summary_english = "Common fractures, a dislocation and a slipped disc."},
        {.shown = sample_parts(is_shown), .hidden = sample_parts(is_hidden)},
        {{"Femoral_Shaft_Fracture", "股骨干骨折", "Femoral shaft fracture",
          "多由强大暴力所致，肌肉牵拉使断端移位，失血可达一升以上。",
          "Takes great force. The muscles pull the ends apart, and a litre of blood or more may be lost.",
          "Femur_L", broken(kFemoralShaftFracture), kFemoralShaftFracture.at, 10, 0.62f},
         {"Femoral_Neck_Fracture", "股骨颈骨折", "Femoral neck fracture",
          "多见于跌倒的老年人；患肢短缩、外旋，股骨头可因缺血而坏死。",
          "Common after a fall in old age. The leg is short and turned out, and the head may lose its blood supply.",
          "Femur_L", broken(kFemoralNeckFracture), kFemoralNeckFracture.at, 15, 0.34f},
         {"Clavicle_Fracture", "锁骨骨折", "Clavicle fracture",
          "好发于中三分之一；外侧段因上肢的重量而下垂。",
          "Mostly in the middle third. The weight of the arm pulls the outer fragment down.",
          "Clavicle_L", broken(kClavicleFracture), kClavicleFracture.at, 20, 0.36f},
         {"Humeral_Neck_Fracture", "肱骨外科颈骨折", "Fracture of the surgical neck of the humerus",
          "骨折处紧邻腋神经，损伤后三角肌无力。", "The axillary nerve lies close by; if it is hurt, the deltoid is weak.",
          "Humerus_L", broken(kHumeralNeckFracture), kHumeralNeckFracture.at, 35, 0.36f},
         {"Shoulder_Dislocation", "肩关节前脱位", "Anterior dislocation of the shoulder",
          "肱骨头移至喙突下方，肩部失去圆隆的外形，呈方肩。",
          "The head of the humerus lies under the coracoid process, and the shoulder looks square.",
          "Humerus_L", dislocated_humerus, {15, 137, 0}, 35, 0.38f},
         {"Disc_Herniation", "腰椎间盘突出", "Lumbar disc herniation",
          "髓核向后外侧突出，压迫神经根，引起坐骨神经痛。",
          "The core of the disc bulges backwards and sideways on to a nerve root, causing sciatica.",
          "Intervertebral_Disc_L4_L5", herniated_disc, {}, 112, 0.24f, "Fourth_Lumbar_Vertebra,Hip_Bone_L,Radius_L,Ulna_L"}}};
}

Collection abdominal_diseases() {
    // Serves for the shown organs, the hidden muscles and the names hidden for the aneurysm, so
    // the three agree on what the abdomen is. The lumbar vertebrae are matched by name, so that
    // they are included even outside the two regions.
    const auto of_abdomen = [](std::vector<System> systems) {
        return sample_parts([&](const figure::Structure& one) {
            return (one.region == Region::abdomen || one.region == Region::pelvis || contains(one.name, "Lumbar_Vert")) &&
                   std::ranges::count(systems, one.system) > 0;
        });
    };
    Parts shown = of_abdomen({System::skeleton, System::arteries, System::veins, System::digestive, System::urinary,
                              System::endocrine});
    // Added by name, after the filter. Should the filter ever let the spleen through as well, it
    // would be in the list twice.
    shown.push_back(&sample_part("Spleen"));
    // The aneurysm hides the digestive organs through the same filter, so a new organ of that
    // system is hidden too without a change here.
    return {
        {.id = "BL0100002", .kind = "medical_part", .title = "腹部常见疾病", .title_english = "Diseases of the abdomen",
         .summary = "肝、脾、阑尾与腹主动脉的病变。", .summary_english = "Of the liver, the spleen, the appendix and the aorta."},
        {.shown = shown, .hidden = of_abdomen({System::muscles})},
        {{"Cirrhosis", "肝硬化", "Cirrhosis of the liver",
          "肝缩小变硬，表面布满再生结节，门静脉压随之升高。",
          "The liver is shrunken, hard and covered in nodules, and the pressure in the portal vein rises.",
          "Liver", cirrhotic_liver, {}, -15, 0.55f},
         {"Splenomegaly", "脾大", "Splenomegaly",
          "脾向前下方增大，可在左肋弓下触及。", "The spleen grows down and forwards, and can be felt below the left ribs.",
          "Spleen", enlarged_spleen, {}, 65, 0.55f},
         {"Appendicitis", "急性阑尾炎", "Acute appendicitis",
          "阑尾充血肿胀；疼痛起于脐周，后转移至右下腹。",
          "The appendix is red and swollen. Pain begins at the navel and moves to the lower right.",
          "Appendix", inflamed_appendix, {}, 10, 0.3f, "Ileum,Jejunum,External_Iliac_Artery_R,Iliac_Vein_R"},
         {"Aortic_Aneurysm", "腹主动脉瘤", "Abdominal aortic aneurysm",
          "肾动脉以下的主动脉呈梭形膨大，越大越易破裂。",
          "The aorta widens like a spindle below the renal arteries; the wider it is, the likelier to burst.",
          "Abdominal_Aorta", aortic_aneurysm, {}, 10, 0.45f,
          names_of(of_abdomen({System::digestive})) + ",Hepatic_Portal_Vein,Superior_Mesenteric_Artery"}}};
}
// clang-format on

Part lesion_of(const Case& one, const std::string& archive) {
    // Starts as a copy of the healthy structure, so fields not set below, such as the region,
    // carry over. The shape has to be in place before `to_part`, which builds the part from it.
    figure::Structure lesion = figure::structure(one.replaces);
    lesion.name = one.key;
    lesion.chinese = one.chinese;
    lesion.english = one.english;
    lesion.note = one.note;
    lesion.note_english = one.note_english;
    lesion.shape = one.shape();
    Part part = to_part(lesion);
    // Set after the conversion, so that the part points to the collection's own bundle.
    part.archive = archive;
    return part;
}

/// The record that a host sends, with what it needs to list it.
Json listing_of(const Case& one, const Part& lesion, const std::string& app_id, std::size_t place) {
    // A given focus goes from centimetres to metres and then to world space: {15, 137, 0} becomes
    // {0.15, 1.37, 0}. The lesion's centre is used without conversion.
    const Vec3 focus = one.focus == Vec3(0) ? lesion.centre : to_world(one.focus * 0.01f);
    // `place` counts from 0 but the record from 1, so the first injury has the sort key "1" and
    // the id "BL0100001_1". The camera turns the other way round from `seen_from`, hence the
    // minus.
    const pathology record{.pat_no = one.key,
                           .pat_name = one.chinese,
                           .close_model = one.replaces,
                           .pat_sort = fmt::to_string(place + 1),
                           .open_model = lesion.name,
                           .camera_params = pose_looking_at(focus, -one.seen_from, one.height),
                           .pat_id = fmt::format("{}_{}", app_id, place + 1),
                           .app_id = app_id,
                           .hide_model = one.hidden};
    return {{"chinese", one.chinese},
            {"english", one.english},
            {"note", one.note},
            {"note_english", one.note_english},
            {"record", to_json_value(record)}};
}

Bytes archive_of(const NodeTemplate& model) {
    ArchiveWriter archive;
    archive.add_model(model);
    return archive.finish();
}

/// The lesions, and a database with their texts, the content's row and a layer menu of its own.
Bytes package_of(const Collection& collection, const Parts& lesions) {
    // The lesions of a collection share one archive, so the first can speak for all. The same
    // string names the `AbInfo` row, the bundle file and the model in it, and these must agree.
    const std::string& archive = lesions.front()->archive;
    Tables tables;
    tables.add(AbInfo{archive, names_of(lesions)});
    add_menu_groups(tables);
    for (const Part* part : collection.scene.scope()) add_to_layer_menu(tables, *part);
    for (const Part* part : lesions) {
        tables.add(GetSubModel{part->name, part->english, part->note, part->id, part->chinese,
                               std::string(part->region->key)});
    }
    // A copy, so the lesions join the hidden parts for this row only. The healthy parts stay among
    // the shown ones.
    Scene scene = collection.scene;
    scene.hidden.insert(scene.hidden.end(), lesions.begin(), lesions.end());
    tables.add(scene_row(collection.offer.id, collection.offer.title, scene));
    return zip({{kMainDatabase, tables.to_file()}, {archive + ".assetbundle", archive_of(model_of(archive, lesions))}});
}

void add_specimen(Content& content, const std::string& id, const Part& lesion) {
    // Only mesh and material go in, without the place in the body, so the specimen sits at its own
    // origin, where the camera below looks.
    content.add_resource("bl_" + id, "file",
                         archive_of({.name = id, .mesh = lesion.mesh, .material = lesion.material}));
    const Vec3 size = lesion.bounds().size();
    // The view must fit both ways, so the larger need wins. A lesion 0.4 high and 0.1 wide gives
    // max(0.54, 0.22) = 0.54; one 0.2 high and 0.3 wide gives max(0.27, 0.66) = 0.66.
    content.tables.add(binglicamera{id, pose_looking_at(Vec3(0), 0, std::max(1.35f * size.y, 2.2f * size.x))});
}

void add_collection(Content& content, Collection collection) {
    Offer& offer = collection.offer;
    // Owns the lesions while the package and the picture point at them. Pointers that are kept may
    // be taken only after the loop, since a growing vector moves its elements.
    std::vector<Part> lesions;
    Json lists;
    for (const Case& one : collection.cases) {
        lesions.push_back(lesion_of(one, "lesions_" + offer.id));
        // The new lesion is already in the vector, so its place, counted from 0, is the size less
        // one.
        lists["pathologies"].push_back(listing_of(one, lesions.back(), offer.id, lesions.size() - 1));
        content.add_spoken_name(one.english);
    }
    add_specimen(content, offer.id, lesions.front());

    // Copies the shown parts, because the healthy organ must stay in `collection.scene` for the
    // package. The frame is the first lesion alone, so the body around it may run off the picture.
    Scene pictured{.shown = collection.scene.shown, .framed = lesions.front().bounds()};
    // Swaps the healthy part for the lesion by comparing addresses. If the part is not among the
    // shown ones nothing is replaced, and the lesion is missing from the picture.
    std::ranges::replace(pictured.shown, &sample_part(collection.cases.front().replaces), &lesions.front());
    offer.picture = portrait(pictured);
    // Only the healthy surroundings are listed here; the lesions come in the zip.
    offer.archives = archives_of(collection.scene.scope());
    offer.resource_name = offer.id + ".zip";
    // Has to run before the offer is moved away, as `package_of` reads the id and the title from
    // it.
    offer.resource = package_of(collection, select(lesions));
    offer.lists = json_text(lists);
    content.add_offer(std::move(offer));
}

}  // namespace

void add_pathologies(Content& content) {
    add_collection(content, injuries());
    add_collection(content, abdominal_diseases());
}

}  // namespace tamri::content
