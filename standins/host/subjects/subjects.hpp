#pragma once

#include "host/sheet.hpp"

// Each subject is one file in this folder, declared here and listed in subjects.cpp.
namespace tamri::host {

/// In the order of their tabs.
std::vector<Subject> subjects();

void fill_structure_sheet(Sheet& sheet);
void fill_search_sheet(Sheet& sheet);
void fill_acupoint_sheet(Sheet& sheet);
void fill_labels_sheet(Sheet& sheet);
void fill_views_sheet(Sheet& sheet);
void fill_trigger_point_sheet(Sheet& sheet);
void fill_pathology_sheet(Sheet& sheet);
void fill_landmark_sheet(Sheet& sheet);
void fill_teaching_sheet(Sheet& sheet);
void fill_class_sheet(Sheet& sheet);
void fill_account_sheet(Sheet& sheet);
void fill_messages_sheet(Sheet& sheet);
void fill_help_sheet(Sheet& sheet);

}  // namespace tamri::host
