// All that runs beside the main thread, to its end and cut off by the engine's. It is meant for the thread sanitizer.
#include <thread>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/settings.hpp"
#include "data/download.hpp"
#include "data/http.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "data/zip.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"
#include "engine/engine.hpp"
#include "engine/media/gif_encoder.hpp"
#include "engine/media/microphone.hpp"
#include "engine/media/sound.hpp"
#include "engine/media/video.hpp"
#include "engine/scene/workers.hpp"
#include "frame/desktop/launcher_link.hpp"
#include "services/server.hpp"

#include "data/data_test.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using services::Fault;

// Gives the tests a folder of files, a local server that hands them out and a loop that runs the
// same work under engines of different lifetimes.
class Workload : public testing::Test {
protected:
    using Done = std::function<bool()>;

    Workload() {
        // Has to be set before SDL opens its audio; the dummy driver lets the sound tests run on a
        // machine without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        server.start([this](const services::Request& request) {
            // Only the last part of the requested path counts, so a request for /pack.zip gets
            // pack.zip from the folder.
            return services::Reply{.file = folder / fs::path(request.path).filename().string()};
        });
    }

    /// Starts the work in one engine after another. The first ones are destroyed after ever more frames, and the last
    /// sees the work through.
    void cut_off_and_finish(const std::function<Done()>& start) {
        // With 0 the engine goes right after the work has started, without a single frame. INT_MAX
        // leaves only done() or the deadline to end the loop.
        for (const int frames : {0, 1, 2, 4, 8, 16, 32, INT_MAX}) {
            Engine engine;
            // Each round has its own data folder, such as data-4, so no round finds files that a
            // cut-off one left behind.
            install_settings({.data_folder = folder / fmt::format("data-{}", frames)});
            PublicClass::InitStaticData();
            PublicClass::InitDirFiles();

            // Declared after the engine and so destroyed before it, because the check may hold
            // handles or references into the scene.
            const Done done = start();
            const auto deadline = std::chrono::steady_clock::now() + 120s;
            for (int frame = 0; frame < frames && !done(); ++frame) {
                // A failed assertion only returns from this function; the engine is still
                // destroyed on the way out.
                ASSERT_LT(std::chrono::steady_clock::now(), deadline);
                engine.frame(1.f / 60);
                // Waits up to a millisecond for a result, which gives the workers time instead of
                // spinning through frames.
                workers().wait_for_result(std::chrono::steady_clock::now() + 1ms);
            }
        }
    }

    static Done run(Task<> task) {
        struct Runner : Component {};
        // The task belongs to a component in the scene, so destroying the engine also ends a task
        // that is still suspended.
        return [running = make_node("Runner").add<Runner>().run(std::move(task))] { return !running.running(); };
    }

    void write_package() {
        constexpr unsigned kParts = 20;
        std::vector<ZipEntry> entries;
        entries.reserve(kParts);
        // The index seeds the noise, so a test can compute the expected bytes of a part again
        // instead of keeping them.
        for (unsigned i = 0; i < kParts; ++i) entries.push_back({fmt::format("part/{}", i), noise(100'000, i)});
        write_zip(folder / "pack.zip", entries, 1);
    }

    // 22050 values at a rate of 22050 make exactly one second, which the seeks in the tests must
    // stay within.
    static Samples hum() { return {.rate = 22050, .values = std::vector<std::int16_t>(22050, 1000)}; }

    // Declared before the server and so destroyed after it, since the server's handler reads from
    // this folder.
    TempFolder folder;
    services::Server server;
};

/// Lives as long as the engine, as the jobs of a scene's controllers do.
struct Downloads : Component {
    HttpDownLoad jobs[5];
    int arrived = 0;
};

TEST_F(Workload, DownloadsOfEverySuffix) {
    write_package();
    ArchiveWriter archive;
    archive.add_file("noise.bin", Bytes(1'000'000, 7));
    write_file(folder / "bones.assetbundle", archive.finish());
    write_file(folder / "stalled.db", noise(1'000'000));
    DbRepository<GetStructList> table;
    table.CreateDb(folder / "plain.db");
    table.CreateTable();
    // Closed before the server hands the file out, so that the download gets a finished database.
    table.Close();
    server.inject("stalled", Fault::stalled(0.5f));

    cut_off_and_finish([&] {
        auto& downloads = make_node("Downloads").add<Downloads>();
        HttpDownLoad* job = downloads.jobs;
        // Two of them want the same file.
        for (const std::string name : {"plain.db", "bones.assetbundle", "pack.zip", "pack.zip", "stalled.db"}) {
            // The failure handler copies the name because it can run after this loop has moved on.
            // Only stalled.db is allowed to fail.
            job++->DownLoad(
                server.base_address() + name, PublicClass::filePath + name, [&] { ++downloads.arrived; },
                [name](const std::exception& failure) { EXPECT_EQ(name, "stalled.db") << failure.what(); });
        }
        // Four arrivals are plain.db, bones.assetbundle and pack.zip twice. The stalled download
        // is not waited for, so the last engine too is destroyed with it unfinished.
        return [&downloads] { return downloads.arrived == 4 && downloads.jobs[2].progress() == 1; };
    });
}

TEST_F(Workload, RequestsAndUnzipping) {
    write_package();
    // Takes its strings by value and captures nothing: the coroutine goes on after the call that
    // made it has returned, when references to temporary strings would dangle.
    const auto work = [](std::string address, std::string zip) -> Task<> {
        const HttpResponse response = co_await fetch(WebRequest::get(address));
        EXPECT_TRUE(response.ok());
        // The worker gets its own copy of the path, as it may still be running when the coroutine
        // is destroyed. The stop token lets the unpacking end early.
        co_await on_worker(
            [zip](const std::stop_token& stop) { install_package(zip, PublicClass::filePath + "out", {}, stop); });
        EXPECT_EQ(read_file(PublicClass::filePath + "out/part/7"), noise(100'000, 7));
    };
    cut_off_and_finish([&] {
        const Done first = run(work(server.base_address() + "pack.zip", folder / "pack.zip"));
        // Both tasks unpack the same zip into the same folder at the same time, and each must
        // still read part 7 whole.
        const Done second = run(work(server.base_address() + "pack.zip", folder / "pack.zip"));
        return [=] { return first() && second(); };
    });
}

TEST_F(Workload, TheLogFromManyThreads) {
    cut_off_and_finish([] {
        make_node("Log").add<DebugLog>();
        for (int writer = 0; writer < 4; ++writer) {
            workers().submit([writer](const std::stop_token&) {
                for (int line = 0; line < 100; ++line) {
                    DebugLog::DebugLogInfo(fmt::format("writer {}, line {}", writer, line));
                    DebugLog::Log(writer, line);
                }
            });
        }
        return [] {
            // Each check adds a console listener and removes it again while the writers are
            // logging, so the list of listeners changes under load.
            const ConsoleListener passing([](LogLevel, std::string_view) {});
            return !DebugLog::mLines().empty() && !workers().busy();
        };
    });
}

TEST_F(Workload, TheLauncherLink) {
    // Port 0 lets the system pick a free port, which launcher.port() then reports.
    auto launcher = present(os::Socket::listen(0));
    // Declared after launcher, so the jthread is stopped and joined before the socket it uses is
    // closed. The 10 ms wait lets it notice the stop request between connections.
    const std::jthread echo([&launcher](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            auto peer = launcher.readable(10ms) ? launcher.accept() : std::nullopt;
            std::array<std::uint8_t, 64> text;
            while (peer && peer->readable(60s)) {
                const auto count = peer->receive(text);
                if (!count) break;
                // Returns only the bytes that came in; the rest of the array is not initialised.
                peer->send(std::span(text).first(*count));
            }
        }
    });
    cut_off_and_finish([&] {
        // The port has to be set before the first message, which needs it to reach the echo
        // thread.
        testScript::port = launcher.port();
        testScript::Send_message("hello");
        // The first answer is the echo of "hello", and each one triggers another message, so the
        // link goes back and forth until 20 answers have come.
        return [answers = 0]() mutable {
            if (testScript::rcvMessage().empty()) return false;
            testScript::send_platform("again");
            return ++answers == 20;
        };
    });
}

TEST_F(Workload, VideoFromAFileAndFromTheNetwork) {
    write_file(folder / "film.mp4",
               encode_mp4({64, 48, 25, 25, [](int) { return Image(64, 48, colors::kGreen); }, hum()}));
    cut_off_and_finish([&] {
        // The handlers and the check share the counter, which starts at 0 and lives until the last
        // of them is gone.
        const auto ends = std::make_shared<int>();
        for (const std::string& address : {folder / "film.mp4", server.base_address() + "film.mp4"}) {
            auto& player = make_node("Player").add<VideoPlayer>();
            // Connected before open(), so the signal cannot be missed. The seek therefore comes
            // while the player is still starting.
            player.prepared.connect([&player] { player.seek(0.4); });
            player.ended.connect([ends] { ++*ends; });
            player.open(address);
            player.play();
        }
        return [ends] { return *ends == 2; };
    });
}

TEST_F(Workload, SoundPlayedAndRecorded) {
    write_file(folder / "hum.mp3", encode_sound(hum(), SoundFormat::Mp3));
    const auto listen = [](std::string path) -> Task<> {
        Microphone microphone(5, 16000);
        auto& player = make_node("Player").add<SoundPlayer>();
        player.play(co_await load_sound(path));
        // Makes sure that playback is really under way before the seek. From 0.6 the one-second
        // hum has 0.4 seconds left.
        co_await until([&] { return player.time() > 0.2; });
        player.seek(0.6);
        co_await until([&] { return !player.playing() && microphone.recorded() > 0; });
        // The recording has its full length of 5, however little of it was filled when the
        // playback ended.
        EXPECT_EQ(microphone.finish().duration(), 5);
    };
    cut_off_and_finish([&] { return run(listen(folder / "hum.mp3")); });
}

TEST_F(Workload, TheGifEncoder) {
    const auto record = []() -> Task<> {
        GifEncoder encoder({.width = 96, .height = 96});
        for (int frame = 0; frame < 12; ++frame) {
            // The pictures are larger than the 96 by 96 output, so the encoder has to fit them.
            // Using progress() as a colour reads it while earlier pictures may still be in work.
            encoder.add(Image(128, 128, {frame / 12.f, encoder.progress(), 0, 1}));
            co_await next_frame();
        }
        co_await encoder.save(PublicClass::filePath + "turn.gif");
        EXPECT_TRUE(read_text_file(PublicClass::filePath + "turn.gif").starts_with("GIF89a"));
    };
    cut_off_and_finish([&] { return run(record()); });

    // Given up when some pictures are already in the file.
    Engine engine;
    // Declared after the engine, so it is destroyed while the workers still exist, and save() is
    // never called on it.
    GifEncoder abandoned({.width = 96, .height = 96});
    for (int frame = 0; frame < 4; ++frame) abandoned.add(Image(96, 96, {frame / 4.f, 0, 0, 1}));
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (abandoned.progress() < 1) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        engine.frame(1.f / 60);
        workers().wait_for_result(std::chrono::steady_clock::now() + 1ms);
    }
}

}  // namespace
}  // namespace tamri
