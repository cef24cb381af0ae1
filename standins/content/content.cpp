/*
 * Gathers files, table rows, search-tree entries and offers in memory, then writes them out as the
 * folder that devices are served from. Adding and appending collect material: files_ holds bytes
 * by path, while resources_ and catalogue_ refer to them by name or address. A path can be used
 * once, and a second use throws. Writing turns the tables and the search tree into update files,
 * packs those as one more resource and derives the lists from the result, so everything must have
 * been added before. Versions are hashes of the bytes, not counters.
 */
#include "content/content.hpp"

#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "content/spoken_names.hpp"
#include "data/database.hpp"
#include "data/records/content.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "services/content_layout.hpp"

namespace tamri::content {
namespace {

// Not ".zip": a download of that suffix is unpacked on arrival, and the update step wants to do that itself.
constexpr const char* kUpdatePackage = "content.update";
// A resource gets one row for each of these, with the same address and version, so one file serves
// all three.
constexpr std::array kPlatforms = {"android", "ios", "pc"};

std::string address_of(std::string_view path) {
    return fmt::format("{}{}/{}", services::kServerMark, services::kFilesFolder, path);
}

// Walks the tree parent first and collects the names of nodes that have a Model component.
// Repeated names are kept.
void collect_structures(const NodeTemplate& node, std::vector<std::string>& names) {
    if (std::ranges::count(node.components, "Model", &ComponentTemplate::kind)) names.push_back(node.name);
    for (const NodeTemplate& child : node.children) collect_structures(child, names);
}

// std::map::merge leaves behind what the target already has, so anything still in `from` is a
// clash.
void move_files(Files& from, Files& to) {
    to.merge(from);
    if (!from.empty()) throw Error("two contents make the file {}", from.begin()->first);
}

// Reuses the child of this name or makes it, which is how leaves with the same groups end up on
// one branch. The element counts too, so a group and a structure may share a name.
pugi::xml_node child_named(pugi::xml_node parent, const char* element, const std::string& name) {
    pugi::xml_node child = parent.find_child_by_attribute(element, "name", name.c_str());
    if (!child) {
        child = parent.append_child(element);
        child.append_attribute("name") = name.c_str();
    }
    return child;
}

}  // namespace

// The remainder runs from 0 to 999,999,998 and the 1 lifts it, so a version is never 0 and fits a
// signed 32-bit integer.
std::string version_of(ByteView bytes) {
    constexpr std::size_t kVersions = 999'999'999;
    return std::to_string(1 + std::hash<std::string_view>()(as_text(bytes)) % kVersions);
}

Bytes zip(const Files& files) {
    ArchiveWriter writer;
    for (const auto& [path, bytes] : files) writer.add_file(path, bytes);
    return writer.finish();
}

void Content::add_archive(const NodeTemplate& model, std::string load_type) {
    add_archive(model, {}, std::move(load_type));
}

// The file is named after the model's root, so two models with one root name clash in add_file. A
// model without Model components is still served, but gets no AbInfo row.
void Content::add_archive(const NodeTemplate& model, ArchiveWriter assets, std::string load_type) {
    assets.add_model(model);
    add_resource(model.name + ".assetbundle", "AB", assets.finish(), std::move(load_type));
    std::vector<std::string> structures;
    collect_structures(model, structures);
    if (!structures.empty()) tables.add(AbInfo{model.name, join(structures, ",")});
}

// add_file comes first: it copies the name as a key before the name is moved away, and it throws
// on a taken path before resources_ changes. So a name in resources_ has its bytes in files_, as
// resource_list expects.
void Content::add_resource(std::string name, std::string type, Bytes bytes, std::string load_type) {
    add_file(name, std::move(bytes));
    resources_.push_back({std::move(name), std::move(type), std::move(load_type)});
}

std::string Content::add_file(const std::string& path, Bytes bytes) {
    if (!files_.emplace(path, std::move(bytes)).second) throw Error("the file {} is made twice", path);
    return address_of(path);
}

void Content::add_to_search_tree(std::vector<TreeGroup> groups, std::string chinese) {
    leaves_.push_back({std::move(groups), std::move(chinese)});
}

// try_emplace keeps what the caller has put in offer.app, so the values here are defaults. The
// version has to be computed before the resource's bytes are moved into add_file.
void Content::add_offer(Offer offer) {
    const std::string archives = join(offer.archives, ",");
    const bool has_resource = !offer.resource_name.empty();
    auto app = std::move(offer.app);
    app.try_emplace("app_id", offer.id);
    app.try_emplace("app_type", offer.kind);
    app.try_emplace("struct_name", offer.title);
    app.try_emplace("ab_list", archives);
    app.try_emplace("app_version", has_resource ? version_of(offer.resource) : "1");
    app.try_emplace("ab_path",
                    has_resource ? add_file(offer.id + "/" + offer.resource_name, std::move(offer.resource)) : "");
    for (const std::string level : {"1", "2"}) {
        tables.add(
            GetStructAbList{.ab_list = archives, .id = offer.id + "_" + level, .app_id = offer.id, .level = level});
    }
    const std::string picture =
        offer.picture.empty() ? "" : add_file("pictures/" + offer.id + ".png", encode_png(offer.picture));
    const std::string lists = offer.lists.empty() ? "" : add_file(offer.id + "/lists.json", to_bytes(offer.lists));
    catalogue_.push_back({std::move(app), offer.title, offer.title_english, offer.summary, offer.summary_english,
                          offer.credit, offer.icon, picture, lists});
}

// Uses the other content up. Its files move along with the resources that name them. A path that
// both have throws, while a spoken name or leaf that both have is dropped, by the set or by
// search_tree.
void Content::append(Content other) {
    tables.append(other.tables);
    move_files(other.update_files, update_files);
    move_files(other.files_, files_);
    spoken_names_.merge(other.spoken_names_);
    std::ranges::move(other.resources_, std::back_inserter(resources_));
    std::ranges::move(other.leaves_, std::back_inserter(leaves_));
    std::ranges::move(other.catalogue_, std::back_inserter(catalogue_));
}

/// One tree serves every content, since the viewer shows only the branches that lead to a structure of its scene.
std::string Content::search_tree() const {
    pugi::xml_document document;
    const pugi::xml_node body = child_named(child_named(document, "SA", "解剖"), "mainpart", "人体结构");
    // The first leaf of a name decides its place; a later one is skipped together with its groups.
    std::set<std::string> placed;
    for (const TreeLeaf& leaf : leaves_) {
        if (!placed.insert(leaf.name).second) continue;
        pugi::xml_node parent = body;
        // Goes one level down per group and makes what is missing. The first English label that is
        // not empty stays, so a later leaf can supply one that an earlier leaf lacked.
        for (const auto& [chinese, english] : leaf.groups) {
            parent = child_named(parent, "group", chinese);
            if (!english.empty() && !parent.attribute("en")) parent.append_attribute("en") = english.c_str();
        }
        child_named(parent, "structure", leaf.name);
    }
    std::ostringstream text;
    document.save(text, " ", pugi::format_indent | pugi::format_no_declaration);
    return text.str();
}

std::string Content::resource_list() const {
    // The viewer loads the first few archives at every start, needed or not, so the small ones go first.
    auto resources = resources_;
    // Names are unique, so size and then name settle the order whatever the order of adding was.
    std::ranges::sort(resources, {},
                      [&](const Resource& one) { return std::pair(files_.at(one.name).size(), one.name); });
    auto rows = nlohmann::ordered_json::array();
    for (const Resource& resource : resources) {
        const std::string version = version_of(files_.at(resource.name));
        for (const char* platform : kPlatforms) {
            // Ids count rows from 1: the smallest resource gets 1 to 3, the next 4 to 6.
            rows.push_back({{"id", rows.size() + 1},
                            {"ab_name", resource.name},
                            {"url", address_of(resource.name)},
                            {"version", version},
                            {"type", resource.type},
                            {"platform", platform},
                            {"load_type", resource.load_type}});
        }
    }
    return nlohmann::ordered_json{{"maxVersion", version_of(as_bytes(rows.dump()))}, {"List", rows}}.dump(1);
}

// The order matters: the database and the tree must be in update_files before zip packs them, and
// the package must be a resource before files and lists are written. A second call would add the
// package's path again and throw.
void Content::write(const std::filesystem::path& folder) && {
    update_files[kMainDatabase] = tables.to_file();
    update_files["model/SearchTree.xml"] = to_bytes(search_tree());
    // Built this late so that names from appended contents share one archive, each name once.
    if (!spoken_names_.empty()) add_resource("mp3.assetbundle", "sound", spoken_archive(spoken_names_));
    add_resource(kUpdatePackage, "update", zip(update_files));

    for (const auto& [path, bytes] : files_) write_file(folder / services::kFilesFolder / path, bytes);
    write_file(folder / services::kResourcesFile, resource_list());
    write_file(folder / services::kCatalogueFile, nlohmann::json(catalogue_).dump(1));
}

}  // namespace tamri::content
