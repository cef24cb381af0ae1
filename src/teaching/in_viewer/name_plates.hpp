#pragma once

#include <array>
#include <deque>

#include "engine/ui/controls.hpp"

namespace tamri {

/// The leader line of a name plate: it keeps its node's LineRenderer between a structure and the plate.
class test : public Component {
public:
    Handle<Node> model;
    Handle<Node> Pic;  ///< the plate's end

    void late_update() override;
};

/// Name-plate mode, in which each picked structure gets a plate that stays until ten newer ones are shown.
///
/// The template's catalogue, the first child of its first child, holds sections of plate groups. A group and its first
/// child, the plate, are named after a structure. The plate of a group of one has its leader line on its second child.
class EduModel : public Component {
public:
    static inline Handle<EduModel> instance;

    std::function<Node&()> plate_template;
    Handle<ui::Button> UIImage;
    std::array<ui::Face, 2> UIsprite;  ///< off, then on
    std::size_t showNum = 10;
    bool isEduModel = false;

    void OpenORCloseEdu();
    void ShowPaizi(const std::string& name);
    void HidePaizi(const std::string& name);
    /// Hides every plate. They keep their places in the queue.
    void InitPaizi();
    /// The plates hang under structures, which outlive the scene.
    void DelectPai();

    void awake() override;
    void on_destroy() override { DelectPai(); }

private:
    void build_plates();
    Node* plate_named(const std::string& name) const;

    std::vector<Handle<Node>> pai;
    std::vector<Handle<Node>> companions_;  ///< the second children of larger groups
    std::deque<Handle<Node>> queue;         ///< oldest first
};

/// The keys with which name plates are placed by hand: N hangs them under their structures, and K letters them.
class MOVEpaizi : public Component {
public:
    std::vector<Handle<Node>> go;   ///< plate groups
    std::vector<Handle<Node>> go2;  ///< boards, whose first two children are the WorldTexts of front and back
    Handle<Node> p;                 ///< the board to which they are moved
    std::string name;

    void change();
    void changepos();

    void update() override;
    /// The plates hang under structures, which outlive the scene.
    void on_destroy() override;

private:
    std::vector<Handle<Node>> hung_;
};

}  // namespace tamri
