#pragma once

#include <map>
#include <string>

#include "engine/base/bytes.hpp"

namespace tamri::content {

/// Stored files by their ids.
using StoredFiles = std::map<std::string, Bytes>;

/// A database of the kind that old lesson packages have (see DocumentDatabase), encrypted unless `password` is empty.
/// The same files always give the same bytes.
Bytes make_document_database(const StoredFiles& files, std::string_view password = "");

/// The files of an old package, by their paths within it: "data/tamri.dat", its companion and "data/key.dat".
/// `documents` are stored whole; each of `media` is split between the two databases.
std::map<std::string, Bytes> make_old_package(StoredFiles documents, const StoredFiles& media,
                                              std::string_view password);

}  // namespace tamri::content
