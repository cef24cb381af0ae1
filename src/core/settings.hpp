#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamri {

/// How long the viewer waits for the network, in seconds of the wall clock unless a member says otherwise.
struct TimeoutSettings {
    float blocking = 5;        ///< the server list, each probe, and the network check before a download
    float request = 30;        ///< any other web request
    float download_stall = 8;  ///< a download that does not start, or stands still
    int download_attempts = 10;
    float download_retry_pause = 0.2f;
    float catalogue = 3;  ///< the refresh of the catalogue at start-up, in viewer time
    float speech = 20;
    float bookmarks = 5;
};
BOOST_DESCRIBE_STRUCT(TimeoutSettings, (),
                      (blocking, request, download_stall, download_attempts, download_retry_pause, catalogue, speech,
                       bookmarks))

/// The speech-recognition service. There are no built-in credentials, and they are never logged.
struct SpeechSettings {
    std::string token_url;        ///< by default `server` + "oauth/2.0/token"
    std::string recognition_url;  ///< by default `server` + "pro_api"
    std::string api_id;
    std::string api_key;
    std::string secret_key;
};
BOOST_DESCRIBE_STRUCT(SpeechSettings, (), (token_url, recognition_url, api_id, api_key, secret_key))

/// What only the desktop flavours use. Folders end in "/".
struct DesktopSettings {
    std::string exportPath;      ///< of exported lessons; by default "export/" in the data folder
    std::string lesson_folder;   ///< where the presenter looks for packages; by default "PPT/" in the data folder
    std::string cache_folder;    ///< where it unpacks them; by default "temp/" in the data folder
    std::string sibling_player;  ///< the executable to which an exported lesson is handed
    std::string launcher_log;    ///< by default "temp/launcher.log" in the data folder
    int launcher_port = 8900;    ///< unless the package folder has a "port.txt"
    int listener_port = 17000;
};
BOOST_DESCRIBE_STRUCT(DesktopSettings, (),
                      (exportPath, lesson_folder, cache_folder, sibling_player, launcher_log, launcher_port,
                       listener_port))

/// What the host decides once, when it creates the viewer. The members' names are the keys of its JSON object.
struct Settings {
    std::string data_folder;
    /// The read-only files that were installed with the app: a folder, or an ".apk".
    std::string package;

    int width = 1080;
    int height = 1920;
    std::string surface = "host";        ///< or "offscreen", or "none"
    std::uint64_t seed = 0;              ///< 0 for another one in every run
    int memory_mb = 0;                   ///< of the device; 0 to ask the system
    bool online = true;                  ///< whether the device reaches a network
    bool mobile_data = false;            ///< whether that is a carrier's, and not a local one
    std::string flavour = "android";     ///< the name of a PPTEnvironment
    std::vector<std::string> arguments;  ///< the command line, without the program's name
    std::string device_id;
    std::string camera;        ///< a capture device, or a picture or video that stands in; empty for the default
    bool development = false;  ///< whether the developers' keys and overlays are on

    /// The base address from which every address that is left empty is derived.
    std::string server = "http://127.0.0.1:8000/";
    std::string server_list_url;    ///< by default `server` + "tamri-jiepao-prod/server?type=0"
    std::string resource_server;    ///< by default `server`
    std::string network_check_url;  ///< by default `resource_server` + "check/network/checkNet.json"
    std::string exam_server;        ///< by default `server` + "oj/"
    std::string test_server;        ///< by default `server`
    std::string web_address;        ///< the maker's site; by default `server`

    /// What the descrambler of stored archives asks for, and the length of the blocks that it works on.
    std::string archive_pass_text = "Tamri3DAnatomy16";
    int archive_block_length = 4096;
    /// The byte with which the key files of old lesson packages are scrambled.
    int key_scramble = 0x5A;

    TimeoutSettings timeouts;
    SpeechSettings speech;
    DesktopSettings desktop;
};
BOOST_DESCRIBE_STRUCT(Settings, (),
                      (data_folder, package, width, height, surface, seed, memory_mb, online, mobile_data, flavour,
                       arguments, device_id, camera, development, server, server_list_url, resource_server,
                       network_check_url, exam_server, test_server, web_address, archive_pass_text,
                       archive_block_length, key_scramble, timeouts, speech, desktop))

/// What a JSON object does not mention keeps its default. Throws Error.
Settings parse_settings(std::string_view json);

/// Makes these the settings of the run, until its engine ends: fills in what was left empty, ends folders and base
/// addresses with "/", and sets PPTGlobal::PPTEnv. Throws Error for an unknown flavour.
void install_settings(Settings given);

/// The settings of the run. Any thread may read them.
const Settings& settings();

}  // namespace tamri
