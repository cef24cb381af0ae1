/*
 * Feeds lesson documents to their readers, and whole lessons to a running viewer. Both targets
 * start from the same small lesson, built in memory by small_lesson and reduced to its documents
 * by documents_of. LessonDocument tries one document on every reader and reads the written form
 * again. PlayedLesson inherits its words, joins all the documents into one input, puts them back
 * into the lesson's folder and plays the result. There the order of the documents must agree
 * between seeds and names_, which holds because both come from the same sorted map.
 */
#include "content/lesson_writer.hpp"
#include "core/global_state.hpp"
#include "courseware/document.hpp"
#include "courseware/model_record.hpp"
#include "courseware/pen.hpp"
#include "data/xml.hpp"
#include "engine/base/text.hpp"
#include "engine/media/encoding.hpp"
#include "fuzz/viewer.hpp"

namespace tamri::fuzz {
namespace {

constexpr const char* kControl = "control.xml";

/// One page with an element of every kind.
content::Files small_lesson() {
    const content::ModelRecord record{.distance = 3,
                                      .operations = {{0.1f, "Choose", "Femur_L"},
                                                     {0.1f, "Fade", "Femur_L"},
                                                     {0.2f, "cpRot", "(10,20,0)"},
                                                     {0.2f, "camPos", "(0,0,4)"},
                                                     {0.3f, "ChangeLayer", "1"},
                                                     {0.3f, "Splite", "Femur_L"},
                                                     {0.4f, "reset", ""}}};
    content::LessonWriter lesson("Small");
    content::LessonPage& page = lesson.add_page("Page", 1);
    page.background(Image(4, 4, colors::kBlue));
    page.step(page.image(Image(4, 4, colors::kRed), {10, 10}, 0.1f, 0.4f), "entr", 0.1f);
    page.audio(encode_sound({.rate = 8000, .values = std::vector<std::int16_t>(4000)}, SoundFormat::Wav), 0.1f);
    page.video(encode_mp4({16, 16, 10, 5, [](int) { return Image(16, 16, colors::kGreen); }}), {{0, 0}, {160, 90}});
    page.model(Viewer::kSkeleton, {{900, 0}, {900, 900}}, &record);
    page.question({"Which?", {{"This", true}, {"That", false}}}, {{300, 200}, {1300, 90}, 0.6f});
    page.stroke({{0, 0}, {50, 90}, {200, 10}}, 0, 0.2f);
    page.stroke({{10, 10}, {500, 900}}, 0.2f, 0.2f, true);
    page.clear_strokes(0.5f);
    return lesson.folder(kControl);
}

/// The documents among a lesson's files, by their paths.
std::map<std::string, std::string> documents_of(const content::Files& files) {
    // A document is told by its first byte, so pictures and sound stay out. The map sorts by path,
    // and PlayedLesson relies on that order to match each part of an input with its name.
    std::map<std::string, std::string> documents;
    for (const auto& [name, bytes] : files) {
        if (as_text(bytes).starts_with('<')) documents[name] = as_text(bytes);
    }
    return documents;
}

/// An input is a document, for each of the readers. The presenter writes what it has read, which must be readable too.
class LessonDocument : public Target {
public:
    Texts seeds() override {
        Texts seeds;
        for (const auto& [name, document] : documents_of(small_lesson())) seeds.push_back(document);
        return seeds;
    }

    Texts words() const override {
        Texts words{"exit", "emph", "mediacall", "togglePause", "stop", "Clicked", "../", "&#0;", "<![CDATA[", "]]>"};
        // Takes the actions from 0 up to and including cancleSelect; one numbered after it would
        // be left out.
        for (int action = 0; action <= static_cast<int>(RecordAction::cancleSelect); ++action) {
            words.push_back(action_name(static_cast<RecordAction>(action)));
        }
        return words;
    }

    void run(const std::string& input) override {
        std::string written;
        // Only the first reading stands inside accepts, since an arbitrary input may be refused.
        // The second reading stands outside, so an exception from it leaves run and counts as a
        // failure: what the presenter wrote must be readable.
        if (accepts([&] { written = lesson_xml(parse_lesson(input)); })) parse_lesson(written);
        if (accepts([&] { written = model_record_text(parse_model_record(input)); })) parse_model_record(written);
        if (accepts([&] { written = DrawLineDoc::parse(input).xml(); })) DrawLineDoc::parse(written);
        accepts([&] { parse_question(input); });
    }
};

/// An input is all the documents of a lesson, which is played if each of them is XML.
class PlayedLesson : public LessonDocument {
public:
    PlayedLesson() {
        // The id and version match the folder name Small_1. All files are written here once, media
        // included, because run replaces only the documents.
        record_.update({{"app_id", "Small"}, {"app_version", "1"}});
        const content::Files files = small_lesson();
        for (const auto& [name, bytes] : files) write_file(folder_ + name, bytes);
        for (const auto& [name, document] : documents_of(files)) names_.push_back(name);
    }

    // The separator is a single character with no terminator after it, hence the explicit length
    // of 1.
    Texts seeds() override { return {join(LessonDocument::seeds(), {&kSeparator, 1})}; }

    void run(const std::string& input) override {
        const Texts documents = split(input, kSeparator);
        // An input must hold exactly one part for each name: with three names, two separators. Any
        // other count is dropped, since the parts could not be matched to files.
        if (documents.size() != names_.size()) return;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            const auto parse = [&] {
                names_[i] == kControl ? void(parse_lesson(documents[i])) : void(parse_xml(documents[i]));
            };
            // Any refused document ends the run before the viewer is touched. A run that gets past
            // this loop has rewritten every document, so nothing from an earlier input is played.
            if (!accepts(parse)) return;
            write_file(folder_ + names_[i], documents[i]);
        }
        viewer_.open(record_);
        viewer_.frames(kFramesToQuestion);
        // The length of the input picks the button, so the same input taps the same one again if
        // the same buttons are shown.
        viewer_.tap_button(input.size());
        viewer_.frames(kFramesToEnd);
    }

private:
    // XML 1.0 does not allow a form feed, so a well-formed document cannot contain the separator.
    static constexpr char kSeparator = '\f';
    // The viewer's frames last 0.1 seconds, so these are 1.6 seconds before the tap and 0.6 after
    // it.
    static constexpr int kFramesToQuestion = 16, kFramesToEnd = 6;

    Viewer viewer_;
    // The order of these members matters: record_ is copied out of viewer_, which must be built
    // first. Being a copy, it can take another id without changing the viewer's own records.
    Json record_ = viewer_.record("ML0100001");
    std::string folder_ = PublicClass::LumeoPlayer_path + "Small_1/";
    Texts names_;
};

}  // namespace

std::unique_ptr<Target> lesson_target() {
    return std::make_unique<LessonDocument>();
}

std::unique_ptr<Target> played_lesson_target() {
    return std::make_unique<PlayedLesson>();
}

}  // namespace tamri::fuzz
