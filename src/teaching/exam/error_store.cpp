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

std::vector<ErrorQa> highest(const TableQuery<ErrorQa>& rows, int limit) {
    return limit > 0 ? rows.order_by_descending("count").take(limit).to_vector() : std::vector<ErrorQa>();
}

}  // namespace

void QaDao::recordErrorQa(const std::string& id, const std::string& bankName, const std::string& libName,
                          bool isError) try {
    auto errQa = openDb();
    auto row = errQa.Select().where("id", id).where("bankName", bankName).where("libName", libName).first();
    if (!row) {
        if (isError) errQa.Insert(ErrorQa{.id = id, .count = 1, .bankName = bankName, .libName = libName});
        return;
    }
    row->count += isError ? 1 : -1;
    if (row->count > 0) {
        errQa.Update(*row);
    } else {
        errQa.Delete(*row);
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
    for (const ErrorQa& row : highest(errQa.Select(), limit)) counts.emplace(row.id, row.count);
    return counts;
}

}  // namespace tamri
