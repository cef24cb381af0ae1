/*
 * Offers bookmarks, and the pictures and GIFs that the viewer makes. A table describes the GIF's
 * settings and drives both the dropdowns and the request, so the two stay in step. The request is
 * put together at the press of the record button, and the path of the finished file comes back
 * later as an event that fills a label and shows the sheet.
 */
#include "host/subjects/subjects.hpp"

namespace tamri::host {
namespace {

/// One field of the request for a GIF, with its words and their captions.
struct GifField {
    const char* key;
    // Parallel to the captions: the index chosen in the dropdown picks the word, so both need the
    // same length and order.
    std::vector<const char*> words;
    std::vector<ui::Phrase> captions;
};

// clang-format off
const GifField kGifFields[] = {
    {"direction", {"rotateX", "rotateY"}, {{"左右旋转", "Around"}, {"上下翻转", "Head over heels"}}},
    {"loopType", {"loop", "pingpong"}, {{"单向循环", "One way"}, {"往返循环", "There and back"}}},
    {"speed", {"slowS", "midS", "quickS"}, {{"慢速", "Slow"}, {"中速", "Medium speed"}, {"快速", "Quick"}}},
    {"quality", {"bestQ", "midQ", "fasterQ"},
     {{"最佳画质", "Best quality"}, {"中等画质", "Medium quality"}, {"最快生成", "Fastest"}}},
};
// clang-format on

/// Gives the request as the lists stand.
std::function<std::string()> add_gif_fields(Sheet& sheet) {
    // In the order of the table, which the returned function relies on to pair list i with field
    // i.
    std::vector<Handle<ui::Dropdown>> lists;
    Handle<Node> row;
    for (const GifField& field : kGifFields) {
        // Starts a new row at every second field: the four fields give two rows, begun at 0 and 2.
        if (lists.size() % 2 == 0) row = ui::row(sheet.body, "GifFields");
        lists.push_back(ui::dropdown(*row, field.key, field.captions).width(0).grow());
    }
    // The handles are copied, so the function can be called after this one has returned. It reads
    // the dropdowns at each call: index 1 in the first gives "direction" the word "rotateY".
    return [lists] {
        Json request;
        for (std::size_t i = 0; i < lists.size(); ++i)
            request[kGifFields[i].key] = kGifFields[i].words[lists[i]->index()];
        return request.dump();
    };
}

/// A phone's host would hand the file to another app. This one says where it is.
void show_files(Sheet& sheet) {
    // Hides the label at once and returns the handler that fills and shows it when a path arrives.
    const auto report = [&sheet](const Handle<ui::Label>& note, const ui::Phrase& what) {
        note->node().set_active(false);
        return [&sheet, note, what](const std::string& path) {
            note->set_text({what.chinese + path, what.english + path});
            note->node().set_active(true);
            sheet.show();
        };
    };
    sheet.session.on("share", [show = report(sheet.note("SharedPicture"), {"图片已保存：", "The picture is at "})](
                                  const Event& shared) { show(shared.text("PicturePath")); });
    sheet.session.on("gifOk",
                     [show = report(sheet.note("SharedGif"), {"动图已保存：", "The GIF is at "})](const Event& done) {
                         // The decoded value is a JSON string, still in its quotation marks.
                         // Parsing takes them off and resolves the escapes, which leaves the bare
                         // path.
                         show(Json::parse(done.decoded("saveUrl")).get<std::string>());
                     });
}

}  // namespace

/// Bookmarks, and the pictures that the viewer makes for sharing.
void fill_views_sheet(Sheet& sheet) {
    // First, so that the labels for the files are added ahead of the buttons.
    show_files(sheet);
    const Handle<ui::Button> keep = sheet.command("save_first_bookmark", {"flag", {"设为起始", "Start here"}});
    keep->clicked.connect([&sheet] { sheet.notify({"下次将从此视图开始", "This content will open at this view"}); });
    sheet.command("save_bookmark", {"bookmark", {"书签", "Bookmarks"}});
    // Made without an action, because the dropdowns that it depends on come below it. The handler
    // is connected once they exist.
    const Handle<ui::Button> record = sheet.button("genGif", {"gif", {"录制动图", "Record"}}, {});

    sheet.heading({"动图设置", "Settings of the GIF"});
    // The dropdowns are added here, while the capture is set up, and not at the click; the click
    // just calls the function that they gave.
    record->clicked.connect([&sheet, request = add_gif_fields(sheet)] { sheet.session.send("genGif", request()); });

    sheet.session.on("returnARScene", [&sheet](const Event&) {
        sheet.notify({"桌面版没有增强现实", "A desktop has no augmented reality"});
    });
}

}  // namespace tamri::host
