#include "courseware/stage.hpp"

#include "engine/render/screen.hpp"

namespace tamri {

Rect stage_area() {
    constexpr float kAspect = 16.f / 9;
    const Vec2 size = screen().size();
    const float height = screen().landscape() ? size.y : std::round(size.x / kAspect);
    return {0, std::round((size.y - height) / 2), size.x, height};
}

}  // namespace tamri
