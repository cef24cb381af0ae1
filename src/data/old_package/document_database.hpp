#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/bytes.hpp"

namespace tamri {

/// A file kept in a DocumentDatabase. Neither its id nor its name is safe to use as a path.
struct StoredFile {
    std::string id;
    std::string filename;
    std::int64_t length = 0;
    std::int64_t chunks = 0;
};

/// Reads the stored files of one database of an old lesson package. It never writes, and holds one page in memory.
/// One thread at a time may use it. Damage of any kind gives an Error.
class DocumentDatabase {
public:
    /// `password` must be empty exactly if the database has none.
    explicit DocumentDatabase(const std::filesystem::path& path, std::string_view password = "");
    ~DocumentDatabase();

    /// Letter case does not count.
    bool has_collection(std::string_view name) const;

    /// In the order of their ids' bytes.
    const std::vector<StoredFile>& files();
    /// Null when there is no file of exactly that id.
    const StoredFile* find(std::string_view id);
    /// The whole of a stored file, which must exist.
    Bytes read(std::string_view id);

private:
    class Reader;
    std::unique_ptr<Reader> reader_;
};

}  // namespace tamri
