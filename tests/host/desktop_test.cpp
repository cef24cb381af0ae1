/*
 * Runs the built program in a process of its own, with a fresh home folder, and judges it by its
 * output, its exit status and the files it leaves. One test gives it a virtual X screen and clicks
 * there with xdotool. The others give it no display, so that it does its work and ends by itself.
 */
#include <gmock/gmock.h>

#include "engine/base/text.hpp"
#include "engine/render/image.hpp"
#include "host/program.hpp"
#include "support/files.hpp"

namespace tamri {
namespace {

using ::testing::HasSubstr;
using Words = std::vector<std::string>;

/// Runs the real program `tamri`, as a person would.
class DesktopTest : public ::testing::Test {
protected:
    // `env` first drops the displays of the machine, so an empty `display` really means none. Its
    // options have to come before the assignments, and these before the program, because the first
    // word without "=" is taken as the command.
    Words command(const std::string& display, const Words& arguments) const {
        Words words = {"env",
                       "-u",
                       "WAYLAND_DISPLAY",
                       "-u",
                       "DISPLAY",
                       "SDL_AUDIODRIVER=dummy",
                       "XDG_DATA_HOME=" + folder / "home"};
        if (!display.empty()) words.push_back("DISPLAY=" + display);
        // The program is looked for beside the running test, so both must be built into the same
        // folder.
        words.push_back(std::filesystem::read_symlink("/proc/self/exe").replace_filename("tamri"));
        words.insert(words.end(), arguments.begin(), arguments.end());
        return words;
    }

    TempFolder folder;
};

TEST_F(DesktopTest, ClicksFromTheCatalogueToASelectedStructureAndBack) {
    // The window is as large as the screen, so that its points are the screen's.
    Program screen({"Xvfb", "-displayfd", "1", "-screen", "0", "540x960x24", "-nolisten", "tcp", "-noreset"});
    // Xvfb picks a free display and writes its number to descriptor 1, which is its standard
    // output. Warnings come through the same pipe, so lines that are no number are skipped.
    std::string number;
    do {
        number = screen.line_starting("");
    } while (!number.empty() && !parse_int(number));
    ASSERT_NE(number, "") << screen.output();
    const std::string display = ":" + number;
    const auto click = [&](int x, int y) {
        Program mouse(
            {"env", "DISPLAY=" + display, "xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
        ASSERT_EQ(mouse.finish(), 0) << mouse.output();
    };

    Program host(command(display, {"--size", "540x960", "--trace"}));
    ASSERT_NE(host.line_starting("screen catalogue"), "") << host.output();
    click(270, 170);  // the first content
    // Each search goes on behind the last line found, so these checks must stand in the order in
    // which the program writes the lines.
    ASSERT_NE(host.line_starting("screen SA0100000"), "") << host.output();
    ASSERT_NE(host.line_starting("event title"), "") << host.output();

    // On a busy machine a frame can take so long that a click counts as a long press.
    bool selected = false;
    // A click that missed is given up after 5 seconds and not after the usual 120, which makes 100
    // seconds for all 20 attempts.
    for (int attempt = 0; attempt < 20 && !selected; ++attempt) {
        click(290, 330);  // the chest
        selected = !host.line_starting("event model", std::chrono::seconds(5)).empty();
    }
    ASSERT_TRUE(selected) << host.output();

    click(34, 28);  // the bar's first button
    ASSERT_NE(host.line_starting("event back"), "") << host.output();
    ASSERT_NE(host.line_starting("screen catalogue"), "") << host.output();
    // Status 0 means that the program handled the signal and left in order. Had the signal killed
    // it, this would be -1.
    EXPECT_EQ(host.stop(), 0) << host.output();
    EXPECT_TRUE(std::filesystem::exists(folder / "home/tamri/db/tamrii.db"));
}

TEST_F(DesktopTest, WithoutADisplayItSavesPicturesOfTheBody) {
    Program host(command("", {"--size", "360x640", "--open", "SA0103041", "--trace"}));
    ASSERT_EQ(host.finish(), 0) << host.output();
    EXPECT_THAT(host.output(), HasSubstr("no display"));
    const std::string path = folder / "home/tamri/pictures/2-opened.png";
    ASSERT_THAT(host.output(), HasSubstr(path));
    const Image picture = decode_image(read_file(path));
    int muscle = 0;
    for (int y = 0; y < picture.height; ++y) {
        // Counts the points that are clearly more red than blue. Of the 230400 points in a 360x640
        // picture, more than 11520 must be.
        for (int x = 0; x < picture.width; ++x) muscle += picture.at(x, y).r > picture.at(x, y).b + 0.1f;
    }
    EXPECT_GT(muscle, picture.width * picture.height / 20);
}

TEST_F(DesktopTest, ThePresenterGetsItsModelsAndASamplePackage) {
    Program host(command("", {"--size", "640x360", "--flavour", "PPTPlayer"}));
    ASSERT_EQ(host.finish(), 0) << host.output();
    EXPECT_TRUE(std::filesystem::exists(folder / "home/tamri/PPT/肘关节的屈与伸.vsl"));
    EXPECT_TRUE(std::filesystem::exists(folder / "home/tamri/model/SearchTree.xml"));
}

TEST_F(DesktopTest, BadInputGivesOneLineAndNoContent) {
    // An ordinary file, so no data folder can be made below it.
    write_file(folder / "file", "");
    // The table names bones.glb, which is not in the folder, so the atlas is refused for the
    // missing file.
    write_file(folder / "atlas/structures.csv", "id,file\nfemur,bones.glb\n");
    const std::pair<Words, std::string> cases[] = {
        {{"--open", "SA404"}, "SA404"},
        {{"--data", folder / "file/data"}, "cannot write to the data folder"},
        {{"--size", "wide"}, "\"wide\""},
        {{"--server", "http://127.0.0.1:1"}, "does not answer"},
        {{"--atlas", folder / "atlas"}, "bones.glb"},
        {{"--flavour", "vanilla"}, "vanilla"},
    };
    for (const auto& [arguments, cause] : cases) {
        Program host(command("", arguments));
        EXPECT_EQ(host.finish(), 1) << cause;
        EXPECT_THAT(host.output(), HasSubstr(cause));
        // Standard error is part of the output, so one newline means that nothing was printed
        // besides the cause.
        EXPECT_EQ(std::ranges::count(host.output(), '\n'), 1) << host.output();
    }
    // Fails also when the folder is missing, as `is_empty` throws then: the program may create the
    // folder but must leave nothing in it.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "home/tamri"));
}

}  // namespace
}  // namespace tamri
