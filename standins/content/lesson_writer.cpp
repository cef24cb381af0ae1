/*
 * Builds a lesson as one XML document with a slide for each page, along with the media, question
 * and recording files the slides refer to. Adding an element writes its node into the shared
 * document and keeps its bytes with the page under the name the node gives. The shape number it
 * returns is what later steps use to point at it. Pen strokes gather as text until the files are
 * asked for. A timed lesson can be turned into one of steps once its elements are all added; the
 * output is then made from whatever state the pages are in.
 */
#include "content/lesson_writer.hpp"

#include <fmt/format.h>

#include "content/scene_row.hpp"
#include "data/xml_file.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

constexpr int kBackgroundQuality = 90;

// Replaces the attribute if there is one, so a page's duration can be set again without a
// duplicate. The node is a handle, so a copy still changes the document. A bool is written as
// "true" or "false".
void set(pugi::xml_node node, const char* name, const auto& value) {
    pugi::xml_attribute attribute = node.attribute(name);
    (attribute ? attribute : node.append_attribute(name)).set_value(fmt::to_string(value).c_str());
}

// Finds or creates, so that elements of one kind share a single list.
pugi::xml_node child_named(pugi::xml_node parent, const std::string& name) {
    const pugi::xml_node child = parent.child(name.c_str());
    return child ? child : parent.append_child(name.c_str());
}

int shape_of(pugi::xml_node element) {
    return element.attribute("shapeId").as_int();
}

// A lone answer makes type 1, a statement to be judged; any other number makes type 2.
Bytes question_file(const LessonQuestion& question) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("library").append_child("Question");
    set(root, "content", question.text);
    set(root, "type", question.answers.size() == 1 ? 1 : 2);
    for (const auto& [text, right] : question.answers) {
        const pugi::xml_node answer = root.append_child("Answer");
        set(answer, "content", text);
        set(answer, "isAnswer", right ? "True" : "False");
    }
    return to_bytes(xml_file_text(document));
}

Bytes record_file(const ModelRecord& record) {
    const auto text = [](Vec3 v) { return fmt::format("({:.6f},{:.6f},{:.6f})", v.x, v.y, v.z); };
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("RecordDoc");
    set(root, "initCamPos", text(record.pivot + from_euler({0, record.yaw, 0}) * Vec3(0, 0, record.distance)));
    set(root, "initCamRot", text({0, record.yaw + 180, 0}));
    set(root, "initCamParentPos", text(record.pivot));
    set(root, "initCamParentRot", text({0, record.yaw, 0}));
    set(root, "fieldOfView", kFieldOfView);
    pugi::xml_node items = root.append_child("RecordItems");
    for (const auto& [time, action, parameter] : record.operations) {
        const pugi::xml_node item = items.append_child("RecordItem");
        set(item, "slideTime", time);
        set(item, "RecordAction", action);
        set(item, "raParams", parameter);
    }
    return to_bytes(xml_file_text(document));
}

}  // namespace

// Shared by all kinds of element. Shape numbers run through the whole page from 1, whereas ids
// count from 0 within a kind.
pugi::xml_node LessonPage::add_element(const std::string& kind, const Placing& placing, const char* suffix,
                                       Bytes file) {
    const bool listed = kind != "Model";
    // Images go into "Images", videos into "Videos" and so on; a model hangs directly from the
    // slide.
    pugi::xml_node element = (listed ? child_named(slide_, kind + "s") : slide_).append_child(kind.c_str());
    const auto namesakes = element.parent().children(kind.c_str());
    // The new element is already among its namesakes, hence the minus 1.
    const auto id = std::distance(namesakes.begin(), namesakes.end()) - 1;
    const std::string name =
        listed ? fmt::format("{}_{}{}", to_lower(kind), id, suffix) : std::to_string(number_) + suffix;
    set(element, "shapeId", ++shapes_);
    set(element, "id", id);
    set(element, "appearTime", placing.appear);
    set(element, "endTime", placing.end);
    set(element, "Filename", name);
    set(element, "x", placing.corner.x);
    set(element, "y", placing.corner.y);
    set(element, "w", placing.size.x);
    set(element, "h", placing.size.y);
    // A model without a recording still names a file in its node, but none is kept for it.
    if (!file.empty()) files_[name] = std::move(file);
    return element;
}

// JPEG holds no transparency; a picture that needs it has to go through `image`.
int LessonPage::background(const Image& picture, Placing placing) {
    return shape_of(add_element("BackGround", placing, ".jpg", encode_jpeg(picture, kBackgroundQuality)));
}

int LessonPage::image(const Image& picture, Vec2 corner, float appear, float end) {
    const Placing placing{corner, Vec2(picture.width, picture.height), appear, end};
    return shape_of(add_element("Image", placing, ".png", encode_png(picture)));
}

int LessonPage::video(Bytes mp4, Placing placing, bool loop, bool with_sound) {
    const pugi::xml_node element = add_element("Video", placing, ".mp4", std::move(mp4));
    set(element, "isPlayAudio", with_sound);
    set(element, "isLoop", loop);
    return shape_of(element);
}

int LessonPage::audio(Bytes mp3, float appear, float end) {
    // Without a size of its own it would take the default, the whole page.
    return shape_of(add_element("Audio", {.size = {0, 0}, .appear = appear, .end = end}, ".mp3", std::move(mp3)));
}

int LessonPage::question(const LessonQuestion& question, Placing placing) {
    return shape_of(add_element("Qa", placing, ".xml", question_file(question)));
}

int LessonPage::model(const std::string& content_id, Placing placing, const ModelRecord* record) {
    const pugi::xml_node element = add_element("Model", placing, ".rec", record ? record_file(*record) : Bytes());
    set(element, "modelId", content_id);
    return shape_of(element);
}

// Samples are written in the order of the calls, not sorted by time. No points write nothing.
void LessonPage::stroke(const std::vector<Vec2>& points, float start, float duration, bool sparks) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first sample opens a stroke and carries its style, the second says that the stroke
        // goes on, and the rest need no flags.
        const std::string flags = i == 0
                                      ? fmt::format(R"( nl="{}" pl="{}" isnew="true" isClear="false")", !sparks, sparks)
                                  : i == 1 ? R"( isnew="false")"
                                           : "";
        pen_samples_ +=
            fmt::format("<DL t=\"{:.3f}\" pos=\"({:.0f},{:.0f})\"{}/>\n", start + duration * i / points.size(),
                        points[i].x, kLessonPage.y - points[i].y, flags);
    }
}

void LessonPage::clear_strokes(float time) {
    pen_samples_ += fmt::format("<DL t=\"{}\" isnew=\"true\" isClear=\"true\"/>\n", time);
}

// A wait of 0 is not the same as none: with 0 the step follows by itself, with none it holds until
// a click.
void LessonPage::step(int shape, const std::string& action, std::optional<float> wait, const std::string& call) {
    const pugi::xml_node step = child_named(slide_, "Animtions").append_child("Animation");
    set(step, "id", steps_++);
    set(step, "shapeId", shape);
    set(step, "action", action);
    set(step, "type", wait ? "noClick" : "Clicked");
    set(step, "waittime", wait.value_or(0));
    set(step, "call", call);
}

// To be called once, after all elements are added, as a second call would append the same steps
// again.
void LessonPage::turn_times_into_steps() {
    // Strokes are tied to the recorded times, so they go altogether, and `files` then writes no
    // file for them.
    pen_samples_.clear();
    // Before the search below, or steps would refer to clips that are gone.
    if (elements_named(slide_, "Audio").size() > 1) {
        slide_.remove_child("Audios");
        std::erase_if(files_, [](const auto& file) { return file.first.ends_with(".mp3"); });
    }

    // Sorts the elements by time; those that share a time stay in the order they were found in.
    std::multimap<float, pugi::xml_node> by_time;
    for (const pugi::xpath_node found : slide_.select_nodes(".//*[@appearTime]")) {
        by_time.emplace(found.node().attribute("appearTime").as_float(), found.node());
    }
    float last_time = 0;
    std::optional<int> open_question;
    for (const auto& [time, element] : by_time) {
        const std::string_view kind = element.name();
        std::optional<float> wait;
        // What comes together with the element before needs no click of its own, nor does sound.
        // As `last_time` starts at 0, elements there from the beginning appear at once.
        if (std::exchange(last_time, time) == time || kind == "Audio") wait = 0;
        if (open_question) {
            // The next element closes the question. The click, if one is due, moves to the
            // closing, and the element follows by itself: a question at 5 and an image at 9 give a
            // clicked "exit" and then an "entr" with wait 0. A question that comes last stays
            // open.
            step(*open_question, "exit", std::exchange(wait, 0));
            open_question.reset();
        }
        step(shape_of(element), "entr", wait);
        // Appearing does not start a video, so a second step does that straight after.
        if (kind == "Video") step(shape_of(element), "mediacall", 0);
        if (kind == "Qa") open_question = shape_of(element);
    }
}

void LessonPage::set_duration(float seconds) {
    set(slide_, "totalTime", seconds);
}

Files LessonPage::files() const {
    const std::string folder = fmt::format("{}/", number_);
    Files all;
    // The folder's prefix keeps equal names on different pages apart, such as "1/image_0.png" and
    // "2/image_0.png".
    for (const auto& [name, bytes] : files_) all[folder + name] = bytes;
    if (!pen_samples_.empty()) {
        all[folder + "DrawLine.rec"] = to_bytes("<DrawLineDoc><DLS>\n" + pen_samples_ + "</DLS></DrawLineDoc>\n");
    }
    // Only its presence counts: it marks the folder as complete.
    all[fmt::format("{}{}_1.png", folder, number_)] = encode_png(Image(1, 1));
    return all;
}

LessonWriter::LessonWriter(const std::string& name) {
    const pugi::xml_node root = document_.append_child("SlideDoc");
    set(root, "name", name);
    set(root, "width", kLessonPage.x);
    set(root, "height", kLessonPage.y);
}

LessonPage& LessonWriter::add_page(const std::string& name, float duration) {
    // Pages count from 1, in the order they are added.
    const int number = static_cast<int>(pages_.size()) + 1;
    const pugi::xml_node slide = document_.first_child().append_child("Slide");
    set(slide, "SlideName", name);
    set(slide, "pageNum", number);
    // Held by pointer, so the reference given out stays valid as more pages are added, for as long
    // as the writer lives. The constructor is private, which `make_unique` could not call.
    LessonPage& page = *pages_.emplace_back(new LessonPage(slide, number));
    page.set_duration(duration);
    return page;
}

void LessonWriter::turn_times_into_steps() {
    for (const auto& page : pages_) page->turn_times_into_steps();
}

std::string LessonWriter::document() const {
    return xml_file_text(document_);
}

Files LessonWriter::served_files() const {
    Files all{{"control.xml", to_bytes(document())}};
    // The paths inside the archive still begin with the page's folder.
    for (const auto& page : pages_) all[fmt::format("{}.zip", page->number_)] = zip(page->files());
    return all;
}

Files LessonWriter::folder(const std::string& document_name) const {
    Files all{{document_name, to_bytes(document())}};
    // Nothing is lost in merging, since each page's paths begin with its own number.
    for (const auto& page : pages_) all.merge(page->files());
    return all;
}

}  // namespace tamri::content
