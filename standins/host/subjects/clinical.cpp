// The lists that a host keeps for the clinical contents: trigger points, pathologies and bone landmarks.
#include "engine/base/log.hpp"
#include "host/subjects/subjects.hpp"

namespace tamri::host {
namespace {

using namespace ui::theme;

/// Empty if it has none, or they cannot be had.
Json lists_of(const CatalogueEntry& content) {
    // Assigned once both the fetch and the parse have succeeded, so a failure leaves the empty
    // object. It must be an object and not null, since callers use value() on it, which throws on
    // null.
    Json lists = Json::object();
    if (!content.lists.empty())
        guarded("fetching a content's lists", [&] { lists = Json::parse(services::fetch(content.lists)); });
    return lists;
}

// A missing caption becomes an empty string.
ui::Phrase name_of(const Json& item) {
    return {item.value("chinese", ""), item.value("english", "")};
}

/// Calls `opened` for each content of these kinds, once the viewer shows it.
void on_opening(Sheet& sheet, const std::vector<std::string>& kinds,
                const std::function<void(const CatalogueEntry&)>& opened) {
    // The kinds and the callback are copied into the handler, as the references passed in may end
    // with this call. The session is held by reference and has to outlive the connection.
    sheet.session.stage_changed.connect([=, &session = sheet.session] {
        const CatalogueEntry* content = session.content();
        // The signal also comes for other stages, in which there may be no content or the viewer
        // is not showing it yet.
        if (session.stage() != Session::Stage::Viewing || !content) return;
        if (std::ranges::count(kinds, content->kind())) opened(*content);
    });
}

Handle<Node> add_list(Sheet& sheet, std::string name) {
    return ui::column(sheet.body, std::move(name)).gap(kTightGap);
}

/// A row that looks on from when it is pressed until another of its list is.
void add_choice(Node& list, const std::string& name, ui::Phrase caption, ui::Action action) {
    // A second handler beside the row's own action. It looks the rows up at each click, so rows
    // added later are switched off too. It refers to the list and the row directly, so neither may
    // be destroyed while the row can still be clicked.
    ui::Button& row = *ui::list_row(list, name, {.caption = std::move(caption)}, std::move(action));
    row.clicked.connect([&list, &row] {
        for (ui::Button* other : list.all_in_tree<ui::Button>()) other->set_on(other == &row);
    });
}

void clear_choice(Node& list) {
    for (ui::Button* row : list.all_in_tree<ui::Button>()) row->set_on(false);
}

}  // namespace

// Two kinds of content share this sheet. For "cfd" all points are listed at once; for "new_cfd"
// the list stays empty until a tap on the skin names a region, and then holds that region's
// points. The state is shared by the handlers, because the lists arrive at the opening and are
// used at later taps.
void fill_trigger_point_sheet(Sheet& sheet) {
    struct State {
        Json lists;
        std::string region;
    };
    const auto state = std::make_shared<State>();
    const Handle<ui::Label> note = sheet.note("TriggerNote");
    // Reads the region through the shared state, so the command carries the region tapped last and
    // not the one known when the button was made.
    const Handle<ui::Button> back =
        sheet.command("backCFDskin", {"accessibility_new", {"返回皮肤", "Skin"}}, [=] { return state->region; });
    const Handle<Node> list = add_list(sheet, "TriggerPoints");
    // Rebuilds the rows from the whole list, keeping its order. The old rows go first, or each
    // call would add to them. Without "points" the lookup gives null, which loops over nothing.
    const auto offer_points = [=, &sheet](const std::function<bool(const Json& number)>& wanted) {
        list->destroy_children_now();
        for (const Json& point : state->lists["points"]) {
            const std::string number = point.value("no", "");
            if (!wanted(number)) continue;
            add_choice(*list, number, name_of(point), [&sheet, number] { sheet.session.send("search", number); });
        }
    };

    // Replacing the whole state also empties the region, so none is carried over from the content
    // before.
    on_opening(sheet, {"cfd", "new_cfd"}, [=](const CatalogueEntry& content) {
        *state = {lists_of(content)};
        const bool by_region = content.kind() == "new_cfd";
        back->node().parent()->set_active(by_region);
        note->set_text(by_region ? ui::Phrase{"点按人体上疼痛的部位。", "Tap the body where it hurts."}
                                 : ui::Phrase{"选择一个触发点。", "Choose a trigger point."});
        // The same answer for every point: all of them for "cfd", none for "new_cfd".
        offer_points([=](const Json&) { return !by_region; });
    });
    sheet.session.on("clickSearch", [&sheet](const Event&) { sheet.show(); });
    sheet.session.on("skinName", [=, &sheet](const Event& tapped) {
        state->region = tapped.text("skinName");
        // A region that the lists do not know gives null here, and the note and the rows then stay
        // as they were.
        const Json region = state->lists["regions"][state->region];
        if (!region.is_object()) return;
        const ui::Phrase name = name_of(region);
        note->set_text({name.chinese + "的疼痛可能来自：", name.english + ": the pain may come from"});
        // Numbers are compared as JSON strings: a region with points "3" and "7" keeps the rows
        // "3" and "7", but a bare 3 in the file would match nothing. Capturing the region by
        // reference will do, as the rows are chosen before this call returns.
        offer_points([&](const Json& number) { return std::ranges::count(region["points"], number) > 0; });
        sheet.show();
    });
    sheet.session.on("cfd", [=](const Event& shown) {
        // The message is JSON text inside the event. If it cannot be parsed the result is no
        // object, and the note is left alone.
        const Event point{shown.name, Json::parse(shown.decoded("CFDMessage"), nullptr, false)};
        if (point.data.is_object()) note->set_text({point.text("ch_name"), point.text("en_name")});
    });
}

// Lists the conditions of the opened content. Choosing one shows its note and sends its record to
// the viewer; the back button sends its command and also returns the note and the rows to the
// unchosen state.
void fill_pathology_sheet(Sheet& sheet) {
    const ui::Phrase hint{"选择一种病变。", "Choose a condition."};
    const Handle<ui::Label> note = sheet.note("PathologyNote", hint);
    const Handle<ui::Button> back = sheet.command("backMedical", {"undo", {"恢复正常", "Healthy"}});
    const Handle<Node> list = add_list(sheet, "Pathologies");
    back->clicked.connect([=] {
        note->set_text(hint);
        clear_choice(*list);
    });
    sheet.session.on("clickPathology", [&sheet](const Event&) { sheet.show(); });

    on_opening(sheet, {"medical", "medical_part"}, [=, &sheet](const CatalogueEntry& content) {
        note->set_text(hint);
        list->destroy_children_now();
        for (const Json& item : lists_of(content).value("pathologies", Json::array())) {
            // The item is copied into the action, since the list that it comes from is gone after
            // the loop. It needs a "record" object, which is sent whole; "pat_no" in it just names
            // the row.
            add_choice(*list, item["record"].value("pat_no", ""), name_of(item), [=, &sheet] {
                note->set_text({item.value("note", ""), item.value("note_english", "")});
                sheet.session.send("showPathology", item["record"].dump());
            });
        }
    });
}

/// Any "model" content can show the landmarks, which the catalogue lists under one of them.
void fill_landmark_sheet(Sheet& sheet) {
    sheet.note("LandmarkHint", {"选择一块骨，再选择它的一个标志。", "Choose a bone, and then one of its landmarks."});
    const Handle<ui::Button> back = sheet.command("markBack", {"undo", {"返回人体", "Body"}});
    const Handle<Node> bones = add_list(sheet, "MarkedBones");
    const Handle<Node> nails = ui::widget(*add_list(sheet, "Landmarks")).pad({.left = kPadding, .top = kGap});
    // The bone whose landmarks are to be listed. It is written at a press and read when the viewer
    // reports the bone loaded.
    const auto chosen = std::make_shared<Json>();
    const auto clear = [=] {
        clear_choice(*bones);
        nails->destroy_children_now();
    };
    back->clicked.connect(clear);

    // Each opening of a model drops the choice and the landmarks but keeps the bones.
    on_opening(sheet, {"model"}, [=, &sheet](const CatalogueEntry&) {
        clear();
        // The bones come from the whole catalogue and not from the opened content, so one filling
        // serves all models. If it yielded none, the next opening tries again.
        if (bones->child_count() > 0) return;
        for (const CatalogueEntry& content : sheet.session.catalogue()) {
            if (content.kind() != "model") continue;
            for (const Json& bone : lists_of(content).value("landmarks", Json::array())) {
                const std::string set = bone.value("mark_noun_no", "");
                add_choice(*bones, set, name_of(bone), [=, &sheet] {
                    *chosen = bone;
                    // Stored before this is sent, because the answer, "boneLoadSuccess", does not
                    // say here which bone it is for.
                    const Json request{{"mark_noun_no", set}, {"nail_no", nullptr}, {"nail_camera_params", ""}};
                    sheet.session.send("initMark", request.dump());
                });
            }
        }
    });
    // Emptied first, so that a bone loaded twice does not list its landmarks twice. Before any
    // choice the stored value is null, and no rows are made.
    sheet.session.on("boneLoadSuccess", [=, &sheet](const Event&) {
        nails->destroy_children_now();
        for (const Json& nail : (*chosen)["nails"]) {
            const Json request{{"nail_no", nail["nail_no"]}, {"nail_camera_params", nail["nail_camera_params"]}};
            add_choice(*nails, nail.value("nail_no", ""), name_of(nail),
                       [&sheet, request] { sheet.session.send("singleNail", request.dump()); });
        }
    });
    // The trigger point sheet listens to the same event name but reads another member,
    // "CFDMessage". An empty "PouMianQiu" raises no notice.
    sheet.session.on("cfd", [&sheet](const Event& tapped) {
        if (const std::string structure = tapped.text("PouMianQiu"); !structure.empty()) sheet.notify(structure);
    });
}

}  // namespace tamri::host
