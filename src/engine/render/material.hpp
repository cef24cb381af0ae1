#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/render/texture.hpp"

namespace tamri {

/// How a surface is coloured, and the properties that each way reads.
enum class Shader {
    /// Key, fill and rim light on "_Color" times "_MainTex" times the vertex colour. Also "_Gloss" (0 to 1),
    /// "_Paint" (0 to 1: how much the vertex colour counts, by default fully),
    /// "_Glow" (a colour added most at the rim, as strong as its alpha: the highlighted look), "_BumpMap",
    /// "_AlphaScale" (multiplies the alpha) and "_OutLineScale" (0 to 1: the width of a bright edge).
    Lit,
    /// "_Color" times "_MainTex" times the vertex colour, and "_AlphaScale".
    Unlit,
    /// Lit, with "_MainTex", "_MaskTex" and "_NormalMap" on the second UV set. Where the mask equals "_ChooseColor"
    /// the surface shows "_SelectedColor"; where it equals "_ResponseColor", "_RespondingColor".
    Mask,
    /// Lit, going from "_MainTex" to "_TargetTex" as "_Blend" goes from 0 to 1.
    Crossfade,
};

/// A shader with values for its named properties. It is see-through when its alpha is below 1, and see-through
/// surfaces blend the same from every side. It may be made on any thread; once in use it belongs to the main thread.
class Material {
public:
    using Value = std::variant<float, Color, TexturePtr>;
    using Properties = std::map<std::string, Value, std::less<>>;

    struct Options {
        bool two_sided = false;
        bool on_top = false;         ///< drawn over what lies in front of it
        bool texture_alpha = false;  ///< see-through where "_MainTex" is
        bool operator==(const Options&) const = default;
    };

    explicit Material(Shader shader = Shader::Lit, Color color = colors::kWhite);
    Material(const Material&) = default;
    Material& operator=(const Material& other);

    std::string name;

    Shader shader() const { return shader_; }
    void set_shader(Shader shader);
    const Options& options() const { return options_; }
    void set_options(Options options);

    void set(std::string_view property, Value value);
    Color color(std::string_view property = "_Color", Color fallback = colors::kWhite) const;
    void set_color(Color color) { set("_Color", color); }
    float number(std::string_view property, float fallback = 0) const;
    TexturePtr texture(std::string_view property = "_MainTex") const;
    const Properties& properties() const { return properties_; }

    /// Grows with every change. Two materials of the same revision look the same.
    std::uint32_t revision() const { return revision_; }

private:
    void changed();

    Shader shader_;
    Options options_;
    Properties properties_;
    std::uint32_t revision_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr make_material(Color color, Shader shader = Shader::Lit) {
    return std::make_shared<Material>(shader, color);
}

}  // namespace tamri
