#include <gmock/gmock.h>

#include "courseware/document.hpp"
#include "courseware/pen.hpp"
#include "engine/base/error.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using ::testing::HasSubstr;

constexpr const char* kLesson = R"(<?xml version="1.0" encoding="utf-8"?>
<SlideDoc name="肘" width="1280" height="720.5" createTime="today" unknown="1">
  <Slide SlideName="一" pageNum="1" totalTime="12.5">
    <Animtions><Animation id="3" shapeId="7" action="mediacall" type="noClick" waittime="0.5" call="stop"/></Animtions>
    <Animations><Animation id="9"/></Animations>
    <Model modelId="A"><NewmodelId>B</NewmodelId></Model>
    <Videos><Video shapeId="7" id="2" appearTime="1" endTime="4" Filename="v.mp4" x="1" y="2" w="3" h="4" isLoop="true">
      <Animtions><Animation action="emph" slideTime="2"/></Animtions></Video></Videos>
    <Qas><Qa/><Qa><style>wheel</style><vqa type="1"><Answer isAnswer="True"/></vqa></Qa></Qas>
    <PaintPens><PaintPen type="LINE"/></PaintPens>
  </Slide>
  <Slide pageNum="2"/>
</SlideDoc>)";

TEST(LessonDocument, IsReadAndSurvivesWriting) {
    for (const SlideDoc& lesson : {parse_lesson(kLesson), parse_lesson(lesson_xml(parse_lesson(kLesson)))}) {
        EXPECT_EQ(lesson.height, 720.5f);
        ASSERT_EQ(lesson.slides.size(), 2u);
        const Slide& page = lesson.slides[0];
        EXPECT_EQ(page.slideName, "一");
        EXPECT_THAT(page.anis, testing::ElementsAre(PPTAnimation{3, 7, PPTAction::mediacall, PPTActionType::noClick,
                                                                 0.5f, 0, PPTCall::stop}));
        EXPECT_EQ(present(page.me).scope(), "B");
        const ElementBaseClass video{7, {{.action = PPTAction::emph, .slideTime = 2}}, 2, 1, 4, "v.mp4", 1, 2, 3, 4};
        EXPECT_TRUE(video == page.videos.at(0));
        EXPECT_TRUE(page.videos[0].isLoop && !page.videos[0].isPlayAudio);
        EXPECT_EQ(page.vqas.at(0).style, "default");
        EXPECT_EQ(page.vqas.at(1).style, "wheel");
        EXPECT_EQ(present(page.vqas[1].vqa).answers.at(0).isAnswer, "True");
        EXPECT_EQ(page.ppes.at(0).type, "LINE");
        EXPECT_FALSE(lesson.slides[1].me);
    }
}

TEST(LessonDocument, OneBadValueFailsTheWholeRead) {
    for (const char* xml :
         {"", "<SlideDoc>", "<library/>", R"(<SlideDoc width="1,5"/>)",
          R"(<SlideDoc><Slide pageNum="1.5"/></SlideDoc>)",
          R"(<SlideDoc><Slide><Videos><Video isLoop="yes"/></Videos></Slide></SlideDoc>)",
          R"(<SlideDoc><Slide><Animtions><Animation action="fly"/></Animtions></Slide></SlideDoc>)"}) {
        EXPECT_THROW(parse_lesson(xml), Error) << xml;
    }
}

TEST(LessonDocument, NoFileNameLeadsOutOfItsPage) {
    for (const char* name : {"../1/a.png", "/etc/passwd", "a\\..\\..\\b", "C:/a"}) {
        EXPECT_THROW(page_file(2, name), Error) << name;
    }
}

TEST(PenFile, KeepsOnlyChangedFlagsExceptAfterAClearing) {
    const DrawLineDoc strokes{{{.t = 1, .pos = {960, 540}, .nl = true, .isnew = true},
                               {.t = 2, .pos = {1, 2}, .nl = true},
                               {.t = 3, .pos = {3, 4}, .nl = true},
                               {.t = 4, .nl = true, .isnew = true, .isClear = true},
                               {.t = 5, .pos = {5, 6}, .nl = true, .isnew = true}}};
    const std::string xml = strokes.xml();
    for (const char* sample : {R"x(<DL t="2" pos="(1,2)" isnew="false" />)x", R"x(<DL t="3" pos="(3,4)" />)x",
                               R"(<DL t="4" isnew="true" isClear="true" />)",
                               R"x(<DL t="5" pos="(5,6)" nl="true" pl="false" isnew="true" isClear="false" />)x"}) {
        EXPECT_THAT(xml, HasSubstr(sample));
    }
    EXPECT_EQ(DrawLineDoc::parse(xml).recordDrawLines, strokes.recordDrawLines);
}

TEST(PenFile, ABadSampleCostsOnlyItself) {
    const auto read = DrawLineDoc::parse(R"x(<DrawLineDoc><DLS><DL t="x"/><DL t="1" nl="maybe"/>
        <DL t="2" pos="(7,8)" nl="TRUE" isClear="True"/></DLS></DrawLineDoc>)x");
    EXPECT_THAT(read.recordDrawLines,
                testing::ElementsAre(DrawLineRecordItem{.t = 2, .pos = {7, 8}, .nl = true, .isnew = true}));
}

}  // namespace
}  // namespace tamri
