/*
 * Draws the pen's strokes, either live from the mouse or from a page's file, and records them.
 * Both paths meet in `drawLine`: `follow_mouse` makes a sample per frame while presenting, and
 * otherwise `update` takes samples from the queue `dls`, filled by `Init`, once the page's time
 * has passed them. Messages given to `receive` set that time and steer loading, clearing and
 * recording. `currentLines` holds the nodes of the marks, so that one clear removes them together.
 */
#include "courseware/pen.hpp"

#include <algorithm>

#include "core/debug_log.hpp"
#include "core/public_tools.hpp"
#include "courseware/driver.hpp"
#include "data/xml_file.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using Sample = DrawLineRecordItem;

constexpr const char* kFileName = "DrawLine.rec";
constexpr float kDoubleClick = 0.3f;
/// How long the sparks of a stroke are kept once the next has begun, and once the button is let go.
constexpr float kReplacedSparks = 0.1f, kReleasedSparks = 0.5f;
constexpr int kLeftButton = 0, kRightButton = 1;

// Shared by reader and writer. Both go through the flags by name, so a new flag of a sample needs
// a row here to reach the file.
constexpr std::pair<const char*, bool Sample::*> kFlags[] = {
    {"nl", &Sample::nl}, {"pl", &Sample::pl}, {"isnew", &Sample::isnew}, {"isClear", &Sample::isClear}};

/// `last` gives the flags that the element lacks.
Sample read_sample(pugi::xml_node element, Sample last) {
    const auto time = parse_float(element.attribute("t").value());
    if (!time) throw Error("a pen sample has no time");
    if (std::string_view(element.attribute("isClear").value()) == "true") {
        // A clear passes `nl` and `pl` on unchanged and sets `isnew`, so the sample after it opens
        // a new stroke unless it says otherwise.
        return {.t = *time, .nl = last.nl, .pl = last.pl, .isnew = true, .isClear = true};
    }
    Sample sample{*time, PublicTools::Str2Vector2(element.attribute("pos").value()), last.nl, last.pl, last.isnew};
    for (const auto& [name, flag] : kFlags) {
        const pugi::xml_attribute given = element.attribute(name);
        // `isClear` is not carried over: its "true" was dealt with above, and in other cases the
        // sample keeps the default false.
        if (!given || flag == &Sample::isClear) continue;
        const std::string word = to_lower(trim(given.value()));
        if (word != "true" && word != "false") throw Error("a pen sample has {}=\"{}\"", name, word);
        sample.*flag = word == "true";
    }
    return sample;
}

}  // namespace

DrawLineDoc DrawLineDoc::parse(std::string_view xml) {
    const pugi::xml_document document = parse_xml(xml);
    DrawLineDoc read;
    // The first sample has no predecessor; without flags of its own it still begins a stroke.
    Sample last{.isnew = true};
    for (const pugi::xml_node element : elements_named(document, "DL")) {
        // `last` changes after a sample has been read and stored, so one that throws is skipped
        // and the next inherits from the last good one.
        guarded("reading the pen's strokes",
                [&] { last = read.recordDrawLines.emplace_back(read_sample(element, last)); });
    }
    return read;
}

std::string DrawLineDoc::xml() const {
    pugi::xml_document document;
    pugi::xml_node list = document.append_child("DrawLineDoc").append_child("DLS");
    const Sample* last = nullptr;
    for (const Sample& sample : recordDrawLines) {
        pugi::xml_node element = list.append_child("DL");
        element.append_attribute("t") = fmt::to_string(sample.t).c_str();
        if (!sample.isClear) element.append_attribute("pos") = PublicTools::Vector22Str(sample.pos, "f0").c_str();
        for (const auto& [name, flag] : kFlags) {
            // The first sample and the one after a clear get all the flags, the others just the
            // changes. For three samples of one stroke, with `isnew` true, false, false, the first
            // has four flags, the second `isnew="false"` and the third none.
            if (!last || last->isClear || last->*flag != sample.*flag) element.append_attribute(name) = sample.*flag;
        }
        last = &sample;
    }
    return xml_file_text(document);
}

bool PPTDrawLineController::receive(std::string_view message, const std::any& argument) {
    if (message == "Do") {
        // `std::any_cast` needs the exact type: a double or an int here would throw. `savePoints`
        // wants an int in the same way.
        slideTime = std::any_cast<float>(argument);
    } else if (message == "Init") {
        Init();
    } else if (message == "GoDie") {
        GoDie();
    } else if (message == "Pause" || message == "Begin") {
        if (Particles) Particles->playing = message == "Begin";
    } else if (message == "ToggleCurrentPageRecord") {
        ToggleCurrentPageRecord();
    } else if (message == "savePoints") {
        savePoints(std::any_cast<int>(argument));
    } else {
        return false;
    }
    return true;
}

void PPTDrawLineController::Init() {
    if (presenting()) return;
    dls.clear();
    const std::string path = page_file(PPTController::pageNum, kFileName);
    DebugLog::DebugLogInfo("DrawLine:" + path);
    guarded("reading the pen's strokes", [&] {
        if (!fs::exists(path)) return;
        // Parsed in full before `dls` is filled, so a file that cannot be read leaves the queue
        // empty and the page without strokes.
        const auto samples = DrawLineDoc::parse(read_text_file(path)).recordDrawLines;
        dls.assign(samples.begin(), samples.end());
    });
    DebugLog::DebugLogInfo(dls.empty() ? "DrawLine:False" : "DrawLine:True");
    DebugLog::DebugLogInfo(fmt::format("DrawLine:{}", dls.size()));
}

void PPTDrawLineController::GoDie() {
    // Back at 0, `update` no longer finds the old page's remaining samples due. A presenter's time
    // is kept, as `ClearAllLine` may stamp a recorded clear with it.
    if (!presenting()) slideTime = 0;
    ClearAllLine();
}

void PPTDrawLineController::update() {
    if (PPTGlobal::pptStatus != PPTStatus::play) return;
    if (presenting()) return follow_mouse();
    // Takes each sample that is due, in order, so a slow frame loses no points. With samples at
    // 0.10, 0.12 and 0.14 and a time of 0.13, two are drawn and the third waits. The comparison is
    // strict: a sample at 0 waits until the clock has moved.
    for (; !dls.empty() && dls.front().t < slideTime; dls.pop_front()) {
        if (dls.front().isnew && Particles) Particles->node().destroy_after(kReplacedSparks);
        drawLine(dls.front());
    }
}

template <class Mark>
Mark& PPTDrawLineController::add_mark(const char* name) {
    Node& mark = node().add_child(name);
    currentLines.emplace_back(mark);
    return mark.add<Mark>();
}

void PPTDrawLineController::drawLine(const DrawLineRecordItem& sample) {
    if (sample.isClear) return ClearAllLine();
    if (sample.nl) {
        // A sample that is not new extends the present line. Without a line, as after a clear, it
        // draws nothing.
        if (sample.isnew) line = add_mark<PenLine>("NormalLine_1");
        if (line) line->add_point(sample.pos);
    }
    if (sample.pl) {
        if (sample.isnew) Particles = add_mark<SparkTrail>("ParticleDrawLine_1");
        if (!Particles) return;
        Particles->playing = true;
        Particles->move_to(sample.pos);
    }
}

void PPTDrawLineController::ClearAllLine() {
    // Set ahead of the early return, so that the next sample opens a stroke even if there was
    // nothing to remove.
    isNewLine = true;
    if (currentLines.empty()) return;
    for (Node* mark : std::exchange(currentLines, {})) {
        // A trail may have been destroyed by its own timer by now, which leaves an empty handle in
        // the list.
        if (mark) mark->destroy_now();
    }
    // Reached when there were marks to remove, so clearing an empty page adds no sample to the
    // recording.
    if (isPageRecording) recordDrawLines.push_back({.t = slideTime, .isnew = true, .isClear = true});
}

// The presenter's pen

bool PPTDrawLineController::double_clicked() {
    // `since_click_` is empty, or holds the seconds since a first press. A press at 0.2 seconds
    // completes the pair and empties it, so a third press begins a new pair; one at 0.4 finds it
    // already reset and counts as a first press.
    if (since_click_) *since_click_ += frame_clock().delta;
    if (since_click_ && *since_click_ > kDoubleClick) since_click_.reset();
    if (!input().button_pressed(kRightButton)) return false;
    const bool second = since_click_.has_value();
    since_click_ = second ? std::nullopt : std::optional(0.f);
    return second;
}

void PPTDrawLineController::follow_mouse() {
    if (double_clicked()) return ClearAllLine();
    const bool held = input().button_held(kRightButton);
    if (held && !input().button_held(kLeftButton)) {
        const Rect stage = stage_area();
        const Sample sample{.t = slideTime,
                            .pos = glm::round((input().pointer() - stage.min()) / stage.size() * kPenFrame),
                            .nl = PPTController::isDrawNLEnable,
                            .pl = PPTController::isDrawPLEnable,
                            .isnew = std::exchange(isNewLine, false)};
        if (isPageRecording) recordDrawLines.push_back(sample);
        drawLine(sample);
    } else if (held || input().button_released(kRightButton)) {
        isNewLine = true;
        line = nullptr;
        if (SparkTrail* sparks = std::exchange(Particles, nullptr)) {
            sparks->node().set_active(false);
            sparks->node().destroy_after(kReleasedSparks);
        }
    }
}

void PPTDrawLineController::ToggleCurrentPageRecord() {
    DebugLog::DebugLogInfo("ToggleCurrentPageRecord: pptDraw");
    isPageRecording = !isPageRecording;
    if (!isPageRecording) return;
    recordDrawLines.clear();
    slideTime = 0;  // a recording starts its page again
}

void PPTDrawLineController::savePoints(int pn) {
    // Goes before the writing: while a recording runs and marks are on the page, it adds a last
    // clear, which belongs in the file.
    ClearAllLine();
    DebugLog::DebugLogInfo(fmt::format("savePoints:{}", pn));
    const std::string path = page_file(pn, kFileName);
    if (fs::exists(path))
        keep_aside(path, page_file(pn, PublicTools::getTime("yyyy_MM_dd_HH_mm_ss") + "_" + kFileName));
    write_file(path, DrawLineDoc{recordDrawLines}.xml());
    DebugLog::DebugLogInfo("savePoints:" + path);
    recordDrawLines.clear();
}

void PPTDrawLineController::isClear(Node& rubberButton) {
    const auto is_dot = [](const Node* mark) {
        const PenLine* drawn = mark ? mark->get<PenLine>() : nullptr;
        // A line is a dot if no two neighbouring points differ: (5, 5), (5, 5) is one, (5, 5), (6,
        // 5) is not. A spark trail has no `PenLine` and so never counts as a dot.
        return drawn && std::ranges::adjacent_find(drawn->points(), std::not_equal_to()) == drawn->points().end();
    };
    if (currentLines.size() > 1 || (currentLines.size() == 1 && !is_dot(currentLines[0]))) return;
    ClearAllLine();
    rubberButton.set_active(false);
}

}  // namespace tamri
