/*
 * Offers a standing body of bones and organs for viewing on an AR marker, and a second entry for
 * the camera scene, which has neither picture nor archives.
 */
#include "content/kinds/kinds.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"

namespace tamri::content {

void add_augmented_reality(Content& content) {
    using figure::System;
    Scene scene{.shown = sample_parts(std::vector{System::skeleton, System::heart, System::respiratory,
                                                  System::digestive, System::urinary}),
                .fill = 0.72f};  // leaves room for the marker under the feet
    content.tables.add(scene_row("TSXW01", "等身人体", scene));
    // Done after the scene's row is made, so that the row keeps the whole body in view and only
    // the picture is cropped to the upper part.
    scene.framed = upper_part(scene.frame());
    content.add_offer({.id = "TSXW01",
                       .title = "等身人体",
                       .title_english = "Life-size body",
                       .summary = "立在 AR 定位环上的骨骼与内脏",
                       .summary_english = "Bones and organs on an AR marker",
                       .picture = portrait(scene),
                       .archives = archives_of(scene.scope())});
    content.add_offer({.id = "AR0100001",
                       .kind = "ARscene",
                       .title = "增强现实",
                       .title_english = "Augmented reality",
                       .summary = "由手机应用提供相机画面",
                       .summary_english = "Where a phone's app shows its camera",
                       .icon = "camera_enhance"});
}

}  // namespace tamri::content
