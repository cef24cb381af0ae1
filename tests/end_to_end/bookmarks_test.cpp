/*
 * Drives the viewer through its bookmark features and checks what the screen lists, what the local
 * tables hold and which requests reached the test services. The fixture opens a content as a
 * member, fills or reads the table directly, and works the tiles by their position in the list.
 * Saving starts a cool-down and requests run on workers, so the tests wait out the first before
 * saving again and let the second settle before they count or compare. The services keep their
 * state when the viewer starts on another data folder, which is how a second device is played.
 */
#include "views/bookmarks/bookmarks.hpp"

#include "controls/picker.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/public_tools.hpp"
#include "data/files.hpp"
#include "data/repository.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/workers.hpp"
#include "support/present.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"
#include "views/bookmarks/fixed_state.hpp"
#include "views/bookmarks/grouped_list.hpp"
#include "views/bookmarks/panel.hpp"

namespace tamri {
namespace {

using namespace ::testing;
using Names = std::vector<std::string>;

/// Its skeleton starts translucent, which a mere reset does not bring back.
constexpr const char* kVessels = "SA0104001";
// Also the default owner in row(), so a test names a member there when the row belongs to someone
// else or to nobody.
constexpr const char* kMember = "7";

struct Bookmarks : ViewerTest {
    /// The services outlive the viewer, so that a second device finds them.
    Bookmarks() { options.server = services.base_address(); }

    // The content is opened before the member is named, and the call returns only when the list is
    // built, so a caller can go on to tiles and table at once.
    void open_as(const std::string& member, const char* content = kSkeleton) {
        open(content);
        host("mb_id", member);
        until([] { return list().built(); });
    }
    // Looked up on each call and not held, so that tests can go on using it after open() or
    // start().
    static GroupNodeManager& list() { return *newSaveMark::instance->NodeManager; }
    // Covers work that has already begun. A request that no worker has taken up yet is not waited
    // for, which is why switch_to() further down first waits for its pull to show up.
    void settle_requests() {
        until([] { return !workers().busy(); });
    }
    // While the timer of one save runs, the next save is refused, so this stands before an add
    // that may follow another closely.
    void wait_out_cool_down() {
        until([] { return !newSaveMark::instance->isStartTimer; });
    }

    // The key goes into add_time, the field by which the tests find a row again. As the tests use
    // the types, "1" is listed and can be edited, "0" is listed with its delete button off, and
    // "2" is a start state that is stored but not listed.
    static bookmark row(std::string key, std::string name, std::string type = "1", std::string member = kMember) {
        return {.mb_id = std::move(member),
                .add_time = std::move(key),
                .name = std::move(name),
                .appid = kSkeleton,
                .mark = "{}",
                .type = std::move(type)};
    }
    // The rows are written straight to the table after the list was built, so the member is named
    // a second time to have the list read them before the panel opens.
    void list_rows(const std::vector<bookmark>& rows) {
        open_as(kMember);
        open_table<bookmark>().InsertAll(rows);
        host("mb_id", kMember);
        tap("BookmarkButton");
    }
    // Takes the whole table, whatever the member or type, and so also shows rows that the list
    // leaves out.
    static Names stored_names() {
        Names names;
        for (const bookmark& one : read_table<bookmark>()) names.push_back(one.name);
        return names;
    }
    /// Letters and names, from the top of the list.
    static Names listed() {
        Names texts;
        for (const ui::Label* label : BookMarkManager::instance->BookmarkParent->all_in_tree<ui::Label>()) {
            // Headings and names form one sequence in tree order, so a single comparison covers
            // grouping, order and names.
            if (label->name() == "BookmarkLetter" || label->name() == "BookmarkName") texts.push_back(label->text());
        }
        return texts;
    }
    /// Taps a part of the n-th tile from the top.
    void tap_tile(int index, const char* part) {
        // Tiles are counted across the groups, without the letters: in "A", "Atlas", "arm", index
        // 1 is "arm". An index past the end throws.
        Node& tile = BookMarkManager::instance->BookmarkParent->all_in_tree<BookMark>().at(index)->node();
        // Scrolling moves the tile, so it is brought into the frame before its place on the screen
        // is worked out; the other way round the tap would miss.
        list().contentFrame->reveal(tile);
        tap_at(ui::Box::of(*tile.find_below(part)).screen_rect().centre());
    }
    // The tap puts the focus into the tile's field, where the old name is cleared because typing
    // would add to it. A new name can move the tile to another letter, so an index used before may
    // mean another tile afterwards.
    void rename(int index, const std::string& name) {
        tap_tile(index, "BookmarkRename");
        ui::Field::with_focus()->set_text("");
        type(name);
        key("Return");
    }

    /// All that a bookmark has to bring back, to the millimetre.
    static Names view() {
        const auto place = [](Vec3 at) {
            // Rounding lets places be compared as text without failing on float noise: 0.2004
            // becomes 200.
            const glm::ivec3 millimetres(glm::round(at * 1000.f));
            return fmt::format("{} {} {}", millimetres.x, millimetres.y, millimetres.z);
        };
        const SceneModels& models = *SceneModels::instance;
        const Node& eye = Interaction::instance->node();
        // The up direction is part of the view because a lost roll would not show in the position
        // alone.
        Names lines{place(eye.position()), place(eye.up()), place(eye.parent()->position()),
                    fmt::format("multi {} split {}", models.Multi_Selection(), models.Split_mode())};
        // One line for each structure in the scope, so a mismatch names the structure and the
        // property that did not come back.
        for (const Model* one : models.Get_scope_models()) {
            lines.push_back(fmt::format("{} shown {} faded {} selected {} at {}", one->name(), one->node().active(),
                                        one->isTranslucent, one->isSeleted, place(one->node().position())));
        }
        return lines;
    }

    Services services{sample_content_folder()};
};

// Saves a view, disturbs it, restores it and compares. The three cases build on one another, as
// each starts from what the restore before it left.
TEST_F(Bookmarks, ARestoredViewIsExactlyTheSavedOne) {
    open_as(kMember, kVessels);
    SceneModels& models = *SceneModels::instance;
    std::vector<Model*> solid = models.Get_init_models();
    // Structures that start translucent are left out, so the picked ones begin alike. Indexes up
    // to 5 are used below, so at least six must remain.
    std::erase_if(solid, [](const Model* one) { return one->isTranslucent; });
    const auto change_structures = [&] {
        for (int i : {3, 1, 2}) {
            models.ChooseModel(*solid[i]);
            host("alphaSel");
            models.CheckSelection();
        }
        solid[4]->node().translate({0.2f, 0, 0});
        solid[4]->BecomeHide();
        // Chosen last, so this is the structure that getLastChoose() has to give at the end of the
        // test.
        models.ChooseModel(*solid[0]);
    };
    const std::function<void()> cases[] = {
        [] {},
        [&] { change_structures(), drag({300, 800}, {360, 780}); },
        [&] { tap("MultiSelectButton"), change_structures(), Interaction::instance->RotateOpera(30, 150); },
    };
    for (const auto& change : cases) {
        change();
        // Gives movement time to end, since a view read on the way would not match the restored
        // one.
        frames(90);
        const Names saved = view();
        tap("BookmarkButton");
        wait_out_cool_down();
        tap("BookmarkAdd");

        // Leads away from the saved view by a reset, the split mode, another choice and hidden
        // structures. Without that, a restore that did nothing would pass.
        tap("ResetButton");
        tap("SplitButton");
        models.ChooseModel(*solid[5]);
        host("hideOther");
        // From here on the events belong to the restore and not to the tap on ResetButton.
        events.clear();
        // The bookmarks of earlier rounds are still listed; the test counts on the latest one
        // being the first tile.
        tap_tile(0, "Picture");
        frames(90);
        EXPECT_EQ(view(), saved);
        EXPECT_THAT(take_event_names(), AllOf(Contains("reset"), Contains("CloseMark")));
        EXPECT_FALSE(shows("BookmarkPanel"));
    }
    EXPECT_EQ(models.getLastChoose(), solid[0]);
}

// Both rounds pick the same two structures, in opposite orders, so only the last pick tells them
// apart: Humerus_R in the first round and Femur_L in the second.
TEST_F(Bookmarks, AViewSavedInMultiSelectionShowsTheStructurePickedLast) {
    open_as(kMember);
    tap("MultiSelectButton");
    const char* const structures[] = {"Femur_L", "Humerus_R"};
    for (const bool reversed : {false, true}) {
        tap("ResetButton");
        tap("MultiSelectButton");
        for (const char* name : structures) {
            // One of the two loops taps in a given round, this one forwards and the next one
            // backwards. The comma keeps frames() under the condition as well.
            if (!reversed) tap_at(point_on(name)), frames(40);
        }
        for (const char* name : std::views::reverse(structures)) {
            if (reversed) tap_at(point_on(name)), frames(40);
        }
        const char* last = reversed ? structures[0] : structures[1];
        // Checked before saving, so that a tap that missed is not taken for a bad restore.
        ASSERT_EQ(SceneModels::instance->getLastChoose()->name(), last);
        tap("BookmarkButton");
        wait_out_cool_down();
        tap("BookmarkAdd");

        tap("ResetButton");
        tap_tile(0, "Picture");
        frames(5);
        EXPECT_EQ(SceneModels::instance->getLastChoose()->name(), last);
        // The name on show has to follow the restored choice, not just the selection inside the
        // models.
        EXPECT_EQ(XT_TouchContorl::Instance->Chinese->text(), PublicClass::info_of(last)->Chinese);
    }
}

TEST_F(Bookmarks, ASaveIsPushedWholeAndASecondOneTooSoonIsRefused) {
    open_as(kMember);
    tap("BookmarkButton");
    tap("BookmarkAdd");
    // This save comes from the host and not from the button, so the refusal shows that both share
    // one cool-down.
    host("save_first_bookmark");
    EXPECT_TRUE(logged("not click in shot time"));
    settle_requests();

    const auto pushed = services.requests("/v1/app/xml/bookmark/save");
    // The refused save must not have left a request behind.
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].target, "/v1/app/xml/bookmark/save");
    // The two ends pin the order of the fields and the nulls, while the time, the picture and the
    // view between them are free to vary.
    EXPECT_THAT(pushed[0].body,
                AllOf(StartsWith(R"({"id":null,"mb_id":"7","add_time":")"), EndsWith(R"(,"first":null,"type":"1"})")));
    const auto record = from_json_text<bookmark>(pushed[0].body);
    // Date, time and a number of one or two digits that follows the seconds without a gap, as in
    // "2000-01-01 00:00:000", which ends in the number 0.
    EXPECT_THAT(record.name, MatchesRegex("[0-9-]{10} [0-9:]{8}[0-9]{1,2}"));
    // Nothing was changed before this save, so no structure is noted under "mms" and both modes
    // are off.
    EXPECT_THAT(record.mark, AllOf(StartsWith(R"({"camera_Params":{"camera_pos":{"x":)"),
                                   EndsWith(R"("mms":[],"is_multi_Mode":false,"isSpliteMode":false})")));
    const TexturePtr shown = list().GroupNodeData[0]->ChildList.at(0)->rawimage->texture();
    ASSERT_TRUE(shown);
    EXPECT_EQ(std::pair(shown->width(), shown->height()), std::pair(180, 240));
    // Two points in one row of the picture, its middle and a place near the left edge. The middle
    // must be more than twice as red, so a picture of the backdrop alone fails.
    EXPECT_GT(shown->image().at(90, 205).r, 2 * shown->image().at(10, 205).r) << "the skull, against the backdrop";

    events.clear();
    // One Escape closes the panel and must not raise the question about leaving as well.
    key("Escape");
    EXPECT_THAT(take_event_names(), ElementsAre("OpenMark"));
    EXPECT_FALSE(shows("BookmarkPanel") || shows("ExitQuestion"));
}

TEST_F(Bookmarks, ASaveWhoseKeyIsTakenTakesAFreeOne) {
    // Of the numbers 0 to 99, only 42 stays free in each of the three seconds, so a save made
    // within them has to end on it.
    constexpr int kFree = 42, kSeconds = 3;
    open_as(kMember);
    // Another device, or a clock set back, has taken all other numbers of the coming seconds.
    std::vector<bookmark> taken;
    Names free_keys;
    for (int second = 0; second < kSeconds; ++second) {
        const auto moment = frame_clock().calendar() + std::chrono::seconds(second);
        const std::string time = PublicTools::format_time(moment, "yyyy-MM-dd HH:mm:ss");
        // The number is appended without padding, so the keys of 10:20:30 run from 10:20:300 to
        // 10:20:3099.
        free_keys.push_back(time + std::to_string(kFree));
        for (int number = 0; number < 100; ++number) {
            // These rows belong to member "8": they block the keys, yet the query for kMember
            // below finds the new save alone.
            if (number != kFree) taken.push_back(row(time + std::to_string(number), "elsewhere", "1", "8"));
        }
    }
    open_table<bookmark>().InsertAll(taken);

    tap("BookmarkButton");
    tap("BookmarkAdd");
    settle_requests();
    const auto mine = open_table<bookmark>().Select().where("mb_id", kMember).to_vector();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_THAT(free_keys, Contains(mine[0].add_time));
    // The name follows the key that was settled on, not one that was tried and found taken.
    EXPECT_EQ(mine[0].name, mine[0].add_time);
    const auto pushed = services.requests("/v1/app/xml/bookmark/save");
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(from_json_text<bookmark>(pushed[0].body).add_time, mine[0].add_time);
}

// Each round slows down one kind of request and makes further changes right away. Were the later
// requests to overtake the slow one, the service would keep an old name or a deleted row, and the
// second device would receive it.
TEST_F(Bookmarks, ChangesReachTheServiceInTheOrderMadeThoughItAnswersLate) {
    open_as(kMember);
    tap("BookmarkButton");
    for (const char* late : {"bookmark/save", "bookmark/update"}) {
        services.clear_faults();
        services.inject(late, Fault::slow(std::chrono::milliseconds(1500)).times(1));
        wait_out_cool_down();
        tap("BookmarkAdd");
        until([&] { return !services.requests("bookmark/save").empty(); });
        rename(0, "Heart");
        // The loop variable is a plain pointer, so it is wrapped to compare the text and not the
        // address. In the first round a rename follows a slow save; in this one a deletion follows
        // a slow update.
        if (std::string_view(late) == "bookmark/update") {
            tap("BookmarkEdit");
            tap_tile(0, "BookmarkDelete");
            tap("BookmarkDone");
        }
        settle_requests();
        // Otherwise the wait for a save would be met at once in the second round by the save of
        // the first.
        services.clear_requests();
    }
    // Two saves, two renames and one deletion leave one row.
    ASSERT_THAT(stored_names(), ElementsAre("Heart"));

    // A second device gets what the first one has, and not what the first one left behind.
    options.settings.data_folder = data / "second";
    // The new folder holds no rows, so what is stored after this came from the service.
    start();
    open_as(kMember);
    EXPECT_THAT(stored_names(), ElementsAre("Heart"));
}

TEST_F(Bookmarks, TheNewestStartStateComesBackEvenIfAskedForWhileLeaving) {
    open_as(kMember);
    host("save_first_bookmark");
    wait_out_cool_down();
    SceneModels::instance->hidemodel("Femur_L", false);
    tap("SplitButton");
    const Names left = view();
    // The two commands are handed over back to back, so leaving is asked for right behind the
    // save.
    for (const char* command : {"save_first_bookmark", "back"}) VornMessageManager::onRNMessage(host_command(command));
    until_scene("SceneSwitch");
    settle_requests();
    // The second start state replaces the first: two saves went out, and one deletion for the
    // older one.
    EXPECT_EQ(services.requests("bookmark/delete").size(), 1u);
    EXPECT_EQ(services.requests("bookmark/save").size(), 2u);

    open_as(kMember);
    frames(90);
    // No tile was tapped; opening the content as this member brings the start state back by
    // itself.
    EXPECT_EQ(view(), left);
    host("save_bookmark");
    EXPECT_THAT(listed(), IsEmpty());
    EXPECT_THAT(stored_names(), SizeIs(1));
}

TEST_F(Bookmarks, TheListIsGroupedByLetterAndEditsTheTilesOwnRow) {
    // Mixes upper and lower case, a digit, a Chinese name, two equal names, a fixed row, one
    // without a member, one of another member and a start state. The last two must stay out of the
    // list.
    list_rows({row("1", "arm"), row("2", "Zygoma"), row("3", "4th rib"), row("4", "股骨"), row("5", "arm"),
               row("6", "Atlas", "0"), row("7", "Rib", "1", ""), row("8", "theirs", "1", "8"), row("9", "start", "2")});
    host("mb_id", kMember);
    // Seven names under five letters. A leading digit goes under "#", and 股骨 goes under G, after
    // its reading "gu".
    EXPECT_THAT(listed(),
                ElementsAre("#", "4th rib", "A", "Atlas", "arm", "arm", "G", "股骨", "R", "Rib", "Z", "Zygoma"));
    EXPECT_FALSE(shows("BookmarkIndexB"));
    tap("BookmarkIndexG");
    const auto top_of = [](const Component& part) { return ui::Box::of(part.node()).screen_rect().max().y; };
    // Groups are indexed by letter with "#" as 0 and A as 1, so G is 7 and, further down, H is 8.
    // The tap must bring the group's top to the top of the frame, within one pixel.
    EXPECT_NEAR(top_of(*list().GroupNodeData[7]), top_of(*list().contentFrame), 1);

    // Tile 2 is the upper of the two "arm" tiles, and it is row "5", not row "1". A rename that
    // went by name could hit the wrong one.
    rename(2, "Heart");
    EXPECT_EQ(present(open_table<bookmark>().find("5")).first, "H");
    EXPECT_NEAR(top_of(*list().GroupNodeData[8]), top_of(*list().contentFrame), 1);
    // Tiles now run 4th rib, Atlas, arm, 股骨, Heart, Rib, so index 5 is Rib.
    rename(5, "Sternum");  // it has no member
    EXPECT_TRUE(logged("rename failed"));

    tap("BookmarkEdit");
    // Atlas is listed first under A and is still the back of ChildList, so that list does not run
    // in the order shown.
    EXPECT_FALSE(list().GroupNodeData[1]->ChildList.back()->delete_button->active()) << "a fixed one";
    // The lower tile goes first, so that a deletion cannot shift the other index. Rib is refused
    // and stays; 4th rib goes, and the "#" heading with it.
    for (const int tile : {5, 0}) tap_tile(tile, "BookmarkDelete");
    EXPECT_TRUE(logged("delete failed"));
    tap("BookmarkDone");
    EXPECT_THAT(listed(), ElementsAre("A", "Atlas", "arm", "G", "股骨", "H", "Heart", "R", "Rib", "Z", "Zygoma"));
    EXPECT_THAT(stored_names(),
                UnorderedElementsAre("arm", "Zygoma", "股骨", "Heart", "Atlas", "Rib", "theirs", "start"));
}

// Equal names have to remain separate rows, and the apostrophe has to survive both the tables and
// the service.
TEST_F(Bookmarks, ASecondDeviceGetsTheSameMembersAndNoOthers) {
    open_as(kMember);
    tap("BookmarkButton");
    for (const char* name : {"Adam's apple", "Adam's apple", "Zygoma"}) {
        wait_out_cool_down();
        tap("BookmarkAdd");
        settle_requests();
        // A new bookmark is named by its date and so stands under "#" at the top, which makes it
        // tile 0 until it is renamed.
        rename(0, name);
    }
    settle_requests();
    tap("BookmarkEdit");
    // Tile 2 is Zygoma, behind the two equal names.
    tap_tile(2, "BookmarkDelete");
    settle_requests();
    const auto kept = read_table<bookmark>();

    options.settings.data_folder = data / "second";
    start();
    // The other member signs in first on the new device and must receive nothing.
    open_as("8");
    EXPECT_THAT(stored_names(), IsEmpty());
    host("mb_id", kMember);
    tap("BookmarkButton");
    until([] { return !listed().empty(); });
    EXPECT_THAT(listed(), ElementsAre("A", "Adam's apple", "Adam's apple"));
    // Compared as JSON text, so whole rows and their order must match, not just the names.
    EXPECT_EQ(to_json_text(read_table<bookmark>()), to_json_text(kept));
}

TEST_F(Bookmarks, SwitchingMembersLosesNoStartStateAndOnlyANewerOneTakesItsPlace) {
    const auto switch_to = [&](const char* member) {
        // Idle workers could also mean that the pull has not begun, so the pulls are counted first
        // and one more is waited for. The frames at the end let the viewer take up the answer.
        const std::size_t pulls = services.requests("listByMb").size();
        host("mb_id", member);
        until([&] { return services.requests("listByMb").size() > pulls; });
        settle_requests();
        frames(5);
    };
    const auto start_states = [] {
        Names keys;
        for (const bookmark& one : read_table<bookmark>()) {
            if (one.type == "2") keys.push_back(one.add_time);
        }
        return keys;
    };
    open_as(kMember);
    host("save_first_bookmark");
    settle_requests();
    const Names kept = start_states();
    ASSERT_THAT(kept, SizeIs(1));
    const std::string view = present(open_table<bookmark>().find(kept[0])).mark;
    // Away and back again: the start state must outlast the pull for the other member as well as
    // the one for its own.
    for (const char* member : {"8", kMember}) switch_to(member);
    EXPECT_EQ(start_states(), kept);
    EXPECT_THAT(services.requests("bookmark/delete"), IsEmpty());

    // On a second device, an older start state gives way to the one that arrives, and a newer one does not.
    options.settings.data_folder = data / "second";
    start();
    // Keys begin with the year, so they sort by time as text: this one stands before the saved
    // state, and the one from 2999 after it.
    open_table<bookmark>().Insert(row("2000-01-01 00:00:000", "older", "2"));
    open_as(kMember);
    EXPECT_EQ(start_states(), kept);
    EXPECT_EQ(present(open_table<bookmark>().find(kept[0])).mark, view);
    // Removed from the local table alone. The service still holds this state and offers it again
    // on the next pull, where the newer one must win.
    open_table<bookmark>().Delete(row(kept[0], ""));
    open_table<bookmark>().Insert(row("2999-01-01 00:00:000", "newer", "2"));
    for (const char* member : {"8", kMember}) switch_to(member);
    EXPECT_THAT(start_states(), ElementsAre("2999-01-01 00:00:000"));
    EXPECT_THAT(services.requests("bookmark/delete"), IsEmpty());
}

TEST_F(Bookmarks, APullStoresOnlyWhatArrivesWholeAndLosesNothing) {
    list_rows({row("1", "mine")});
    // A readable view on the local disk, so entry 5 is turned down for where it points and not for
    // what it holds.
    write_file(data / "view", "{}");
    // "good" will answer with a readable view, "blank" with an empty body and "noise" with
    // garbage. Nothing is set up for "lost", which serves as the picture that does not arrive.
    const std::string good = services.base_address() + "good", lost = services.base_address() + "lost";
    const std::string blank = services.base_address() + "blank", noise = services.base_address() + "noise";
    const auto entry = [](const char* key, const char* name, const std::string& icon, const std::string& mark) {
        // The doubled braces are how fmt prints a single one, and the fields are quoted with
        // single quotes.
        return fmt::format(
            "{{'mb_id':'7','add_time':'{}','name':'{}','icon':'{}','appid':'{}','mark':'{}','type':'1'}}", key, name,
            icon, kSkeleton, mark);
    };
    // Entry 6 alone is stored. The others bring a taken key, a taken name, no picture, an
    // unreadable view and a local path. An empty picture is no obstacle, as entry 6 has one too.
    const std::string mixed =
        "[" +
        join({entry("1", "key taken", blank, good), entry("2", "mine", blank, good),
              entry("3", "no picture", lost, good), entry("4", "no view", blank, noise),
              entry("5", "local file", blank, "file://" + data / "view"), entry("6", "new", blank, good)},
             ",") +
        "]";
    // The first three answers are useless as a whole and must leave the list as it was.
    const std::pair<Fault, Names> cases[] = {{Fault::refused(), {"M", "mine"}},
                                             {Fault::garbage(), {"M", "mine"}},
                                             {Fault::answer(R"({"code":500})"), {"M", "mine"}},
                                             {Fault::answer(mixed), {"M", "mine", "N", "new"}}};
    for (const auto& [fault, expected] : cases) {
        services.clear_faults();
        services.inject("listByMb", fault);
        services.inject("good", Fault::answer("{}"));
        services.inject("blank", Fault::answer(""));
        services.inject("noise", Fault::garbage());
        // Emptied so that the wait below is met by a newly built list and not by the old tiles.
        list().InitNodeManager({});
        // Makes kMember differ from the current member when it is named on the next line.
        PublicClass::UserID = "another";
        host("mb_id", kMember);
        until([] { return !listed().empty(); });
        EXPECT_EQ(listed(), expected);
    }
    EXPECT_THAT(stored_names(), ElementsAre("mine", "new"));
}

TEST_F(Bookmarks, DamagedOnesRestoreWhatTheyCanAndExportsStayInTheDataFolder) {
    auto broken = row("1", "../broken"), strange = row("2", "strange");
    // Neither the view nor the picture can be parsed, and the name would lead out of the data
    // folder if it were used as a path.
    broken.mark = broken.icon = "{not";
    // Names one structure that the content lacks and one that it has; the second must be hidden
    // all the same.
    strange.mark = R"({"mms":[{"name":"Wing","isActive":true},{"name":"Femur_L","isActive":false}]})";
    options.settings.development = true;  // for the export key
    start();
    key("Backspace");  // the console would cover the list
    list_rows({broken, strange});
    tap_tile(0, "Picture");
    EXPECT_TRUE(logged("is damaged"));

    key("M");
    // The key exports the listed bookmarks and applies their views on the way, so "strange" takes
    // effect without a tap on its tile. The export is over when its picture exists and the button
    // is back.
    until([&] { return std::filesystem::exists(data / "data/strange.png") && shows("BookmarkButton"); });
    EXPECT_EQ(structure("Femur_L")["shown"], false);
    EXPECT_TRUE(logged("lacks: Wing"));
    // The slash has become an underscore: "../broken" gives ".._broken.png".
    EXPECT_TRUE(std::filesystem::exists(data / "data/.._broken.png"));
    // This is where the unchanged name would have led, one folder up from the exports.
    EXPECT_FALSE(std::filesystem::exists(data / "broken.png"));
}

TEST_F(Bookmarks, OlderRowsAreListedRestoredAndDeletedFromTheirOwnFile) {
    open(kSkeleton);
    // Hidden before the rows are made, because they record the state of the scene at that moment;
    // the restore at the end is checked against it.
    SceneModels::instance->hidemodel("Femur_L", false);
    const auto older = [](const char* name) {
        return BookMarkInfo{.bookmarkName = name,
                            .bookmarkType = kSkeleton,
                            .cameraParams = Tamri_DirFiles::Object2Bytes(CameraParams()),
                            .modelState = Tamri_DirFiles::Object2Bytes(SceneModelState()),
                            .btnState = Tamri_DirFiles::Object2Bytes(SceneBtnState()),
                            .type = "1"};
    };
    auto damaged = older("damaged");
    // Cut to nine bytes, so that its state cannot be read back.
    damaged.modelState.resize(9);
    open_table<BookMarkInfo>("Command.db").InsertAll({older("own"), older(""), damaged});
    open_table<BookMarkInfo>("FixCommand.db").Insert(older("given"));
    back();

    open(kSkeleton);
    tap("BookmarkButton");
    // The older rows do not count as bookmarks here, so the panel still says that there are none.
    EXPECT_TRUE(shows("NoBookmarks"));
    const auto rect = [](const char* name) { return ui::Box::of(*find_node(name)).screen_rect(); };
    EXPECT_LT(rect("BookmarkPanel").max().y, rect("BookmarkButton").y) << "the sheet stays below the button";
    // The second tap on OlderBookmarks must neither take the tiles away nor list them twice.
    for (const char* button : {"OlderBookmarks", "OlderBookmarks", "BookmarkEdit"}) tap(button);
    // The row without a name and the damaged one are left out, and older rows get no letters.
    EXPECT_THAT(listed(), ElementsAre("own", "given"));
    EXPECT_FALSE(shows("NoBookmarks")) << "beside the older tiles";
    // Tile 1 is "given", whose row lives in FixCommand.db. The three rows in Command.db, listed or
    // not, must stay.
    tap_tile(1, "BookmarkDelete");
    EXPECT_THAT(read_table<BookMarkInfo>("FixCommand.db"), IsEmpty());
    EXPECT_THAT(read_table<BookMarkInfo>("Command.db"), SizeIs(3));
    tap("BookmarkDone");
    tap_tile(0, "Picture");
    EXPECT_EQ(structure("Femur_L")["shown"], false);
}

TEST_F(Bookmarks, TheFixedStateFileHoldsTheLastSaveAndEmptiesTheUndoStack) {
    open(kSkeleton);
    const std::string file = data / "data/BookmarkFile/SA0101047.Json";
    // Nothing has been saved yet, so this load has to fail with a log entry and no more.
    ChooseModel::LoadBookmark(file);
    EXPECT_TRUE(logged("was not restored"));
    // The second save is made with both bones hidden and replaces the first, so a hidden Femur_R
    // after loading shows that the later state was read.
    for (const char* bone : {"Femur_L", "Femur_R"}) {
        SceneModels::instance->hidemodel(bone, false);
        BookMarkManager::instance->SaveFixBookmark();
    }
    EXPECT_THAT(read_text_file(file), EndsWith(R"("bookmarkPicture":null,"type":null})"));

    // Both bones are shown again, so a hidden one afterwards can only come from the file.
    SceneModels::instance->ShowAll();
    ChooseModel::LoadBookmark(file);
    EXPECT_EQ(structure("Femur_R")["shown"], false);
    // Hiding and showing came before the load, yet no step may be left, or an undo would reach
    // back across the restored state.
    EXPECT_EQ(widget("UndoButton")["enabled"], false);
}

}  // namespace
}  // namespace tamri
