#pragma once

#include <set>

#include "core/global_state.hpp"
#include "core/settings.hpp"
#include "engine/base/bytes.hpp"
#include "engine/scene/node.hpp"
#include "support/engine_test.hpp"

namespace tamri {

/// A test with an engine and an empty data folder.
class DataTest : public EngineTest {
protected:
    DataTest() {
        Settings given{.data_folder = folder / "data", .device_id = "device-1", .archive_block_length = 2048};
        given.timeouts.download_retry_pause = 0;
        install_settings(given);
        PublicClass::InitStaticData();
        PublicClass::InitDirFiles();
    }

    /// Runs a task to its end, and gives the number of frames that it took.
    int finish(Task<> task) {
        struct Runner : Component {};
        const TaskHandle running = make_node("Runner").add<Runner>().run(std::move(task));
        int count = -1;
        EXPECT_TRUE(frames_until([&] { return ++count, !running.running(); }));
        return count;
    }
};

/// Bytes that neither repeat nor compress.
inline Bytes noise(std::size_t size, unsigned seed = 1) {
    Bytes bytes(size);
    for (auto& byte : bytes) byte = (seed = seed * 1664525 + 1013904223) >> 24;
    return bytes;
}

inline Bytes bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

/// The relative paths of all that lies below a folder.
inline std::set<std::string> tree_of(const std::filesystem::path& root) {
    std::set<std::string> paths;
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, missing)) {
        paths.insert(entry.path().lexically_relative(root));
    }
    return paths;
}

/// Matches a function that throws with `text` in its message.
inline auto FailsWith(const std::string& text) {
    return testing::ThrowsMessage<std::exception>(testing::HasSubstr(text));
}

}  // namespace tamri
