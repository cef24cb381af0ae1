// What the main viewer has of the clinical modules: spoken names, bone landmarks and cross-sections.
#include "app/scenes/model_scene.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "modules/landmarks/bone_landmarks.hpp"
#include "modules/pronunciation/english_speak.hpp"
#include "modules/sections/clinical_sections.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

/// Where a column of tools begins, below the back button.
constexpr float kBelowTopBar = 196;

// The column hangs from the top left corner, so the offset down the screen is negative: 196 units
// below the top edge.
ui::Widget<> tool_column(Node& parent, const std::string& name) {
    return ui::column(parent, name).at(anchor::kTopLeft, {kMargin, -kBelowTopBar});
}

/// A name that a content gives in both languages, with "|" between them.
ui::Phrase bilingual(const std::string& name) {
    // Splits at the first bar, so "A|B|C" gives "A" and "B|C". A name without a bar becomes a
    // phrase of one text, and an empty name an empty phrase.
    const auto bar = name.find('|');
    return bar == name.npos ? ui::Phrase(name) : ui::Phrase(name.substr(0, bar), name.substr(bar + 1));
}

Node& build_board(Node& parent, const std::string& text) {
    constexpr float kHeight = 0.02f;
    const auto letters = std::make_shared<Texture>(ui::render_text(text, {.size = kHeadlineSize, .rich = false}));
    const auto look = make_material(colors::kWhite, Shader::Unlit);
    look->set_options({.texture_alpha = true});
    look->set("_MainTex", letters);
    // The height is fixed and the width follows the shape of the rendered text: letters 300 pixels
    // wide and 100 high give a quad of 0.06 by 0.02. The lower bound of 1 keeps a texture of no
    // height from causing a division by zero.
    const MeshPtr quad = quad_mesh({kHeight * letters->width() / std::max(letters->height(), 1), kHeight});

    Node& board = parent.add_child("paizi");
    // Two faces stand back to back, one turned by half a turn, so that the text reads the right
    // way round from either side. They share one mesh and one material.
    for (const float yaw : {180.f, 0.f}) {
        Node& face = board.add_child("Text");
        face.set_local_euler({0, yaw, 0});
        face.add<MeshRenderer>(quad, look);
    }
    return board;
}

ViewerPanels viewer_panels(ModelScene& scene) {
    return {scene.controls, scene.windows, mini_map_holder(scene)};
}

// The buttons and conditions made here keep references to the component and the scene, so both
// must live as long as the widgets do.
ClinicalControll& add_sections(ModelScene& scene) {
    auto& sections = make_node("ClinicalControll").add<ClinicalControll>();
    // The cast assigns just the ViewerPanels part of the component and leaves its other fields as
    // they were.
    static_cast<ViewerPanels&>(sections) = viewer_panels(scene);
    sections.jianbuPrafeb = ClinicalControll::archived("jianbu");
    sections.paiziProfeb = build_board;
    scene.add_more_tool("SectionsButton", {"content_cut", {"断层", "Sections"}}, [&] { sections.ShowPouMian(); });

    sections.rightUIParent = ui::column(scene.canvas, "SectionButtons")
                                 .at(anchor::kTopRight, {-kMargin, -kMargin})
                                 .gap(kTightGap)
                                 .pad(kTightGap)
                                 .surface(kGlass)
                                 .hidden();
    // Makes the button for the section at the end of modelS, so a section must be appended before
    // its button is asked for; with an empty modelS there is no last element to read.
    sections.rightUIChild = [&sections](Node& parent) -> Node& {
        const Handle<Node> section = sections.modelS.back();
        const auto button = ui::text_button(parent, "Section", {.caption = bilingual(section->name())});
        // The handle is tested before it is used, so a button that outlives its section shows as
        // off.
        show_state(*button, [section] { return section && section->active(); });
        return button;
    };
    Node& tools = tool_column(scene.canvas, "SectionTools");
    ui::icon_button(tools, "SectionsClose", {"close", {"关闭", "Close"}}, [&] { sections.close(); });
    show_while(tools, [&] { return sections.is_open(); });
    return sections;
}

// Needs the sections component as well, because the stepping and fracture buttons act on it while
// the camera and the caption follow NewBone.
NewBone& add_landmarks(ModelScene& scene, ClinicalControll& clinical) {
    auto& bone = make_node("NewBone").add<NewBone>();
    static_cast<ViewerPanels&>(bone) = viewer_panels(scene);
    bone.searchBtn = scene.toolbar.searchBut->node();
    bone.boneLeftUI = ui::group(scene.canvas, "BoneLeftUI").hidden();

    Node& tools = tool_column(*bone.boneLeftUI, "LandmarkTools");
    ui::icon_button(tools, "LandmarksClose", {"close", {"关闭", "Close"}}, [&] { bone.CloseBoneMarkers(); });
    ui::icon_button(tools, "LastLandmark", {"chevron_left", {"上一个", "Previous"}}, [&] {
        // The step comes first, so that changeCamera works from the newly chosen landmark and not
        // from the one being left.
        clinical.last();
        bone.changeCamera();
    });
    ui::icon_button(tools, "NextLandmark", {"chevron_right", {"下一个", "Next"}}, [&] {
        clinical.next();
        bone.changeCamera();
    });
    show_state(
        *ui::icon_button(tools, "FractureButton", {"healing", {"骨折", "Fracture"}}, [&] { clinical.ChangeBingli(); }),
        [&] { return clinical.bingli && clinical.bingli->active(); });
    add_caption(*bone.boneLeftUI, "LandmarkCaption", [&bone]() -> ui::Phrase {
        const Sheet2* landmark = bone.single_landmark();
        // The caption takes the first name there is: that of the single landmark, then that of the
        // mark, then nothing.
        return bilingual(landmark ? landmark->nail_name : bone.mark ? bone.mark->fy_name : "");
    });
    return bone;
}

}  // namespace

// `place` is the button's position among the children of the header, and `play` is the method that
// a press calls. The sound player sits on the same new node as the speaker, and the caller still
// has to set the text to be spoken.
EnglishSpeak& add_speaker(Node& header, int place, void (EnglishSpeak::*play)()) {
    Node& holder = make_node("EnglishSpeak");
    auto& speaker = holder.add<EnglishSpeak>();
    speaker.curAudioSound = holder.add<SoundPlayer>();
    speaker.speakBtn = ui::icon_button(header, "SpeakButton", {"volume_up"}, [&speaker, play] { (speaker.*play)(); });
    speaker.speakBtn->set_sibling_index(place);
    return speaker;
}

void add_pronunciation(ModelScene& scene) {
    ui::Label& english = *scene.picker.English;
    // The picker's panel must already have a child named "Header", since the result of the search
    // is used at once.
    EnglishSpeak& speaker = add_speaker(*scene.picker.expPanel->find("Header"), 1, &EnglishSpeak::PrefLoadAudio);
    speaker.english = english;
    show_while(*speaker.speakBtn, [&english] { return !english.text().empty(); });
}

void add_clinical_views(ModelScene& scene) {
    // The sections come first because the landmark tools take a reference to them.
    ClinicalControll& clinical = add_sections(scene);
    NewBone& bone = add_landmarks(scene, clinical);
    // Each takes the body's place, so only one can be open.
    clinical.opening.connect([&] { bone.CloseBoneMarkers(); });
    bone.opening.connect([&] { clinical.close(); });
    bone.model_changed.connect([&] {
        // Hands the new model's qiu over for the Previous and Next buttons to step through. The
        // archive name is built from the dingzi's name, so one called "arm" asks for "bingli_arm";
        // without a dingzi, bingliPrafeb keeps its earlier value.
        clinical.step_through(bone.qiu);
        if (bone.dingzi) clinical.bingliPrafeb = ClinicalControll::archived("bingli_" + bone.dingzi->name());
    });
}

}  // namespace tamri
