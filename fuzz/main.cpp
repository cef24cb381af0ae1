// tamri-fuzz TARGET [libFuzzer's options] [corpus folder, or files to run once]
#include <fmt/format.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <map>
#include <optional>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "fuzz/mutator.hpp"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace tamri::fuzz {
namespace {

namespace fs = std::filesystem;

const std::map<std::string_view, std::unique_ptr<Target> (*)()> kTargets = {{"archive", archive_target},
                                                                            {"bank", bank_target},
                                                                            {"envelope", envelope_target},
                                                                            {"exam", exam_target},
                                                                            {"frames", frames_target},
                                                                            {"lesson", lesson_target},
                                                                            {"old_database", old_database_target},
                                                                            {"package", package_target},
                                                                            {"played_lesson", played_lesson_target},
                                                                            {"rich_text", rich_text_target},
                                                                            {"snapshot", snapshot_target}};

/// Never destroyed: libFuzzer ends the process with exit(), by when the viewer's statics may be gone.
Target* target = nullptr;
std::optional<Mutator> mutator;

/// Inputs name addresses, and none of those may be reached. The process gets a network of its own with nothing but
/// loopback; where the system refuses that, a proxy that does not answer stands before all other hosts.
void leave_the_network() {
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy"}) setenv(name, "http://127.0.0.1:1", true);
    setenv("no_proxy", "127.0.0.1", true);
    if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return;
    ifreq loopback{.ifr_ifrn = {"lo"}};
    loopback.ifr_flags = IFF_UP;
    const int control = socket(AF_INET, SOCK_DGRAM, 0);
    require(ioctl(control, SIOCSIFFLAGS, &loopback) == 0, "loopback comes up");
    close(control);
}

/// Writes the files, and gives libFuzzer's option for them.
std::string seed_option(const Texts& seeds) {
    Texts paths;
    for (const std::string& seed : seeds) {
        write_file(paths.emplace_back(scratch_folder() / fmt::format("seed{}", paths.size())), seed);
    }
    return "-seed_inputs=" + join(paths, ",");
}

std::string dictionary_option(const Texts& words) {
    std::string lines;
    for (const std::string& word : words) lines += fmt::format("\"\\x{:02x}\"\n", fmt::join(as_bytes(word), "\\x"));
    const fs::path path = scratch_folder() / "dictionary";
    write_file(path, "# words\n" + lines);
    return "-dict=" + path.string();
}

/// Makes the target that the command line names, and gives the command line for libFuzzer.
Texts prepare(Texts arguments) {
    const auto named = kTargets.find(arguments.size() > 1 ? arguments[1] : "");
    if (named == kTargets.end()) {
        for (const auto& [name, make] : kTargets) fmt::print("{}\n", name);
        std::exit(arguments.back() == "--list" ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    leave_the_network();
    scratch_folder();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratch_folder(), ignored);
    });
    target = named->second().release();
    const Texts seeds = target->seeds();
    mutator.emplace(seeds, target->words());
    arguments[1] = seed_option(seeds);
    arguments.push_back(dictionary_option(target->words()));
    return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static Texts arguments = prepare({*argv, *argv + *argc});
    static std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = pointers.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    target->run(std::string(as_text({data, size})));
    return 0;
}

/// libFuzzer looks this one up by name, so it must be visible.
extern "C" [[gnu::visibility("default")]] std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                                                              std::size_t max_size, unsigned seed) {
    std::minstd_rand random(seed);
    if (random() % 3 == 0) return LLVMFuzzerMutate(data, size, max_size);
    const std::string changed = mutator->mutate(std::string(as_text({data, size})), random);
    return changed.copy(reinterpret_cast<char*>(data), max_size);
}

}  // namespace tamri::fuzz
