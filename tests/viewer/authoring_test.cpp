#include "viewer/authoring.hpp"

#include "engine/assets/node_template.hpp"
#include "support/engine_test.hpp"

namespace tamri {
namespace {

using Authoring = EngineTest;

TEST_F(Authoring, NamesDecideWhatIsPairedAndWhatIsCleared) {
    define_authoring_components();
    NodeTemplate model{.name = "root",
                       .components = {{"pinggedetou", {{"jjjjj", "a_pin_L,a_pin_R,gone"}, {"ggggg", "b_L,a_L,a_R"}}},
                                      {"clearname", {{"quyu", "a_R,a_L,a_pin_R,root"}}}}};
    for (const char* name : {"a_pin_L", "a_L", "holder", "a_pin_R", "a_R", "b_L"}) model.children.push_back({name});
    const Node& root = instantiate(model);
    frames();
    EXPECT_TRUE(root.find("holder/a_L/a_pin_L") && root.find("a_pin_R") && root.find("b_L"));
    EXPECT_EQ(root.find_below("a_R"), nullptr);
}

TEST_F(Authoring, ASwapChangesOnlyItsOwnRenderer) {
    const MaterialPtr shared = make_material(colors::kWhite);
    Node& node = make_node("node");
    auto& swap = node.add<SwapTexture>();
    swap._target = node.add<MeshRenderer>(box_mesh(Vec3(1)), shared);
    const auto texture = std::make_shared<Texture>(Image(1, 1));
    bool done = false;
    swap.Swap(texture, [&](bool result) { done = result; });
    frames();
    EXPECT_TRUE(done);
    EXPECT_EQ(swap._target->material()->texture(), texture);
    EXPECT_EQ(shared->texture(), nullptr);
}

TEST_F(Authoring, TheBackgroundIsChosenByNameAndAnyChoiceClosesTheSettings) {
    auto& chooser = make_node("Chooser").add<FlameChoose>();
    chooser.BgCamera = make_node("Background").add<Camera>();
    chooser.SettingPanel = make_node("Settings");
    for (const char* name : {"White", "Grey", "Black"}) chooser.flames.emplace_back(make_node(name));

    const std::tuple<const char*, Color, int> choices[] = {{"black", colors::kBlack, 2},
                                                           {"huise", rgb(0x323232), 1},
                                                           {"pink", rgb(0x323232), 1},
                                                           {"white", colors::kWhite, 0}};
    for (const auto& [name, colour, frame] : choices) {
        chooser.SettingPanel->set_active(true);
        chooser.ChangeBackground(name);
        EXPECT_EQ(chooser.BgCamera->backdrop, (Backdrop{colour, colour})) << name;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(chooser.flames[i]->active(), i == frame) << name;
        EXPECT_FALSE(chooser.SettingPanel->active()) << name;
    }
}

}  // namespace
}  // namespace tamri
