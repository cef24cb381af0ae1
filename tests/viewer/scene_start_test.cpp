/*
 * Opens scenes from table rows and asset archives that each test writes, then checks what is
 * shown, which archives stay loaded and where the camera stands. looks() gives one letter per
 * structure in scope, in the order A, B, C, D for the usual content: n normal, t translucent, s
 * selected, - not shown. open() sees an opening through, while begin_opening() with frames() stops
 * partway, so that a test can leave a scene early. Rows and archives have to be added before the
 * opening that reads them.
 */
#include "frame/data_manager.hpp"
#include "viewer/model_scene_test.hpp"
#include "viewer/registry.hpp"

namespace tamri {
namespace {

using testing::ElementsAre;

class SceneStart : public ModelSceneTest {
protected:
    // Keeps the order of the list, so ElementsAre checks the order of loading as well as the
    // names.
    static Names loaded_archives() {
        Names names;
        for (const auto& archive : PublicClass::Asset_loaded_list) names.push_back(archive.instance->name());
        return names;
    }
    /// A content, an archive and a structure that all have this name.
    static void add_single(const std::string& name) {
        add_archive(name, {{name}});
        // Doubled braces are literal ones in fmt, so the name "ab" gives the list {"ab":1}.
        add_rows<GetStructList>({{.nounNo = name, .submodelList = fmt::format(R"({{"{}":1}})", name)}});
    }
};

TEST_F(SceneStart, ShowsWhatTheContentRowAsksForOutOfItsScope) {
    add_rows<GetStructList>({{.nounNo = "part",
                              .camPos = "(0,0,7)",
                              .camParentRot = "(30,40,0)",
                              .camParentPos = "(0,1,0)",
                              .collection_b = kContent,
                              .submodelList = R"({"C":0.05,"A":-2,"B":-1,"unknown":1})"}});
    open({.app_id = "part"});
    // A at -2 opens translucent and B at -1 normal; C at 0.05 and the unlisted D are not shown,
    // and the unknown name costs nothing.
    EXPECT_EQ(looks(), "tn--");
    EXPECT_THAT(events, ElementsAre("title"));
    // Inactive nodes are searched too, so the panel has to be gone and not just hidden.
    EXPECT_FALSE(find_node("LoadingPanel", Inactive::Include));
    EXPECT_THAT(rig().rotateAxis->position(), IsNear(Vec3(0, 1, 0)));
    // The row's rotation (30,40,0) arrives as x = 40 and y = -30: the axes swap and the pitch
    // changes its sign. The 7 of camPos becomes the distance.
    EXPECT_THAT(Vec3(rig().x, rig().y, rig().distance), IsNear(Vec3(40, -30, 7)));
    EXPECT_EQ(Interaction::maxDistance, 13.5f);

    models().ShowAll();
    // Neither call may bring in C or D: they only return A to its normal look.
    models().ResetAllModels(false);
    EXPECT_EQ(looks(), "nn--");

    make_node("SceneModelsObj").add<SceneModels>().Init_SceneModels("part", false);
    EXPECT_EQ(looks(), "nnn-");
    EXPECT_FALSE(find_node("SceneModels"));
}

TEST_F(SceneStart, WorksOutTheFramingWhenTheRowHasNone) {
    open();
    EXPECT_THAT(rig().rotateAxis->position(), IsNear(Vec3(0.05f, 0, 0)));
    // The vector is about 0.669 long. Enlarged by 1.2 and divided by the tangent of 5 degrees, it
    // gives a distance of about 9.18.
    EXPECT_NEAR(rig().distance, glm::length(Vec3(0.15f, 0.65f, 0.05f)) * 1.2f / std::tan(glm::radians(5.f)), 1e-3);
}

TEST_F(SceneStart, AMissingOrDamagedArchiveOrRowCostsOnlyWhatItHeld) {
    add_single("broken");
    // Overwrites the archive that add_single has just written, so its row and registration stay
    // valid and only the file is damaged. "absent" below is the reverse: a registration with no
    // file.
    write_file(PublicClass::filePath + "broken.assetbundle", "not the rest of a zip");
    PublicClass::Model_AB_dic["absent"] = "absent";
    add_rows<GetStructList>({{.nounNo = "mixed", .submodelList = R"({"broken":1,"A":1,"absent":1,"B":1})"},
                             {.nounNo = "garbled", .submodelList = "{"}});
    for (const auto& [id, shown] : {std::pair{"mixed", "nn"}, {"garbled", ""}, {"no such row", ""}}) {
        open({.app_id = id});
        EXPECT_EQ(looks(), shown) << id;
    }
    // The two openings that show nothing leave "body" loaded, and neither bad archive gets into
    // the list.
    EXPECT_THAT(loaded_archives(), ElementsAre("body"));
}

TEST_F(SceneStart, SurvivesBeingLeftAtAnyMoment) {
    // Each opening is begun while the previous one may still be loading, after 0 to 11 frames.
    // Anything an abandoned one attached late would show up as a second child of Transform_parent.
    for (int wait = 0; wait < 12; ++wait) {
        begin_opening({.app_id = kContent});
        frames(wait);
    }
    open();
    EXPECT_EQ(looks(), "nnnn");
    EXPECT_EQ(PublicClass::Transform_parent->child_count(), 1);
}

TEST_F(SceneStart, LoadsEachArchiveOnceAndEvictsOnASmallDevice) {
    PublicClass::Quality = Run_Quality::POOL;
    PublicClass::MAX_Ab_num = 4;
    // "b" is also the end of "ab", so a lookup that matched only part of a name would take b for
    // loaded already.
    for (const char* name : {"ab", "b", "c"}) add_single(name);
    open();
    models().ChooseModelByName("A");
    models().ISO();  // takes A out of its archive's node
    for (const char* name : {"ab", "b", "ab"}) open({.app_id = name});
    EXPECT_THAT(loaded_archives(), ElementsAre("body", "ab", "b"));

    open({.app_id = "c"});
    // body, ab and b are held when c comes as the fourth, which reaches the limit of 4, and all
    // three are dropped. A has to go with its archive although ISO moved it to another node.
    EXPECT_THAT(loaded_archives(), ElementsAre("c"));
    EXPECT_FALSE(find_registered("A"));
    open();
    EXPECT_EQ(looks(), "nnnn");
}

TEST_F(SceneStart, AcupointContentsLoadInTwoStages) {
    add_single("deep");
    // A load_type of "2" puts deep off to the second stage, so the opening shows A alone.
    DataManager::StructInfoList = {{.name = "body.assetbundle"}, {.name = "deep.assetbundle", .load_type = "2"}};
    add_rows<GetStructList>({{.nounNo = "acu", .submodelList = R"({"deep":1,"A":1})"}});
    int starts = 0, calls = 0;
    ChooseModel::signals.acupoints_wanted.connect([&] { ++starts; });
    open({.app_type = "acu", .app_id = "acu"});
    EXPECT_EQ(looks(), "n");

    ChooseModel::instance->LoadSecond([&] { ++calls; });
    ASSERT_TRUE(frames_until([&] { return calls == 1; }));
    // A repeated request still calls its callback, but does not send acupoints_wanted again.
    ChooseModel::instance->LoadSecond([&] { ++calls; });
    frames();
    EXPECT_EQ(looks(), "nn");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(starts, 1);
    EXPECT_THAT(events, ElementsAre("title"));
}

TEST_F(SceneStart, DoesNotInheritTheLastScenesState) {
    open();
    begin_opening({.app_type = "sign", .app_id = "label"});
    frames(3);
    EXPECT_THAT(events, ElementsAre());

    add_rows<GetStructList>({{.nounNo = "SA0101047", .submodelList = R"({"A":1})"}});
    open({.app_type = "medical_part", .app_id = "SA0101047"});
    EXPECT_EQ(looks(), "n");
    EXPECT_FALSE(find_node("LoadingPanel"));
}

TEST_F(SceneStart, JumpsToWhatTheHostNames) {
    add_menu_group(1, "骨学", {{"A", "B"}});
    add_rows<GetStructList>({{.nounNo = "t", .nounName = "组织", .submodelList = R"({"B":1,"D":1})"}});
    // Each case is the host's JSON, a tissue and the expected look. In the first, D stays hidden
    // although showModel names it; in the second the list holds the selected C too, and D appears.
    // A tissue with a row overrides the selection, one without a row leaves it in force, and JSON
    // that is damaged or matches nothing shows the whole content.
    const char* cases[][3] = {
        {R"({"selModel":"结构B","showModel":"D"})", "", "ns--"},
        {R"({"selModel":"结构C","showModel":"D,C"})", "", "nnsn"},
        {R"({"selModel":"结构C"})", "组织", "-n-n"},
        {R"({"selModel":"结构C"})", "no such tissue", "nns-"},
        {R"({"selModel":"nothing"})", "", "nnnn"},
        {"not JSON", "", "nnnn"},
    };
    for (const auto& [structure, tissue, shown] : cases) {
        open({.app_id = kContent, .signModelName = structure, .tissueModelName = tissue});
        EXPECT_EQ(looks(), shown) << structure << tissue;
        EXPECT_FALSE(models().Multi_Selection());
    }
}

TEST_F(SceneStart, TheStartUpLoadsOnlyTheFirstArchives) {
    for (const char* name : {"x", "y"}) add_single(name);
    make_node("Loader").add<ManageModel>().load_assets_A({{.name = "tables.zip", .type = "db"},
                                                          {.name = "body.assetbundle", .type = "ab"},
                                                          {.name = "absent.assetbundle"},
                                                          {.name = "x.assetbundle"},
                                                          {.name = "y.assetbundle"}});
    ASSERT_TRUE(frames_until([] { return scenes().active() == "SceneSwitch"; }));
    EXPECT_THAT(loaded_archives(), ElementsAre("body", "x"));
    // Four is the five entries less tables.zip: absent and y are counted although neither was
    // loaded.
    EXPECT_EQ(PublicClass::total_load_list.size(), 4u);
    ASSERT_TRUE(find_registered("A"));
    // A structure loaded at start-up is registered at once but stays inactive until a scene shows
    // it.
    EXPECT_FALSE(find_registered("A")->node().active_in_hierarchy());
}

}  // namespace
}  // namespace tamri
