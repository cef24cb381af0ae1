#pragma once

#include <map>

#include "core/loading_panel.hpp"
#include "core/records.hpp"
#include "courseware/document.hpp"
#include "data/download.hpp"
#include "engine/render/camera.hpp"

namespace tamri {

class PPTController;

/// How far the pool has come, and how far each page has. A page that can be entered is at LOOP.
enum class PPTResourceState {
    Init,
    Checking,
    Download,
    Downloading,
    Assetload,
    AssetLoading,
    SlideInit,
    SlideIniting,
    WaitForNext,
    LOOP
};

/// What pages are made of. Each builds one node; the pool names it and gives its controller the element's record.
struct LessonTemplates {
    Prefab PPTNavigationButton;  ///< a button with a NavigationButtonListener and a label
    Prefab Slide;                ///< has the child "BackGround", with a picture
    Prefab ImageElement;
    Prefab VideoCompent;
    Prefab AudioSourceCompent;
    Prefab AudioSlider;
    Prefab Vqa;
    /// Puts the model page's controller on the node "model". Without it a page shows no model.
    std::function<void(Node& model, ModelElement& element)> model_page;
};

/// Turns a lesson's folder into pages. It reads the control document, loads the model archives, and then fetches and
/// builds one page after the other, so that the lesson plays while its later pages are still on their way.
///
/// The presenter derives from it and overrides the virtual operations.
class PPTResourcePool : public Component {
public:
    static inline Handle<PPTResourcePool> instance;

    static SlideDoc slideDoc;
    // By page number.
    static std::map<int, Handle<Node>> slideObjs;
    static std::map<int, Slide*> slides;
    static std::map<int, Vec3> slidePoss;

    static PPTResourceState PPTResPool_state;
    static std::vector<PPTResourceState> slide_state;  ///< in the document's order
    /// The presenter was started with a package, which is already unpacked.
    static bool isSkipUnzip;

    // Set by the scene.
    LessonTemplates templates;
    Handle<PPTController> pptController;
    Handle<Node> loadCanvas;
    Handle<ui::Label> loadingText;
    Handle<Node> basePanel;            ///< the parent of the pages
    Handle<Node> buttonScrollContent;  ///< and of their buttons
    Handle<ShowProgress> sp;
    Handle<Node> homePage;  ///< only the presenter has one
    Handle<Node> TopCanvas, paintPenCanvas;
    Handle<Node> VqaTopCanvas;
    Handle<ui::Slider> slideSlider;
    Handle<ui::Label> sliderText, sliderBottomText;
    std::string message;  ///< a folder inside the lesson's

    // Set by the scene for the model page.
    Handle<Camera> ModelBgCamera, ModelUiCamera, LittleMapCam;
    Handle<Node> m_cvs, s_cvs, sign_new_cvs;
    std::vector<Handle<ui::Box>> glgs;  ///< its grids of buttons

    int Current_slide_No = 0;  ///< the place, from 0, of the page being loaded

    /// Starts the lesson in PPTGlobal::PPTPath.
    virtual void PPTInit();
    /// Drops the lesson.
    void PPTEnd();
    /// At 1 the lesson's folder is ready, and its loading starts with the next frame.
    void unzipProgress(float progress);
    void initProgress(ui::Phrase title);

    static bool is_ready(int page);
    /// Whether the pool stands at a page that could not be downloaded.
    bool download_failed() const { return download_failed_; }
    void retry_download();

    void show_page_on_slider(int page);
    void sliderValueChange();
    /// Fits the cells of `glgs` to a model that is `h` pixels high.
    void initGridLayout(float w, float h);

    /// Registers the structures below `parent`.
    static void ReadModel(Node& parent);
    /// The structures in the scope of a content.
    static std::vector<std::string> GetSubModelList(const std::string& model_id);

    void on_enable() override;
    void update() override;
    void on_destroy() override;
    bool receive(std::string_view name, const std::any& argument) override;

protected:
    /// Runs once the folder is ready.
    virtual Task<> load_course();
    /// Drops the last lesson's pages and reads the document of that name. If that fails the lesson is left.
    bool open_document(const std::string& file_name);
    /// Loads the archives that the model pages need and that are not loaded yet.
    Task<> load_models();
    /// Builds the page at `position`, from 1, with its button. It takes two frames.
    Task<> build_page(int position);

private:
    void clear_pages();
    bool read_document(const std::string& path);
    void cacaulte_load_list(const std::string& model_id);
    void check_page();
    void download_page();
    void DownLoad_complete();
    void download_error(const std::exception& e);
    Task<> prepare_page();
    void build_elements(Node& page, Slide& slide);

    std::vector<Download_Tamri_info> load_list;
    HttpDownLoad http;
    std::map<std::string, Vec2> glgSizes;  ///< the cells as designed
    float yDis = 0;
    bool first_start = true;
    bool download_failed_ = false;
};

}  // namespace tamri
