/*
 * Builds a button for each usable group of the layer menu and lets it show or hide the group's
 * structures one layer at a time. `MenuTables` joins three database tables with the structures in
 * the scene, and `RightMenuManager` turns the result into buttons when `SceneModels` signals that
 * the layers are named. A `RightMenuItem` does not rely on a stored level: it works it out from
 * the structures on view before and after a step, and again at intervals, because other tools
 * change them too.
 */
#include "controls/layer_menu.hpp"

#include <algorithm>
#include <ranges>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "engine/ui/kit.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

namespace {

namespace theme = ui::theme;

constexpr float kPictureSize = 72;
constexpr float kBarHeight = 8;

/// The content names its groups only in Chinese.
ui::Phrase group_caption(const std::string& name) {
    static const std::map<std::string, std::string> kEnglish = {
        {"骨学", "Bones"},    {"关节", "Joints"}, {"肌肉", "Muscles"},   {"肌学", "Muscles"},
        {"动脉", "Arteries"}, {"静脉", "Veins"},  {"神经", "Nerves"},    {"淋巴", "Lymph"},
        {"内脏", "Organs"},   {"皮肤", "Skin"},   {"韧带", "Ligaments"}, {"筋膜", "Fasciae"}};
    // A name that has no entry serves as its own English caption.
    const auto english = kEnglish.find(name);
    return {name, english == kEnglish.end() ? name : english->second};
}

/// Lays a widget out across its parent, at a height that is a share of the parent's, so that a button smaller than
/// its design keeps its parts in proportion.
void across_at(Node& part, float share, float margin, float height) {
    part.set_local_position(Vec3(0));
    // Both anchors are at the same height, so the parent sets only the width and `size.y` alone
    // sets the height.
    ui::widget(part).place([&](ui::Placement& p) {
        p.anchor_min = {0, share};
        p.anchor_max = {1, share};
        p.pivot = {0.5f, 0};
        p.margin = ui::Insets::sides(margin, 0);
        p.size.y = height;
    });
}

/// As designed the button is kButtonSize, but it fills whatever cell its grid gives it: the caption and the bar keep
/// their heights and their share of the way up, and the picture takes what is left above them, up to its own size.
RightMenuItem& build_layer_button(Node& parent, const std::string& group_name) {
    constexpr float kPictureTop = 12, kCaptionBottom = 26, kCaptionHeight = 36, kBarBottom = 14;
    const Vec2 size = RightMenuManager::kButtonSize;
    auto button = ui::tile(parent, group_name).size(size.x, size.y);
    // Clears the tile's own arrangement, since the parts below are placed by their anchors.
    button.arrange([](ui::Arrangement& a) { a = {}; });
    button->set_tint(theme::kGlass);
    auto& item = button.node().add<RightMenuItem>();
    button->clicked.connect([&item] { item.ChangeLayer(false); });

    // Clear of the caption's line, wherever that comes to lie.
    const float below_picture = size.y - kPictureTop - kPictureSize - kCaptionBottom;
    // At the design size the span is `size.y` - 38 high and the bottom inset takes `size.y` - 110
    // of it, which leaves the picture its 72. In a lower cell the inset stays the same and the
    // picture gives way.
    item.image = ui::picture(button, "Picture")
                     .span({0, kCaptionBottom / size.y}, {1, (size.y - kPictureTop) / size.y},
                           {.left = theme::kTightGap, .right = theme::kTightGap, .bottom = below_picture})
                     .max_size(kPictureSize, kPictureSize);
    across_at(ui::label(button, "Caption", group_caption(group_name),
                        {.size = theme::kCaptionSize, .align = ui::Align::Centre, .max_lines = 1, .shrink = true})
                  .node(),
              kCaptionBottom / size.y, theme::kTightGap / 2, kCaptionHeight);
    auto track = ui::panel(button, "Track", theme::kHairline, ui::Panel::kRound);
    across_at(track.node(), kBarBottom / size.y, theme::kMargin, kBarHeight);
    // `show_level` sets how much of this bar is filled.
    item.blueImgeTf = ui::panel(track, "Bar", theme::kAccent, ui::Panel::kRound).fill();
    return item;
}

/// The three tables of the menu, read once for a build.
class MenuTables {
public:
    MenuTables(const std::string& database, const std::vector<std::string>& ids)
        : layers_(read_table<RightMenuLayerModel>(database)) {
        // Gathers the structure names by layer once, so that `group_of` need not search the table
        // for each layer.
        for (LayserSubModel& row : read_table<LayserSubModel>(database)) {
            names_of_layer_[row.layer_id].push_back(std::move(row.sm_Name));
        }
        const auto table = open_table<RightMenuModel>(database);
        for (const std::string& id : ids) {
            // An id that is not a number is logged and skipped, and one without a row is skipped
            // silently, so there may be fewer rows than ids.
            const auto number = parse_int(id);
            if (!number) {
                console_error(fmt::format("the layer menu id \"{}\" is not a whole number", id));
            } else if (auto row = table.find(std::int64_t{*number})) {
                rows.push_back(std::move(*row));
            }
        }
    }

    /// With those of its structures that the scene has.
    RightMenuGroup group_of(const RightMenuModel& row) {
        const bool english = ui::uses_english();
        RightMenuGroup group{.groupName = row.rm_name,
                             .addImage_base64 = english ? row.add_img_en : row.add_img,
                             .removeImage_base64 = english ? row.remove_img_en : row.remove_img,
                             .normalImage_base64 = english ? row.normal_img_en : row.normal_img,
                             .disableImage_base64 = english ? row.disable_img_en : row.disable_img};
        for (const RightMenuLayerModel& layer : layers_) {
            if (layer.rm_id != row.rm_id) continue;
            // A layer gets its entry only when a structure of it is found in the scene. A group
            // with none therefore keeps `layers` empty, which `add_button` takes as the sign to
            // make no button.
            SceneModels::instance->OperaModelByNameList(
                [&](Model& model) { group.layers[layer.layer].models.emplace_back(model); },
                names_of_layer_[layer.layer_id]);
        }
        // The range always includes 0, the level at which nothing has been added: layers 1 to 3
        // give 0 and 3, and layers -1 to 2 give -1 and 2.
        if (!group.layers.empty()) {
            group.minlayerNo = std::min(0, group.layers.begin()->first);
            group.maxlayerNo = std::max(0, group.layers.rbegin()->first);
        }
        return group;
    }

    std::vector<RightMenuModel> rows;  ///< in the order of the ids

private:
    std::vector<RightMenuLayerModel> layers_;
    std::unordered_map<std::string, std::vector<std::string>> names_of_layer_;
};

TexturePtr Base64ToTexture2d(const std::string& text) {
    return load_texture(from_base64(text));
}

}  // namespace

// The menu

RightMenuManager::RightMenuManager() {
    listen(SceneModels::layers_named,
           [this](SceneModels& models, const SceneModels::Names& rmids, const std::string& database) {
               models.rmm = this;
               DebugLog::DebugLogInfo("rmm.InitRightMenuManager");
               guarded("building the layer menu", [&] { InitRightMenuManager(rmids, database); });
           });
    // The signal goes to all buttons, and each compares the group with its own name, so only the
    // one meant reacts.
    listen(SceneModels::group_switched, [this](const std::string& group, bool away) {
        for (RightMenuItem* button : buttons()) away ? button->HideAllLayer(group) : button->ShowAllLayer(group);
    });
    // An empty optional says that no button has this name. An empty list says that the button
    // exists but has no structure in layer 1.
    listen(SceneModels::first_layer_asked, [this](const std::string& group) -> std::optional<std::vector<Model*>> {
        for (const RightMenuItem* button : buttons()) {
            if (button->name() == group) return button->getguge();
        }
        return std::nullopt;
    });
}

void RightMenuManager::InitRightMenuManager(const std::vector<std::string>& rmids, const std::string& database) {
    // Kept for `InitRightMenuManagerAsync`, which is given only the ids and reads the same
    // database.
    db_name = database;
    node().destroy_children_now();
    MenuTables tables(db_name, rmids);
    for (const RightMenuModel& row : tables.rows) add_button(tables.group_of(row));
    console_line("右侧菜单初始化完成------------------");
}

// The ids are taken by value because the task outlives the call that started it. It adds at most
// one button a frame, which spreads the work of decoding pictures.
Task<> RightMenuManager::InitRightMenuManagerAsync(std::vector<std::string> rmids) {
    node().destroy_children_now();
    MenuTables tables(db_name, rmids);
    for (const RightMenuModel& row : tables.rows) {
        if (const auto button = add_button(tables.group_of(row))) button->RefreshImage();
        co_await next_frame();
    }
}

Handle<RightMenuItem> RightMenuManager::add_button(RightMenuGroup group) {
    if (group.layers.empty()) return nullptr;
    // A handle, not a reference, because `InitRightMenuItem` may destroy the button. Callers must
    // test what they get back.
    const Handle item = build_layer_button(node(), group.groupName);
    item->InitRightMenuItem(std::move(group));
    return item;
}

// A button

void RightMenuItem::InitRightMenuItem(RightMenuGroup group) {
    rmg = std::move(group);
    if (rmg.layers.empty()) return node().destroy_now();
    // A single layer needs a level below it to go back to. A group with only layer 1 gets an empty
    // layer 0 and so becomes a switch between 0 and 1.
    if (rmg.layers.size() == 1) {
        rmg.minlayerNo = 0;
        rmg.layers.try_emplace(0);
    }
    // With two levels the button is a plain switch and takes the disabled and normal pictures;
    // with more it takes those for adding and removing.
    const bool on_or_off = rmg.layers.size() <= 2;
    isInit = guarded("decoding a picture of the layer menu", [&] {
        rmg.addImage = Base64ToTexture2d(on_or_off ? rmg.disableImage_base64 : rmg.addImage_base64);
        rmg.removeImage = Base64ToTexture2d(on_or_off ? rmg.normalImage_base64 : rmg.removeImage_base64);
    });
    rmg.addImage_base64 = rmg.removeImage_base64 = rmg.normalImage_base64 = rmg.disableImage_base64 = "";
    // A button whose pictures could not be decoded is removed at once, so the parts of the menu
    // that did load still appear.
    isInit ? show_level(getCurrentMaxLayer()) : node().destroy_now();
}

// The highest level with a structure that is on view and not selected. With levels 0, 1 and 2,
// where all of 2 is hidden and one structure of 1 is visible, it is 1. Selected ones do not count
// because `removeLayer` leaves them on view: counting them would hold the level there and the
// layers below could not be reached.
int RightMenuItem::getCurrentMaxLayer() const {
    const auto on_view = [](const Model* model) { return model && model->isActive && !model->isSeleted; };
    for (const auto& [level, layer] : rmg.layers | std::views::reverse) {
        if (std::ranges::any_of(layer.models, on_view)) return level;
    }
    return rmg.minlayerNo;
}

// The direction changes only at the two ends and is kept in between. Presses on a group from 0 to
// 3 thus add 1, 2 and 3, and then remove 3, 2 and 1 before adding again.
void RightMenuItem::RefreshImage() {
    rmg.currentlayerNo = getCurrentMaxLayer();
    if (rmg.currentlayerNo == rmg.minlayerNo) {
        isAdd = true;
    } else if (rmg.currentlayerNo == rmg.maxlayerNo) {
        isAdd = false;
    }
    show_level(rmg.currentlayerNo);
}

void RightMenuItem::show_level(int level) {
    const TexturePtr& picture = level == rmg.minlayerNo ? rmg.addImage : rmg.removeImage;
    if (image->texture() != picture) image->set_texture(picture);
    // Level 1 of 3 fills a third of the bar. The casts prevent an integer division, which would
    // give 0, and a highest level of 0 is caught before it becomes a divisor.
    const float amount = rmg.maxlayerNo > 0 ? static_cast<float>(level) / static_cast<float>(rmg.maxlayerNo) : 0;
    if (blueImgeTf->amount() != amount) blueImgeTf->set_amount(amount);
}

void RightMenuItem::ChangeLayer(bool flag) {
    SceneModels::action_reported(RecordAction::ChangeLayer, name());
    // Sent before the step, while the structures are still as they were. A caller that passes true
    // gets the step without this announcement.
    if (!flag) SceneModels::about_to_change();
    step();
}

// Tells whether the level really moved. The loops in `HideAllLayer` and `ShowAllLayer` depend on
// that to end, since ignored or selected structures can leave the level where it was.
bool RightMenuItem::step() {
    RefreshImage();
    const int before = rmg.currentlayerNo;
    console_line(isAdd ? "True" : "False");
    isAdd ? addLayer() : removeLayer();
    RefreshImage();
    return rmg.currentlayerNo != before;
}

void RightMenuItem::addLayer() {
    // Finds the next level that exists, so numbers may have gaps: with layers 0, 2 and 5, a step
    // up from 0 goes to 2.
    const auto next = rmg.layers.upper_bound(rmg.currentlayerNo);
    if (next == rmg.layers.end()) return;
    std::string record = fmt::format("layer :{}-------------", next->first);
    for (Model* model : living(next->second.models)) {
        record += "," + model->name();
        if (!model->isIgnore) model->BecomeDisplay();
    }
    DebugLog::DebugLogInfo(record);
}

void RightMenuItem::removeLayer() {
    // Nothing is removed at the lowest level. Past this line the level is one that
    // `getCurrentMaxLayer` found in the map, so `at` finds it too; this holds because `step`
    // refreshes first.
    if (rmg.currentlayerNo == rmg.minlayerNo) return;
    for (Model* model : living(rmg.layers.at(rmg.currentlayerNo).models)) {
        if (!model->isIgnore && !model->isSeleted) model->BecomeHide();
    }
}

void RightMenuItem::HideAllLayer(const std::string& itemName) {
    if (name() != itemName) return;
    RefreshImage();  // a direction that is out of date would make the first step go the wrong way
    // From the top of 0 to 3 this steps to 2, 1 and 0, where the refresh turns `isAdd` on and the
    // loop ends.
    while (!isAdd && step()) {
    }
}

void RightMenuItem::ShowAllLayer(const std::string& itemName) {
    if (name() != itemName) return;
    RefreshImage();
    while (isAdd && step()) {
    }
}

std::vector<Model*> RightMenuItem::getguge() const {
    // Layer 1 by number, not the first entry of the map, which may be 0 or negative.
    const auto layer = rmg.layers.find(1);
    return layer == rmg.layers.end() ? std::vector<Model*>() : living(layer->second.models);
}

void RightMenuItem::update() {
    // Looking through all structures in every frame would be wasteful, so the refresh waits until
    // more than `FrameLength` has passed, and runs only while the app is in its running state.
    AccumilatedTime += frame_clock().delta;
    if (AccumilatedTime <= FrameLength) return;
    AccumilatedTime = 0;
    if (isInit && PublicClass::appstate == App_State::Running) RefreshImage();
}

bool RightMenuItem::receive(std::string_view message, const std::any& argument) {
    if (message == "HideAllLayer") {
        // The argument must hold a `std::string` exactly. A string literal put into the `std::any`
        // would be a `const char*`, and the cast would throw.
        HideAllLayer(std::any_cast<std::string>(argument));
    } else if (message == "ShowAllLayer") {
        ShowAllLayer(std::any_cast<std::string>(argument));
    } else {
        return false;
    }
    return true;
}

}  // namespace tamri
