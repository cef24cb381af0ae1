/*
 * Exercises the C interface by its status returns: unfit arguments, creations that fail, and calls
 * made from inside the host's callback. The tests share one fixture, whose host record and viewer
 * pointer go into creation and whose teardown destroys whatever viewer is left.
 */
#include <gmock/gmock.h>
#include <cmath>

#include "support/files.hpp"
#include "tamri.h"

namespace tamri {
namespace {

using ::testing::HasSubstr;

struct CInterface : ::testing::Test {
    tamri_status create(const char* settings = R"({"surface": "none", "online": false})") {
        return tamri_create(settings, folder.path().c_str(), &host, &viewer);
    }
    // Runs after a failed creation too; the status is ignored, since a null viewer merely gives
    // TAMRI_BAD_ARGUMENT.
    void TearDown() override { tamri_destroy(viewer); }

    TempFolder folder;
    tamri_host host{};
    tamri_viewer* viewer = nullptr;
};

TEST_F(CInterface, ANullOrUnfitArgumentIsAnErrorReturn) {
    ASSERT_EQ(create(), TAMRI_OK);
    // Starts non-null, so that the null check after the loop proves a refused creation cleared it.
    tamri_viewer* other = viewer;
    const tamri_input_event nowhere{.kind = TAMRI_TOUCH_BEGAN, .x = NAN}, no_text{.kind = TAMRI_TEXT};
    // The braced list makes all the calls, left to right, before the loop checks the first status.
    for (const tamri_status status :
         {tamri_create(nullptr, "a", &host, &other), tamri_create("{}", nullptr, &host, &other),
          tamri_create("{}", "a", nullptr, &other), tamri_create("{}", "a", &host, nullptr), tamri_destroy(nullptr),
          tamri_resize(viewer, 0, 10), tamri_input(viewer, nullptr), tamri_input(viewer, &nowhere),
          tamri_input(viewer, &no_text), tamri_send(viewer, nullptr), tamri_send(nullptr, ""),
          tamri_call(viewer, nullptr, "", nullptr), tamri_frame(nullptr, 0, nullptr),
          tamri_frame(viewer, NAN, nullptr)}) {
        EXPECT_EQ(status, TAMRI_BAD_ARGUMENT);
    }
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(tamri_frame(viewer, 0, nullptr), TAMRI_OK);
}

TEST_F(CInterface, AFailedCreationSaysWhyAndLeavesRoomForTheNext) {
    const std::pair<const char*, const char*> cases[] = {{R"({"surface": "none", "flavour": "toaster"})", "toaster"},
                                                         {R"({"surface": "paper"})", "paper"},
                                                         {R"({"width": -1})", "-1"},
                                                         {"{}", "OpenGL ES"}};
    for (const auto& [settings, cause] : cases) {
        EXPECT_EQ(create(settings), TAMRI_FAILED);
        EXPECT_THAT(tamri_last_error(), HasSubstr(cause));
    }
    ASSERT_EQ(create(), TAMRI_OK);
    // The first viewer is still alive here, and that alone makes these otherwise good settings
    // fail.
    tamri_viewer* second = nullptr;
    EXPECT_EQ(tamri_create(R"({"surface": "none"})", folder.path().c_str(), &host, &second), TAMRI_FAILED);
}

TEST_F(CInterface, ACallbackMaySendButNotRunFramesOrDestroy) {
    // Static, because a lambda that becomes a plain function pointer cannot capture a local.
    static std::vector<tamri_status> answers;
    host = {this, [](void* user, const char*) {
                tamri_viewer* viewer = static_cast<CInterface*>(user)->viewer;
                // Each callback overwrites the answers, so the last one is judged; if none came,
                // the list would stay empty and fail the match.
                answers = {tamri_send(viewer, "x"), tamri_frame(viewer, 0, nullptr), tamri_destroy(viewer)};
            }};
    ASSERT_EQ(create(), TAMRI_OK);
    for (int frame = 0; frame < 100; ++frame) tamri_frame(viewer, 0.1f, nullptr);
    EXPECT_THAT(answers, ::testing::ElementsAre(TAMRI_OK, TAMRI_BAD_ARGUMENT, TAMRI_BAD_ARGUMENT));
}

}  // namespace
}  // namespace tamri
