#include "teaching/exam/question_bank.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/base/bytes.hpp"
#include "engine/engine.hpp"
#include "support/files.hpp"

namespace tamri {
namespace {

constexpr int kQuestions = 5000;

std::string large_bank() {
    std::string xml = R"(<document><library name="all" id="1">)";
    for (int i = 0; i < kQuestions; ++i) {
        xml += fmt::format(
            R"(<Question qid="1.{0}"><q>第{0}题：肱骨干中段骨折最易损伤哪条神经？</q><right>桡神经</right>)"
            "<error>尺神经</error><error>正中神经</error><error>腋神经</error><grade>1</grade></Question>\n",
            i);
    }
    return xml + "</library></document>";
}

/// As the start panel does it: the file is read once for its libraries, and again for the draw.
void open_and_draw(benchmark::State& state) {
    const TempFolder folder;
    const Engine engine({});
    write_file(folder / "bank.xml", large_bank());
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> errors;
    for (int i = 0; i < count * 3 / 10; ++i) errors.push_back(fmt::format("1.{}", kQuestions - 1 - i));

    for (auto _ : state) {
        const auto libraries = QuestionBank::load(folder / "", "bank")->libraries();
        const auto drawn = QuestionBank::load(folder / "", "bank")->draw(libraries.at(0).name, count, 100, errors);
        if (std::ssize(drawn) != count) state.SkipWithError("questions are missing");
    }
}
BENCHMARK(open_and_draw)->Arg(10)->Arg(kQuestions)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamri
