#pragma once

#include <string_view>

// What a content folder holds. Any of it may be missing.
namespace tamri::services {

/// Stands for the base address, with its final "/", in the two lists below: a folder is good for any port.
inline constexpr std::string_view kServerMark = "{server}";

/// Downloads: the file "files/a/b.zip" is served, untouched, at "{server}files/a/b.zip".
inline constexpr std::string_view kFilesFolder = "files";
/// Among those: lesson packages, which come with an installation of the presenter.
inline constexpr std::string_view kPresenterFolder = "presenter";
/// {"maxVersion": text, "List": [rows of CommonAssetLib]}: what the viewer brings up to date when it starts.
inline constexpr std::string_view kResourcesFile = "resources.json";
/// An array of CatalogueEntry: what a host offers.
inline constexpr std::string_view kCatalogueFile = "catalogue.json";

}  // namespace tamri::services
