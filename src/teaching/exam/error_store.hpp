#pragma once

#include <boost/describe/class.hpp>
#include <map>

#include "engine/scene/component.hpp"

namespace tamri {

/// Counts how often each question was answered wrong, less how often right, in "ErrQa.db" of the data folder. The file
/// is open only during an operation. Each member has their own counts; a row kept from before members were told apart
/// counts for everyone.
class QaDao : public Component {
public:
    struct ErrorQa {
        static constexpr const char* kKey = "pkid";
        static constexpr bool kAutoIncrement = true;

        int pkid = 0;
        std::string id;  ///< of the question
        int count = 0;   ///< at least 1
        std::string bankName;
        std::string libName;
        std::string mb_id;  ///< the member whose count it is; empty in an older row
    };

    static inline Handle<QaDao> instance;

    /// Counts one judged answer. A failure is only logged.
    void recordErrorQa(const std::string& id, const std::string& bankName, const std::string& libName, bool isError);
    /// The questions with the highest counts, highest first. Throws Error.
    std::vector<std::string> getTopErrorQaId(int limit, const std::string& bankName, const std::string& libName);
    /// The same over all banks, with the counts. All three are the current member's (PublicClass::UserID).
    std::map<std::string, int> getTopErrorQa(int limit);

    void on_enable() override { instance = this; }
};

BOOST_DESCRIBE_STRUCT(QaDao::ErrorQa, (), (pkid, id, count, bankName, libName, mb_id))

}  // namespace tamri
