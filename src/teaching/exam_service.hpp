#pragma once

#include <map>

#include "core/json.hpp"
#include "data/http.hpp"

// The client's side of the exam service, which keeps students, classes, homework, wrong-question sets and grades.
namespace tamri {

/// The service's endpoints.
enum class servelets {
    none = -1,
    joinClass,
    getClasses,
    studentRegister,
    isStudentExists,
    studentTestpaperTitle,
    isClassesExists,
    selectStudentWrongTitlteNo,
    commitScore,
    queryScore,
    deleteWrongTitle
};
enum class stateCode { access };

/// One parameter of a request.
struct KeyValue {
    std::string key;
    std::string value;
};
BOOST_DESCRIBE_STRUCT(KeyValue, (), (key, value))

/// A student.
struct StuInfo {
    std::string id;
    std::string name;
    std::string no;  ///< the student number
    std::string gender;
    std::string phone;
    std::string classesId;
};
BOOST_DESCRIBE_STRUCT(StuInfo, (), (id, name, no, gender, phone, classesId))

/// A class.
struct ClassInfo {
    int id = 0;
    std::string teaName;  ///< the teacher's name
    std::string name;
    std::string code;  ///< with which it is joined
    std::string time;
    std::string codeEndTime;
};
BOOST_DESCRIBE_STRUCT(ClassInfo, (), (id, teaName, name, code, time, codeEndTime))

/// A school at which one can register.
struct schoolInfo {
    std::string code;
    std::string name;
};
BOOST_DESCRIBE_STRUCT(schoolInfo, (), (code, name))

/// The shape of most replies. Any member may be missing.
struct ResponseJson {
    std::string stateCode;  ///< "200", "409" or "500"
    std::string message;
    std::vector<StuInfo> stuInfo;
    std::vector<ClassInfo> classesList;
    std::string result;
    Json data;
    std::vector<schoolInfo> school;
};
BOOST_DESCRIBE_STRUCT(ResponseJson, (), (stateCode, message, stuInfo, classesList, result, data, school))

/// Who is working for which class. The class room sets it, and the exam's requests carry it.
struct Enrolment {
    static inline StuInfo sin;  ///< the registered student
    static inline std::string currentClassId;
};

/// Builds and sends the requests.
class WebServicesBase {
public:
    /// The classes that the student has joined, and their names.
    static inline std::vector<int> addedClassId;
    static inline std::map<int, std::string> classnameDic;

    /// Ends in "/".
    static const std::string& baseUrl();
    /// A POST without a body: the parameters and the time go into the address.
    static WebRequest PostWithParams(servelets servelet, const std::vector<KeyValue>& postParams);
    /// Sends such a request, and logs and gives the reply's body, whatever its status. Nothing after a network error.
    static Task<std::optional<std::string>> ask(servelets servelet, std::vector<KeyValue> postParams);

    /// Stores each joined class's homework and wrong-question set as banks (class_room/homework_download.cpp).
    /// A class for which that fails is skipped.
    static Task<> getAllBankJson();

    /// An endpoint's path, or a state's text.
    static std::string_view GetEnumDescription(servelets enumSubitem);
    static std::string_view GetEnumDescription(stateCode) { return "200"; }
};

/// Whether a reply has that state. Its "stateCode" decides; only a reply without one is searched for the text.
bool reply_has_state(std::string_view body, std::string_view code);

}  // namespace tamri
