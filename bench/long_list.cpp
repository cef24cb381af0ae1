#include <benchmark/benchmark.h>

#include "engine/engine.hpp"
#include "engine/ui/kit.hpp"

// What a long list costs the main thread, up to the quads that it hands to the renderer.
namespace tamri {
namespace {

struct List {
    /// No two rows read alike, so nothing is gained from having measured an earlier one.
    void fill(int rows, bool wrapping) {
        view->content().destroy_children_now();
        for (int row = 0; row < rows; ++row) {
            const char* name =
                wrapping ? "Descending branch of the left lateral circumflex femoral artery " : "左侧股骨 ";
            ui::list_row(view->content(), "Row", {"", name + std::to_string(++serial)}, [] {});
        }
    }

    void show() {
        std::vector<Quad> quads;
        canvas->paint(quads);
        engine.frame(1.f / 60);
    }

    Engine engine;
    ui::Widget<ui::Canvas> canvas = ui::canvas("Canvas");
    ui::Widget<ui::ScrollView> view = ui::scroll_view(canvas, "List").fill();
    int serial = 0;
};

void refill(benchmark::State& state) {
    List list;
    list.fill(1, true);
    list.show();
    for (auto _ : state) {
        list.fill(static_cast<int>(state.range(0)), state.range(1));
        list.show();
    }
}
BENCHMARK(refill)->ArgNames({"rows", "wrapping"})->ArgsProduct({{300, 2200}, {0, 1}})->Unit(benchmark::kMillisecond);

void scroll(benchmark::State& state) {
    List list;
    list.fill(2200, false);
    for (auto _ : state) {
        list.view->set_offset(std::fmod(list.view->offset() + 60, list.view->range()));
        list.show();
    }
}
BENCHMARK(scroll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamri
