/*
 * Starts and kills programs, hands folders and file questions to desktop tools, and passes bytes
 * between local sockets. For the program tests the PATH leads to one temporary folder, where small
 * shell scripts answer to the tools' names and write down their arguments. Results come from other
 * processes or the kernel, so a test steps frames or waits on a socket before it looks.
 */
#include <cstdlib>

#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/os/file_dialogs.hpp"
#include "engine/os/processes.hpp"
#include "engine/os/socket.hpp"
#include "support/engine_test.hpp"
#include "support/present.hpp"

namespace tamri::os {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::IsSupersetOf;

/// With nothing on the PATH but the test's own folder.
class OtherPrograms : public EngineTest {
protected:
    OtherPrograms() { setenv("PATH", folder.path().c_str(), 1); }
    ~OtherPrograms() override { setenv("PATH", path_.c_str(), 1); }

    /// A program that notes its arguments, one a line, and then does `last`.
    void install(const std::string& name, const std::string& last) {
        write_file(folder / name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.arguments\"\n" + last);
        fs::permissions(folder / name, fs::perms::owner_all);
    }
    std::vector<std::string> arguments_of(const std::string& name) {
        return split(read_text_file(folder / (name + ".arguments")), '\n');
    }

private:
    // Initialised before the constructor's body replaces the variable, so the destructor can put
    // the former value back.
    std::string path_ = std::getenv("PATH");
};

TEST_F(OtherPrograms, KillingGoesByTheFileAndSparesANamesake) {
    const auto start = [&](const std::string& place) {
        fs::create_directory(folder / place);
        fs::copy_file("/bin/sleep", folder / (place + "/player"));
        return processes().start(folder / (place + "/player"), {"60"});
    };
    const auto runs = [](int id) { return std::ranges::count(processes().list(), id, &Process::id) == 1; };
    const int ours = start("ours"), namesake = start("theirs");

    // The way round through "theirs" leads to the same file as ours, so paths have to be resolved
    // before they are compared; going by the name alone would end the other player too.
    EXPECT_TRUE(frames_until([&] { return kill_processes_of(folder / "theirs/../ours/player") == 1; }));
    EXPECT_TRUE(frames_until([&] { return !runs(ours); }));
    EXPECT_TRUE(runs(namesake));
    EXPECT_TRUE(processes().kill(namesake));
    EXPECT_THROW(processes().start(folder / "missing", {}), Error);
}

TEST_F(OtherPrograms, OnlyAFolderIsHandedToTheFileBrowser) {
    // The script makes its .done file after its arguments are written, so waiting for that file
    // keeps the test from reading half a list.
    install("xdg-open", ": > \"$0.done\"");
    EXPECT_THROW(open_folder(folder / "xdg-open"), Error);
    // A shell would split this name at the space and run c; it has to arrive as one argument.
    const std::string odd = folder / "a b; $(c)";
    fs::create_directory(odd);
    open_folder(odd);
    ASSERT_TRUE(frames_until([&] { return fs::exists(folder / "xdg-open.done"); }));
    EXPECT_EQ(arguments_of("xdg-open").front(), odd);
}

TEST_F(OtherPrograms, ADialogIsShownByWhicheverProgramThereIs) {
    const FileQuestion question{FileQuestion::Kind::Save, "$(x) 保存", "/lessons", "a.vsl", {{"Lessons", {"*.vsl"}}}};
    EXPECT_FALSE(choose_path(question));
    EXPECT_TRUE(logged("install zenity or kdialog"));

    install("kdialog", "echo '/lessons/股 骨.vsl'");
    EXPECT_EQ(choose_path(question), "/lessons/股 骨.vsl");
    EXPECT_THAT(arguments_of("kdialog"), IsSupersetOf({"--getsavefilename", "/lessons/a.vsl", "Lessons (*.vsl)"}));

    // Both programs are there now and zenity is the one asked. Its exit status of 1 outweighs the
    // text it prints.
    install("zenity", "echo cancelled; exit 1");
    EXPECT_FALSE(choose_path(question));
    EXPECT_THAT(arguments_of("zenity"), Contains("--title=$(x) 保存"));
}

TEST(Socket, CarriesBytesAndReportsAPeerThatHasGone) {
    auto listener = present(Socket::listen(0));
    EXPECT_FALSE(Socket::listen(listener.port()));
    EXPECT_FALSE(listener.accept());
    EXPECT_FALSE(Socket::connect(listener.port(), "0.0.0.0"));
    EXPECT_FALSE(Socket::connect(listener.port(), "127.0.0.2"));

    auto client = Socket::connect(listener.port());
    ASSERT_TRUE(client && listener.readable(60s));
    auto server = present(listener.accept());
    Bytes buffer(5);
    // Zero bytes means that nothing has come yet; an empty optional, as below, means that the peer
    // is gone.
    EXPECT_EQ(server.receive(buffer), 0u);
    EXPECT_TRUE(present(client).send(as_bytes("hello")));
    ASSERT_TRUE(server.readable(60s));
    EXPECT_EQ(server.receive(buffer), 5u);
    EXPECT_EQ(as_text(buffer), "hello");

    client.reset();
    ASSERT_TRUE(server.readable(60s));
    EXPECT_FALSE(server.receive(buffer));
    EXPECT_FALSE(server.send(Bytes(32 << 20)));
}

TEST(Socket, GivesUpOnAPeerThatDoesNotRead) {
    auto listener = present(Socket::listen(0));
    // The connection is never accepted, and the temporary client lives to the end of the
    // statement, so nobody reads and the 64 MiB cannot drain.
    EXPECT_FALSE(present(Socket::connect(listener.port())).send(Bytes(64 << 20)));
}

}  // namespace
}  // namespace tamri::os
