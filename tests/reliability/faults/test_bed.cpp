// The scenarios, and the servers and devices that they begin with.
#include <sqlite3.h>

#include "data/zip.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "scenario.hpp"
#include "services/content_layout.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using enum Scenario::Kind;

constexpr const char* kSkeleton = "SA0101047";

// SQLite works on a file, so the bytes go through a scratch one. The handle is closed before the
// result is checked and the file is read back, so that it is released on failure too and the read
// sees the finished database.
Bytes with_other_texts(const Bytes& database) {
    const TempFolder scratch;
    write_file(scratch / "main.db", database);
    sqlite3* handle = nullptr;
    sqlite3_open((scratch / "main.db").c_str(), &handle);
    const int result =
        sqlite3_exec(handle, "update GetSubModel set description = 'revised'", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    if (result != SQLITE_OK) throw Error("cannot revise the update's database");
    return read_file(scratch / "main.db");
}

/// A new first entry moves all the others, so that neither the head nor the body of an archive stays as it was.
void revise(const fs::path& zip) {
    std::vector<ZipEntry> entries{{"edition.txt", Bytes{'2'}}};
    for (const std::string& name : Archive::open(zip)->entries()) {
        const Bytes bytes = read_zip_entry(zip, name);
        entries.push_back({name, name == "tamrii.db" ? with_other_texts(bytes) : bytes});
    }
    write_zip(zip, entries, 0);
}

/// The update package and the archives of the skeleton content change.
void make_second_edition(const fs::path& content) {
    fs::copy(sample_content_folder(), content, fs::copy_options::recursive);
    Json resources = Json::parse(read_text_file(content / services::kResourcesFile));
    for (const char* name : {"content.update", "body_skeleton.assetbundle", "body_joints.assetbundle"}) {
        revise(content / services::kFilesFolder / name);
        // The new version in the list goes with the changed archive; the rows of other archives
        // keep theirs.
        for (Json& row : resources["List"]) {
            if (row["ab_name"] == name) row["version"] = "second";
        }
    }
    write_file(content / services::kResourcesFile, resources.dump());
}

}  // namespace

// Takes the first fitting record of each app_type, in catalogue order. `insert` claims a kind only
// once the test before it holds, so a record that is passed over for its empty ab_path does not
// use its kind up. An exam with an ab_path, for instance, gives "download-exam" and then "exam".
std::vector<Scenario> all_scenarios() {
    std::vector<Scenario> scenarios;
    std::set<std::string> kinds;
    for (const Json& entry : Json::parse(read_text_file(sample_content_folder() / services::kCatalogueFile))) {
        const Json& app = entry["app"];
        const std::string kind = app["app_type"];
        if (app["app_id"] == kSkeleton && kinds.insert(kind).second) {
            scenarios.push_back({"first-start", FirstStart, app});
            scenarios.push_back({"update", Update, app});
            scenarios.push_back({"bookmarks", Bookmarks, app});
        } else if (!app.value("ab_path", "").empty() && kinds.insert(kind).second) {
            scenarios.push_back({"download-" + kind, Download, app});
            if (kind == "exam") scenarios.push_back({"exam", Exam, app});
        }
    }
    return scenarios;
}

// Installs the first edition once, with a real viewer, so that `prepare` need only copy the
// result. An Update scenario then meets the second server with the first edition on the device.
TestBed::TestBed() {
    make_second_edition(folder_ / "second");
    second_.emplace(fs::path(folder_ / "second"));

    DrivenViewer viewer(folder_ / "installed", {{"server", first_.base_address()}, {"timeouts", patient_timeouts()}},
                        folder_ / "console");
    // The order is the one that Trial follows: the greeting, "initStart", then SceneSwitch as the
    // sign that the start is over.
    viewer.until("no greeting", [&] { return viewer.heard.contains("isStart"); });
    viewer.host("initStart");
    viewer.until("no installation", [&] { return viewer.look()["scene"] == "SceneSwitch"; });
    viewer.finish();
}

// The listing is gathered into a vector before the first removal, so that no iterator walks a
// folder that is changing under it.
void TestBed::prepare(const Scenario& scenario, const fs::path& data) {
    // The folder itself may be a mount point.
    for (const auto& entry : std::vector(fs::directory_iterator(data), {})) fs::remove_all(entry);
    // A first start begins with an empty folder, the other kinds with the installed first edition.
    if (scenario.kind != FirstStart) fs::copy(folder_ / "installed", data, fs::copy_options::recursive);
}

Json patient_timeouts() {
    return {{"blocking", 60},
            {"catalogue", 60},
            {"download_stall", 60},
            {"download_attempts", 2},
            {"download_retry_pause", 0.01}};
}

}  // namespace tamri
