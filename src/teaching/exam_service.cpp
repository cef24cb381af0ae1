/*
 * Turns calls to the exam service into POST requests and its replies into text or a yes or no.
 * `ask` has `PostWithParams` build the address from the path table and the encoded parameters,
 * sends it and hands back the body, which a caller can then test with `reply_has_state`.
 */
#include "teaching/exam_service.hpp"

#include "core/debug_log.hpp"
#include "core/public_tools.hpp"
#include "core/settings.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

const PerRun kClasses{Enrolment::sin, Enrolment::currentClassId, WebServicesBase::addedClassId,
                      WebServicesBase::classnameDic};

constexpr std::chrono::seconds kTimeout{20};

/// In the order of `servelets`.
constexpr std::string_view kPaths[] = {
    "studentClass/joinClass",
    "studentClass/getClasses",
    "studentClass/studentRegister",
    "studentClass/isStudentExists",
    "studentTestpaper/studentTestpaperTitle",
    "studentClass/isClassesExists",
    "wrongTitle/selectStudentWrongTitlteNo",
    "studentTestpaper/commitScore",
    "studentTestpaper/queryScore",
    "wrongTitle/deleteWrongTitle",
};

}  // namespace

const std::string& WebServicesBase::baseUrl() {
    return settings().exam_server;
}

std::string_view WebServicesBase::GetEnumDescription(servelets enumSubitem) {
    // `none` is -1 and would index before the table, so it is caught first. The others count from
    // 0, so a new endpoint needs its path at the same position.
    return enumSubitem == servelets::none ? "" : kPaths[static_cast<int>(enumSubitem)];
}

WebRequest WebServicesBase::PostWithParams(servelets servelet, const std::vector<KeyValue>& postParams) {
    std::vector<std::string> pairs;
    pairs.reserve(postParams.size());
    for (const auto& [key, value] : postParams) pairs.push_back(url_encode(key) + "=" + url_encode(value));
    // For a=1 and b=2 the address ends in "?a=1&&b=2&&timeFlag=" and the time.
    std::string url = fmt::format("{}{}?{}&&timeFlag={}", baseUrl(), GetEnumDescription(servelet), join(pairs, "&&"),
                                  PublicTools::GetTimeStamp(false));
    DebugLog::DebugLogInfo("request:" + url);
    return {.url = std::move(url), .body = "", .timeout = kTimeout};
}

Task<std::optional<std::string>> WebServicesBase::ask(servelets servelet, std::vector<KeyValue> postParams) {
    HttpResponse reply = co_await fetch(PostWithParams(servelet, postParams));
    // The body has to be logged before it is moved out below.
    DebugLog::DebugLogInfo(fmt::format("{} {}", reply.StatusCode, reply.IsSuccess ? reply.Data : reply.Error));
    if (!reply.IsSuccess) co_return std::nullopt;
    co_return std::move(reply.Data);
}

bool reply_has_state(std::string_view body, std::string_view code) {
    const auto reply = try_parse_json(body);
    const Json* state = reply ? find_member(*reply, "stateCode") : nullptr;
    // Here a "200" anywhere in the body counts, even inside a longer number.
    if (!state || state->is_null()) return contains(body, code);
    // An object or array as the state matches no code.
    return state->is_primitive() && scalar_text(*state) == code;
}

}  // namespace tamri
