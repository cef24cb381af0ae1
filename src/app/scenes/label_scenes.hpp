#pragma once

#include "modules/labels/mask_labels.hpp"
#include "modules/labels/numbered_labels.hpp"

// The label interfaces that other scenes show too. Each is one new node that fills `parent`, which is a canvas or any
// box of one, and keeps its list and its explanation to that box's edges.
namespace tamri {

/// The interface of mask labels, with its SignNewTest on the child "SignNewCtrl". That starts once the node is active,
/// and needs the scene's structures to be registered by then. The picker should be off meanwhile, and the node should
/// be ChooseModel::RaycastInCanvas.
Node& build_mask_labels(Node& parent);

/// The interface of numbered labels. It puts a ShowSignModel beside the picker, on the main camera, and gives the
/// picker its label panel.
Node& build_numbered_labels(Node& parent, XT_TouchContorl& picker);

}  // namespace tamri
