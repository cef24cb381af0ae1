#pragma once

#include "controls/input_gate.hpp"
#include "controls/layer_menu.hpp"
#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/host_bridge.hpp"
#include "core/settings.hpp"
#include "data/files.hpp"
#include "data/repository.hpp"
#include "engine/assets/archive.hpp"
#include "engine/input/input.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/ui/kit.hpp"
#include "support/engine_test.hpp"
#include "viewer/cursor.hpp"
#include "viewer/gestures.hpp"
#include "viewer/loading_display.hpp"
#include "viewer/modes.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"
#include "viewer/search.hpp"
#include "viewer/startup_loader.hpp"

namespace tamri {

MATCHER_P(IsNear, expected, "") {
    return glm::distance(Vec3(arg), expected) < 1e-3f;
}

/// A data folder, and a plain model scene "UI2" that opens its contents from real archives and tables.
///
/// The content "SA0000001" has four cubes of side 0.1 in the archive "body", all in view from the front:
/// A at (0, 0.6, 0), B at (0, 0.2, 0), C at (0, -0.2, 0) and D at (0.2, -0.6, 0). A's Chinese name is "结构A".
class ModelSceneTest : public EngineTest {
protected:
    using Names = std::vector<std::string>;
    struct Cube {
        std::string name;
        Vec3 position{0};
    };

    static constexpr const char* kContent = "SA0000001";

    explicit ModelSceneTest(const EngineOptions& options = {}) : EngineTest(options) {
        install_settings({.data_folder = folder.path(), .memory_mb = 8000});
        PublicClass::InitStaticData();
        PublicClass::InitDirFiles();
        define_model_component();
        ManageModel::create_roots();
        VornMessageManager::outgoing.connect([this](const std::string& text) {
            events.push_back(member_text(parse_json(text.substr(text.find('{'))), "name"));
        });
        scenes().define("SceneSwitch", [] {});
        scenes().define("UI2", [this] { build_scene(); });

        add_archive("body", {{"A", {0, 0.6f, 0}}, {"B", {0, 0.2f, 0}}, {"C", {0, -0.2f, 0}}, {"D", {0.2f, -0.6f, 0}}});
        add_rows<GetStructList>({{.nounNo = kContent, .rm_list = "1", .submodelList = R"({"A":1,"B":1,"C":1,"D":1})"}});
    }

    /// Rows with the same key are replaced.
    template <class Row>
    static void add_rows(const std::vector<Row>& rows) {
        auto table = open_table<Row>(kMainDatabase, Sync::Skip);
        table.transaction([&] {
            for (const Row& row : rows) table.upsert(row);
        });
    }

    /// Stores an archive, with the texts of its structures.
    static void add_archive(const std::string& name, const std::vector<Cube>& cubes) {
        const MeshPtr mesh = box_mesh(Vec3(0.1f));
        const MaterialPtr material = make_material(colors::kWhite);
        NodeTemplate model{.name = name};
        std::vector<GetSubModel> texts;
        for (const auto& [cube, position] : cubes) {
            model.children.push_back({.name = cube,
                                      .transform = {.position = position},
                                      .mesh = mesh,
                                      .material = material,
                                      .collision = NodeTemplate::Collision::Mesh,
                                      .components = {{.kind = "Model"}}});
            texts.push_back({.name = cube, .enName = "Cube " + cube, .chName = "结构" + cube, .partitionName = cube});
            PublicClass::Model_AB_dic[cube] = name;
        }
        ArchiveWriter writer;
        writer.add_model(model);
        const std::string path = PublicClass::filePath + name + ".assetbundle";
        write_file(path, writer.finish());
        Tamri_DirFiles::SaveAbfile(path, false);
        add_rows(texts);
        ManageModel::UpdateModelInfo(kMainDatabase);
    }

    /// A group of the layer menu; the first list is its level 1.
    static void add_menu_group(int id, const std::string& name, const std::vector<Names>& layers) {
        const std::string picture = to_base64(encode_png(Image(2, 2)));
        add_rows<RightMenuModel>({{id, name, picture, picture, picture, picture, picture, picture, picture, picture}});
        for (int level = 1; const Names& layer : layers) {
            const std::string layer_id = fmt::format("{}_{}", id, level);
            add_rows<RightMenuLayerModel>({{level++, layer_id, id}});
            std::vector<LayserSubModel> members;
            for (const std::string& structure : layer) members.push_back({structure, layer_id, "", structure});
            add_rows(members);
        }
    }

    /// Leaves the current content, if there is one, and asks for `app`.
    void begin_opening(App app) {
        SceneModels::destoryTempParent();
        if (app.app_type.empty()) app.app_type = "model";
        PublicClass::app = std::move(app);
        events.clear();
        scenes().load("UI2");
        frames();
    }
    /// The same, and waits for "title".
    void open(App app = {.app_id = kContent}) {
        begin_opening(std::move(app));
        ASSERT_TRUE(frames_until([this] { return std::ranges::count(events, "title") > 0; }));
    }

    /// For what a test adds to the scene while it is built.
    virtual void extend_scene(Node& /*canvas*/) {}

    static SceneModels& models() { return *SceneModels::instance; }
    static Interaction& rig() { return *Interaction::instance; }
    static Model& model(const std::string& name) { return *Handle(models().GetModel(name)); }
    static Vec2 on_screen(const std::string& name) {
        return rig().camera().world_to_screen(model(name).node().position());
    }
    static Vec2 centre_of(std::string_view widget) {
        return Handle(find_node(widget))->require<ui::Box>().screen_rect().centre();
    }

    /// One letter for each structure, in the scope's order: "-" hidden, or as it is drawn: normal, translucent,
    /// selected, or other.
    static std::string looks() {
        std::string letters;
        for (const Model* one : models().Get_scope_models()) {
            const MaterialPtr& worn = one->node().require<MeshRenderer>().material();
            letters += !one->node().active_in_hierarchy() ? '-'
                       : worn == one->normalMat           ? 'n'
                       : worn == one->translucentMat      ? 't'
                       : worn == one->highlightMat        ? 's'
                                                          : 'o';
        }
        return letters;
    }

    /// Moves each finger, in `steps` frames; the fingers land and lift together.
    void gesture(const std::vector<std::pair<Vec2, Vec2>>& fingers, int steps = 1) {
        const auto touch_all = [&](TouchPhase phase, float way) {
            for (int id = 0; const auto& [from, to] : fingers)
                input().push(TouchEvent{id++, phase, glm::mix(from, to, way)});
            frames();
        };
        touch_all(TouchPhase::Began, 0);
        for (int step = 1; step <= steps; ++step) touch_all(TouchPhase::Moved, float(step) / float(steps));
        touch_all(TouchPhase::Ended, 1);
        frames();
    }

    Names events;  ///< the names of what the host was told since the content was asked for

private:
    void build_scene() {
        Node& camera = build_orbit_rig().node();
        auto canvas = ui::canvas("MainUICanvas");
        auto& gate = camera.add<XT_MouseFollowRotation>();
        gate.emptyBox = camera.parent();
        gate.uicam = camera.get<Camera>();
        auto& picker = camera.add<XT_TouchContorl>();
        picker.expPanel = ui::column(canvas, "InfoPanel").at(ui::anchor::kTopLeft);
        picker.Chinese = ui::label(*picker.expPanel, "Name");
        picker.Explain = ui::label(*picker.expPanel, "Note");
        camera.add<XT_AllButton>();
        camera.add<SplitMode>();
        camera.add<BoxControll>();
        camera.add<boom>();
        camera.add<ModelSearch>();
        build_loading_display(camera.add<AsyncLoadModel>(), canvas);
        camera.add<ChooseModel>();
        find_component<TouchCtrl>("TouchCtrl")->cursor = build_cursor(canvas);
        ui::column(canvas, "RightMenuManager").at(ui::anchor::kTopRight).node().add<RightMenuManager>();
        extend_scene(canvas);
    }
};

}  // namespace tamri
