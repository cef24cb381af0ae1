// What a script sees of the layout: who holds whom, what lies over what, and how texts are set.
#include "end_to_end/viewer_test.hpp"

namespace tamri {
namespace {

using namespace ::testing;

struct Layout : ViewerTest {
    /// The place in `widgets` of the first of that name.
    static std::size_t place_of(const Json& widgets, const std::string& name) {
        const auto found = std::ranges::find_if(widgets, [&](const Json& widget) { return widget["name"] == name; });
        if (found == widgets.end()) throw Error("no widget {}", name);
        return static_cast<std::size_t>(found - widgets.begin());
    }
};

TEST_F(Layout, WidgetsTellWhatHoldsThemAndHowTheirTextsAreSet) {
    open(kWholeBody);
    const Json widgets = look()["widgets"];
    const Json& title = widgets[place_of(widgets, "ContentTitle")];
    EXPECT_EQ(title["whole"], title["rect"]);
    EXPECT_EQ(title["holder"], nullptr);
    EXPECT_EQ(title["texts"], Json::parse(R"([{"lines":["全身解剖"],"size":46.0,"cut":false}])"));
    // A button speaks for its label.
    EXPECT_EQ(widgets[place_of(widgets, "ResetButton")]["texts"][0]["lines"], Json::array({"复位"}));

    const Json scroll = place_of(widgets, "LayerScroll");
    for (const char* layer : {"皮肤", "肌肉", "骨学"}) EXPECT_EQ(widgets[place_of(widgets, layer)]["holder"], scroll);
}

TEST_F(Layout, WhatASheetCoversIsCoveredAndWhatIsDrawnOnATileLetsTapsThrough) {
    open(kWholeBody);
    tap("BookmarkButton");
    tap("BookmarkAdd");
    frames(30);
    const Json widgets = look()["widgets"];
    const Json& sheet_title = widgets[place_of(widgets, "Title")];
    const Json& back = widgets[place_of(widgets, "BackButton")];
    ASSERT_FALSE(sheet_title["surfaces"].empty());
    EXPECT_THAT(back["surfaces"], Not(Contains(sheet_title["surfaces"].back())));
    EXPECT_EQ(back["covered"], false);

    // The sheet lies over the lower end of the layer menu, and a tap there reaches what is on the sheet.
    const Json& deepest = widgets[place_of(widgets, "淋巴")];
    EXPECT_EQ(deepest["covered"], true);
    ASSERT_TRUE(deepest["reaches"].is_number());
    EXPECT_THAT(widgets[deepest["reaches"].get<std::size_t>()]["surfaces"], Contains(sheet_title["surfaces"].back()));

    const Json& name = widgets[place_of(widgets, "BookmarkName")];
    EXPECT_EQ(name["covered"], true);
    EXPECT_EQ(name["reaches"], place_of(widgets, "BookmarkTile"));
}

}  // namespace
}  // namespace tamri
