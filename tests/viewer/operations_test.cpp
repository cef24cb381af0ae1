#include "viewer/model_scene_test.hpp"

namespace tamri {
namespace {

using testing::ElementsAre;

class Operations : public ModelSceneTest {
protected:
    void SetUp() override {
        add_rows<ModelRelationModel>({{1, "C", "", "pair"}, {2, "D", "", "pair"}});
        add_rows<GetStructList>({{.nounNo = "SA0000002", .submodelList = R"({"B":1,"C":1,"unknown":1})"}});
        add_menu_group(1, "肌肉", {{"A"}, {"B"}, {"C", "unknown"}});
        open();
    }

    /// A capital picks that structure; the other letters are in the table.
    static void perform(std::string_view steps) {
        static const std::map<char, std::function<void()>> kSteps = {
            {'m', [] { models().set_Multi_Selection(true); }},
            {'c', [] { models().CancleSelect(); }},
            {'h', [] { models().Hide(); }},
            {'f', [] { models().Fade(); }},
            {'o', [] { models().HideOthers(); }},
            {'g', [] { models().FadeOthers(); }},
            {'i', [] { models().ISO(); }},
            {'x', [] { models().ShowOthers(); }},
            {'r', [] { models().Hide("SA0000002"); }},
            {'0', [] { models().ResetAllModels(true); }},
            {'z', [] { models().ResetModel(models().GetModel("A")->node()); }},
        };
        for (const char step : steps) {
            if (kSteps.contains(step)) {
                kSteps.at(step)();
            } else {
                models().CheckSelection();
                models().ChooseModelByName({step});
            }
        }
    }
};

TEST_F(Operations, GiveTheLooksThatTheirRulesSay) {
    const std::pair<const char*, const char*> cases[] = {
        {"AB", "nsnn"},  {"AA", "nnnn"},    {"mABA", "nsnn"},    {"Z", "nnnn"},     {"Ah", "-nnn"},
        {"Ahh", "snnn"}, {"Ch", "nn--"},    {"Chh", "nnsn"},     {"mCDh", "nn--"},  {"Afc", "tnnn"},
        {"Aff", "snnn"}, {"mAfBf", "ttnn"}, {"Ao", "s---"},      {"BhAoo", "snnn"}, {"Ag", "sttt"},
        {"Agg", "snnn"}, {"AfBo", "-s--"},  {"i", "nnnn"},       {"mABi", "ss--"},  {"BhAii", "s-nn"},
        {"Ahx", "s---"}, {"r", "n--n"},     {"AgBhCi0", "nnnn"}, {"mAgB", "nstt"},  {"mAixBi", "-snn"},
        {"AzA", "snnn"},
    };
    for (const auto& [steps, expected] : cases) {
        open();
        perform(steps);
        EXPECT_EQ(looks(), expected) << steps;
    }
}

TEST_F(Operations, AreReportedAndSnapshotBeforeTheyChangeAnything) {
    Names heard;
    SceneModels::action_reported.connect([&](RecordAction action, const std::string& parameter) {
        heard.push_back(fmt::format("{} {}", static_cast<int>(action), parameter));
    });
    SceneModels::about_to_change.connect([&] { heard.push_back(looks()); });
    SceneModels::about_to_reset.connect([&] { heard.push_back("reset"); });
    perform("imAiir0");
    EXPECT_THAT(heard, ElementsAre("10 True", "3 A", "7 ", "snnn", "7 ", "4 SA0000002", "snnn", "reset"));
}

TEST_F(Operations, IsolationFramesTheSelectionFromAnySideAndGivesTheViewBack) {
    for (const auto& [steps, distance, yaw] : {std::tuple{"A", 9.f, 0.f}, {"mAD", 14.f, 0.f}, {"mCD", 9.f, 80.f}}) {
        open();
        rig().RotateOpera(yaw, 0);
        rig().Reset(distance);
        const Vec3 pivot = rig().rotateAxis->position();
        perform(std::string(steps) + "i");
        ASSERT_TRUE(frames_until([] { return !BoxControll::instance->isclickBox; }));

        Bounds seen;
        for (const auto& structure : models().thismodel) {
            const Bounds box = structure->require<MeshRenderer>().world_bounds();
            for (const Vec3 corner : {box.min, box.max}) seen.add(rig().camera().world_to_screen(corner));
        }
        const Vec2 share = Vec2(seen.size()) / screen().size();
        EXPECT_THAT(std::max(share.x, share.y), testing::AllOf(testing::Gt(0.4f), testing::Lt(0.8f))) << steps;

        perform("i");
        EXPECT_THAT(rig().rotateAxis->position(), IsNear(pivot));
        EXPECT_EQ(rig().distance, distance);
        EXPECT_EQ(model("A").node().parent()->name(), "body");
    }
}

TEST_F(Operations, IsolationNeverBacksAway) {
    open();
    rig().Reset(2);
    perform("mADi");
    ASSERT_TRUE(frames_until([] { return !BoxControll::instance->isclickBox; }));
    EXPECT_FLOAT_EQ(rig().node().local_position().z, 2);
}

TEST_F(Operations, ASplitMoveTakesRelationsAlongUntilTheReset) {
    models().SplitModel("C");
    models().SplitModel("C$(1,-0.2,0)");
    EXPECT_THAT(model("D").node().position(), IsNear(Vec3(1.2f, -0.6f, 0)));
    perform("0");
    EXPECT_THAT(model("D").node().position(), IsNear(Vec3(0.2f, -0.6f, 0)));
}

TEST_F(Operations, HostCommandsSelectIsolateAndHideByName) {
    ModelSearch& host = *ModelSearch::instance;
    host.ModelSelectEvent("A");
    host.ModelSelectEvent("A");
    EXPECT_EQ(looks(), "snnn");
    EXPECT_FALSE(models().Multi_Selection());
    host.ModelSelectEvent("B,unknown,C");
    host.ModelHideEvent("D,unknown");
    EXPECT_EQ(looks(), "sss-");

    events.clear();
    host.MuscleAttachment(R"({"nameList":"A,D,unknown,D","muscleName":"D"})");
    EXPECT_EQ(looks(), "n--s");
    EXPECT_THAT(events, ElementsAre("reset", "MultiSelectionOpen", "MultiSelectionClose", "model"));
    EXPECT_THROW(host.MuscleAttachment("{"), Error);
    EXPECT_EQ(looks(), "n--s");
}

TEST_F(Operations, TheLayerMenuPeelsAndRestoresLayers) {
    const auto& button = *find_component<RightMenuItem>("肌肉");
    const std::pair<const char*, int> taps[] = {{"nn-n", 2}, {"n--n", 1}, {"---n", 0}, {"n--n", 1},
                                                {"nn-n", 2}, {"nnnn", 3}, {"nn-n", 2}};
    for (const auto& [expected, level] : taps) {
        tap(centre_of("肌肉"));
        EXPECT_EQ(looks(), expected);
        EXPECT_FLOAT_EQ(button.blueImgeTf->amount(), static_cast<float>(level) / 3);
    }
    models().hidemodel("B", false);
    frames_for(0.6f);
    EXPECT_EQ(button.rmg.currentlayerNo, 1);
}

TEST_F(Operations, TakingAllLayersAwaySparesSelectedAndIgnoredStructures) {
    perform("B");
    models().SendHideMessage("no such group");
    models().SendHideMessage("肌肉");
    EXPECT_EQ(looks(), "-s-n");
    perform("c0");
    model("B").isIgnore = true;
    models().SendHideMessage("肌肉");
    EXPECT_EQ(looks(), "nn-n");
}

TEST_F(Operations, TheLayerMenuFollowsTheManagerAlsoWhileItIsSwitchedOff) {
    ASSERT_TRUE(models().rmm);
    models().rmm->node().set_active(false);
    models().SendHideMessage("肌肉");
    EXPECT_EQ(looks(), "---n");
    models().SendShowMessage("肌肉");
    EXPECT_EQ(looks(), "nnnn");
}

TEST_F(Operations, TheLayerMenuLeavesOutGroupsThatItCannotShow) {
    add_menu_group(2, "empty", {{"unknown"}});
    add_menu_group(3, "damaged", {{"D"}});
    add_rows<RightMenuModel>({{.rm_id = 3, .rm_name = "damaged", .normal_img = "AAAA"}});
    models().InitSceneModelByNo({"x", "2", "3", "9", "1"}, {});
    ASSERT_EQ(models().rmm->node().child_count(), 1);
    EXPECT_EQ(models().rmm->node().child(0).name(), "肌肉");
}

}  // namespace
}  // namespace tamri
