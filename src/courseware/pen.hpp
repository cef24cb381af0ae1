#pragma once

#include <deque>

#include "courseware/pen_marks.hpp"

namespace tamri {

/// One sample of the pen, or the removal of all strokes.
struct DrawLineRecordItem {
    float t = 0;
    Vec2 pos{0};  ///< in kPenFrame
    bool nl = false, pl = false;
    bool isnew = false;
    bool isClear = false;

    bool operator==(const DrawLineRecordItem&) const = default;
};

/// A page's file "DrawLine.rec". In the file a sample has only those flags that differ from the last one's.
struct DrawLineDoc {
    std::vector<DrawLineRecordItem> recordDrawLines;

    /// Throws Error for malformed XML. A sample that does not parse is logged and left out.
    static DrawLineDoc parse(std::string_view xml);
    std::string xml() const;
};

/// The pen over the pages. The presenter draws with the right mouse button and records the strokes; the timed player
/// draws them again at their times. It sits on a node that covers the page, and gets the same messages as an element.
class PPTDrawLineController : public Component {
public:
    static inline Handle<PPTDrawLineController> instance;

    std::vector<Handle<Node>> currentLines;
    bool isPageRecording = false;

    void Init();
    void GoDie();
    void ClearAllLine();

    void ToggleCurrentPageRecord();
    /// Writes what was recorded as the strokes of page `pn`. An earlier file is kept under a dated name.
    void savePoints(int pn);
    /// Hides the eraser if there is nothing to erase but a dot, which goes too.
    void isClear(Node& rubberButton);

    void awake() override { instance = this; }
    void update() override;
    bool receive(std::string_view message, const std::any& argument) override;

private:
    void follow_mouse();
    bool double_clicked();
    void drawLine(const DrawLineRecordItem& sample);
    template <class Mark>
    Mark& add_mark(const char* name);

    Handle<PenLine> line;
    Handle<SparkTrail> Particles;
    bool isNewLine = true;
    float slideTime = 0;
    std::deque<DrawLineRecordItem> dls;  ///< still to be drawn
    std::vector<DrawLineRecordItem> recordDrawLines;
    std::optional<float> since_click_;
};

}  // namespace tamri
