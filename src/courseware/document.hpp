#pragma once

#include <optional>
#include <string>
#include <vector>

// The control document of a lesson, and the documents of its questions. Times are seconds since the page was entered;
// places are design pixels from the page's top left corner.
namespace tamri {

enum class PPTAction { changeSlide, entr, exit, emph, mediacall };
enum class PPTActionType { Clicked, noClick };
enum class PPTCall { play, togglePause, stop };

/// One step of a page's animation.
struct PPTAnimation {
    int id = 0;       ///< its place in the order
    int shapeId = 0;  ///< the element on which it acts
    PPTAction action = PPTAction::changeSlide;
    PPTActionType type = PPTActionType::Clicked;
    float waittime = 0;  ///< before a `noClick` step runs
    float playfrom = 0;  ///< where a medium starts; 0 for where it stands
    PPTCall call = PPTCall::play;
    float slideTime = 0;  ///< when it runs; the presenter stamps it

    /// Not stored. In an element's list: the `id` of the page's step that it records, which outlasts renumbering.
    std::optional<int> recorded_step;

    /// By `id`: -1, 0 or 1.
    int CompareTo(const PPTAnimation* other) const;
    bool operator==(const PPTAnimation&) const = default;
};

/// What every element of a page has.
struct ElementBaseClass {
    int shapeId = 0;
    std::vector<PPTAnimation> aniList;
    int id = 0;  ///< among the page's elements of its kind
    float appearTime = 0;
    float endTime = 0;
    std::string fileName;  ///< in the page's folder
    float x = 0, y = 0, w = 0, h = 0;

    bool isEnd = false;  ///< not stored

    /// By `appearTime`: -1, 0 or 1.
    int CompareTo(const ElementBaseClass* other) const;
    bool operator==(const ElementBaseClass&) const = default;
};

struct BackGroundElement : ElementBaseClass {};
struct ImageElement : ElementBaseClass {};
struct AudioElement : ElementBaseClass {};

struct VideoElement : ElementBaseClass {
    bool isPlayAudio = false;
    bool isLoop = false;
};

/// A drawn shape. It is carried along, and never shown.
struct PaintPenElement : ElementBaseClass {
    std::string type;  ///< "LINE" or "ELLIPSE"
};

struct ModelElement : ElementBaseClass {
    std::string modelId;
    std::string NewmodelId;

    /// The content whose structures the page shows.
    const std::string& scope() const { return NewmodelId.empty() ? modelId : NewmodelId; }
};

struct Answer {
    std::string content;
    std::string picture;
    std::string isAnswer;  ///< exactly "True" for a right one
};

/// A question.
struct Vqa {
    /// The `type` of a statement, whose one answer says whether it is true.
    static constexpr int kYesOrNo = 1;

    std::string id;
    std::string content;
    int type = 0;
    std::string picture;
    std::vector<Answer> answers;
};

/// A question's file.
struct VqaRoot {
    std::optional<Vqa> vqa;
};

struct VqaElement : ElementBaseClass {
    std::string style = "default";  ///< no other is shown
    std::optional<Vqa> vqa;
};

/// One page.
struct Slide {
    std::string slideName;
    int pageNum = 0;  ///< from 1; it names the page's folder
    float totalTime = 0;
    std::vector<BackGroundElement> bgs;
    std::vector<VideoElement> videos;
    std::vector<AudioElement> audios;
    std::vector<VqaElement> vqas;
    std::vector<ImageElement> ies;
    std::optional<ModelElement> me;
    std::vector<PaintPenElement> ppes;
    std::vector<PPTAnimation> anis;  ///< the presenter's steps
};

/// A lesson.
struct SlideDoc {
    std::string name;
    float width = 0;
    float height = 0;
    std::string createTime;
    std::vector<Slide> slides;
};

/// These throw Error for malformed XML, another root, or a value that does not parse.
SlideDoc parse_lesson(std::string_view xml);
VqaRoot parse_question(std::string_view xml);
/// A whole file, with its declaration. Empty lists are left out.
std::string lesson_xml(const SlideDoc& lesson);

/// Where a file of a page of the open lesson lies. Throws Error for a name that leads out of the page's folder.
std::string page_file(int pageNum, std::string_view fileName);
/// Where the open lesson has its old package, if it has one; and the password of that, or "".
std::string old_package_data();
std::string old_package_password();

/// Gives the elements of `page` the times and the lists of steps that they have in `as_opened`, an earlier copy of it.
void restore_element_times(Slide& page, const Slide& as_opened);

/// Moves a file that is about to be written anew to `aside`, a dated name, so that it is kept. When that name is taken,
/// by a file put aside within the same second, the first free one with "_2", "_3" and so on before the suffix is used.
/// Throws std::filesystem::filesystem_error.
void keep_aside(const std::string& file, const std::string& aside);

}  // namespace tamri
