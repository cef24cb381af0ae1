/*
 * Holds a shader, options and named properties, and takes a new revision from note_change when a
 * setter really alters one of them. Setting an equal value keeps the revision.
 */
#include "engine/render/material.hpp"

#include <utility>

#include "engine/render/changes.hpp"

namespace tamri {
namespace {

template <class T>
T value_or(const Material::Properties& properties, std::string_view property, const T& fallback) {
    const auto found = properties.find(property);
    // A property that holds another type than the one asked for counts as missing and gives the
    // fallback.
    const T* value = found == properties.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

}  // namespace

Material::Material(Shader shader, Color color) : shader_(shader) {
    // No property exists yet, so this cannot return early, and a new material gets its first
    // revision here.
    set_color(color);
}

Material& Material::operator=(const Material& other) {
    name = other.name;
    shader_ = other.shader_;
    options_ = other.options_;
    properties_ = other.properties_;
    // Assignment takes a fresh revision, whereas the copy constructor keeps the other's, as both
    // look the same.
    changed();
    return *this;
}

void Material::set_shader(Shader shader) {
    if (std::exchange(shader_, shader) != shader) changed();
}

void Material::set_options(Options options) {
    if (std::exchange(options_, options) != options) changed();
}

void Material::set(std::string_view property, Value value) {
    const auto found = properties_.find(property);
    if (found != properties_.end() && found->second == value) return;
    properties_.insert_or_assign(std::string(property), std::move(value));
    changed();
}

Color Material::color(std::string_view property, Color fallback) const {
    return value_or(properties_, property, fallback);
}

float Material::number(std::string_view property, float fallback) const {
    return value_or(properties_, property, fallback);
}

TexturePtr Material::texture(std::string_view property) const {
    return value_or<TexturePtr>(properties_, property, nullptr);
}

void Material::changed() {
    revision_ = note_change();
}

}  // namespace tamri
