#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tamri::services {

/// One content on offer, as a host lists it.
struct CatalogueEntry {
    /// The App record, to be sent as it is: "app_id", "app_type" (the kind), "app_version", "ab_path", ...
    std::map<std::string, std::string> app;
    std::string title;  ///< in Chinese, as is the summary
    std::string title_english;
    std::string summary;
    std::string summary_english;
    std::string credit;   ///< to be shown wherever the content is
    std::string icon;     ///< the name of a Material icon, for when there is no picture
    std::string picture;  ///< the address of a PNG, or empty
    std::string lists;    ///< the address of the JSON records that a host lists for it, or empty

    const std::string& id() const { return app.at("app_id"); }
    const std::string& kind() const { return app.at("app_type"); }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CatalogueEntry, app, title, title_english, summary, summary_english,
                                                credit, icon, picture, lists)

/// Asks the services at `base_address`, wherever they run, and waits for the answer. Throws Error.
std::vector<CatalogueEntry> catalogue(std::string base_address);
/// The body at an "http://" address, such as an entry's picture. Throws Error.
std::string fetch(const std::string& address);

}  // namespace tamri::services
