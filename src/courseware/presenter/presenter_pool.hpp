#pragma once

#include "courseware/pool.hpp"

namespace tamri {

/// The presenter's pool: it unpacks the chosen package, and builds all of its pages before the first is shown.
class PresenterPool : public PPTResourcePool {
public:
    void PPTInit() override;
    void on_destroy() override;

protected:
    Task<> load_course() override;

private:
    Task<> open_package(bool unpacked);
    /// A flat animation of an old package is a video, although the document lists it as the page's model.
    void replace_flat_animation(Slide& slide);

    std::vector<std::string> loadMp4s;  ///< those videos, which go when the pool does
};

}  // namespace tamri
