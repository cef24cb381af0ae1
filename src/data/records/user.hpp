#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "engine/base/bytes.hpp"

// The tables of what the user makes. Their byte columns hold the output of Tamri_DirFiles::Object2Bytes.
namespace tamri {

/// A saved view, in the main database.
struct bookmark {
    static constexpr const char* kKey = "add_time";

    std::string id;        ///< on the server; empty until that knows it
    std::string mb_id;     ///< member id
    std::string add_time;  ///< "yyyy-MM-dd HH:mm:ss" and a number from 0 to 99
    std::string name;
    std::string icon;  ///< Base64 of a PNG
    std::string appid;
    std::string mark;   ///< the view state, as JSON
    std::string first;  ///< the letter it is filed under
    std::string type;   ///< "0" fixed, "1" the user's, "2" the previous state
};
BOOST_DESCRIBE_STRUCT(bookmark, (), (id, mb_id, add_time, name, icon, appid, mark, first, type))

/// A saved view of the older kind, in "Command.db" or "FixCommand.db".
struct BookMarkInfo {
    static constexpr const char* kKey = "id";
    static constexpr bool kAutoIncrement = true;

    int id = 0;
    std::string bookmarkName;
    std::string bookmarkType;  ///< content id
    Bytes cameraParams;
    Bytes modelState;
    Bytes btnState;
    Bytes bookmarkPicture;  ///< a PNG file
    std::string type;       ///< "0" fixed, "1" the user's
};
BOOST_DESCRIBE_STRUCT(BookMarkInfo, (),
                      (id, bookmarkName, bookmarkType, cameraParams, modelState, btnState, bookmarkPicture, type))

/// One entry of the undo stack, in "Command.db".
struct CommandList {
    static constexpr const char* kKey = "id";

    int id = 0;       ///< place on the stack, from 1
    Bytes modelInfo;  ///< the scene before the operation
};
BOOST_DESCRIBE_STRUCT(CommandList, (), (id, modelInfo))

}  // namespace tamri
