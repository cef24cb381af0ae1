#pragma once

#include "data/repository.hpp"

// What the exam service keeps. Times are local, as "yyyy-MM-dd HH:mm:ss", so that they compare as texts.
namespace tamri::services {

/// A row whose key the database makes.
struct Numbered {
    static constexpr const char* kKey = "id";
    static constexpr bool kAutoIncrement = true;
    int id = 0;
};
BOOST_DESCRIBE_STRUCT(Numbered, (), (id))

struct College : Numbered {
    std::string code, name;
};
BOOST_DESCRIBE_STRUCT(College, (Numbered), (code, name))

struct Student : Numbered {
    std::string uuid;  ///< the member id
    std::string no, name, gender, phone, email;
};
BOOST_DESCRIBE_STRUCT(Student, (Numbered), (uuid, no, name, gender, phone, email))

/// A class, which is joined with its code until `codeEndTime`.
struct Course : Numbered {
    std::string name, teaName, code, time, codeEndTime;
};
BOOST_DESCRIBE_STRUCT(Course, (Numbered), (name, teaName, code, time, codeEndTime))

struct Membership : Numbered {
    int student = 0, course = 0;
};
BOOST_DESCRIBE_STRUCT(Membership, (Numbered), (student, course))

struct Paper : Numbered {
    int course = 0;
    std::string name, startTime, closeTime;
};
BOOST_DESCRIBE_STRUCT(Paper, (Numbered), (course, name, startTime, closeTime))

struct PaperQuestion : Numbered {
    int paper = 0;
    std::string subject;
    std::string options;  ///< one to a line, from A on
    std::string correct;  ///< letters
};
BOOST_DESCRIBE_STRUCT(PaperQuestion, (Numbered), (paper, subject, options, correct))

struct WrongAnswer : Numbered {
    int student = 0, question = 0;
    std::string letters;
};
BOOST_DESCRIBE_STRUCT(WrongAnswer, (Numbered), (student, question, letters))

struct Grade : Numbered {
    int student = 0, paper = 0;
    float score = 0;
    std::string time;
};
BOOST_DESCRIBE_STRUCT(Grade, (Numbered), (student, paper, score, time))

/// The codes of the sample classes: one with homework, one without, and one that can no longer be joined.
inline constexpr const char *kSampleClassCode = "246810", *kIdleClassCode = "135790", *kClosedClassCode = "112233";

/// The exam service's database. A new one is given the sample schools, classes and papers.
class School {
public:
    explicit School(const std::string& path);

    template <class T>
    DbRepository<T> table() const {
        DbRepository<T> repository(database_);
        repository.CreateTable();
        return repository;
    }
    template <class T>
    TableQuery<T> rows() const {
        return table<T>().Select();
    }
    /// Gives the new row's id.
    template <class T>
    int add(T row) {
        table<T>().Insert(row);
        return row.id;
    }
    void transaction(const std::function<void()>& work) { database_->transaction(work); }

private:
    void add_samples();
    void add_paper(Paper paper, std::string_view topic);

    std::shared_ptr<Database> database_;
};

}  // namespace tamri::services
