#pragma once

#include <sigc++/signal.h>
#include <optional>

#include "data/records/camera_pose.hpp"
#include "engine/assets/node_template.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "modules/shared_steps.hpp"

namespace tamri {

/// Shows the cross-sections of a region in place of the body, one at a time, and tells the host which label board was
/// tapped. It also steps through the markers of the landmark view, and swaps that bone for a diseased one.
///
/// Each child of a section but the last is named after a structure, and its first child is that structure's board.
class ClinicalControll : public Component, public ViewerPanels {
public:
    /// Gives a model of the clinical archive, or null.
    using Template = std::function<Task<std::shared_ptr<const NodeTemplate>>()>;
    /// The model of that name, read only when it is asked for.
    static Template archived(std::string name);

    // Set by the scene.
    Template jianbuPrafeb;  ///< the sections are its children
    Template bingliPrafeb;  ///< what takes the landmark model's place
    Handle<Node> rightUIParent;
    Prefab rightUIChild;  ///< has a ui::Button, and is made for the last of `modelS`
    /// Builds a board whose children are its two faces, both with that text.
    std::function<Node&(Node& parent, const std::string& text)> paiziProfeb;

    Handle<Node> ModelP;
    std::vector<Handle<Node>> modelS;
    std::vector<Handle<Node>> PaiZi;  ///< the boards of all sections
    Handle<Node> oldPai;              ///< the one that is marked
    Handle<Node> bingli;

    /// Before the view opens, while the viewer is as it was.
    sigc::signal<void()> opening;

    /// Opens the view at its first section.
    void ShowPouMian();
    void close();
    bool is_open() const { return ModelP; }
    void changeModel(int section);
    /// Marks the first board of that name.
    void Search(const std::string& name);
    void initPaizi();
    /// Gives a board with its Chinese name to each node of the tree but the first and the last.
    void CreatPaizi(Node& root);

    /// Starts on other objects to step through, and drops the diseased model, which went with the last ones.
    void step_through(std::vector<Handle<Node>> objects);
    void next() { step(1); }
    void last() { step(-1); }
    void ChangeBingli();

    void update() override;

private:
    void open(const NodeTemplate& sections);
    void add_section(Node& section);
    void mark(Node& board);
    void step(int places);

    std::vector<Handle<Node>> qiu;
    int i = 0;  ///< the cursor in it
    TaskHandle loading_sections_, loading_bingli_;
    camera_params viewer_pose_;
    float viewer_max_distance_ = 0;
    std::vector<std::pair<Handle<MeshRenderer>, Color>> marked_letters_;  ///< over the marked board, with their colour
};

}  // namespace tamri
