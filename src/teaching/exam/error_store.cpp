/*
 * Keeps a running count of errors for each question, from which the exam can bring back the
 * hardest ones. Each operation opens the database anew through openDb. The queries select by
 * question or bank, and the member's own rows are picked out afterwards in memory with is_members.
 */
#include "teaching/exam/error_store.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/repository.hpp"

namespace tamri {
namespace {

using ErrorQa = QaDao::ErrorQa;

DbRepository<ErrorQa> openDb() {
    DbRepository<ErrorQa> errQa;
    errQa.CreateDb(PublicClass::filePath + "ErrQa.db");
    errQa.CreateTable();
    return errQa;
}

bool is_members(const ErrorQa& row) {
    return row.mb_id.empty() || row.mb_id == PublicClass::UserID;
}

/// The member's rows among these, highest count first.
std::vector<ErrorQa> highest(const TableQuery<ErrorQa>& rows, int limit) {
    // Has to precede the conversion below, in which a negative limit would become a huge unsigned
    // number and let all rows through.
    if (limit <= 0) return {};
    std::vector<ErrorQa> found = rows.order_by_descending("count").to_vector();
    // Other members' rows go before the cut, or they would use up the limit. Of the counts 5
    // (another's), 3 and 2, a limit of 2 gives 3 and 2.
    std::erase_if(found, [](const ErrorQa& row) { return !is_members(row); });
    found.resize(std::min<std::size_t>(found.size(), limit));
    return found;
}

}  // namespace

void QaDao::recordErrorQa(const std::string& id, const std::string& bankName, const std::string& libName,
                          bool isError) try {
    auto errQa = openDb();
    const auto rows = errQa.Select().where("id", id).where("bankName", bankName).where("libName", libName).to_vector();
    const auto row = std::ranges::find_if(rows, is_members);
    if (row == rows.end()) {
        // A right answer to a question without a row leaves no trace, so no count starts below 1.
        if (isError) {
            errQa.Insert(
                ErrorQa{.id = id, .count = 1, .bankName = bankName, .libName = libName, .mb_id = PublicClass::UserID});
        }
        return;
    }
    ErrorQa counted = *row;
    // Two wrong answers and a right one give 1, 2, 1. One more right answer gives 0, and the row
    // is deleted.
    counted.count += isError ? 1 : -1;
    if (counted.count > 0) {
        errQa.Update(counted);
    } else {
        errQa.Delete(counted);
    }
} catch (const Error& failure) {
    DebugLog::DebugLogInfo(fmt::format("the answer cannot be counted: {}", failure.what()));
}

std::vector<std::string> QaDao::getTopErrorQaId(int limit, const std::string& bankName, const std::string& libName) {
    const auto errQa = openDb();
    std::vector<std::string> ids;
    for (const ErrorQa& row : highest(errQa.Select().where("bankName", bankName).where("libName", libName), limit)) {
        ids.push_back(row.id);
    }
    return ids;
}

std::map<std::string, int> QaDao::getTopErrorQa(int limit) {
    const auto errQa = openDb();
    std::map<std::string, int> counts;
    // The map is ordered by id, not by count. If an id occurs in several banks, emplace keeps the
    // first, which is the highest count.
    for (const ErrorQa& row : highest(errQa.Select(), limit)) counts.emplace(row.id, row.count);
    return counts;
}

}  // namespace tamri
