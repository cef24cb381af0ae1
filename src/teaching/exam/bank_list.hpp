#pragma once

#include "engine/scene/node.hpp"
#include "teaching/exam/question_bank.hpp"
#include "teaching/exam_service.hpp"

namespace tamri {

/// Finds the folder of the exam's banks and lists them, and owns the scene's quit dialog.
///
/// The class room sets GlobalVariable::practiceState, `selectClassId` and `classInfo` before it loads the scene. They
/// hold until that scene is left, so that every other entry is normal practice.
class BankScriControl : public Component {
public:
    /// The folder of the banks; it ends in a separator.
    static inline std::string currentQaPath;
    static inline std::string selectClassId;
    static inline std::vector<ClassInfo> classInfo;

    /// The bank of a class's homework or, with the suffix "_Error", of its wrong-question set.
    static std::string class_bank(std::string_view class_id, std::string_view suffix = "");

    Prefab originObject;  ///< a button with the labels "BankName" and "tips", and the button "Image"
    Handle<Node> parentTransForm;
    Handle<Node> empty_hint;  ///< shown until there is a row
    Handle<Node> quitAppPanel;

    void ExitButton();
    void ExitChoice(bool isConfirm);

    void start() override;
    void update() override;
    void on_destroy() override;

private:
    void find_content_folder();
    void list_content_banks();
    void open_class_bank();
    void add_row(const BankEntry& bank);
};

}  // namespace tamri
