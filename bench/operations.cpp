// What the learner waits for, before drawing, in a content of 2,200 structures.
#include <benchmark/benchmark.h>

#include "app/scenes/search_panel.hpp"
#include "controls/structure_tree.hpp"
#include "viewer/model_scene_test.hpp"
#include "views/undo.hpp"

namespace tamri {
namespace {

constexpr int kStructures = 2200;
constexpr int kPerGroup = 200;

/// The open content, with undo, a layer menu and the search panel.
class LargeScene : public ModelSceneTest {
public:
    using ModelSceneTest::frames;
    using ModelSceneTest::models;

    LargeScene() {
        std::vector<Cube> cubes;
        std::vector<Names> layers(2);
        Json list;
        std::string tree;
        for (int i = 0; i < kStructures; ++i) {
            const std::string name = fmt::format("structure_{:04}", i);
            cubes.push_back({name, Vec3(i % 10, i / 100, i / 10 % 10) * 0.1f});
            layers[i % 2].push_back(name);
            list[name] = 1;
            if (i % kPerGroup == 0) tree += fmt::format(R"(<group name="组{}">)", i / kPerGroup);
            tree += fmt::format(R"(<structure name="结构{}"/>)", name);
            if ((i + 1) % kPerGroup == 0) tree += "</group>";
        }
        add_archive("large", cubes);
        add_menu_group(1, "肌肉", layers);
        add_rows<GetStructList>({{.nounNo = "large", .rm_list = "1", .submodelList = list.dump()}});
        write_file(PublicClass::ModelPath + "SearchTree.xml",
                   R"(<SA><mainpart name="人体">)" + tree + "</mainpart></SA>");
        reopen();
    }

    void reopen() { open({.app_id = "large"}); }
    ui::Field& open_search() {
        panel_->set_active(true);
        frames(2);
        return panel_->find_below("SearchField")->require<ui::Field>();
    }

private:
    void TestBody() override {}
    void extend_scene(Node& canvas) override {
        canvas.add<CommandManager>();
        panel_ = build_search_panel(canvas);
    }

    Handle<Node> panel_;
};

SceneModels& models() {
    return LargeScene::models();
}

/// Each round starts from the whole body with one structure selected, and takes its undo snapshot.
void Operation(benchmark::State& state, void (*operate)()) {
    LargeScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        XT_AllButton::Instance->ResetModel();
        models().isHideOther = models().isFadeOther = false;
        models().ChooseModelByName("structure_1000");
        scene.frames();
        state.ResumeTiming();
        operate();
        scene.frames();
    }
}

void Undo(benchmark::State& state) {
    LargeScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        models().ShowOthers();
        state.ResumeTiming();
        CommandManager::instance->RevocationCommand();
        scene.frames();
    }
}

/// Between all structures and a hundred of them.
void Keystroke(benchmark::State& state) {
    LargeScene scene;
    ui::Field& field = scene.open_search();
    int round = 0;
    for (auto _ : state) {
        field.set_text(++round % 2 ? "结构" : fmt::format("_{:02}", round % 22));
        scene.frames();
    }
}

void ScrollResults(benchmark::State& state) {
    LargeScene scene;
    scene.open_search().set_text("结构");
    int round = 0;
    for (auto _ : state) {
        SearchStructTree::instance->newSearch->set_offset(static_cast<float>(++round % 1000 * 200));
        scene.frames();
    }
}

void OpenTreeGroup(benchmark::State& state) {
    LargeScene scene;
    scene.open_search();
    find_component<MenuControl>("人体")->MenuSwitch();
    int group = 0;
    for (auto _ : state) {
        find_component<MenuControl>(fmt::format("组{}", group++))->MenuSwitch();
        scene.frames();
    }
}

/// With its archive already loaded.
void OpenContent(benchmark::State& state) {
    LargeScene scene;
    for (auto _ : state) scene.reopen();
}

void few_rounds(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->Iterations(40);
}

BENCHMARK_CAPTURE(Operation, select, [] { models().ChooseModelByName("structure_0001"); })->Apply(few_rounds);
BENCHMARK_CAPTURE(Operation, hide, [] { models().Hide(); })->Apply(few_rounds);
BENCHMARK_CAPTURE(Operation, hide_others, [] { models().HideOthers(); })->Apply(few_rounds);
BENCHMARK_CAPTURE(Operation, fade_others, [] { models().FadeOthers(); })->Apply(few_rounds);
BENCHMARK_CAPTURE(Operation, isolate, [] { models().ISO(); })->Apply(few_rounds);
BENCHMARK_CAPTURE(Operation, explode, [] { boom::instance->Boom(); })->Apply(few_rounds);
BENCHMARK_CAPTURE(Operation, peel, [] {
    find_component<RightMenuItem>("肌肉")->ChangeLayer(false);
})->Apply(few_rounds);
BENCHMARK_CAPTURE(Operation, reset, [] { XT_AllButton::Instance->ResetModel(); })->Apply(few_rounds);
BENCHMARK(Undo)->Apply(few_rounds);
BENCHMARK(Keystroke)->Apply(few_rounds);
BENCHMARK(ScrollResults)->Apply(few_rounds);
BENCHMARK(OpenTreeGroup)->Unit(benchmark::kMillisecond)->Iterations(kStructures / kPerGroup);
BENCHMARK(OpenContent)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tamri
