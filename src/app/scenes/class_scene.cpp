// The class room: the list of classes, registration, joining, and a class's own page.
#include "app/scenes/page_pieces.hpp"
#include "app/scenes/scenes.hpp"
#include "engine/scene/scenes.hpp"
#include "teaching/class_room/class_panel.hpp"
#include "teaching/class_room/qr_scan.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
using ui::Align;
using ui::Emphasis;
namespace anchor = ui::anchor;

/// The back key closes what lies on top, and in the end asks whether to leave.
class BackKey : public Component {
public:
    // One press closes one layer. The scanner comes first because it opens from the join form,
    // which stays active beneath it; testing the form first would close the wrong one. With none
    // of these open, a visible class page goes back, and otherwise the room is asked to exit, as
    // the back button of the registration page does too. The room and the scanner must sit on the
    // same node as this component.
    void update() override {
        if (!input().key_pressed(Key::Escape) && !input().key_pressed(Key::Home)) return;
        auto& room = node().require<ClassPanelControll>();
        auto& scan = node().require<QRCode>();
        if (scan.QrScanPanel->active()) return scan.hideQrScanPanel();
        for (Node* window : {room.addClassPanel, room.RegisterInfoPanel}) {
            if (window->active()) return window->set_active(false);
        }
        room.TheClassPanel->active() ? room.backButton() : room.ExitButton();
    }
};

/// Shows the scan's interval.
class IntervalLabel : public Component {
public:
    explicit IntervalLabel(QRCode& scan) : scan_(scan) {}
    // Reads the interval on each update, so the two buttons that change it need not tell the
    // label. An interval of 1.5 shows as "Reads every 1.5 s".
    void late_update() override {
        const float interval = scan_->m_delayTime;
        node().require<ui::Label>().set_text(
            {fmt::format("每 {:.1f} 秒识别一次", interval), fmt::format("Reads every {:.1f} s", interval)});
    }

private:
    Handle<QRCode> scan_;
};

// The start page of the room. It is the only page here that is not hidden after it is built, so it
// shows until the room opens another. Its class entries are made later through `originObject`.
void build_class_list(Node& canvas, ClassPanelControll& room) {
    const ui::Window page = ui::page(canvas, "ClassList", {"我的班级", "My classes"}, [&] { room.ExitButton(); });
    Node& header = *page.title.node().parent();
    ui::icon_button(header, "RefreshButton", {"refresh"}, [&] { room.refeshClass(); });
    ui::text_button(
        header, "AddClassButton", {"add", {"加入", "Join"}}, [&] { room.switchAddClassPanel(); }, Emphasis::Primary);
    room.no_classes_hint =
        add_hint(page.body, "NoClasses", "school",
                 {"加入班级后，可以在这里做作业、查成绩", "Your classes, homework and grades show here"});
    room.parentTransForm = add_list(page.body, "Classes");
    room.originObject = [](Node& list) -> Node& {
        return add_entry(list, "Class", {"school"}, {}, {"ClassName", "TeacherName"});
    };
}

void build_class_page(Node& canvas, ClassPanelControll& room) {
    const ui::Window page = ui::page(canvas, "TheClassPanel", {}, [&] { room.backButton(); });
    room.TheClassPanel = page.root.hidden();
    // The title is built empty, and the room keeps it to write in the name of the class that is
    // opened. One page thus serves all classes.
    room.ClassNameText = page.title;
    Node& list = add_list(page.body, "Activities");
    // Used only while this function runs, so it may hold the local `list` by reference. The
    // actions passed to it live on in the buttons and therefore use only `room`.
    const auto add = [&](const std::string& name, const ui::Face& face, ui::Phrase note, const ui::Action& action) {
        add_entry(list, name, face, std::move(note), {"Heading", "Note"}, action);
    };
    add("HomeworkButton", {"assignment", {"班级作业", "Homework"}},
        {"在期限内完成，成绩自动提交", "Finish a paper in time to hand in its score"}, [&] { room.startPractice(); });
    add("WrongQuestionsButton", {"replay", {"错题练习", "Wrong questions"}},
        {"重做作业中答错的题目", "Try again what you missed"}, [&] { room.enterErrorColl(); });
    add("GradesButton", {"assessment", {"我的成绩", "Grades"}}, {"已提交作业的得分", "The scores that you handed in"},
        [&] { room.querryReportCards(); });
}

// The texts grow and so push the score to the right edge. All three labels start empty, and a row
// reaches them by their node names, so those have to stay in step with the code that fills a row.
Node& grade_row(Node& list) {
    const auto row = ui::row(list, "Grade").pad(kPadding).gap(kPadding).surface(kRaised, kSmallRadius);
    const auto texts = ui::column(row, "Texts").gap(kTightGap).grow();
    ui::label(texts, "ReportName", {}, {.bold = true, .rich = false});
    ui::label(texts, "time", {}, kNoteStyle);
    ui::label(row, "Text", {}, {.size = kHeadlineSize, .color = kAccentText, .bold = true, .max_lines = 1});
    return row;
}

void build_grades_page(Node& canvas, ClassPanelControll& room) {
    const ui::Window page = ui::page(canvas, "ReportCards", {"我的成绩", "Grades"}, [&] { room.backButton(); });
    room.reportCards = page.root.hidden();
    room.no_grades_hint = add_hint(page.body, "NoGrades", "assessment", {"暂无成绩", "No grades to show"});
    room.reportParentTransForm = add_list(page.body, "Grades");
    room.originReportItem = grade_row;
}

// Registration takes two steps: the page lists the schools, and "Next" opens a dialog over it for
// the personal details. "Back" hides only the dialog, so the chosen school and the typed text stay
// as they were.
void build_registration(Node& canvas, ClassPanelControll& room) {
    const ui::Window page =
        ui::page(canvas, "RegisterPanel", {"学生注册", "Register as a student"}, [&] { room.ExitButton(); });
    room.RegisterPanel = page.root.hidden();
    Node& schools = add_list(page.body, "Schools");
    ui::label(schools, "T1", {"选择你的学校", "Choose your school"}, kNoteStyle).pad(kGap);
    room.schoolListParent = schools;
    // The group sits on the list and must be stored before the first school is added, because the
    // builder below reads `room.tg` for each toggle that it makes. Sharing one group is what ties
    // the schools into a single choice.
    room.tg = schools.add<ui::ToggleGroup>();
    room.schoolListOrigin = [&room](Node& list) -> Node& {
        return ui::toggle(list, "School", {}, room.tg).pad(kMargin);
    };
    ui::text_button(
        page.body, "RegisterNext", {.caption = {"下一步", "Next"}}, [&] { room.RegisterInfoPanel->set_active(true); },
        Emphasis::Primary)
        .height(kIconButtonSize.y);

    const ui::Window form = ui::dialog(canvas, "RegisterInfoPanel", {"基本信息", "About you"});
    room.RegisterInfoPanel = form.root.hidden();
    // The fields are held by position: name, student number, gender. Reordering them here changes
    // what each position means.
    room.RegisterParams = {ui::field(form.body, "name", {"姓名", "Name"}),
                           ui::field(form.body, "no", {"学号", "Student number"}),
                           ui::field(form.body, "gender", {"性别", "Gender"})};
    ui::text_button(form.actions, "RegisterCancel", {.caption = {"上一步", "Back"}},
                    [&] { room.RegisterInfoPanel->set_active(false); });
    ui::text_button(
        form.actions, "RegisterConfirm", {.caption = {"注册", "Register"}}, [&] { room.registerEnsure(); },
        Emphasis::Primary);
}

// Joining takes two steps. "Find" looks up the typed code through `addClass`, and the row with the
// class and its "Join" button stays hidden until the room shows it; "Join" then calls
// `EnsureAddClass`. The scan button leaves this form open, so the learner comes back to it.
void build_join_form(Node& canvas, ClassPanelControll& room, QRCode& scan) {
    const ui::Window form = ui::dialog(canvas, "AddClassPanel", {"加入班级", "Join a class"});
    room.addClassPanel = form.root.hidden();
    ui::label(form.body, "JoinPrompt", {"输入老师给的班课码，或扫描二维码", "Type the class code, or scan its QR code"},
              kNoteStyle);
    const auto entry = ui::row(form.body, "Entry");
    room.inputClassId = ui::field(entry, "ClassCode", {"班课码", "Class code"}).grow();
    ui::icon_button(entry, "ScanButton", {"center_focus_weak", {"扫码", "Scan"}}, [&] { scan.showQrScanPanel(); });

    const auto found = ui::row(form.body, "ShowClassPanel").pad(kMargin).surface(kSelected, kSmallRadius);
    room.classInfoShowText = ui::label(found, "ClassInfo", {}, {.rich = false}).grow();
    ui::text_button(
        found, "JoinButton", {"check", {"加入", "Join"}}, [&] { room.EnsureAddClass(); }, Emphasis::Primary);
    room.showClassPanel = found.hidden();
    // "Join" sends the code as it stands, so it must not stay beside the class of another code.
    room.listen(room.inputClassId->changed, [&](const std::string&) { room.showClassPanel->set_active(false); });

    ui::text_button(form.actions, "AddClassCancel", {.caption = {"取消", "Cancel"}},
                    [&] { room.switchAddClassPanel(); });
    ui::text_button(
        form.actions, "FindClassButton", {.caption = {"查找班级", "Find"}}, [&] { room.addClass(); },
        Emphasis::Primary);
}

void build_scan_page(Node& canvas, QRCode& scan) {
    constexpr float kAreaSize = 620, kLineThickness = 6;
    const ui::Window page =
        ui::page(canvas, "QrScanPanel", {"扫码加入", "Scan a class code"}, [&] { scan.hideQrScanPanel(); });
    scan.QrScanPanel = page.root.hidden();
    const auto middle = ui::column(page.body, "Scan").grow().gap(kMargin).align(Align::Centre, Align::Centre);

    const auto area = ui::group(middle, "ScanArea").size(kAreaSize, kAreaSize).surface(colors::kBlack, 0);
    // The camera picture is scaled to cover the square, so its longer side can reach past the
    // edge; clipping keeps it inside. A 4:3 picture that is 620 high would be about 827 wide.
    area.box().set_clips(true);
    scan.m_cameraTexture = ui::picture(area, "CameraPicture", nullptr, ui::Picture::Fit::Cover).fill();
    // Anchored to both upper corners, the line spans the full width and starts at the top edge.
    // The scanner keeps a handle to it.
    scan.Line = ui::panel(area, "Line", kAccent).span(anchor::kTopLeft, anchor::kTopRight).height(kLineThickness);
    ui::panel(area, "Frame", kAccent).fill()->set_style({.outline = kLineThickness});

    ui::label(middle, "ScanPrompt", {"将二维码放入框内", "Hold the QR code inside the frame"});
    const auto pace = ui::row(middle, "Pace").gap(kMargin);
    // "Sooner" passes false and "later" passes true, so the flag says whether the interval should
    // grow.
    ui::icon_button(pace, "ScanSooner", {"remove"}, [&] { scan.addTime(false); });
    ui::label(pace, "ScanInterval", {}, kNoteStyle).node().add<IntervalLabel>(scan);
    ui::icon_button(pace, "ScanLater", {"add"}, [&] { scan.addTime(true); });
}

/// It takes no input, so that a slow service never keeps the learner from leaving.
void build_message(Node& canvas, ClassPanelControll& room) {
    constexpr float kWidest = 960, kTallest = 400, kUprightLift = 240;
    const auto note = ui::row(canvas, "MessagePanel")
                          .pad(ui::Insets::sides(kPadding, kMargin))
                          .max_size(kWidest, kTallest)
                          .surface(kPopup);
    note.box().set_takes_input(false);
    // The handler runs again after this function has returned, so it holds the widget by value.
    // The note sits one margin above the lower edge on a wide screen and 240 units up on an
    // upright one.
    ui::on_screen_shape(note, [note](bool wide) { note.at(anchor::kBottom, {0, wide ? kMargin : kUprightLift}); });
    room.message = ui::label(note, "Message", {}, {.align = Align::Centre, .rich = false}).grow();
    room.messagePanel = note.hidden();
}

// The room, the scanner and the back key share the camera's node, since the back key looks up the
// other two there. The order of the build calls is also the stacking order, later ones on top: the
// scanner must come after the join form that opens it, the message after all pages, and the
// question about leaving last, so that nothing covers it.
void build_class_scene() {
    Node& eye = make_node("Main Camera");
    eye.set_tag(Camera::kMainTag);
    auto& camera = eye.add<Camera>();
    // With no layers to draw, this camera supplies just the backdrop behind the canvas.
    camera.layers = 0;
    camera.backdrop = kBackdrop;
    auto& room = eye.add<ClassPanelControll>();
    auto& scan = eye.add<QRCode>();
    eye.add<BackKey>();

    Node& canvas = ui::canvas("ClassCanvas");
    build_class_list(canvas, room);
    build_class_page(canvas, room);
    build_grades_page(canvas, room);
    build_registration(canvas, room);
    build_join_form(canvas, room, scan);
    build_scan_page(canvas, scan);
    build_message(canvas, room);
    room.quitAppPanel = add_confirmation(
        canvas, "QuitPanel",
        {{"退出", "Leave"}, {"确定要退出我的班级吗？", "Do you want to leave your classes?"}, {"退出", "Leave"}},
        [&] { room.ExitChoice(false); }, [&] { room.ExitChoice(true); });
}

}  // namespace

// Only registers the builder under its name; nothing is built until the scene "MyClass" is opened.
void define_class_scene() {
    scenes().define("MyClass", build_class_scene);
}

}  // namespace tamri
