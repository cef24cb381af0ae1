#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "engine/assets/node_template.hpp"
#include "engine/base/bytes.hpp"
#include "engine/scene/task.hpp"

namespace tamri {

/// A model archive, open for reading: a zip of glTF binaries, pictures, sounds and texts.
///
/// An asset's name is its entry's name without the suffix, and is matched without regard to case. Assets are decoded
/// when asked for, and outlive the archive. One thread at a time may use it. Damage gives an Error.
class Archive {
public:
    /// The file may be deleted once it is open.
    static std::shared_ptr<Archive> open(const std::filesystem::path& path);
    static std::shared_ptr<Archive> open(Bytes bytes);
    ~Archive();

    /// The names of the entries, with their suffixes.
    std::vector<std::string> entries() const;

    // Each gives null or nothing when the archive has no such asset.
    /// With the boxes of its mesh colliders built (`build_triangle_trees`), so that they cost the thread that loads it.
    std::shared_ptr<const NodeTemplate> model(std::string_view name);
    TexturePtr texture(std::string_view name);
    /// Each animation of the glTF binary of that name is a track.
    std::optional<Timeline> timeline(std::string_view name);
    /// The bytes of any entry, such as a sound or a text; `name` may have the suffix or not.
    std::optional<Bytes> file(std::string_view name);

private:
    struct Zip;
    explicit Archive(std::unique_ptr<Zip> zip);
    std::unique_ptr<Zip> zip_;
};

/// Opens the archive and reads its model `name`, on a worker. Throws Error if either fails or is missing.
Task<std::shared_ptr<const NodeTemplate>> load_model(std::filesystem::path archive, std::string name);

/// Puts a model archive together. The same assets always give the same bytes, and at least 1024 of them.
class ArchiveWriter {
public:
    /// Stored under the name of its root, with the detail levels that its meshes have.
    void add_model(const NodeTemplate& model);
    void add_picture(const std::string& name, const Image& image);
    void add_timeline(const std::string& name, const Timeline& timeline);
    /// `name` has its suffix.
    void add_file(const std::string& name, Bytes bytes);

    Bytes finish() const;

private:
    std::map<std::string, Bytes> entries_;
};

/// The default scene of a glTF 2.0 binary, under one root, turned from glTF's right-handed axes into the world's by
/// negating x: a figure still faces +z, and its left is at -x. Meshes from other tools get mesh colliders.
NodeTemplate read_glb(ByteView file, std::string root_name);
Bytes write_glb(const NodeTemplate& model);

}  // namespace tamri
