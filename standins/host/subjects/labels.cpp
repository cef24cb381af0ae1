#include "engine/base/text.hpp"
#include "host/subjects/subjects.hpp"

namespace tamri::host {

/// Opens the content again at one of its labels, as a real host does from a search result.
void fill_labels_sheet(Sheet& sheet) {
    sheet.note("LabelHint", {"输入列表中某一行的中文名，重新打开时即选中它。",
                             "Type the Chinese name of a row of the list, to open the content with it chosen."});
    const Handle<ui::Field> field = sheet.field("EntryLabel", "大转子 / 合谷 / 足阳明胃经");
    sheet.button("OpenAtLabel", {"label", {"打开并定位", "Open there"}}, [&session = sheet.session, field] {
        if (!session.content()) return;
        CatalogueEntry entry = *session.content();
        entry.app["signModelName"] = trim(field->text());
        session.open(std::move(entry));
    });
}

}  // namespace tamri::host
