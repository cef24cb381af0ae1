/*
 * Runs the HTTP client, the choice of a server, the refresh of tables and the downloads against a
 * local server that answers from files below "site". A test puts a file there, may inject faults,
 * starts a call and lets settle() run frames until the workers are idle. It then checks the
 * callbacks, the requests that the server recorded and the files or rows on disk. Faults stay in
 * force until they are cleared or their count is used up, so their order and number decide which
 * attempt succeeds.
 */
#include "data/network.hpp"

#include "data/archive_store.hpp"
#include "data/data_test.hpp"
#include "data/download.hpp"
#include "data/records/content.hpp"
#include "data/table_cache.hpp"
#include "data/zip.hpp"
#include "engine/assets/archive.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/workers.hpp"
#include "services/server.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using namespace std::chrono_literals;
using services::Fault;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Port 1 of this machine, where the tests count on nobody listening, so that connecting fails.
constexpr const char* kNobody = "http://127.0.0.1:1/";

/// A server that answers with the file that `serve` put at the path, or with "missing" and 404.
class Web : public DataTest {
protected:
    Web() {
        server.start([this](const services::Request& request) -> services::Reply {
            const std::string file = folder / "site" + request.path;
            if (!std::filesystem::is_regular_file(file)) return {"missing", 404};
            return {.file = file};
        });
    }

    std::string url(const std::string& path) const { return server.base_address() + path; }
    // Writes the file anew, so serving the same path again changes what the next request gets.
    std::string serve(const std::string& path, std::string_view body) {
        write_file(folder / ("site/" + path), body);
        return url(path);
    }
    // Idle workers alone are not enough: the further frames let callbacks run, and the tests look
    // at their effects right afterwards.
    void settle() {
        ASSERT_TRUE(frames_until([] { return !workers().busy(); }));
        frames();
    }
    // Works on a copy of the current settings, so what the change leaves alone keeps the values
    // given by DataTest.
    void change_settings(const std::function<void(Settings&)>& change) {
        Settings changed = settings();
        change(changed);
        install_settings(changed);
    }

    // Belongs to the derived class and is therefore destroyed before the base's `folder`, which
    // its handler reads.
    services::Server server;
};

TEST_F(Web, OnlyAFailedTransferIsNoSuccess) {
    const auto send = [&](const HttpRequest& request) {
        // The preset error stays if the callback never runs, which tells silence from a reported
        // failure.
        HttpResponse response{.Error = "no call"};
        HttpClient::SendAsync(request, [&](const HttpResponse& given) { response = given; });
        // The scene changes while the request is under way, so every case here also shows that a
        // request outlives its scene.
        scenes().define("Next", [] {});
        scenes().load("Next");
        settle();
        return response;
    };
    // An answer with status 404 still counts as a success, because the transfer itself worked. In
    // the address the blank becomes %20 and the character its three UTF-8 bytes, while "&" and "="
    // stay as they are.
    const HttpResponse missing = send({url("absent"), HttpMethod::Get, "?a=x&y b=股"});
    EXPECT_TRUE(missing.IsSuccess);
    EXPECT_EQ(missing.StatusCode, 404);
    EXPECT_EQ(missing.Data, "missing");
    EXPECT_EQ(server.requests().back().target, "/absent?a=x&y%20b=%E8%82%A1");

    // The text is posted whole as one form field without a name: "a=1" is not split, and an empty
    // text still sends the field.
    for (const std::string parameters : {"a=1", ""}) {
        send({url("form"), HttpMethod::Post, parameters});
        const services::Request posted = server.requests().back();
        EXPECT_THAT(posted.header("content-type"), HasSubstr("multipart/form-data"));
        EXPECT_EQ(posted.parameters, (std::map<std::string, std::string>{{"", parameters}}));
    }

    serve("secret", "text");
    server.inject("secret", Fault::cut_short());
    // Three ways to fail: no server, a body cut short, and a file address. The file does exist, so
    // the last one fails because of its scheme.
    for (const std::string& address : {std::string(kNobody), url("secret"), "file://" + folder / "site/secret"}) {
        const HttpResponse failed = send({address});
        EXPECT_FALSE(failed.IsSuccess) << address;
        EXPECT_NE(failed.Error, "no call");
        EXPECT_NE(failed.Error, "");
    }
}

using HttpHost = DataTest;

TEST_F(HttpHost, OutlivesScenesAndIsMadeAgainWhenGone) {
    const Handle<HttpTool> first = HttpTool::Instance();
    EXPECT_EQ(first->node().name(), "HttpTool");
    scenes().define("Next", [] {});
    scenes().load("Next");
    frames();
    EXPECT_EQ(HttpTool::Instance().get(), first.get());

    // The handle turns false once the frames have carried out the destruction, and the next
    // Instance() has to make a new host instead of giving the dead one.
    first->node().destroy();
    frames();
    EXPECT_FALSE(first);
    EXPECT_TRUE(HttpTool::Instance());
}

TEST_F(Web, RequestsEndAtTheirTimeOutOrWithTheirOwner) {
    server.inject("", Fault::stalled());
    EXPECT_FALSE(fetch_blocking({.url = url("slow"), .timeout = 30ms}).IsSuccess);

    bool called = false;
    auto& handler = WWWRequestHandler::Create("abandoned");
    handler.Request(url("abandoned"), [&](bool, const std::string&) { called = true; });
    // Waits until the server has the request, so that the owner goes while it is in flight.
    // Destroyed sooner, it might never have sent anything.
    ASSERT_TRUE(frames_until([&] { return !server.requests("abandoned").empty(); }));
    handler.node().destroy();
    // Also requires the worker to become idle although the server still stalls.
    settle();
    EXPECT_FALSE(called);
}

TEST_F(Web, FormsAreEncodedAndHeadersCannotBeSmuggled) {
    Tamri_Http_Oper::http_post(serve("form", "ok"), {{"name", "股 &=+"}, {"n", "2"}});
    const auto request = server.requests().back();
    EXPECT_EQ(request.parameter("name"), "股 &=+");
    EXPECT_EQ(request.parameter("n"), "2");
    EXPECT_EQ(request.header("user-agent"), "web_spider");
    // Unlike the client above, this call treats status 404 as an error and throws.
    EXPECT_THROW(Tamri_Http_Oper::http_post(url("absent"), {}), Error);
    // The line break would begin a header of its own, so the request fails instead of being sent
    // with it.
    EXPECT_FALSE(fetch_blocking({url("form"), {{"Token", "a\r\nAdmin: yes"}}}).IsSuccess);
}

TEST_F(Web, TheFirstServerThatAnswersIsChosen) {
    serve("mute/v1/app/member/getCode", "");
    serve("good/v1/app/member/getCode", "{}");
    serve("later/v1/app/member/getCode", "{}");
    Json servers;
    // In order: no connection, status 404, an empty body, a good answer, and one that must not be
    // asked any more. An empty body does not count as an answer.
    for (const std::string& base : {std::string(kNobody), url("absent/"), url("mute/"), url("good/"), url("later/")}) {
        servers["list"].push_back({{"server", base}});
    }
    const std::string list = serve("list", json_text(servers));
    EXPECT_EQ(Tamri_Network::get_ipfromlist(list), url("good/"));
    EXPECT_TRUE(logged("服务器地址： " + url("mute/v1/app/member/getCode")));
    EXPECT_THAT(server.requests("later"), IsEmpty());

    // A list that cannot be fetched gives an empty address, whereas one that arrives but holds no
    // list throws.
    EXPECT_EQ(Tamri_Network::get_ipfromlist(kNobody), "");
    for (const char* reply : {"{}", "<html>"}) EXPECT_THROW(Tamri_Network::get_ipfromlist(serve("bad", reply)), Error);

    change_settings([](Settings& changed) { changed.online = false; });
    EXPECT_EQ(Tamri_Network::get_ipfromlist(list), "");
    EXPECT_TRUE(logged("离线"));
}

class TableFetch : public Web {
protected:
    /// Gives the version that the device said it had.
    std::string refresh(std::string_view reply) {
        CacheOption<CommonAssetLib>::setCache(serve("table", reply));
        settle();
        // This is what the request carried, so it shows the version kept from the replies before,
        // not the one in this reply.
        return server.requests().back().parameter("Version");
    }
    static std::string stored() {
        std::string names;
        // Joins the names of all rows, so "ab" stands for two rows.
        for (const auto& row : read_table<CommonAssetLib>()) names += row.ab_name;
        return names;
    }
};

TEST_F(TableFetch, ReplacesTheTableAndRemembersItsVersion) {
    refresh(R"({"List":[{"id":1,"ab_name":"a"},{"id":2,"ab_name":"b"}],"maxVersion":12})");
    EXPECT_EQ(server.requests().back().target, "/table?Version=-1&UpdateUrlUuid=&device=device-1&os=android&level=" +
                                                   std::to_string(static_cast<int>(PublicClass::Quality)) +
                                                   "&softVersion=3.4.3");
    // An empty list changes neither rows nor version: the next request still says 12, not 13.
    EXPECT_EQ(refresh(R"({"List":[],"maxVersion":"13"})"), "12");
    EXPECT_EQ(stored(), "ab");
    // The code 500 in the reply is not heeded. Its list replaces the whole table, so the row with
    // id 1 goes too.
    EXPECT_EQ(refresh(R"({"code":500,"List":[{"id":2,"ab_name":"c"}],"maxVersion":"14"})"), "12");
    EXPECT_EQ(stored(), "c");
    // Counts the rows received over all refreshes: 2 + 0 + 1.
    EXPECT_EQ(PublicClass::data_list_count, 3);
}

TEST_F(TableFetch, AFailureKeepsTheOldRowsAndVersion) {
    refresh(R"({"List":[{"id":1,"ab_name":"a"}],"maxVersion":"1"})");
    // The id 5 comes twice, so inserting fails partway. The old row and version 1 must both
    // return, as the next request and stored() show.
    refresh(R"({"List":[{"id":5,"ab_name":"b"},{"id":5,"ab_name":"c"}],"maxVersion":"2"})");
    EXPECT_EQ(refresh("<html>"), "1");
    EXPECT_EQ(stored(), "a");
    EXPECT_EQ(PublicClass::data_list_count, 1);
}

class Download : public Web {
protected:
    bool start(const std::string& address, const std::string& name, bool sub_folder = false) {
        // The callbacks append to the outcome, so one that runs twice, or both of them running,
        // shows up as "donedone" or "donefailed".
        outcome.clear();
        return job.DownLoad(
            address, target + name, [this] { outcome += "done"; },
            [this](const std::exception&) { outcome += "failed"; }, sub_folder);
    }
    /// Gives the callbacks that ran.
    std::string download(const std::string& address, const std::string& name, bool sub_folder = false) {
        EXPECT_TRUE(start(address, name, sub_folder));
        settle();
        return outcome;
    }
    std::string serve_zip(const std::vector<ZipEntry>& entries) {
        write_zip(folder / "site/pack", entries, 0);
        return url("pack");
    }

    /// The bytes of a database whose rows all have this version.
    std::string database(const std::string& version) {
        // Named after the version, so databases of different versions never share a file.
        const std::string path = folder / (version + ".db");
        DbRepository<TableVersions> table(std::make_shared<Database>(path, Sync::Skip));
        table.CreateTable();
        table.transaction([&] {
            for (int i = 0; i < 1000; ++i) table.Insert(TableVersions{std::to_string(i), version});
        });
        return read_text_file(path);
    }

    const std::string target = folder / "target/";
    const std::string archive = [] {
        ArchiveWriter writer;
        // Noise does not shrink, which keeps the archive above 300,000 bytes.
        writer.add_file("noise.bin", noise(300'000));
        return std::string(as_text(writer.finish()));
    }();
    HttpDownLoad job;
    std::string outcome;
};

TEST_F(Download, InstallsBySuffix) {
    const std::string address = serve("bones", archive);
    EXPECT_EQ(download(address, "a.assetbundle"), "done");
    // The lower-case suffix selects split storage, so the archive has to be joined again to
    // compare it. Spelt "AssetBundle", the same bytes are kept as one plain file.
    EXPECT_EQ(read_stored_archive(target + "a.assetbundle"), bytes_of(archive));
    EXPECT_EQ(download(address, "b.AssetBundle"), "done");
    EXPECT_EQ(read_text_file(target + "b.AssetBundle"), archive);
    EXPECT_EQ(HttpDownLoad::GetLength(address), std::ssize(archive));

    // With a sub-folder asked for, the zip goes into one named by the part before the first dot,
    // "pack" and not "pack.v2". The suffix may be in capitals.
    EXPECT_EQ(download(serve_zip({{"1/old", bytes_of("1")}, {"1/x", bytes_of("1")}}), "pack.v2.ZIP", true), "done");
    // Unpacks into the same "pack" folder and merges: "1/x" is replaced, "y" is added and "1/old"
    // stays.
    EXPECT_EQ(download(serve_zip({{"1/x", bytes_of("2")}, {"y", bytes_of("2")}}), "pack/1.zip"), "done");
    EXPECT_EQ(read_text_file(target + "pack/1/x"), "2");
    EXPECT_EQ(job.progress(), 1);
    EXPECT_THAT(tree_of(target),
                ElementsAre("a.assetbundle", "b.AssetBundle", "pack", "pack/1", "pack/1/old", "pack/1/x", "pack/y"));
}

TEST_F(Download, TriesTenTimesUnlessRefused) {
    const std::string address = serve("file", archive);
    // Nine cut transfers leave the tenth and last attempt to succeed; without a limit on the fault
    // all ten fail. Status 503 is tried again, while 404 and 302 end the download after one
    // request.
    const std::tuple<Fault, const char*, std::size_t> cases[] = {{Fault::cut_short().times(9), "done", 10},
                                                                 {Fault::cut_short(), "failed", 10},
                                                                 {Fault::status(503).times(1), "done", 2},
                                                                 {Fault::status(404), "failed", 1},
                                                                 {Fault::status(302), "failed", 1}};
    for (const auto& [fault, expected, requests] : cases) {
        write_file(target + "file.bin", "old");
        server.clear_faults();
        server.clear_requests();
        server.inject("", fault);
        EXPECT_EQ(download(address, "file.bin"), expected);
        EXPECT_EQ(server.requests().size(), requests);
        // Compares inside EXPECT_TRUE, which keeps a failure from printing the whole archive.
        EXPECT_TRUE(read_text_file(target + "file.bin") == (outcome == "done" ? archive : "old"));
        EXPECT_THAT(tree_of(target), ElementsAre("file.bin"));
    }
}

TEST_F(Download, GivesUpOnASilentServer) {
    // Replaces all timeouts, the retry pause of zero included, but with a single attempt there is
    // no retry to wait for.
    change_settings([](Settings& changed) { changed.timeouts = {.download_stall = 0.01f, .download_attempts = 1}; });
    server.inject("", Fault::stalled(0.5f));
    EXPECT_EQ(download(serve("file", archive), "file.bin"), "failed");
}

TEST_F(Download, FailsWhenWhatArrivedCannotBeInstalled) {
    serve_zip({{"a", bytes_of("sound")}, {"b", bytes_of("spoilt")}});
    std::string zip = read_text_file(folder / "site/pack");
    // One changed byte keeps the length and the zip's directory intact, so only the checksum of
    // the second entry can tell. The sound first entry must not stay either.
    zip[zip.find("spoilt")] = '?';
    EXPECT_EQ(download(serve("pack", zip), "pack.zip", true), "failed");
    // With the main database overwritten, the head has no place to go, and the download has to
    // fail without leaving a body.
    write_file(database_path(kMainDatabase), archive);
    EXPECT_EQ(download(serve("bones", archive), "a.assetbundle"), "failed");
    EXPECT_THAT(tree_of(target), IsEmpty());
}

TEST_F(Download, WhatIsNotOfItsFormatReplacesNothing) {
    const std::pair<const char*, std::string> files[] = {
        {"a.assetbundle", archive}, {"a.timeline", archive}, {"acupoint_model", archive},
        {"bl_BL01", archive},       {"a.db", database("1")}, {"control.xml", "<lesson><page/></lesson>"},
        {"a.PNG", "\x89PNG"}};
    for (const auto& [name, sound] : files) {
        // Installs a sound file first; otherwise the failures below could come from the name, and
        // there would be nothing to keep.
        ASSERT_EQ(download(serve("file", sound), name), "done") << name;
        const std::string installed = read_text_file(target + name);
        // Garbage, a status page, nothing at all, and the first half of the right file.
        for (const std::string& unsound :
             {Fault::garbage().body, Fault::status(200).body, std::string(), sound.substr(0, sound.size() / 2)}) {
            EXPECT_EQ(download(serve("file", unsound), name), "failed") << name << " of " << unsound.size();
        }
        EXPECT_TRUE(read_text_file(target + name) == installed) << name;
    }
}

TEST_F(Download, TheJournalOfAKilledRunIsNotRolledBackIntoANewDatabase) {
    // The files as they are in the middle of a transaction.
    write_file(folder / "live.db", database("old"));
    DbRepository<TableVersions> live(std::make_shared<Database>(folder / "live.db", Sync::Skip));
    live.transaction([&] {
        // The uncommitted change makes the journal exist. Both files are copied inside the
        // transaction, since the journal is settled when it ends.
        live.upsert({"1", "changed"});
        for (const std::string suffix : {"", "-journal"}) {
            write_file(target + "a.db" + suffix, read_file(folder / "live.db" + suffix));
        }
    });
    ASSERT_EQ(download(serve("file", database("new")), "a.db"), "done");
    // Opening is the moment when a journal left beside a database would be played back and put old
    // pages into the new file.
    EXPECT_EQ(present(DbRepository<TableVersions>(std::make_shared<Database>(target + "a.db")).find("1")).version,
              "new");
}

TEST_F(Download, StoppingFailsAndClosingIsSilent) {
    const std::string address = serve_zip({{"a", bytes_of(archive)}});
    // Three stalls serve the three starts below; the download after them gets the whole file.
    server.inject("", Fault::stalled(0.5f).times(3));
    const auto start_and_stall = [&] {
        start(address, "pack.zip");
        // The server stops at half of the body, and fetching is half of a zip's progress: 0.5 *
        // 0.5 = 0.25. Waiting for more than 0.2 makes sure that data is flowing before the job is
        // stopped.
        ASSERT_TRUE(frames_until([&] { return job.progress() > 0.2f; }));
        EXPECT_LE(job.progress(), 0.25f);
    };
    start_and_stall();
    job.StopThread();
    settle();
    EXPECT_EQ(outcome, "failed");

    start_and_stall();
    job.Close();
    settle();
    EXPECT_EQ(outcome, "");
    EXPECT_THAT(tree_of(target), IsEmpty());

    start_and_stall();
    // A new download on a busy job drops the old one silently; a late "failed" would spoil the
    // expected "done".
    EXPECT_EQ(download(address, "pack.zip"), "done");
    EXPECT_THAT(tree_of(target), ElementsAre("a"));

    for (const char* malformed : {"", "no address", "file:///etc/passwd"}) EXPECT_FALSE(start(malformed, "x"));
}

TEST_F(Download, ClearsWhatAKilledRunLeftAndMayBeDroppedByItsCallback) {
    write_file(target + "old.zip.temp", "half");
    write_file(target + "old.unpacking.temp/a", "half");
    for (const auto& entry : std::filesystem::directory_iterator(target)) {
        // Set back after the writing, which would renew the times, so that the leftovers count as
        // a day old.
        std::filesystem::last_write_time(entry, entry.last_write_time() - 24h);
    }
    auto dropped = std::make_unique<HttpDownLoad>();
    // The callback destroys the job that is calling it, so the job must not touch its own members
    // afterwards.
    dropped->DownLoad(serve("file", "new"), target + "file", [&] { dropped.reset(); }, {});
    settle();
    EXPECT_FALSE(dropped);
    // The leftovers belonged to "old", so a download of another name clears them too.
    EXPECT_THAT(tree_of(target), ElementsAre("file"));
}

}  // namespace
}  // namespace tamri
