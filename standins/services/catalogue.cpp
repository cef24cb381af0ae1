#include "services/catalogue.hpp"

#include <httplib.h>

#include "engine/base/error.hpp"

namespace tamri::services {

std::vector<CatalogueEntry> catalogue(std::string base_address) {
    if (!base_address.ends_with('/')) base_address += '/';
    const std::string reply = fetch(base_address + "host/catalogue");
    try {
        std::vector<CatalogueEntry> entries = nlohmann::json::parse(reply);
        std::erase_if(entries, [](const CatalogueEntry& entry) {
            return !entry.app.contains("app_id") || !entry.app.contains("app_type");
        });
        return entries;
    } catch (const nlohmann::json::exception&) {
        throw Error("{} does not serve a catalogue", base_address);
    }
}

std::string fetch(const std::string& address) {
    constexpr std::chrono::seconds kPatience{15};
    const std::size_t scheme_end = address.find("://");
    const std::size_t path = scheme_end == address.npos ? address.npos : address.find('/', scheme_end + 3);
    if (!address.starts_with("http") || path == address.npos) throw Error("{} is not an HTTP address", address);

    httplib::Client client(address.substr(0, path));
    client.set_connection_timeout(kPatience);
    client.set_read_timeout(kPatience);
    const httplib::Result reply = client.Get(address.substr(path));
    if (!reply) throw Error("{} does not answer", address);
    if (reply->status != 200) throw Error("{} answers with status {}", address, reply->status);
    return reply->body;
}

}  // namespace tamri::services
