// The kind "sign_acu": the list of all meridians, and the list of the points of two of them. They share one package.
#include <fmt/format.h>

#include "content/kinds/kinds.hpp"
#include "content/meridians.hpp"
#include "content/painted_bone.hpp"
#include "content/portrait.hpp"
#include "content/sample_body.hpp"
#include "data/records/modules.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

// Each id is used twice, as the id of an offer and as the noun_no of the package's row that lists
// its objects, so the two uses must stay equal.
constexpr const char *kAllMeridians = "AA0100000", *kArmPoints = "AA0100001";
constexpr float kLift = 0.003f;  ///< of lines and points above the skin
constexpr float kLineWidth = 0.0028f;
constexpr float kPointView = 0.75f, kLeastMeridianView = 0.9f;

// The shift equals kLift only if the normal has unit length. Left on the surface itself, lines
// would be partly buried in the skin.
Vec3 lifted(const SkinPlace& place) {
    return place.position + place.normal * kLift;
}

/// The model and the tables of the package.
class Package {
public:
    /// A meridian object with its points, on the body's left or on both sides. Returns its name.
    std::string add_meridian(const Meridian& meridian, const std::string& name, bool both_sides) {
        // The reference stays valid only until model_.children grows again. add_side appends to
        // the object's own children, so it may be used for both sides.
        NodeTemplate& object = model_.children.emplace_back(NodeTemplate{.name = name});
        add_side(object, meridian, "_L", [](const SkinPlace& place) { return place; });
        if (both_sides && meridian.paired) add_side(object, meridian, "_R", on_right);
        return name;
    }

    // Adds the "JL" row of a whole meridian; `name` must be one that add_meridian has returned, as
    // the row refers to the object by it.
    void list_meridian(const Meridian& meridian, const std::string& name) {
        Bounds course;
        Vec3 facing(0);
        // Both sides widen the bounds, but only the given side's normals are summed, with y
        // dropped and x damped. Normals (-1, 0, 0) and (0, 0, 1) give (-0.6, 0, 1): a level view,
        // more from the front than from the side.
        for (const Acupoint& point : meridian.points) {
            course.add(point.place.position);
            course.add(on_right(point.place).position);
            facing += point.place.normal * Vec3(0.6f, 0, 1);
        }
        // The greater need of height or width decides, with a floor for short courses. Bounds 0.3
        // high and 0.2 wide ask for 0.45 and 0.56, so 0.9 is used; bounds 1.4 high ask for 2.1 and
        // get it.
        const float view = std::max(kLeastMeridianView, std::max(course.size().y * 1.5f, course.size().x * 2.8f));
        add_row({.sm_type = "JL",
                 .sm_em_name = meridian.english,
                 .sm_name = name,
                 .iso_code = meridian.code,
                 .sm_ch_name = meridian.chinese,
                 .camera_params = pose_text(course.centre(), facing, view)});
    }

    // The names are joined by commas, so none of them may contain one.
    void add_content(const std::string& id, const std::vector<std::string>& objects) {
        database_.add(AcuListInfo{.noun_no = id, .line_list = join(objects, ",")});
    }

    Bytes finish() const {
        ArchiveWriter archive;
        archive.add_model(model_);
        return zip({{"SignAcu.db", database_.to_file()}, {"acupoint.assetbundle", archive.finish()}});
    }

private:
    // Writes a point's node and its "XW" row under one name, which is what ties the table to the
    // model. In object "LU" a point coded "LU1" would become "LU_LU1_L" on the left. The nodes
    // have no mesh and only mark a place.
    void add_side(NodeTemplate& object, const Meridian& meridian, const char* side,
                  const std::function<SkinPlace(const SkinPlace&)>& put) {
        for (const Acupoint& point : meridian.points) {
            const SkinPlace place = put(point.place);
            const std::string name = fmt::format("{}_{}{}", object.name, point.code, side);
            object.children.push_back({.name = name, .transform = {.position = lifted(place)}});
            // Halving the normal's y keeps the camera from looking too steeply: (0, 0.6, 0.8)
            // becomes (0, 0.3, 0.8), which lowers it from about 37 to 21 degrees above the
            // horizontal.
            add_row({.sm_type = "XW",
                     .sm_em_name = point.code + " " + point.pinyin,
                     .handle = point.needling.text,
                     .sm_name = name,
                     .position = point.location,
                     .cure = point.indications,
                     .iso_code = point.code + " " + point.pinyin,
                     .sm_ch_name = point.chinese,
                     .camera_params = pose_text(place.position, place.normal * Vec3(1, 0.5f, 1), kPointView)});
        }
        // Each course is a child of its own, so separate stretches are not joined by a stray line.
        // The children share the name "Course", as no row refers to them.
        for (const auto& course : meridian.courses) {
            NodeTemplate::Line line{{.color = meridian.colour, .width = kLineWidth, .local = true}};
            for (const SkinPlace& place : course) line.points.push_back(lifted(put(place)));
            object.children.push_back({.name = "Course", .line = std::move(line)});
        }
    }

    // Numbers the rows from 1 in the order of adding, across both row types and all meridians, so
    // an id is not used twice in the package.
    void add_row(AcupointInfo row) {
        row.id = std::to_string(++rows_);
        database_.add(std::move(row));
    }

    NodeTemplate model_{.name = "acupoint"};
    Tables database_;
    int rows_ = 0;
};

/// The meridians as tubes, which the catalogue's picture can show.
Image picture_of(Scene scene, const std::vector<const Meridian*>& shown, float thickness) {
    // Holds the tubes by value until the picture is drawn, since the scene only points to them.
    std::vector<Part> tubes;
    for (const Meridian* meridian : shown) {
        for (const auto& course : meridian->courses) {
            figure::Path path;
            for (const SkinPlace& place : course) path.emplace_back(lifted(place), thickness);
            const figure::Shape tube = figure::tube(path, 5, 1);
            tubes.push_back({.mesh = share_mesh({.positions = tube.positions, .indices = tube.indices}),
                             .material = make_material(meridian->colour)});
        }
    }
    // The pointers are taken after the vector has stopped growing; taken in the loop above, they
    // would dangle once it reallocated. The scene is the function's own copy, so the caller's list
    // is untouched.
    for (const Part& tube : tubes) scene.shown.push_back(&tube);
    return portrait(scene);
}

/// The skin in slate grey, on which yellow and red spheres stand out as they would not on its own colour.
Part make_manikin() {
    // A copy, so that the new name, archive and material do not reach the shared skin.
    Part manikin = sample_part("Skin");
    manikin.name = "Manikin";
    manikin.archive = "labels_manikin";
    manikin.material = tissue_material(rgb(0x9AA7B3), 0.25f);
    return manikin;
}

// The row must be added first, because the offer is moved away at the end. Both lists carry the
// same package under the same resource name and differ in id, texts and scene.
void add_list(Content& content, Offer offer, const Scene& scene, const Bytes& package) {
    content.tables.add(scene_row(offer.id, offer.title, scene));
    offer.kind = "sign_acu";
    offer.archives = archives_of(scene.shown);
    offer.resource_name = "SignAcu.zip";
    offer.resource = package;
    content.add_offer(std::move(offer));
}

}  // namespace

void add_acupoint_labels(Content& content) {
    Package package;
    std::vector<const Meridian*> all, of_arm;
    std::vector<std::string> all_objects, arm_objects;
    Bounds arm;
    // `all` and `of_arm` keep the addresses of these meridians for the pictures below, so
    // meridians() has to return a container that outlives the loop.
    for (const Meridian& meridian : meridians()) {
        all.push_back(&meridian);
        all_objects.push_back(package.add_meridian(meridian, meridian.code, true));
        package.list_meridian(meridian, all_objects.back());
        if (meridian.code != "LU" && meridian.code != "LI") continue;
        // A list of points has one side only, so that no name is in it twice.
        of_arm.push_back(&meridian);
        // The lung and large intestine meridians enter the model a second time as "LeftLU" and
        // "LeftLI". A paired point of theirs thus has three nodes and three rows: left and right
        // in the whole object, and left again here.
        arm_objects.push_back(package.add_meridian(meridian, "Left" + meridian.code, false));
        for (const Acupoint& point : meridian.points) arm.add(point.place.position);
    }
    package.add_content(kAllMeridians, all_objects);
    package.add_content(kArmPoints, arm_objects);
    const Bytes file = package.finish();

    // The scenes below point to this local part, so it must live until both lists are added.
    const Part manikin = make_manikin();
    content.add_archive(model_of(manikin.archive, {&manikin}));
    Scene body{.shown = sample_parts({figure::System::senses}), .fill = 0.7f};
    body.shown.push_back(&manikin);
    Scene upper_body = body, left_arm = body;
    upper_body.framed = upper_part(body.frame());
    // The whole figure from the head to the hands, with room at its left for the list, beside which the arm then lies.
    constexpr float kListShare = 0.35f;
    left_arm.framed = body.frame();
    // Raises the lower edge to the lowest point of the two arm meridians, which cuts off the legs.
    left_arm.framed.min.y = arm.min.y;
    // Only the left edge moves, so the body ends up right of the middle. A frame 0.6 wide grows by
    // 0.21 to 0.81.
    left_arm.framed.min.x -= left_arm.framed.size().x * kListShare;
    left_arm.fill = 1;
    add_list(content,
             {.id = kAllMeridians,
              .title = "十四经一览",
              .title_english = "The fourteen meridians",
              .summary = "逐条查看经脉及其腧穴",
              .summary_english = "Each meridian with its points",
              .picture = picture_of(upper_body, all, 0.004f)},
             body, file);
    add_list(content,
             {.id = kArmPoints,
              .title = "肺经与大肠经腧穴",
              .title_english = "Lung and large intestine points",
              .summary = "定位、主治与操作",
              .summary_english = "Location, uses and needling",
              .picture = picture_of(left_arm, of_arm, 0.005f)},
             left_arm, file);
}

}  // namespace tamri::content
