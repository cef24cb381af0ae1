/*
 * Loads a lesson and builds its pages, one after another, while the first of them may already be
 * playing. `update` drives a state machine: read the document, load the models, then for each page
 * check the disk, download if needed, build and rest. Long steps run as tasks that set the next
 * state when they end. `Current_slide_No` is the page in work, counted from 0, while file names
 * and page positions count from 1. `slide_state` tells the rest of the program, through
 * `is_ready`, which pages can be shown.
 */
#include "courseware/pool.hpp"

#include <algorithm>
#include <filesystem>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/language.hpp"
#include "courseware/driver.hpp"
#include "courseware/elements/audio.hpp"
#include "courseware/elements/model_page.hpp"
#include "courseware/elements/pictures.hpp"
#include "courseware/elements/question.hpp"
#include "courseware/elements/video.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "engine/base/per_run.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/clock.hpp"
#include "viewer/registry.hpp"

namespace tamri {

// Owns the pages' data. `slides` and the controllers of the elements keep pointers into it, so it
// must not be replaced or resized while pages are standing.
SlideDoc PPTResourcePool::slideDoc;
std::map<int, Handle<Node>> PPTResourcePool::slideObjs;
std::map<int, Slide*> PPTResourcePool::slides;
std::map<int, Vec3> PPTResourcePool::slidePoss;
PPTResourceState PPTResourcePool::PPTResPool_state = PPTResourceState::Init;
std::vector<PPTResourceState> PPTResourcePool::slide_state;
bool PPTResourcePool::isSkipUnzip = false;

namespace {

namespace fs = std::filesystem;
using enum PPTResourceState;
using Pool = PPTResourcePool;

const PerRun kPool{Pool::slideDoc,         Pool::slideObjs,   Pool::slides,     Pool::slidePoss,
                   Pool::PPTResPool_state, Pool::slide_state, Pool::isSkipUnzip};

/// Between two pages, so that loading leaves most of the time to the page that plays.
constexpr float kRest = 1.5f;

void set_order(Camera* camera, int order) {
    if (camera) camera->order = order;
}

bool lists(const std::vector<Download_Tamri_info>& list, const std::string& name) {
    return std::ranges::count(list, name, &Download_Tamri_info::name) > 0;
}

/// Makes an element's node from its template, and gives its controller.
template <class Controller>
Controller& make_element(const Prefab& prefab, Node& page, const char* prefix, const ElementBaseClass& element) {
    Node& node = prefab(page);
    node.set_name(prefix + std::to_string(element.id));
    return node.require<Controller>();
}

}  // namespace

void PPTResourcePool::on_enable() {
    instance = this;
    PPTResPool_state = Init;
    PPTGlobal::pptStatus = PPTStatus::unziping;
    if (homePage) homePage->set_active(presenting());
    loadCanvas->set_active(true);
    os::request_keep_awake(true);
    os::request_orientation(os::Orientation::Landscape);
    // A presenter's pool waits here for the message "PPTInit"; the timed player starts at once.
    if (!presenting()) PPTInit();
}

void PPTResourcePool::on_destroy() {
    // The callbacks of a running download hold `this`, so the connection is closed before the pool
    // goes.
    http.Close();
    os::request_keep_awake(false);
    if (!presenting() && !PublicClass::isRotateScreen) os::request_orientation(os::Orientation::Portrait);
}

bool PPTResourcePool::receive(std::string_view name, const std::any&) {
    if (name == "PPTInit") {
        PPTInit();
    } else if (name == "PPTEnd") {
        PPTEnd();
    } else {
        return false;
    }
    return true;
}

void PPTResourcePool::PPTInit() {
    if (homePage) homePage->set_active(false);
    frame_clock().scale = 1;
    PPTGlobal::pptStatus = PPTStatus::unziping;
    set_order(ModelUiCamera, lesson_order::kModelInterface);
    set_order(LittleMapCam, lesson_order::kModel);
    set_order(Camera::main(), lesson_order::kModel);
    set_order(ModelBgCamera, lesson_order::kModelBackground);
    if (!presenting()) {
        DebugLog::DebugLogInfo("init Lumeo");
        // Reports a finished unpacking, which sets the status to `initial`; the next `update` then
        // starts `load_course`. The path below is extended before that happens.
        unzipProgress(1);
    }
    PPTGlobal::PPTPath += message + "/";
    DebugLog::DebugLogInfo("PPTGlobal.PPTPath----- " + PPTGlobal::PPTPath);
}

void PPTResourcePool::PPTEnd() {
    // Tasks go first: a `prepare_page` that woke up later would write to page states that are
    // cleared below.
    cancel_tasks();
    TopCanvas->set_active(false);
    loadCanvas->set_active(true);
    if (homePage) homePage->set_active(presenting());
    loadingText->set_text("");
    PPTGlobal::pptStatus = PPTStatus::unziping;
    // Before the document is emptied, because the controllers on the pages point into it.
    clear_pages();
    slideDoc = {};
}

void PPTResourcePool::clear_pages() {
    // Otherwise a download from the old lesson could still report its end and move the new
    // lesson's state.
    http.Close();
    VqaTopCanvas->broadcast("closeVqa");
    basePanel->destroy_children_now();
    buttonScrollContent->destroy_children_now();
    slideObjs.clear();
    slides.clear();
    slidePoss.clear();
    slide_state.clear();
    PPTResPool_state = Init;
    Current_slide_No = 0;
    yDis = 0;
    // The next page to be built counts as the first again, so it closes the progress display and
    // starts the controller.
    first_start = true;
    download_failed_ = false;
}

void PPTResourcePool::unzipProgress(float progress) {
    if (progress < 1) {
        // Below 1 just the bar moves; at 1 or more the status changes and `update` takes over.
        sp->current_progress = progress;
    } else {
        PPTGlobal::pptStatus = PPTStatus::initial;
    }
}

void PPTResourcePool::initProgress(ui::Phrase title) {
    sp->Set_Progress(std::move(title));
}

void PPTResourcePool::update() {
    if (PPTGlobal::pptStatus == PPTStatus::initial) {
        // Changed before the task is started, so that the following frames do not start the course
        // a second time.
        PPTGlobal::pptStatus = PPTStatus::loading;
        run(load_course());
    }
    switch (PPTResPool_state) {
        case Checking:
            return check_page();
        case Download:
            return download_page();
        case Downloading:
            // Progress is shown for the first page alone; the later ones load behind a lesson that
            // is already running.
            if (Current_slide_No == 0) sp->current_progress = http.progress();
            break;
        case Assetload:
            // The waiting state is set before the task is run, both to start it once and so that
            // the state it sets at its end is not overwritten. `SlideInit` below follows the same
            // order.
            PPTResPool_state = AssetLoading;
            run([this]() -> Task<> {
                co_await load_models();
                PPTResPool_state = Checking;
            });
            break;
        case SlideInit:
            PPTResPool_state = SlideIniting;
            run(prepare_page());
            break;
        default:
            break;
    }
}

// The document

Task<> PPTResourcePool::load_course() {
    if (!open_document("control.xml")) co_return;
    // One entry per page, indexed from 0. It must exist before the state leaves `Init`, since
    // `check_page` writes to it without a test of the index.
    slide_state.assign(slideDoc.slides.size(), Init);
    sp->CloseProgress();
    PPTResPool_state = Assetload;
}

bool PPTResourcePool::open_document(const std::string& file_name) {
    // Until a document has been read the slider covers a single page, which is also how a failure
    // leaves it.
    slideSlider->set_range(1, 1);
    // Removes the old pages before `read_document` replaces the data they point to.
    clear_pages();
    if (!read_document(PPTGlobal::PPTPath + file_name)) {
        guarded("leaving the lesson", [this] { pptController->ExitChoice(true); });
        return false;
    }
    PPTGlobal::SLIDE_SUM = static_cast<int>(slideDoc.slides.size());
    PPTGlobal::Set_WIDTH = slideDoc.width;
    PPTGlobal::Set_Height = slideDoc.height;
    // The range is widened before the value is set, and `SLIDE_SUM` before both, as the label's
    // page number is limited by it.
    slideSlider->set_range(1, static_cast<float>(PPTGlobal::SLIDE_SUM));
    show_page_on_slider(1);
    return true;
}

bool PPTResourcePool::read_document(const std::string& path) {
    // With an error code the file calls report failure by their result and do not throw.
    std::error_code ignored;
    if (!fs::is_regular_file(path, ignored)) {
        loadingText->set_text("获取文件失败：" + path);
        DebugLog::DebugLogInfo("获取文件失败：" + path);
        return false;
    }
    try {
        slideDoc = parse_lesson(read_text_file(path));
        // Later steps take a first page for granted, so an empty lesson is handled like one that
        // does not parse.
        if (slideDoc.slides.empty()) throw Error("the lesson has no pages");
        return true;
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo("格式转换失败" + path);
        DebugLog::DebugLogInfo(failure.what());
        if (!presenting()) fs::remove(path, ignored);  // so that the next opening fetches it again
        return false;
    }
}

// Models

std::vector<std::string> PPTResourcePool::GetSubModelList(const std::string& model_id) {
    const auto rows = read_table<GetStructList>("tamrii.db");
    // Two lookups: the row of the content, then the row its `collection_b` names, whose list of
    // submodels is used. An unknown content gives an empty list.
    const auto content = std::ranges::find(rows, model_id, &GetStructList::nounNo);
    if (content == rows.end()) return {};
    const auto scope = std::ranges::find(rows, content->collection_b, &GetStructList::nounNo);
    std::vector<std::string> names;
    // As in a model scene, a content whose scope row is missing is its own scope.
    for (auto& [name, display] : read_submodel_list((scope == rows.end() ? content : scope)->submodelList)) {
        names.push_back(std::move(name));
    }
    return names;
}

void PPTResourcePool::cacaulte_load_list(const std::string& model_id) {
    for (const std::string& structure : GetSubModelList(model_id)) {
        const auto archive = PublicClass::Model_AB_dic.find(structure);
        if (archive == PublicClass::Model_AB_dic.end()) continue;
        const std::string name = archive->second + ".assetbundle";
        // Several structures can lie in one archive. If two of them map to "bone",
        // "bone.assetbundle" is listed once, and not at all if it is loaded already.
        if (lists(PublicClass::Asset_loaded_list, name) || lists(load_list, name)) continue;
        load_list.push_back({.name = name, .type = "AB"});
    }
}

Task<> PPTResourcePool::load_models() {
    load_list.clear();
    for (const Slide& slide : slideDoc.slides) {
        if (!slide.me) continue;
        // Guarded page by page, so trouble with one page's list does not keep the other pages'
        // models from loading.
        guarded("listing a page's models", [&] {
            cacaulte_load_list(slide.me->scope());
            // The model that follows on from this one is fetched too, so that it is there when the
            // page moves on to it.
            cacaulte_load_list(ModelController::successor_of(slide.me->scope()));
        });
    }
    if (PublicClass::Transform_parent) PublicClass::Transform_parent->set_active(false);
    if (load_list.empty()) co_return;

    initProgress(language().Text_tipThree);
    for (std::size_t load_count = 0; load_count < load_list.size();) {
        // An archive that gives no node is passed over but still counts as done, so the bar
        // reaches its end: after two of four it stands at 0.5, loaded or not.
        if (Node* archive = co_await load_archive_into_root(load_list[load_count])) ReadModel(*archive);
        sp->current_progress = static_cast<float>(++load_count) / static_cast<float>(load_list.size());
    }
    DebugLog::DebugLogInfo("模型加载完毕");
}

void PPTResourcePool::ReadModel(Node& parent) {
    // Inactive nodes are included, since a model that is switched off in its archive must be
    // registered as well.
    const auto models = parent.all_in_tree<Model>(Inactive::Include);
    register_models(models);
    for (Model* model : models) model->BecomeHide();
}

// Pages

bool PPTResourcePool::is_ready(int page) {
    // Takes a page counted from 1. Numbers out of range, or asked for before a lesson is open,
    // give false.
    return page >= 1 && page <= std::ssize(slide_state) && slide_state[page - 1] == LOOP;
}

void PPTResourcePool::check_page() {
    const int page = Current_slide_No + 1;
    std::error_code ignored;
    // A page's first picture stands for the whole page. For `Current_slide_No` 0 the file is
    // "1_1.png"; if it is missing, or the disk gives an error, the page is downloaded.
    const bool complete = fs::exists(page_file(page, fmt::format("{}_1.png", page)), ignored);
    PPTResPool_state = slide_state[Current_slide_No] = complete ? SlideInit : Download;
    DebugLog::DebugLogInfo(fmt::format("{}{}", complete ? "初始化页码：" : "页码下载：", Current_slide_No));
}

void PPTResourcePool::download_page() {
    // Set before the request, because its callbacks set the state too and must have the last word.
    PPTResPool_state = Downloading;
    if (first_start) initProgress({"预加载资源...", "Loading the lesson..."});
    const std::string archive = fmt::format("{}.zip", Current_slide_No + 1);
    const bool started = http.DownLoad(
        PublicClass::PPT_Url + archive, PPTGlobal::PPTPath + archive, [this] { DownLoad_complete(); },
        [this](const std::exception& failure) { download_error(failure); });
    if (!started) download_error(Error("it cannot start"));
}

void PPTResourcePool::DownLoad_complete() {
    DebugLog::DebugLogInfo(fmt::format("页数：{} 下载完成", Current_slide_No));
    PPTResPool_state = SlideInit;
}

void PPTResourcePool::download_error(const std::exception& e) {
    DebugLog::DebugLogInfo(fmt::format("the download of page {} failed: {}", Current_slide_No + 1, e.what()));
    // The state stays at `Downloading`, so the pool rests on this page until `retry_download` is
    // called; the pages after it wait as well.
    download_failed_ = true;
}

void PPTResourcePool::retry_download() {
    // Clears the mark as it reads it, so a second call, or one during a healthy download, does
    // nothing.
    if (std::exchange(download_failed_, false)) PPTResPool_state = Download;
}

Task<> PPTResourcePool::prepare_page() {
    co_await build_page(Current_slide_No + 1);
    // Marked ready before `ControllerInit`, so that the controller finds its first page usable.
    slide_state[Current_slide_No] = LOOP;
    if (std::exchange(first_start, false)) {
        sp->CloseProgress();
        pptController->ControllerInit();
    }
    co_await seconds(kRest);
    DebugLog::DebugLogInfo(fmt::format("加载完成页码：{}", Current_slide_No));
    // `LOOP` has two uses: for a page it means ready, for the pool that nothing is left to load.
    // With three pages, the third build raises the number to 3, which is not below 3, and `update`
    // then idles.
    PPTResPool_state = ++Current_slide_No < PPTGlobal::SLIDE_SUM ? Checking : LOOP;
}

Task<> PPTResourcePool::build_page(int position) {
    // `position` is the place in the document, from 1, and sets the button, node name and place.
    // The maps below are keyed by the page's own `pageNum`, which comes from the document.
    Slide& slide = slideDoc.slides.at(position - 1);
    Node& button = templates.PPTNavigationButton(*buttonScrollContent);
    button.set_name(std::to_string(position));
    button.require<NavigationButtonListener>().index = position;
    button.first_in_tree<ui::Label>(Inactive::Include)->set_text(slide.slideName);

    constexpr float kWander[] = {1, -1, 0};
    const float width = screen().size().x;
    // A random walk: each page lies one screen width above, below or level with the one before it,
    // while `x` grows by a width per page. At a width of 1000, page 2 is at 2000, so no two pages
    // overlap.
    yDis += width * kWander[random_int(0, std::ssize(kWander))];
    const Handle page = templates.Slide(*basePanel);
    page->set_name(fmt::format("slide_{}", position));
    page->set_local_position({width * static_cast<float>(position), yDis, 0});
    ui::Box::of(*page).set_opacity(0);
    slidePoss[slide.pageNum] = page->local_position();
    build_elements(*page, slide);
    // Gives a frame back between the two heavy halves, making the elements and setting them up, so
    // that a page being played stutters less.
    co_await next_frame();

    slideObjs[slide.pageNum] = page;
    slides[slide.pageNum] = &slide;
    // Must follow `build_elements`: `InitCompent` uses the element pointers set there, as
    // `VideoController` does with `ve`.
    page->broadcast("InitCompent", slide.pageNum);
    co_await next_frame();
}

// Gives each controller a pointer to its element, not a copy. `slide` must therefore be the entry
// in `slideDoc`, never a temporary.
void PPTResourcePool::build_elements(Node& page, Slide& slide) {
    for (BackGroundElement& element : slide.bgs) {
        auto& controller = page.add_child(fmt::format("bg_{}", element.id)).add<BgController>();
        controller.currentBge = &element;
        controller.background = page.find("BackGround");
    }
    for (ImageElement& element : slide.ies) {
        make_element<ImageController>(templates.ImageElement, page, "image_", element).ie = &element;
    }
    for (VideoElement& element : slide.videos) {
        make_element<VideoController>(templates.VideoCompent, page, "video_", element).ve = &element;
    }
    for (AudioElement& element : slide.audios) {
        auto& controller = make_element<AudioController>(templates.AudioSourceCompent, page, "Audio_", element);
        controller.currentAe = &element;
        if (presenting()) controller.audioSlider = templates.AudioSlider(page).require<AudioSlider>();
    }
    for (VqaElement& element : slide.vqas) {
        // Questions of another style get no node at all.
        if (element.style != "default") continue;
        make_element<VqaController>(templates.Vqa, page, "Vqa_", element).currentVqa = &element;
    }
    if (slide.me && templates.model_page) templates.model_page(page.add_child("model"), *slide.me);
}

// The pause menu and the model page

void PPTResourcePool::show_page_on_slider(int page) {
    slideSlider->set_value_quietly(static_cast<float>(page));
    // The value was set quietly, so the labels are brought up to date by a direct call.
    sliderValueChange();
}

void PPTResourcePool::sliderValueChange() {
    sliderText->set_text(std::to_string(static_cast<int>(slideSlider->value())));
    // The upper label follows the slider, this one the page that is playing. The outer `max` wins,
    // so a page number of 0 or a lesson without pages still shows 1.
    const int page = std::max(1, std::min(PPTController::pageNum, PPTGlobal::SLIDE_SUM));
    sliderBottomText->set_text({fmt::format("{} 页", page), fmt::format("Page {}", page)});
}

void PPTResourcePool::initGridLayout(float, float h) {
    for (ui::Box* grid : glgs) {
        if (!grid) continue;
        ui::Arrangement arrangement = grid->arrangement();
        // Remembers the cell under the grid's name at the first call, so later calls scale from
        // the designed size and not from an already scaled one. Grids that share a name share this
        // size.
        const Vec2 designed = glgSizes.try_emplace(grid->name(), arrangement.cell).first->second;
        // Square cells, taken from the designed height: at half of `kDesignPageHeight`, a cell of
        // 300 x 200 becomes 100 x 100.
        arrangement.cell = Vec2(h / kDesignPageHeight * designed.y);
        grid->set_arrangement(arrangement);
    }
}

}  // namespace tamri
