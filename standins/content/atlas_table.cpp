/*
 * Reads the structures.csv of an atlas folder into checked rows and takes a credit from its
 * README. The text is split into cells, and the header is matched to members of AtlasRow, through
 * which the cells of the later rows are stored. The first fault ends the reading with an Error
 * that carries the path of the table, so no partial table comes back.
 */
#include "content/atlas_table.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "content/systems.hpp"
#include "engine/base/bytes.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri::content {
namespace {

namespace fs = std::filesystem;
using Cells = std::vector<std::string>;
using Field = std::string AtlasRow::*;

/// The last two are allowed, and of no use to the viewer.
const std::map<std::string, Field> kColumns = {
    {"id", &AtlasRow::id},           {"file", &AtlasRow::file},
    {"system", &AtlasRow::system},   {"region", &AtlasRow::region},
    {"layer", &AtlasRow::layer},     {"fma_id", &AtlasRow::fma_id},
    {"english", &AtlasRow::english}, {"chinese", &AtlasRow::chinese},
    {"note", &AtlasRow::note},       {"side", nullptr},
    {"triangles", nullptr},
};

/// Comma-separated values as spreadsheets write them: quoted cells may hold commas, line ends and doubled quotes.
std::vector<Cells> parse_csv(std::string_view text) {
    // Left in place, the mark would become part of the first column's name, and fields_of would
    // refuse it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<Cells> rows{{""}};
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            // A doubled quote closes the cell and opens it again, and the second one adds the
            // mark: "a""b" becomes a"b, while "" alone stays empty.
            if (!quoted && i > 0 && text[i - 1] == '"') rows.back().back() += '"';
            quoted = !quoted;
        } else if (!quoted && text[i] == ',') {
            rows.back().emplace_back();
        } else if (!quoted && text[i] == '\n') {
            rows.push_back({""});
        } else {
            rows.back().back() += text[i];
        }
    }
    // No row starts inside quotes, so the last row is the one with the open mark.
    if (quoted) throw Error("a quotation mark in row {} is never closed", rows.size());
    for (Cells& row : rows) std::ranges::transform(row, row.begin(), trim);
    return rows;
}

std::vector<Field> fields_of(const Cells& header) {
    std::vector<Field> fields;
    for (const std::string& name : header) {
        if (!kColumns.contains(name)) throw Error("unknown column \"{}\"", name);
        if (std::ranges::count(header, name) > 1) throw Error("repeated column \"{}\"", name);
        // Null for a column that is allowed but not kept; read_rows passes over its cells.
        fields.push_back(kColumns.at(name));
    }
    for (const char* needed : {"id", "file"}) {
        if (!std::ranges::count(header, needed)) throw Error("the column \"{}\" is missing", needed);
    }
    return fields;
}

/// What is wrong with the row, or nothing.
std::string fault_of(const AtlasRow& row, const fs::path& folder) {
    // A layer that is no number becomes 0 and so fails the test of the range below. An empty one
    // passes.
    const int layer = parse_int(row.layer).value_or(0);
    if (row.id.empty() || row.id.find_first_of(",\n") != row.id.npos) return "the id is empty or holds a comma";
    // A path such as sub/a.glb differs from its last part and is refused. An empty name equals its
    // own, but then the next test looks at the folder itself, which is no regular file.
    if (row.file != fs::path(row.file).filename()) return fmt::format("\"{}\" is not a plain file name", row.file);
    if (!fs::is_regular_file(folder / row.file)) return fmt::format("the file \"{}\" is missing", row.file);
    if (!row.region.empty() && !body_region(row.region)) return fmt::format("unknown region \"{}\"", row.region);
    if (!row.layer.empty() && (layer < 1 || layer > kMenuLayers)) {
        return fmt::format("the layer \"{}\" is not from 1 to {}", row.layer, kMenuLayers);
    }
    return "";
}

std::vector<AtlasRow> read_rows(const std::string& text, const fs::path& folder) {
    if (valid_utf8(text) != text) throw Error("the text is not UTF-8");
    const std::vector<Cells> table = parse_csv(text);
    const std::vector<Field> fields = fields_of(table.front());
    std::vector<AtlasRow> rows;
    std::set<std::string> ids;
    for (std::size_t number = 2; number <= table.size(); ++number) {
        const Cells& cells = table[number - 1];
        // Comes before the count of cells, because a line end at the close of the text leaves a
        // last row of one empty cell.
        if (std::ranges::all_of(cells, &std::string::empty)) continue;
        if (cells.size() != fields.size())
            throw Error("row {} has {} cells, not {}", number, cells.size(), fields.size());
        AtlasRow& row = rows.emplace_back();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (fields[i]) row.*fields[i] = cells[i];
        }
        if (const std::string fault = fault_of(row, folder); !fault.empty()) throw Error("row {}: {}", number, fault);
        if (!ids.insert(row.id).second) throw Error("row {}: repeated id \"{}\"", number, row.id);
    }
    if (rows.empty()) throw Error("there are no structures");
    return rows;
}

/// The first block quote of the folder's README.
std::string read_credit(const fs::path& folder) {
    if (!fs::is_regular_file(folder / "README.md")) return "";
    std::vector<std::string> quote;
    for (const std::string& line : split(read_text_file(folder / "README.md"), '\n')) {
        // Lines before the quote are passed over, and the first other line after it ends it: "> a"
        // and "> b" give "a b".
        if (line.starts_with('>')) {
            quote.push_back(trim(line.substr(1)));
        } else if (!quote.empty()) {
            break;
        }
    }
    return valid_utf8(join(quote, " "));
}

}  // namespace

AtlasTable read_atlas_table(const fs::path& folder) {
    const fs::path path = folder / "structures.csv";
    // Stands outside the try, since this message already holds the path that the catch puts before
    // the others.
    if (!fs::is_regular_file(path)) throw Error("the file {} is missing", path.string());
    try {
        return {folder, read_rows(read_text_file(path), folder), read_credit(folder)};
    } catch (const Error& fault) {
        throw Error("{}: {}", path.string(), fault.what());
    }
}

}  // namespace tamri::content
