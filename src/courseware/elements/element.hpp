#pragma once

#include "courseware/document.hpp"
#include "courseware/stage.hpp"
#include "engine/scene/node.hpp"

namespace pugi {
class xml_node;
}

namespace tamri {

/// Plays one element of a page. The driver reaches it by messages that are named like its operations.
///
/// `InitCompent` comes once. Then, each time that the page is shown: `Init`, a `Do` for every tick with any number of
/// `Pause` and `Begin` between them, and `GoDie`. An element's record belongs to the pool, and outlives its controller.
class BaseController : public Component {
public:
    int pageNum = 1;
    int lastAniId = -1;  ///< the emphasis step that is running
    int AniIndex = 0;    ///< the next step of the element's own list

    virtual void InitCompent(int page) = 0;
    virtual void Init() { AniIndex = 0; }
    virtual void Do(float slideTime) = 0;
    virtual void Pause() = 0;
    virtual void Begin() = 0;
    virtual void GoDie(float slideTime) = 0;
    /// Makes the node cover the place of `geometry` on the page.
    virtual void InitRect(ElementBaseClass geometry);

    virtual void DoAnimation(const PPTAnimation& /*ani*/) {}
    /// Before the presenter saves a page: puts the element's steps in order.
    virtual void DoSort() {}
    /// After that: writes the element's recorded times into the page's "Slide" element.
    virtual void QuicklyComeIntoBowl(const pugi::xml_node& /*page*/) {}

    /// The arguments are an int, a float, a PPTAnimation or a pugi::xml_node, as above.
    bool receive(std::string_view message, const std::any& argument) override;

    /// Only the geometry.
    static ElementBaseClass copy(const ElementBaseClass& target);
    /// From the top left corner to the centre, measured from the page's centre with y up.
    static ElementBaseClass& transXY(ElementBaseClass& t);
    /// From design pixels to those of the screen.
    static ElementBaseClass& transWH(ElementBaseClass& t);
    /// Sorts the steps by `id`, and numbers them from 0.
    static void sortAniList(ElementBaseClass& t);

protected:
    /// Runs the element's steps whose time has passed.
    void runAni(const ElementBaseClass& ebc, float slidetime);

    /// Whether a step is for this element. While presenting, only those of its shape are; they count as executed, and
    /// an entry or exit becomes the element's appear or end time.
    static bool take_step(ElementBaseClass& element, const PPTAnimation& ani);
    /// While presenting, keeps a step in the element's list, once, with the time at which it last ran.
    static void record_step(ElementBaseClass& element, const PPTAnimation& ani);
    static void log_step(const PPTAnimation& ani);

    /// What is left of an element's attributes when its times are written.
    enum class Attributes { AllButShape, TimesAndFile };
    /// Writes the element's times into its node, which lies at `path` ("Images/Image") in `page`. One that never ended
    /// lasts as long as the page.
    static void write_times(const pugi::xml_node& page, std::string_view path, ElementBaseClass& element,
                            Attributes kept = Attributes::AllButShape);
};

}  // namespace tamri
