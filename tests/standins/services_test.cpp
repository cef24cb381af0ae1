#include "services/services.hpp"

#include <gmock/gmock.h>
#include <fstream>
#include <future>

#include "engine/base/error.hpp"
#include "support/files.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using nlohmann::json;
using services::fetch;

class ServicesTest : public ::testing::Test {
protected:
    // Members are set up before this body runs, so the services already exist when their folder
    // and file are made.
    ServicesTest() {
        std::filesystem::create_directories(folder / "content/files");
        std::ofstream(folder / "content/files/a.bin") << payload;
    }

    Services& running() { return present(services); }
    std::string get(const std::string& path) { return fetch(running().base_address() + path); }

    /// Starts a download that stalls, and returns once the services have it.
    std::future<std::string> stalled_download(float part) {
        running().inject("a.bin", Fault::stalled(part));
        // Emptied before the download starts, or an earlier request would end the wait below too
        // soon.
        running().clear_requests();
        auto download = std::async(std::launch::async, fetch, running().file_address("a.bin"));
        while (running().requests().empty()) std::this_thread::yield();
        return download;
    }

    const std::string payload = std::string(200'000, 'x') + "end";
    TempFolder folder;
    std::optional<Services> services{std::in_place, folder.path() / "content"};
};

TEST_F(ServicesTest, LeadsFromTheServerListToADownloadOnAnyPort) {
    std::ofstream(folder / "content/resources.json") << R"({"maxVersion":"7","List":[{"url":"{server}files/a.bin"}]})";
    const std::string server = json::parse(get("tamri-jiepao-prod/server?type=0"))["list"][0]["server"];
    // The server address is joined both without and with a further slash, and both forms must be
    // answered.
    EXPECT_NE(fetch(server + "v1/app/member/getCode"), "");
    EXPECT_EQ(fetch(server + "/check/network/checkNet.json"), "true");
    const json first = json::parse(fetch(server + "v1/app/struct/getPublicFile?Version=-1&UpdateUrlUuid=&os=pc"));
    // The "{server}" in resources.json has been replaced by an address that can be fetched.
    EXPECT_EQ(fetch(first["List"][0]["url"]), payload);

    const std::string again = "v1/app/struct/getPublicFile?Version=" + first["maxVersion"].get<std::string>();
    // A client that already has this version is offered nothing.
    EXPECT_EQ(json::parse(get(again))["List"].size(), 0u);
    const Services moved(folder.path() / "content");
    // The same version asked of a second instance brings the list again, now with that instance's
    // address.
    EXPECT_EQ(json::parse(fetch(moved.base_address() + again))["List"][0]["url"], moved.file_address("a.bin"));
}

TEST_F(ServicesTest, ServesNothingOutsideItsFiles) {
    std::ofstream(folder / "secret") << "secret";
    std::ofstream(folder / "content/answers.json") << "secret";
    std::filesystem::create_symlink(folder / "secret", folder / "content/files/link");
    // Covers climbing out plainly and percent-encoded, a neighbouring file, a link that leads out,
    // an absolute path, no name and an unknown name.
    for (const std::string& path : std::vector<std::string>{"../../secret", "%2e%2e/%2e%2e/secret", "../answers.json",
                                                            "link", folder / "secret", "", "missing"}) {
        EXPECT_THROW(get("files/" + path), Error) << path;
    }
}

TEST_F(ServicesTest, FaultsStrikeOnlyTheChosenRequests) {
    for (const Fault& fault : {Fault::refused(), Fault::cut_short(), Fault::status(503)}) {
        // Only requests for a.bin count towards the second one: the network check in between
        // neither fails nor uses up the fault.
        running().inject("a.bin", fault.on_request(2));
        EXPECT_EQ(get("files/a.bin"), payload);
        EXPECT_EQ(get("check/network/checkNet.json"), "true");
        EXPECT_THROW(get("files/a.bin"), Error);
        EXPECT_EQ(get("files/a.bin"), payload);
    }
    // Three for each of the three faults, the failed ones included.
    EXPECT_EQ(running().requests("a.bin").size(), 9u);
    running().inject("", Fault::garbage().times(1));
    EXPECT_FALSE(json::accept(get("host/catalogue")));
    EXPECT_TRUE(services::catalogue(running().base_address()).empty());
}

TEST_F(ServicesTest, AStalledReplyGoesOnWhenClearedAndNeverDelaysTheEnd) {
    auto resumed = stalled_download(0.5f);
    running().clear_faults();
    EXPECT_EQ(resumed.get(), payload);

    auto dropped = stalled_download(0);
    // Ending the services must break off the stalled reply, so that the waiting download fails
    // instead of hanging.
    services.reset();
    EXPECT_THROW(dropped.get(), Error);
}

}  // namespace
}  // namespace tamri
