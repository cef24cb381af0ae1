#pragma once

#include <future>

#include "engine/assets/archive.hpp"

namespace tamri {

inline void give_detail_levels(NodeTemplate& model) {
    for (NodeTemplate& child : model.children) give_detail_levels(child);
    if (!model.mesh) return;
    Mesh mesh = *model.mesh;
    add_detail_levels(mesh);
    model.mesh = share_mesh(std::move(mesh));
}

/// The glTF binaries of a folder under one root, "Body", as an archive would hold them.
inline NodeTemplate read_atlas(const std::filesystem::path& folder) {
    std::map<std::filesystem::path, std::future<NodeTemplate>> systems;
    for (const std::filesystem::path& file : std::filesystem::directory_iterator(folder)) {
        if (file.extension() != ".glb") continue;
        systems[file] = std::async(std::launch::async, [file] {
            NodeTemplate model = read_glb(read_file(file), file.stem());
            give_detail_levels(model);
            return model;
        });
    }
    NodeTemplate body{.name = "Body"};
    for (auto& [file, model] : systems) body.children.push_back(model.get());
    return body;
}

/// The percentage of pixels that are off by more than 48 of 255.
inline double percent_off(const Image& a, const Image& b) {
    int off = 0;
    for (std::size_t at = 0; at < a.pixels.size(); at += 4) {
        const auto differs = [&](int channel) {
            return std::abs(a.pixels[at + channel] - b.pixels[at + channel]) > 48;
        };
        off += differs(0) || differs(1) || differs(2);
    }
    return 100.0 * off / (a.width * a.height);
}

}  // namespace tamri
