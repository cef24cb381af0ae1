#include "app/scenes/search_panel.hpp"
#include "controls/structure_tree.hpp"
#include "viewer/model_scene_test.hpp"

namespace tamri {
namespace {

using testing::ElementsAre;

class Search : public ModelSceneTest {
protected:
    void extend_scene(Node& canvas) override { panel = build_search_panel(canvas); }

    void open_with_tree(const std::string& xml, const std::string& content = kContent) {
        write_file(PublicClass::ModelPath + "SearchTree.xml", xml);
        open({.struct_name = "全身", .app_id = content});
        panel->set_active(true);
        frames(2);
    }
    void type(const std::string& text) {
        panel->find_below("SearchField")->require<ui::Field>().set_text(text);
        frames();
    }
    /// The texts of the rows that are on, from the top.
    Names rows() const {
        auto all = panel->all_in_tree<MenuControl>();
        std::ranges::sort(all, {}, [](MenuControl* row) { return -row->node().require<ui::Box>().screen_rect().y; });
        Names texts;
        for (const MenuControl* row : all) texts.push_back(row->text->text());
        return texts;
    }

    Handle<Node> panel;
};

TEST_F(Search, AGroupThatHoldsItsOwnLabelDoesNoHarm) {
    open_with_tree(R"(<SA><mainpart name="人体"><g name="甲"><g name="乙"><s name="结构B"/></g></g>
        <g name="乙"><g name="甲"/></g><g name="丙"><g name="丙"/><s name="结构C"/></g></mainpart></SA>)");
    tap(centre_of("人体/Eye"));
    EXPECT_EQ(looks(), "-nn-");
}

TEST_F(Search, TheTreeFoldsAndShowsTheStructuresOfARow) {
    open_with_tree(R"(<SA name="根"><mainpart name="人体">
        <g name="上部" en="Top"><s name="结构A"/><s name="别处"/><g name="内部"><s name="结构B"/></g></g>
        <g name="空的"><s name="别处"/></g><s name="结构D"/></mainpart></SA>)");
    for (const char* row : {"人体", "上部", "内部"}) tap(centre_of(row));
    tap(panel->find_below("A")->require<ui::Box>().screen_rect().centre());
    EXPECT_EQ(looks(), "nnnn") << "a leaf has nothing to open";
    EXPECT_THAT(rows(), ElementsAre("全身", "上部", "结构A", "内部", "结构B", "结构D"));
    tap(centre_of("人体"));
    EXPECT_THAT(rows(), ElementsAre("全身"));
    tap(centre_of("人体"));
    ui::use_english(true);
    EXPECT_THAT(rows(), ElementsAre("全身", "Top", "Cube D"));

    tap(centre_of("上部/Eye"));
    EXPECT_EQ(looks(), "nn--");
    EXPECT_FALSE(panel->active());
}

TEST_F(Search, TheFieldFindsNamesAndContentsEvenWithoutATree) {
    add_rows<GetStructList>({{.nounNo = "SA0000002", .submodelList = R"({"B":1,"D":1})"}});
    open_with_tree("<SA><mainpart");
    type("结构");
    EXPECT_THAT(rows(), ElementsAre("结构A", "结构B", "结构C", "结构D"));
    for (const char* text : {"cube c", "SA0000009"}) {
        type(text);
        EXPECT_THAT(rows(), ElementsAre()) << text;
    }
    ui::use_english(true);
    type("cube c");
    tap(centre_of("结构C"));
    EXPECT_EQ(looks(), "--n-");

    panel->set_active(true);
    type("SA0000002");
    EXPECT_EQ(looks(), "-n-n");
    EXPECT_FALSE(panel->active());
}

TEST_F(Search, ALongResultScrollsToItsEndWithAFewRows) {
    std::vector<Cube> cubes;
    Json list;
    for (int i = 0; i < 200; ++i) list[cubes.emplace_back(std::to_string(i)).name] = 1;
    add_archive("many", cubes);
    add_rows<GetStructList>({{.nounNo = "many", .submodelList = list.dump()}});
    open_with_tree("<SA/>", "many");
    type("结构");
    SearchStructTree::instance->newSearch->set_offset(1e6f);
    frames();
    EXPECT_LT(rows().size(), 20u);
    tap(centre_of("结构199"));
    EXPECT_EQ(looks(), std::string(199, '-') + "n");
}

}  // namespace
}  // namespace tamri
