#pragma once

#include "engine/ui/graphics.hpp"

namespace tamri {

/// The picture of a question.
class PictureControl : public Component {
public:
    // Set by the scene.
    Handle<Node> obj;  ///< shown while there is a picture
    Handle<ui::Picture> image;
    Handle<Node> missing_hint;  ///< shown when not even the data folder's stand-in picture can be read

    /// Shows the picture at a web address, or at a path in the data folder.
    void initImage(const std::string& url);
    /// Shows that what the question is about cannot be found.
    void show_missing();
    void stop();

private:
    Task<> download(std::string url);
    /// False if there is no picture in what `read` gives.
    bool show(const std::function<Bytes()>& read);

    TaskHandle download_;
};

}  // namespace tamri
