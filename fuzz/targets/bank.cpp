#include "data/xml.hpp"
#include "engine/ui/box.hpp"
#include "fuzz/viewer.hpp"
#include "teaching/exam/bank_list.hpp"
#include "teaching/exam/question_bank.hpp"

namespace tamri::fuzz {
namespace {

constexpr const char* kIndex = R"(<document><banks>
<bank><bankName>骨</bankName><tips>Bones</tips><fileName>theory</fileName></bank>
</banks></document>)";

constexpr const char* kBank = R"(<document>
<library name="One" id="1" startTime="2020-01-01 08:00:00.0" closeTime="2999-01-01 08:00:00.0">
<Question qid="1">{}<grade>1</grade></Question>
<Question qid="2"><q>And?</q><right>Yes</right><error>No</error><grade>1</grade></Question>
</library>
</document>)";

constexpr const char* kQuestions[] = {
    R"(<q>Which?</q><right>This</right><error>That</error><questionType>text</questionType>)",
    R"(<q>哪些？</q><right1>A</right1><right2>B</right2><a1>C</a1><a2>null</a2><questionType>text</questionType>)",
    R"(<q>See</q><right>A</right><error>B</error><url>media/0.png</url><questionType>picture</questionType>)",
    R"(<q>Watch</q><right>A</right><error>B</error><url>media/4.mp4</url><questionType>movie</questionType>)",
    R"x(<q>Which flashes?</q><right>Femur</right><error>Tibia</error><questionType>model</questionType>
<modelName assetbundle="body_skeleton" nounNo="" modelTipPic="null">body</modelName>
<highLightName>{"keys":["Femur_L","Tibia_L"],"values":[true,false]}</highLightName>
<cameraParameter boxRotation="(0,90,0)" localPos="(0,0,3)" cameraMinDis="1" cameraMaxDis="6" highLightColor="(1,0,0,1)"/>)x"};

/// An input is an index of banks, or a bank.
class Bank : public Target {
public:
    Texts seeds() override {
        Texts seeds{kIndex};
        for (const char* question : kQuestions) {
            seeds.push_back(fmt::format(kBank, question));
        }
        return seeds;
    }

    Texts words() const override { return {"thumbtack", "../", "http://", "&#0;", "<![CDATA[", "]]>", "&lt;b&gt;"}; }

    void run(const std::string& input) override { read(input); }

protected:
    /// Returns whether there was a question to draw.
    static bool read(const std::string& input) {
        const auto document = std::make_shared<pugi::xml_document>();
        if (!accepts([&] { *document = parse_xml(input); })) return false;
        read_bank_index(*document);
        const QuestionBank bank(document);
        pugi::xml_document drawn;
        for (const auto& library : bank.libraries()) {
            bank.id_of(library.name);
            for (Question& question : bank.draw(library.name, bank.question_count(library.name), 3, {"2"})) {
                question.getRadomAnswer();
                question.append_to(drawn);
            }
        }
        return drawn.first_child();
    }

    Viewer viewer_;
};

/// An input is a bank, from which an exam is taken.
class Exam : public Bank {
public:
    void run(const std::string& bank) override {
        if (!read(bank)) return;
        require(viewer_.open(viewer_.record("QA0100001")), "the sample exam opens");
        viewer_.frames(2);
        write_file(BankScriControl::currentQaPath + "theory.xml", bank);
        tap("theory");
        tap("StartButton");
        std::minstd_rand random(bank.size());
        for (unsigned i = 0; i < kTaps; ++i) {
            tap(std::to_string(random() % 3));
            tap("NextButton");
        }
        viewer_.tap_button(random());
    }

private:
    static constexpr unsigned kTaps = 3;

    void tap(const std::string& name) {
        if (Node* widget = find_node(name)) viewer_.tap(ui::Box::of(*widget).screen_rect().centre());
    }
};

}  // namespace

std::unique_ptr<Target> bank_target() {
    return std::make_unique<Bank>();
}

std::unique_ptr<Target> exam_target() {
    return std::make_unique<Exam>();
}

}  // namespace tamri::fuzz
