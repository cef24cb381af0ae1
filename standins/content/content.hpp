#pragma once

#include <filesystem>
#include <map>
#include <set>

#include "content/tables.hpp"
#include "engine/render/image.hpp"
#include "services/catalogue.hpp"

namespace tamri {
class ArchiveWriter;
struct NodeTemplate;
}  // namespace tamri

namespace tamri::content {

/// Files by their paths, such as "model/SearchTree.xml".
using Files = std::map<std::string, Bytes>;

/// A decimal number that changes with the bytes, so that a device fetches exactly what is new.
std::string version_of(ByteView bytes);

Bytes zip(const Files& files);
inline Bytes to_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

/// A content for the host's catalogue.
struct Offer {
    std::string id;
    std::string kind = "model";
    std::string title;
    std::string title_english;
    std::string summary;
    std::string summary_english;
    std::string credit;
    std::string icon = "accessibility_new";  ///< a Material icon, shown if there is no picture
    Image picture;                           ///< see portrait.hpp
    /// The common archives that it needs. Kinds that load before their scene take an empty list to mean all.
    std::vector<std::string> archives;
    /// Its private resource, if it has one. The file, named with its suffix, gives the record's address and version.
    std::string resource_name;
    Bytes resource;
    /// Further fields of the App record, or other values for those that follow from the above.
    std::map<std::string, std::string> app;
    /// JSON with what a host lists for it, and sends to the viewer when one is chosen.
    std::string lists;
};

/// All that servers would hold, as one kind of content or several have put it together.
class Content {
public:
    /// Rows for the main database. They reach it in the update package, so only the tables that updates merge count.
    Tables tables;
    /// More files for that package: those under "model/" and "Android_sign/" end up in the data folder.
    Files update_files;

    /// A common archive named like the model's root, which every device downloads; the index learns its structures.
    /// An acupoint scene leaves archives with a `load_type` to its second stage.
    void add_archive(const NodeTemplate& model, std::string load_type = "");
    /// The same with further assets beside the model.
    void add_archive(const NodeTemplate& model, ArchiveWriter assets, std::string load_type = "");
    /// Anything else that every device downloads when it starts; `type` is "db", "anim_ab", "AB" and so on.
    void add_resource(std::string name, std::string type, Bytes bytes, std::string load_type = "");
    /// A file that is only served. Returns its address, which is good in an Offer.
    std::string add_file(const std::string& path, Bytes bytes);
    /// A branch of the search tree, in both languages.
    struct TreeGroup {
        std::string chinese;
        std::string english;
    };
    /// Puts a structure's Chinese name into the search tree, under groups with Chinese labels that nothing else has.
    void add_to_search_tree(std::vector<TreeGroup> groups, std::string chinese);
    void add_offer(Offer offer);
    /// Has an English name spoken, for the archive of such clips that all contents share.
    void add_spoken_name(std::string name) { spoken_names_.insert(std::move(name)); }

    void append(Content other);
    /// Fills an empty folder as services/content_layout.hpp says.
    void write(const std::filesystem::path& folder) &&;

private:
    struct Resource {
        std::string name;
        std::string type;
        std::string load_type;
    };
    struct TreeLeaf {
        std::vector<TreeGroup> groups;
        std::string name;
    };

    std::string search_tree() const;
    std::string resource_list() const;

    Files files_;
    std::set<std::string> spoken_names_;
    std::vector<Resource> resources_;
    std::vector<TreeLeaf> leaves_;
    std::vector<services::CatalogueEntry> catalogue_;
};

}  // namespace tamri::content
