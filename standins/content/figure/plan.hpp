#pragma once

#include <deque>
#include <functional>
#include <string>
#include <variant>

#include "content/figure/field.hpp"
#include "content/figure/figure.hpp"

// How the tables of this folder declare structures. The tables are in centimetres, and model the left one of a pair.
namespace tamri::figure {

constexpr float kCentimetre = 0.01f;

/// What a structure is called, without its side, and a line about it.
struct Text {
    std::string english;  ///< In lower case. The structure's name is made from it.
    std::string chinese;
    std::string note;
    std::string note_english;
};

/// A solid that is still to be meshed.
struct Solid {
    Field field;
    float cell = 0.2f;  ///< Finer than its thinnest part.
    std::function<vec3(vec3)> tint;
    Field surroundings;  ///< The whole that it is a piece of, if that should shade it.
};

/// A structure whose shape may not have been made yet.
struct Recipe {
    Structure structure;
    std::variant<Shape, Solid> model;
    bool paired = false;
    bool reaches_bones = false;  ///< Whether the two tips of its loft are to be drawn onto its attachments.
};

/// Collects recipes. Each takes the system, region, colour and layer that are current.
struct Plan {
    System system = System::skeleton;
    Region region = Region::head;
    vec3 colour{1};
    int layer = 1;
    std::deque<Recipe> recipes;

    Recipe& one(const Text& text, std::variant<Shape, Solid> model, Side side = Side::middle);
    Recipe& pair(const Text& text, std::variant<Shape, Solid> model);
};

constexpr vec3 rgb(unsigned hex) {
    return {(hex >> 16) / 255.f, (hex >> 8 & 255) / 255.f, (hex & 255) / 255.f};
}

constexpr vec3 kBone = rgb(0xEADFC6);
constexpr vec3 kCartilage = rgb(0xC3D5D8);
constexpr vec3 kTendon = rgb(0xEBE3D6);
constexpr vec3 kMuscle = rgb(0xB5443A);
constexpr vec3 kArtery = rgb(0xD42E2A);
constexpr vec3 kVein = rgb(0x4468B8);
constexpr vec3 kNerve = rgb(0xF0D050);
constexpr vec3 kLymph = rgb(0x6CB868);

/// "first" for 1, up to 12.
std::string ordinal(int number);
/// One shape of several tubes.
Shape tubes(const std::vector<Path>& paths);

void add_skull(Plan& plan);
void add_trunk_bones(Plan& plan);
void add_limb_bones(Plan& plan);
void add_trunk_muscles(Plan& plan);
void add_arm_muscles(Plan& plan);
void add_leg_muscles(Plan& plan);
void add_organs(Plan& plan);
void add_vessels_and_nerves(Plan& plan);
/// Wraps all that the plan holds, whose shapes must have been made.
void add_skin(Plan& plan);

}  // namespace tamri::figure
