/*
 * Gives a test its settings, a local server and helpers that make file contents, so that it can
 * publish files and look at what the frame does with them. What the test makes lies under
 * `content`, from which the server is fed. The app's own data goes to `folder`. Messages to the
 * host and requests to the system are only noted down, in `events` and `asked`, and a test
 * compares them afterwards.
 */
#pragma once

#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/settings.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "data/zip.hpp"
#include "engine/assets/archive.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/scene/scenes.hpp"
#include "services/services.hpp"
#include "support/engine_test.hpp"

namespace tamri {

/// The frame without the storeys above it, with a server whose files the test makes.
class FrameTest : public EngineTest {
protected:
    // Only fills in `given`. A test may change it until the settings are installed.
    FrameTest() {
        given.data_folder = folder.path();
        given.server = services.base_address();
        given.memory_mb = 4000;
        given.timeouts = {.blocking = 60, .download_stall = 60, .download_attempts = 1, .catalogue = 60};
        VornMessageManager::outgoing.connect([this](const std::string& text) {
            // The prefix is cut off by its length alone, so each message has to begin with it and
            // go on as JSON.
            events.push_back(member_text(parse_json(text.substr(VornMessageManager::MessagePrefix.size())), "name"));
        });
        // The colon is added even when the argument is empty: a plain quit is noted as "quit:".
        os::host_requests().connect(
            [this](const auto& name, const auto& argument) { asked.push_back(name + ":" + argument); });
    }

    /// Puts a file on the server, and gives its address.
    std::string serve(const std::string& name, const Bytes& bytes) {
        write_file(content / ("files/" + name), bytes);
        return services.file_address(name);
    }
    static Bytes text(std::string_view text) { return {text.begin(), text.end()}; }
    Bytes zip(const std::vector<ZipEntry>& entries) {
        write_zip(content / "made.zip", entries);
        // Each call writes the same made.zip, so the bytes are read back at once.
        return read_file(content / "made.zip");
    }
    static Bytes archive(const std::string& model) {
        ArchiveWriter writer;
        writer.add_model({.name = model});
        return writer.finish();
    }
    /// A database file with these rows, each in its type's table.
    template <class... Rows>
    Bytes database(const Rows&... rows) {
        // Without this, the tables of an earlier call would still be in the file.
        std::filesystem::remove(content / "made.db");
        {
            // The block lets go of the database before its file is read. Two rows of one type call
            // CreateTable twice, so it has to accept a table that exists.
            const auto file = std::make_shared<Database>(content / "made.db", Sync::Skip);
            ((DbRepository<Rows>(file).CreateTable(), DbRepository<Rows>(file).Insert(rows)), ...);
        }
        return read_file(content / "made.db");
    }

    bool has(const std::string& path) { return std::filesystem::exists(folder / path); }
    std::string stored(const std::string& path) { return read_text_file(folder / path); }
    std::size_t downloads() { return services.requests("/files/").size(); }

    // Stands before `services`, whose constructor takes its path.
    TempFolder content;
    Services services{content.path()};
    Settings given;
    std::vector<std::string> events;  ///< their names
    std::vector<std::string> asked;   ///< of the host, as "name:argument"
};

}  // namespace tamri
