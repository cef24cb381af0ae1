#include "data/state_record.hpp"

#include <algorithm>

#include "core/debug_log.hpp"

namespace tamri {

void CachStateRecord::EndState() {
    if (std::ranges::count(StateStruct, currentState) > 0) console_error("stack record repeat");
    StateStruct.push_back(currentState);
    DebugLog::DebugLogInfo("完成上次选中模型记录");
}

}  // namespace tamri
