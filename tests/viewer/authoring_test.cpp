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

}  // namespace
}  // namespace tamri
