#include "core/settings.hpp"

#include <unistd.h>
#include <filesystem>

#include "core/flavour.hpp"
#include "core/json.hpp"
#include "engine/base/per_run.hpp"

namespace tamri {
namespace {

Settings current;
const PerRun kSettings{current};

void default_to(std::string& setting, const std::string& fallback) {
    if (setting.empty()) setting = fallback;
}

void default_base_to(std::string& base, const std::string& fallback) {
    default_to(base, fallback);
    if (!base.ends_with('/')) base += '/';
}

int system_memory_mb() {
    constexpr long long kMegabyte = 1 << 20;
    return static_cast<int>(static_cast<long long>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) / kMegabyte);
}

void derive_addresses(Settings& given) {
    default_base_to(given.server, Settings().server);
    default_base_to(given.resource_server, given.server);
    default_base_to(given.exam_server, given.server + "oj/");
    default_base_to(given.test_server, given.server);
    default_to(given.server_list_url, given.server + "tamri-jiepao-prod/server?type=0");
    default_to(given.network_check_url, given.resource_server + "check/network/checkNet.json");
    default_to(given.web_address, given.server);
    default_to(given.speech.token_url, given.server + "oauth/2.0/token");
    default_to(given.speech.recognition_url, given.server + "pro_api");
}

void derive_folders(Settings& given) {
    default_base_to(given.data_folder, "tamri-data/");
    given.data_folder = std::filesystem::absolute(given.data_folder).lexically_normal();
    if (!given.package.ends_with(".apk")) default_base_to(given.package, given.data_folder + "package/");
    default_base_to(given.desktop.exportPath, given.data_folder + "export/");
    default_base_to(given.desktop.lesson_folder, given.data_folder + "PPT/");
    default_base_to(given.desktop.cache_folder, given.data_folder + "temp/");
    default_to(given.desktop.launcher_log, given.data_folder + "temp/launcher.log");
}

}  // namespace

Settings parse_settings(std::string_view json) {
    // The parser's own message would quote the text, which may hold the speech service's secret.
    const auto parsed = try_parse_json(json);
    if (!parsed) throw Error("the settings are malformed JSON");
    return from_json_value<Settings>(*parsed);
}

void install_settings(Settings given) {
    PPTGlobal::PPTEnv = flavour_named(given.flavour);
    derive_addresses(given);
    derive_folders(given);
    if (given.memory_mb <= 0) given.memory_mb = system_memory_mb();
    current = std::move(given);
}

const Settings& settings() {
    return current;
}

}  // namespace tamri
