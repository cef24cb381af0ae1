#pragma once

#include <filesystem>
#include <functional>

namespace tamri::content {

class Content;

/// Writes every kind of sample content, and the atlas in the folder `atlas` unless that is empty. Throws Error.
void generate(const std::filesystem::path& out, const std::filesystem::path& atlas = {});

/// Makes `out` hold what `make` puts together. It is replaced in one step, once all is written, and only if it is
/// missing, empty or a content folder. Throws Error.
void publish(const std::filesystem::path& out, const std::function<void(Content&)>& make);

}  // namespace tamri::content
