/*
 * Checks the desktop calls for displays, windows and file dialogs against the layer beneath them.
 * Requests to the host are collected as "name argument" strings, and the file dialog is answered
 * by a function that the test supplies, so no real window or dialog is needed.
 */
#include "engine/base/bytes.hpp"
#include "engine/os/file_dialogs.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/os/window.hpp"
#include "frame/desktop/display.hpp"
#include "frame/desktop/open_dialogs.hpp"
#include "frame/desktop/window_calls.hpp"
#include "support/engine_test.hpp"

namespace tamri {
namespace {

using namespace std::string_literals;
using os::DisplayMode;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

class DesktopCalls : public EngineTest {
protected:
    DesktopCalls() : EngineTest({.width = 1920, .height = 1080}) {
        os::host_requests().connect([this](const std::string& name, const std::string& argument) {
            requests.push_back(name + " " + argument);
        });
    }

    std::vector<std::string> requests;
};

// The third number is the orientation. A half turn keeps 1920 by 1080 and only changes that
// number; the turn to 270 swaps the sides and asks the host for portrait.
TEST_F(DesktopCalls, OnlyAQuarterTurnSwapsWidthAndHeight) {
    EXPECT_TRUE(Display::Rotate(1, Orientations::DEGREES_CW_180));
    EXPECT_THAT(os::displays(), ElementsAre(DisplayMode{1920, 1080, 2}));
    EXPECT_TRUE(Display::Rotate(1, Orientations::DEGREES_CW_270));
    EXPECT_THAT(os::displays(), ElementsAre(DisplayMode{1080, 1920, 1}));
    EXPECT_THAT(requests, ElementsAre("orientation landscape", "orientation portrait"));
}

TEST_F(DesktopCalls, DisplaysCountFromOneAndAllAreReset) {
    // Two displays, so 0 and 3 are just outside the valid numbers 1 and 2. On reset the first one,
    // a quarter turn off, gets its sides swapped back; the second only loses its half turn.
    os::replace_displays({{1080, 1920, 3}, {800, 600, 2}});
    EXPECT_THAT([] { Display::Rotate(0, {}); }, ThrowsMessage<Error>(HasSubstr("First display is 1.")));
    EXPECT_THAT([] { Display::Rotate(3, {}); }, ThrowsMessage<Error>(HasSubstr("greater than connected displays.")));
    Display::ResetAllRotations();
    EXPECT_THAT(os::displays(), ElementsAre(DisplayMode{1920, 1080, 0}, DisplayMode{800, 600, 0}));
}

TEST_F(DesktopCalls, WindowCallsReachTheHostForItsOwnWindowOnly) {
    // A window with another title is refused, and no request for it shows up below.
    EXPECT_FALSE(ShowWindow(FindWindow("Another program"), kHideWindow));
    ShowWindow(FindWindow(kMainWindowTitle), 7);
    ShowWindow(GetForegroundWindow(), 3);
    EXPECT_THAT(requests, ElementsAre("window minimise", "window maximise"));
}

TEST_F(DesktopCalls, DialogsFillTheirRecordsOrReportACancel) {
    std::optional<std::filesystem::path> answer;
    os::FileQuestion asked;
    // The comma stores the question and then returns the answer. Both are captured by reference,
    // so the test can change the answer between calls.
    os::replace_path_chooser([&](const os::FileQuestion& question) { return asked = question, answer; });

    OpenDialogDir browse{.lpszTitle = "Open Folder"};
    // Starts with a value, to prove that a cancel empties it.
    std::string path = "stale";
    EXPECT_FALSE(DllOpenFileDialog::SHGetPathFromIDList(DllOpenFileDialog::SHBrowseForFolder(browse), path));
    EXPECT_EQ(path, "");
    answer = folder / "lesson";
    EXPECT_TRUE(DllOpenFileDialog::SHGetPathFromIDList(DllOpenFileDialog::SHBrowseForFolder(browse), path));
    EXPECT_EQ(path, folder / "lesson");

    // The s suffix keeps the embedded zeros, which a plain C string would lose. The chosen
    // "lesson" gets the default extension, and since lesson.VSL is not there yet, the first call
    // fails.
    OpenFileName file{.filter = "*.vsl\0*.VSL\0\0"s, .flags = OpenFileName::kFileMustExist, .defExt = "VSL"};
    EXPECT_FALSE(DllOpenFileDialog::GetOpenFileName(file));
    write_file(folder / "lesson.VSL", "x");
    EXPECT_TRUE(DllOpenFileDialog::GetOpenFileName(file));
    EXPECT_EQ(file.file, folder / "lesson.VSL");
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_THAT(asked.filters[0].patterns, ElementsAre("*.vsl", "*.VSL"));
}

}  // namespace
}  // namespace tamri
