/*
 * Writes each input out as a database file and reads every file listed in it. Inputs are kept in a
 * short form, which without_blanks makes for the seeds and with_blanks turns back into full pages
 * before the file is written. The two must stay inverse to each other for page-aligned databases,
 * or the seeds would no longer be databases that open.
 */
#include "content/old_package_writer.hpp"
#include "data/old_package/document_database.hpp"
#include "data/old_package/page_format.hpp"
#include "fuzz/target.hpp"

namespace tamri::fuzz {
namespace {

constexpr const char* kPassword = "secret";
/// Pages are mostly blank. An input leaves out the zeros at their ends, so that changes fall where they matter.
constexpr std::string_view kPageEnd = "<end of page>";

std::string without_blanks(const Bytes& database) {
    std::string input;
    for (std::size_t start = 0; start < database.size(); start += page_format::kPageSize) {
        const std::string_view page = as_text(database).substr(start, page_format::kPageSize);
        // On a page of zeros only, the search gives npos, and npos + 1 wraps to 0, so nothing but
        // the mark is written.
        input.append(page.substr(0, page.find_last_not_of('\0') + 1)).append(kPageEnd);
    }
    return input;
}

std::string with_blanks(std::string_view input) {
    std::string database;
    // Each marked part becomes exactly one page: "ab" before a mark turns into those two bytes and
    // zeros up to kPageSize, while a longer part is cut. What follows the last mark is added as it
    // is, so a file may end within a page.
    for (std::size_t end; (end = input.find(kPageEnd)) != input.npos; input.remove_prefix(end + kPageEnd.size())) {
        const std::size_t start = database.size();
        database.append(input.substr(0, end)).resize(start + page_format::kPageSize);
    }
    return database.append(input);
}

/// An input is a database of an old lesson package, of which every stored file is read.
class OldDatabase : public Target {
public:
    Texts seeds() override {
        using content::make_document_database;
        const content::StoredFiles small{{"1.xml", Bytes(20, 'x')}, {"2.png", Bytes(3, 'p')}, {"empty", {}}};
        return {without_blanks(make_document_database(small)),
                without_blanks(make_document_database({{"long", Bytes(3 * page_format::kPageSize)}})),
                without_blanks(make_document_database({{"a", {1}}}, kPassword))};
    }

    void run(const std::string& input) override {
        write_file(path_, with_blanks(input));
        // The password is tried only if the first reading was refused.
        accepts([&] { read(""); }) || accepts([&] { read(kPassword); });
    }

private:
    void read(std::string_view password) const {
        DocumentDatabase database(path_, password);
        database.has_collection("1.xml");
        for (const StoredFile& file : database.files()) {
            // Each file has its own accepts, so a refused one does not keep the later ones from
            // being read.
            accepts([&] { database.read(file.id); });
        }
    }

    std::filesystem::path path_ = scratch_folder() / "tamri.dat";
};

}  // namespace

std::unique_ptr<Target> old_database_target() {
    return std::make_unique<OldDatabase>();
}

}  // namespace tamri::fuzz
