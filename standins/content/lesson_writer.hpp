#pragma once

#include <pugixml.hpp>

#include "content/content.hpp"

// Writes lessons as an authoring tool would, with none of the player's code. Places are pixels of a page of
// kLessonPage, from its top left corner; times are seconds since the page was entered.
namespace tamri::content {

inline constexpr Vec2 kLessonPage{1920, 1080};

/// Where and when an element is on its page.
struct Placing {
    Vec2 corner{0};
    Vec2 size = kLessonPage;
    float appear = 0;
    float end = 1e4f;  ///< by default it stays
};

struct LessonQuestion {
    std::string text;
    /// With whether each is right. A single one makes the text a statement, which is true or not.
    std::vector<std::pair<std::string, bool>> answers;
};

/// What the teacher did with a model.
struct ModelRecord {
    struct Operation {
        float time;
        std::string action;  ///< "Choose", "Hide" and so on
        std::string parameter;
    };
    Vec3 pivot{0};
    float yaw = 0;
    float distance = 0;
    std::vector<Operation> operations;
};

/// One page. Each function that adds an element gives its shape, for `step`.
class LessonPage {
public:
    int background(const Image& picture, Placing placing = {});
    /// In the picture's own size.
    int image(const Image& picture, Vec2 corner, float appear = 0, float end = Placing().end);
    int video(Bytes mp4, Placing placing, bool loop = false, bool with_sound = false);
    int audio(Bytes mp3, float appear = 0, float end = Placing().end);
    /// The height is that of one answer.
    int question(const LessonQuestion& question, Placing placing);
    int model(const std::string& content_id, Placing placing, const ModelRecord* record = nullptr);

    /// A stroke of the pen, drawn evenly from `start` on.
    void stroke(const std::vector<Vec2>& points, float start, float duration, bool sparks = false);
    void clear_strokes(float time);
    /// A step for the presenter: "entr", "exit", "emph" or "mediacall". With a `wait` it needs no click.
    void step(int shape, const std::string& action, std::optional<float> wait = {}, const std::string& call = "play");

    void set_duration(float seconds);
    /// The page's files, under its folder's name.
    Files files() const;

private:
    friend class LessonWriter;
    LessonPage(pugi::xml_node slide, int number) : slide_(slide), number_(number) {}
    void turn_times_into_steps();
    pugi::xml_node add_element(const std::string& kind, const Placing& placing, const char* suffix, Bytes file);

    pugi::xml_node slide_;
    int number_;
    int shapes_ = 0;
    int steps_ = 0;
    Files files_;
    std::string pen_samples_;
};

class LessonWriter {
public:
    explicit LessonWriter(const std::string& name);

    LessonPage& add_page(const std::string& name, float duration = 0);

    std::string document() const;
    /// What a server holds: "control.xml", and an archive for each page.
    Files served_files() const;
    /// The lesson's folder with the document under that name, as a package holds it.
    Files folder(const std::string& document_name) const;
    /// Makes it a lesson for the presenter, which nobody has recorded yet: what came at a time now comes with a step.
    /// Of the narration only a page's single clip is kept, as the teacher will do the talking.
    void turn_times_into_steps();

private:
    pugi::xml_document document_;
    std::vector<std::unique_ptr<LessonPage>> pages_;
};

}  // namespace tamri::content
