#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/rays/collider.hpp"
#include "engine/render/material.hpp"

// Regions of a structure's surface, each a flat colour in a mask image on the second UV set. Black is no region, and
// magenta, which no mask uses, chooses none.
namespace tamri {

class Model;

/// How the two lit regions are drawn, unless a label has a highlight of its own.
inline constexpr Color kChosenRegionLook = rgb(0x2EE6A8), kAnsweringRegionLook = rgb(0xFFC83D);

/// From three texts of 0 to 255; nothing if one of them is not a number.
std::optional<Color> read_region_color(const std::string& r, const std::string& g, const std::string& b);
/// For colours from 8-bit images, whether all four components are the same.
bool same_color(Color a, Color b);
/// The same without regard to alpha.
bool same_rgb(Vec3 a, Vec3 b);

/// One module's masks: it puts them on structures, finds the region under a ray, and lights regions up.
/// A pick reads the mask's pixels in memory, and nothing from the GPU.
class MaskPicker {
public:
    /// Gives the structure the mask shader with these textures; either may be null. Its first mask is the one to pick
    /// by. The regions lit stay lit on it, so dressing a structure again (after the viewer's reset has given it back
    /// its own look) keeps them.
    void dress(Model& structure, TexturePtr picture, TexturePtr mask);

    /// The mask's colour at the hit; nothing where it is black, or what was hit has no mask.
    std::optional<Color> region_at(const RayHit& hit) const;

    // Each tells all structures under the model root. A black region stands for none.
    void choose(Vec3 region) { broadcast("ChangeChoseColor", lit_.chosen = or_magenta(region)); }
    void answer(Vec3 region) { broadcast("ChangeResColor", lit_.answer = or_magenta(region)); }
    void highlight_with(Color look) { broadcast("ChangeHightColor", lit_.look = look); }

private:
    static Color or_magenta(Vec3 region);
    static void broadcast(const char* message, Color color);

    /// What the structures were told last.
    struct Lit {
        Color chosen = colors::kMagenta, answer = colors::kMagenta, look = kChosenRegionLook;
    };
    Lit lit_;
    MaterialPtr mymat;
    std::unordered_map<std::string, TexturePtr> masks_;  ///< by the structure's name
};

}  // namespace tamri
