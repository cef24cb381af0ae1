#pragma once

#include "content/content.hpp"

// Each kind of content is one file in this folder, declared here and listed in generate.cpp. Kinds are made at the same
// time, each into a Content of its own.
namespace tamri::content {

/// The sample figure with its menus, and the "model" contents: the whole body, its systems and its regions.
void add_systematic_anatomy(Content& content);
/// The "acu" contents, with the acupoint model and the sections through points.
void add_acupoints(Content& content);
/// One content each of the kinds "demo", "game" and "ppt".
void add_small_kinds(Content& content);
/// The kind "animation": the elbow and the knee bend, and their muscles with them.
void add_motion(Content& content);
/// Question banks: in words, pictures, videos and 3D.
void add_exam(Content& content);
/// A "microlesson" on the elbow.
void add_lesson(Content& content);
/// "sign_new", the features of the femur; and "sign_ssp", the origins and insertions of the muscles of the arm.
void add_mask_labels(Content& content);
/// "sign": the skull with numbered labels.
void add_numbered_labels(Content& content);
/// "sign_acu": the list of the meridians, and a list of points.
void add_acupoint_labels(Content& content);
/// The body that stands on an AR marker, and a content of the kind "ARscene".
void add_augmented_reality(Content& content);
/// "cfd" and "new_cfd".
void add_trigger_points(Content& content);
/// "medical" and "medical_part".
void add_pathologies(Content& content);
/// Bone landmarks, cross-sections and spoken names, for every "model" content.
void add_clinical_views(Content& content);

}  // namespace tamri::content
