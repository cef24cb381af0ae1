#pragma once

#include "engine/ui/controls.hpp"
#include "teaching/exam/exam_state.hpp"
#include "teaching/exam_service.hpp"

namespace tamri {

/// The class room: a member registers as a student, joins classes, starts their homework and reads the grades.
class ClassPanelControll : public Component, public Enrolment {
public:
    /// One grade.
    struct ScoreList {
        std::string submission_time;
        float testpaper_student_score = 0;
        std::string name;  ///< of the paper
    };

    // From the host's member record.
    static inline std::string MemberId, phoneNumber, email;
    static inline std::vector<ClassInfo> classes;

    Prefab originObject;      ///< a button with the labels "ClassName" and "TeacherName", and a button inside
    Prefab schoolListOrigin;  ///< a toggle
    Prefab originReportItem;  ///< a row with the labels "ReportName", "time" and "Text"
    Handle<Node> parentTransForm, schoolListParent, reportParentTransForm;
    Handle<Node> no_classes_hint, no_grades_hint;
    Handle<Node> quitAppPanel, messagePanel, addClassPanel, showClassPanel, TheClassPanel, reportCards;
    Handle<Node> RegisterPanel, RegisterInfoPanel;
    Handle<ui::Label> message, ClassNameText, classInfoShowText;
    Handle<ui::Field> inputClassId;
    Handle<ui::ToggleGroup> tg;
    /// Each is sent under its node's name.
    std::vector<Handle<ui::Field>> RegisterParams;

    /// Asks for the student's classes; first, if that is not known yet, whether the member is a student.
    void refeshClass();
    void registerEnsure();

    void switchAddClassPanel();
    /// Looks the typed code up.
    void addClass();
    void EnsureAddClass();

    // For the class that is open.
    void startPractice();
    void enterErrorColl();
    void querryReportCards();

    void backButton();
    void ExitButton();
    void ExitChoice(bool isConfirm);

    /// Shows a message for a moment.
    void requestFailed(ui::Phrase mess);

    void on_enable() override;
    void start() override;
    void on_destroy() override;

private:
    Task<> isMySqlRegister();
    void offer_schools(std::vector<schoolInfo> schools);
    Task<> sendRegisterParams();

    Task<> getClassInfo();
    Task<> resetClassList();
    void add_class_row(const ClassInfo& info);
    Task<> queryClassInfo();
    Task<> join_class();

    void practise(PracticeState mode, const std::string& bank, ui::Phrase if_missing);
    Task<> getScoreList();
    void add_grade_row(const ScoreList& grade);

    void show_message(ui::Phrase text);
    void hide_message_soon();
    void hide_message();

    bool isReg = false;
    std::string selectSchool;  ///< its code, with which the student number begins
    TaskHandle hiding_message_;
    TaskHandle asking_grades_;
};
BOOST_DESCRIBE_STRUCT(ClassPanelControll::ScoreList, (), (submission_time, testpaper_student_score, name))

}  // namespace tamri
