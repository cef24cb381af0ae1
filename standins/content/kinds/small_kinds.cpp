/*
 * Registers three small contents: a preview model made of renamed heart and vessel parts, a skull
 * puzzle and a digestive presentation. Each one builds a Scene and passes it, with an Offer, to a
 * shared helper that adds the table row, draws the picture and hands the offer over. The preview
 * also writes its own archive and part rows, while the other two list the archives of the parts
 * they show.
 */
#include "content/kinds/kinds.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "engine/assets/archive.hpp"

namespace tamri::content {
namespace {

using figure::Region;
using figure::System;

// Taken by value so that the picture can be filled in here; the id and title are read before the
// offer is moved from.
void offer(Content& content, const Scene& scene, Offer offer) {
    content.tables.add(scene_row(offer.id, offer.title, scene));
    offer.picture = portrait(scene);
    content.add_offer(std::move(offer));
}

/// An archive such as an author would drop into the model folder: its structures are its own.
void add_demo(Content& content) {
    const std::string id = "DEMO0001";
    std::vector<Part> parts;
    for (const char* name : {"Left_Ventricle", "Right_Ventricle", "Left_Atrium", "Right_Atrium", "Ascending_Aorta",
                             "Aortic_Arch", "Pulmonary_Trunk", "Left_Coronary_Artery", "Right_Coronary_Artery"}) {
        // Growing the vector may move its parts, so this reference is used only within its own
        // turn, and select() waits until the list is complete.
        Part& part = parts.emplace_back(sample_part(name));
        // Renames the copy alone: Left_Ventricle becomes Demo_Left_Ventricle before its row is
        // written.
        part.name.insert(0, "Demo_");
        content.tables.add(GetSubModel{part.name, part.english, part.note, part.name, part.chinese, "thorax"});
    }
    const Scene scene{.shown = select(parts), .fill = 0.5f};
    ArchiveWriter archive;
    archive.add_model(model_of(id, scene.shown));
    content.update_files["model/" + id + ".assetbundle"] = archive.finish();
    offer(content, scene,
          {.id = id,
           .kind = "demo",
           .title = "心（模型预览）",
           .title_english = "Heart (preview)",
           .summary = "直接打开一个模型包",
           .summary_english = "A model archive, opened as it is"});
}

void add_game(Content& content) {
    const Scene scene{.shown = sample_parts([](const figure::Structure& one) {
                          return one.system == System::skeleton && one.region == Region::head;
                      }),
                      .yaw = 30,
                      .fill = 0.45f};
    offer(content, scene,
          {.id = "GA0100001",
           .kind = "game",
           .title = "拆装颅骨",
           .title_english = "Take the skull apart",
           .summary = "把颅骨一块块拆开，再放回去",
           .summary_english = "Pull the bones out, and put them back",
           .archives = archives_of(scene.shown)});
}

void add_presentation(Content& content) {
    const Scene scene{.shown = sample_parts({System::digestive}), .fill = 0.7f};
    offer(content, scene,
          {.id = "PT0100001",
           .kind = "ppt",
           .title = "消化系统（演示）",
           .title_english = "Digestion (to present)",
           .summary = "边讲边圈画",
           .summary_english = "Talk about it, and draw over it",
           .archives = archives_of(scene.shown)});
}

}  // namespace

void add_small_kinds(Content& content) {
    add_demo(content);
    add_game(content);
    add_presentation(content);
}

}  // namespace tamri::content
