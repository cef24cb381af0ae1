#pragma once

#include "courseware/document.hpp"

// Lesson packages. One is a zip whose top entry is the lesson's folder. That has the presenter's document,
// "ppt_control.xml"; an exported one also has "control.xml", with the recorded times, for the timed player.
namespace tamri {

inline constexpr std::string_view kPackageSuffix = ".vsl";

/// 32 hexadecimal digits.
std::string new_folder_name();

/// Unpacks the package that the program was started with, while the start-up loads its models.
void unpack_at_start(const std::string& package);
/// Gives the lesson that was unpacked from `package` a folder of the package's name, which its exports take, and
/// returns that without a closing "/". Throws Error.
std::string claim_unpacked_lesson(const std::string& package);
/// The sibling player has no home page: it plays the package that it was started with, if any.
void play_unpacked_lesson();

/// Notes whether the open lesson holds pages saved since its last export. The note lies beside the lesson's folder, so
/// that an export does not pack it, and it outlasts the run: a later start keeps such a lesson.
void note_unexported_saves(bool pending);
/// Before what earlier runs unpacked into `base` is deleted: moves each lesson there that holds pages saved since its
/// last export into `kept`, under its name and the date, which no other takes. Gives the folders of `base` that hold
/// such a lesson that could not be moved, and so must stay. Throws std::filesystem::filesystem_error when `base`
/// cannot be read.
std::vector<std::string> keep_unexported_lessons(const std::string& base, const std::string& kept);

/// Saves a page of the open lesson as "control_N.xml" in its folder, with the times that its elements recorded. An
/// earlier file is kept under a dated name. Throws Error.
void WriteResult(int page, float totalTime);
/// The presenter's document of a lesson, which its folder holds.
inline constexpr const char* kCourseDocument = "ppt_control.xml";

/// The text of the open lesson's document as its folder holds it, with each page that has been saved in place of its
/// own. Playing a page writes its steps into the pool's records, so those are not what is exported. Throws Error.
std::string merge_recorded_pages();

}  // namespace tamri
