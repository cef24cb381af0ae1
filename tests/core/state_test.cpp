#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/language.hpp"
#include "core/loading_panel.hpp"
#include "core/preferences.hpp"
#include "core/screen_adapters.hpp"
#include "core/settings.hpp"
#include "engine/base/bytes.hpp"
#include "engine/ui/kit.hpp"
#include "support/engine_test.hpp"

namespace tamri {
namespace {

class Core : public EngineTest {
protected:
    void start(int memory_mb = 4000) {
        install_settings({.data_folder = folder.path(), .memory_mb = memory_mb});
        PublicClass::InitStaticData();
        PublicClass::InitDirFiles();
    }
};

TEST_F(Core, AStartReadsTheDeviceAndTidiesTheDataFolder) {
    write_file(folder / "temp/temp.dat", "left over");
    write_file(folder / "preferences.json", "damaged");
    start(3300);
    EXPECT_EQ(PublicClass::Quality, Run_Quality::POOL);
    EXPECT_EQ(PublicClass::MAX_Ab_num, 5);
    EXPECT_EQ(PublicClass::UserID, "-1");
    EXPECT_FALSE(std::filesystem::exists(folder / "temp/temp.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "db/medical"));

    store_preference("mb_id", "42");
    start(3301);
    EXPECT_EQ(PublicClass::MAX_Ab_num, 10);
    EXPECT_EQ(PublicClass::UserID, "42");
}

TEST_F(Core, TheLogFileGetsDatedEntriesButNoColouredLines) {
    start();
    std::filesystem::remove_all(folder / "temp");
    DebugLog::DebugLogInfo("two\nlines");
    DebugLog::DebugLogInfo("ff0000", "red");
    tamri_log::tamri_write_log("quiet");
    EXPECT_THAT(
        read_text_file(folder / "temp/vorn.log"),
        testing::MatchesRegex("[0-9/]+ [0-9:]+ : \\[xxx\\] two\nlines\r\n\r\n[0-9/: ]+\\[xxx\\] quiet\r\n\r\n"));
    EXPECT_TRUE(logged("<color=#ff0000>red</color>"));
    EXPECT_FALSE(logged("quiet"));
}

TEST_F(Core, TheLatestErrorsAndTheFrameRateAreKept) {
    make_node("Log").add<DebugLog>();
    make_node("Rate").add<ShowFPS>();
    frames(70);
    EXPECT_NEAR(ShowFPS::f_Fps, 60, 0.1);

    console_warning("not kept");
    for (int i = 0; i < 11; ++i) console_error("kept");
    EXPECT_EQ(DebugLog::mLines().size(), 1u);
}

TEST_F(Core, EveryLanguageCommandReachesTheInterface) {
    auto canvas = ui::canvas("Canvas");
    auto button = ui::icon_button(canvas, "Button_jingluo", {"help", "?"});
    auto tip = ui::label(canvas, "Tip");
    button.node().add<languageInitSprite>();
    tip.node().add<languageInitSprite>(false);
    frames();
    EXPECT_EQ(button->face().caption.text(), "经络");

    button->set_on(false);
    LanguageControll::SetLanguageData("en");
    LanguageControll::SetLanguageData("fr");
    frames();
    EXPECT_EQ(language().Language, LanguageType::English);
    EXPECT_EQ(button->face(), language().jingluoUI[1]);
    EXPECT_EQ(tip->text(), language().Text_tipOne.english);
}

TEST_F(Core, TheLoadingPanelFollowsItsValueUntilItIsAllButComplete) {
    ShowProgress& panel = make_loading_panel();
    const auto shown_for = [&](float value) {
        panel.current_progress = value;
        frames();
        return panel.progress->text();
    };
    EXPECT_FALSE(panel.canvas_obj->active());
    panel.Set_Progress("Loading");
    EXPECT_TRUE(panel.canvas_obj->active());
    EXPECT_EQ(shown_for(0.426f), "43%");
    EXPECT_EQ(shown_for(0.996f), "100%");
    EXPECT_EQ(shown_for(0.2f), "100%");
    panel.SetProgressValue(0.5f);
    EXPECT_EQ(panel.progressSlider->amount(), 0.5f);
    panel.StopLoad();
    EXPECT_EQ(panel.progress->text(), "0%");
    EXPECT_FALSE(panel.canvas_obj->active());
}

TEST_F(Core, TheLoadingFilmLoopsUntilItIsClosed) {
    const Handle film = ui::picture(ui::canvas("Canvas"), "Film").node().add<testPlayLoad>();
    film->animationSprites.resize(40);
    int ends = 0;
    film->ended.connect([&] { ++ends; });
    frames_for(5);
    film->Close();
    EXPECT_EQ(ends, 0);
    frames_for(2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(film);
}

TEST_F(Core, TheAdaptersFollowTheScreensShape) {
    auto canvas = ui::canvas("Canvas");
    auto& grids = canvas.node().add<UI2Adaption>();
    grids.leftListGrid = ui::grid(canvas, "Left", {1, 1});
    auto& muscles = canvas.node().add<UISelfAdaption>();
    muscles.Muscle = muscles.uifunc = ui::column(canvas, "Muscles").size(200, 10);
    muscles.view = muscles.Musclefather = muscles.Muscle->node();
    for (int row = 0; row < 5; ++row) ui::group(*muscles.Musclefather, "Row");
    frames();

    const std::tuple<int, int, float, float> cases[] = {
        {1920, 1080, 150, 450}, {2048, 1536, 100, 500}, {720, 1280, 100, 450}};
    for (const auto& [width, height, cell, list_height] : cases) {
        screen().resize(width, height);
        frames();
        EXPECT_EQ(grids.leftListGrid->arrangement().cell.x, cell) << height;
        EXPECT_EQ(muscles.Muscle->placement().size.y, list_height) << height;
    }
}

}  // namespace
}  // namespace tamri
