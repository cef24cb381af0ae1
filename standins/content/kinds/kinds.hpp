#pragma once

#include "content/content.hpp"

// Each kind of content is one file in this folder, declared here and listed in generate.cpp. Kinds are made at the same
// time, each into a Content of its own.
namespace tamri::content {

/// The sample figure with its menus, and the "model" contents: the whole body, its systems and its regions.
void add_systematic_anatomy(Content& content);
/// One content each of the kinds "demo", "game" and "ppt".
void add_small_kinds(Content& content);
/// Question banks: in words, pictures, videos and 3D.
void add_exam(Content& content);
/// A "microlesson" on the elbow.
void add_lesson(Content& content);

}  // namespace tamri::content
