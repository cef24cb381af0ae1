/*
 * Checks path cutting, folder clean-up, zip packing and the split storage of archives against real
 * files in a fresh data folder. The fixtures name the paths and bring helpers that fill them; many
 * tests then compare the tree on disk with a list of names, so a stray temporary file fails them
 * too. Two tests fork: one child mounts a tiny disk and reports by its exit code, the other is
 * killed while it stores, and the parent judges what is left.
 */
#include "data/files.hpp"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

#include "data/archive_store.hpp"
#include "data/data_test.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "data/safe_path.hpp"
#include "data/xml.hpp"
#include "data/zip.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using Files = Tamri_DirFiles;

TEST(Paths, AreCutAtTheirLastSeparatorOrDot) {
    struct Case {
        const char *path, *folder, *name, *stem, *suffix;
    };
    // A backslash separates only where the path has no slash: the first row is cut at "x/" and
    // keeps "y\a.b.zip" as its name. A path without the character looked for comes back whole, so
    // "plain" is its own folder, name, stem and suffix.
    const Case cases[] = {{"x/y\\a.b.zip", "x/", "y\\a.b.zip", "x/y\\a.b", "zip"},
                          {"C:\\x\\a.zip", "C:\\x\\", "a.zip", "C:\\x\\a", "zip"},
                          {"x/", "x/", "", "x/", "x/"},
                          {"plain", "plain", "plain", "plain", "plain"}};
    for (const auto& [path, folder, name, stem, suffix] : cases) {
        EXPECT_EQ(Files::get_dir_from_full_path(path), folder);
        EXPECT_EQ(Files::get_file_name_from_full_path(path), name);
        EXPECT_EQ(Files::remove_name_suffix(path), stem);
        EXPECT_EQ(Files::get_name_suffix(path), suffix);
    }
}

TEST(Paths, FromOutsideStayInsideTheirFolder) {
    using namespace std::literals;
    // The sv literals keep the zero byte in "a\0b". As a plain C string it would end after "a" and
    // pass as a harmless path.
    for (const auto path : {".."sv, "a/../../b"sv, "a\\..\\b"sv, "/etc"sv, "\\share"sv, "C:x"sv, "a\0b"sv}) {
        EXPECT_FALSE(is_safe_relative_path(path)) << path;
    }
    for (const auto name : {"", ".", "..", "a/b", "a\\b"}) EXPECT_FALSE(is_safe_file_name(name)) << name;
    // Two dots are refused only as a whole name or path part. Inside a longer one, as in "..v2" or
    // "..b", they climb nowhere.
    EXPECT_TRUE(is_safe_file_name("股骨..v2.zip"));
    EXPECT_EQ(path_inside("root", "a/..b"), "root/a/..b");
}

class Folders : public DataTest {
protected:
    Folders() {
        for (const char* file : {"a/deep/x.txt", "b/Target.XML", "one.db", "two.v2.db", "db.txt"})
            write_file(root + file, "<a/>");
    }
    // Initialised before the constructor's body runs, although it is declared below it. The dot in
    // the folder's name catches code that looks for a suffix in the whole path, and the final
    // slash lets tests append names directly.
    const std::string root = folder / "with.dot/";
};

TEST_F(Folders, AreSearchedPastSubFoldersWithoutAMatch) {
    // The search ignores case and gives the folder of the match, not the file. It has to go on to
    // "b" after finding nothing in "a"; with false as the last argument it stays in the top
    // folder.
    EXPECT_EQ(Files::findFileInPath(root, "target.xml", true), root + "b/");
    EXPECT_EQ(Files::findFileInPath(root, "ONE.db", true), root);
    EXPECT_EQ(Files::findFileInPath(root, "target.xml", false), "");
    EXPECT_EQ(Files::GetFirstDirInDir(root), "a");
    // Three files lie directly in root beside its sub-folders, yet the expected list is empty;
    // "b", which has no sub-folder, gives its file.
    EXPECT_THAT(Files::GetAllDirInfoFromPath(root), IsEmpty());
    EXPECT_THAT(Files::GetAllDirInfoFromPath(root + "b"), ElementsAre(root + "b/Target.XML"));
}

TEST_F(Folders, LoseOnlyWhatIsAskedFor) {
    // The blanks around the suffix are dropped, and only the last suffix counts: "two.v2.db" goes,
    // "db.txt" stays.
    Files::ClearFileWithSuffix(root, " db ");
    EXPECT_THAT(tree_of(root), ElementsAre("a", "a/deep", "a/deep/x.txt", "b", "b/Target.XML", "db.txt"));
    // The list names what to keep, so everything but "b" goes.
    Files::DelectDirFiles(root, {"b"});
    EXPECT_THAT(tree_of(root), ElementsAre("b", "b/Target.XML"));
    // The copy brings over what "b" holds, not "b" itself. DelectDir then removes the sub-folder
    // but leaves the file that now lies beside it.
    Files::Tamri_DirCopy(root + "b", root);
    Files::DelectDir(root);
    EXPECT_THAT(tree_of(root), ElementsAre("Target.XML"));
    Files::DeleteFolder(root);
    EXPECT_FALSE(Files::if_exit_directory(root));
    // Clearing a folder that is gone must pass quietly, while DelectDir throws for it.
    Files::ClearFolder(root);
    EXPECT_THROW(Files::DelectDir(root), Error);
}

TEST_F(Folders, GiveTheirTextFiles) {
    // The byte order mark, blanks, carriage returns and commas vanish, but an empty line keeps its
    // place. The blank after \xBF also ends that escape, which would otherwise swallow the "a".
    write_file(root + "list.txt", "\xEF\xBB\xBF a.zip,\r\n\r\nb,c\n");
    EXPECT_THAT(present(Files::ReadFileWithLine(root + "list.txt")), ElementsAre("a.zip", "", "bc"));
    EXPECT_FALSE(Files::ReadFileWithLine(root + "absent"));

    write_file(root + "tree.xml", "<tree/>");
    // A doubled suffix still finds "tree.xml". An absent file gives null and a log line, whereas a
    // file that is there but is no XML throws.
    EXPECT_TRUE(Files::loadXml(root, "tree.xml.xml")->child("tree"));
    EXPECT_FALSE(Files::loadXml(root, "absent.xml"));
    EXPECT_TRUE(logged("loadXml 文件不存在:" + root + "absent.xml"));
    EXPECT_THROW(Files::loadXml(root, "list.txt"), Error);
}

TEST_F(Folders, TakeCopiesOutOfTheInstalledPackage) {
    write_zip(folder / "app.apk", {{"assets/a.db", bytes_of("packed")}});
    int copies = 0;
    for (const char* entry : {"a.db", "absent.db"}) {
        // The backslash in the target has to become a folder. The absent entry runs second, so the
        // test also shows that a failed copy neither calls back nor spoils the file already there.
        finish(Files::Tamri_FileCopy("jar:file://" + folder / "app.apk!/assets/" + entry, root + "new\\a.db",
                                     [&] { ++copies; }));
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(read_text_file(root + "new/a.db"), "packed");
    EXPECT_TRUE(logged("www.error:"));
}

class Zips : public DataTest {
protected:
    /// Overwrites the first bytes after `mark`, or that far after it.
    void damage(std::string_view mark, std::size_t offset, const Bytes& with) {
        Bytes bytes = read_file(zip);
        // The mark must occur in the zip and `with` must fit behind it, as nothing here checks
        // either. The first occurrence is the one changed.
        std::ranges::copy(with, bytes.begin() + as_text(bytes).find(mark) + offset);
        write_file(zip, bytes);
    }

    const std::string zip = folder / "pack.zip", target = folder / "out/target/";
};

TEST_F(Zips, KeepAFolderAsTheirTopEntry) {
    write_file(folder / "课件/1/图.png", noise(5000));
    write_file(folder / "课件/empty", "");
    ASSERT_TRUE(Files::ZipDirectory(folder / "课件/", zip));
    // Placed before unpacking to tell the two modes apart: with false an existing file keeps its
    // text, with true the empty entry replaces it.
    write_file(target + "课件/empty", "mine");

    Files::UnZip(zip, target, false);
    EXPECT_EQ(read_file(target + "课件/1/图.png"), noise(5000));
    EXPECT_EQ(read_text_file(target + "课件/empty"), "mine");
    Files::UnZip(zip, target, true);
    EXPECT_EQ(read_text_file(target + "课件/empty"), "");

    EXPECT_FALSE(Files::ZipDirectory(folder / "absent", folder / "failed/a.zip"));
    EXPECT_THAT(tree_of(folder / "failed"), IsEmpty());
}

TEST_F(Zips, WriteNothingOutsideTheTarget) {
    const Bytes x = bytes_of("x");
    // Followed literally, the first three entries would land at out/up/a, out/b and out/c, which
    // is why the whole of "out" is listed. They are skipped one by one, and the good entry is
    // still unpacked.
    write_zip(zip, {{"../up/a", x}, {"in\\..\\..\\b", x}, {folder / "out/c", x}, {"in\\good", x}});
    Files::UnZip(zip, target, true);
    EXPECT_THAT(tree_of(folder / "out"), ElementsAre("target", "target/in", "target/in/good"));
}

TEST_F(Zips, UnpackFourMebibytesAFrame) {
    write_zip(zip, {{"big", Bytes(8 << 20, 7)}}, 1);
    std::vector<float> reports;
    EXPECT_GE(finish(Files::UnZipAsync(zip, folder / "out", [&](float share) { reports.push_back(share); }, true)), 3);
    // Eight mebibytes in steps of four give 0, then 4/8 = 0.5, then 0.999 once all bytes are out;
    // 1 comes last.
    EXPECT_THAT(reports, ElementsAre(0, 0.5f, 0.999f, 1));
    EXPECT_EQ(fs::file_size(folder / "out/big"), 8u << 20);
}

TEST_F(Zips, ThatAreDamagedInstallNothing) {
    constexpr std::size_t kDeclaredSize = 24;  // within an entry of the zip's directory
    // "first entry" has 11 bytes; the little-endian sizes written over its own claim 2 and 65536,
    // so one is too small and one too large. The cut to 100 bytes loses the end of the zip's
    // directory.
    const std::function<void()> faults[] = {
        [&] { damage("second entry", 0, {'?'}); },
        [&] { damage("PK\1\2", kDeclaredSize, {2, 0, 0, 0}); },
        [&] { damage("PK\1\2", kDeclaredSize, {0, 0, 1, 0}); },
        [&] { fs::resize_file(zip, 100); },
    };
    for (const auto& fault : faults) {
        // Packed with 0, the contents stay readable in the file, and damage() can find "second
        // entry" there.
        write_zip(zip, {{"a", bytes_of("first entry")}, {"b", bytes_of("second entry")}}, 0);
        fault();
        // Starts empty, so a callback that never ran is not taken for a reported failure.
        std::optional<bool> unpacked;
        finish(Files::unzipInThread(zip, target, [&](bool result) { unpacked = result; }));
        EXPECT_EQ(unpacked, false);
        EXPECT_THAT(tree_of(folder / "out"), IsEmpty());
    }
}

TEST_F(Zips, ThatHoldMoreThanTheDiskAreRefusedAtOnce) {
    // One entry, whose 64-bit size field says 2^60 bytes.
    write_file(zip, from_base64("UEsDBC0AAAAIAAAAIQAAAAAAAgAAAAAAAAABAAAAYQMAUEsBAi0ALQAAAAgAAAAhAAAAAAACAAAA/////"
                                "wEADAAAAAAAAAAAAAAAAAAAAGEBAAgAAAAAAAAAABBQSwUGAAAAAAEAAQA7AAAAIQAAAAAA"));
    // Asks for the word "room", so a refusal for some other reason, such as a malformed zip, does
    // not pass.
    EXPECT_THAT([&] { install_package(zip, target); }, FailsWith("room"));
    EXPECT_THAT(tree_of(folder / "out"), IsEmpty());
}

/// Gives this process, which must have one thread, a file system of a mebibyte at `place`.
bool mount_small_disk(const std::string& place) {
    // The ids are read before unshare, after which they would be unmapped. Linux lets an
    // unprivileged process write gid_map only once setgroups is denied, so the order of the rows
    // matters.
    const std::pair<const char*, std::string> identity[] = {{"/proc/self/setgroups", "deny"},
                                                            {"/proc/self/uid_map", fmt::format("0 {} 1", getuid())},
                                                            {"/proc/self/gid_map", fmt::format("0 {} 1", getgid())}};
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    for (const auto& [file, line] : identity) std::ofstream(file) << line;
    return mount("none", place.c_str(), "tmpfs", 0, "size=1m") == 0;
}

TEST_F(Zips, ThatOverfillASmallDiskLeaveItAsItWas) {
    enum Outcome { kClean, kInstalled, kLeftOvers, kNoRecovery, kNoDisk };
    const std::string fitting = folder / "fitting.zip", disk = folder / "out";
    // The first package can never fit. The second needs 800 of the disk's 1024 KiB, which works on
    // an empty disk but not after another file has taken 400.
    write_zip(zip, {{"small", Bytes(100)}, {"large", Bytes(16 << 20)}}, 1);
    write_zip(fitting, {{"a", Bytes(400 << 10)}, {"b", Bytes(400 << 10)}}, 1);
    fs::create_directories(disk);

    const auto try_it = [&] {
        if (!mount_small_disk(disk)) return kNoDisk;
        const auto installs = [&](const std::string& package, const std::function<void(float)>& progress = {}) {
            return guarded("installing", [&] { install_package(package, target, progress); });
        };
        // Another program takes the room that was there at the start.
        const auto crowd = [&](float) { std::ofstream(disk + "/other") << std::string(400 << 10, 'x'); };
        if (installs(zip) || installs(fitting, crowd)) return kInstalled;
        // Even the target folder must be gone again, with only the other program's file left.
        if (tree_of(disk) != std::set<std::string>{"other"}) return kLeftOvers;
        fs::remove(disk + "/other");
        return installs(fitting) ? kClean : kNoRecovery;
    };
    // A fork copies just the calling thread, which gives the child the single thread it needs, and
    // the mount disappears with it. _exit keeps the child from running the parent's exit handlers.
    const pid_t child = fork();
    if (child == 0) _exit(try_it());
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoDisk) GTEST_SKIP() << "this system lets no process mount a file system";
    EXPECT_EQ(WEXITSTATUS(status), kClean);
}

class ArchiveStore : public DataTest {
protected:
    void store(const Bytes& archive, bool scrambled = false) {
        write_file(source, archive);
        Files::SaveAbfile(source, path, scrambled, true);
    }

    const std::string source = folder / "received", path = PublicClass::ModelPath + "bones.assetbundle";
};

TEST_F(ArchiveStore, SplitsAfter1024BytesAndJoinsAgain) {
    EXPECT_FALSE(Files::GetAbfile2(path, source));
    // An unknown archive reads as 1024 zero bytes, and one shorter than that comes back padded
    // with zeros to the same length.
    EXPECT_EQ(Files::GetAbfile(path), Bytes(1024));

    Bytes small = noise(100);
    store(small);
    small.resize(1024);
    EXPECT_EQ(read_stored_archive(path), small);

    store(noise(3000, 2));
    EXPECT_FALSE(fs::exists(source));
    // 3000 - 1024 = 1976 bytes remain in the file; the first 1024 are in the table as base64. The
    // single row shows that the head of the small archive was replaced.
    EXPECT_EQ(fs::file_size(path), 1976u);
    const auto heads = read_table<Abfiles>();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].file_name, "bones.assetbundle");
    EXPECT_EQ(heads[0].head, to_base64(noise(1024, 2)));
    ASSERT_TRUE(Files::GetAbfile2(path, source));
    EXPECT_EQ(read_file(source), noise(3000, 2));

    write_file(path, noise(4000, 3));
    Files::SaveAbfile(path, false);
    EXPECT_EQ(Files::GetAbfile(path), noise(4000, 3));
    EXPECT_THAT(tree_of(PublicClass::ModelPath), ElementsAre("bones.assetbundle"));
}

TEST_F(ArchiveStore, KeepsTheOldArchiveWhenTheHeadCannotBeWritten) {
    store(noise(3000));
    // The open transaction holds the database, so storing the new head fails, and that must happen
    // before the old body is touched.
    open_table<Abfiles>().transaction([&] { EXPECT_THAT([&] { store(noise(5000, 2)); }, FailsWith("locked")); });
    EXPECT_EQ(read_stored_archive(path), noise(3000));
    EXPECT_THAT(tree_of(PublicClass::ModelPath), ElementsAre("bones.assetbundle"));
}

TEST_F(ArchiveStore, DropsTheNewHeadWhenTheBodyCannotBeWritten) {
    // A folder at the archive's own path cannot be replaced by a file, so the body fails after its
    // head was prepared.
    fs::create_directories(path + "/in the way");
    EXPECT_THROW(store(noise(3000)), Error);
    EXPECT_THAT(read_table<Abfiles>(), IsEmpty());
}

TEST_F(ArchiveStore, NeverMixesTwoArchivesWhenKilled) {
    // Differing in length and bytes, so the head of one joined to the body of the other equals
    // neither.
    const Bytes archives[] = {noise(20'000, 1), noise(30'000, 2)};
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            signal(SIGALRM, [](int) { raise(SIGKILL); });
            // The kill comes after 1 ms in the first round and 10.6 ms in the last, to hit
            // different steps of storing. Files stay between rounds, so each child starts from
            // what the one before left.
            ualarm(1000 + 400 * round, 0);
            for (int turn = round;; ++turn) guarded("storing", [&] { store(archives[turn % 2]); });
        }
        waitpid(child, nullptr, 0);
        // No archive at all is allowed, since a child may die before its first store is complete.
        EXPECT_THAT(read_stored_archive(path), testing::AnyOf(std::nullopt, archives[0], archives[1]));
    }
    store(archives[0]);
    EXPECT_THAT(tree_of(PublicClass::ModelPath), ElementsAre("bones.assetbundle"));
}

TEST_F(ArchiveStore, DescramblesInWholeBlocks) {
    // Only the first block is reversed. A short last block is filled with what the buffer still
    // held: "ef" after "dcba" gives "efba", and an input of exactly one block is followed by that
    // block again.
    const std::pair<std::string, std::string> cases[] = {
        {"ab", {"\0\0ba", 4}}, {"abcd", "dcbadcba"}, {"abcdef", "dcbaefba"}, {"abcdefghi", "dcbaefghifgh"}};
    for (const auto& [input, output] : cases) {
        write_file(source, input);
        encrypt::EncryptFile(source, folder / "output", 4);
        EXPECT_EQ(read_text_file(folder / "output"), output);
    }
    EXPECT_FALSE(encrypt::DecryptFile(source, folder / "refused", "another text"));
    EXPECT_FALSE(fs::exists(folder / "refused"));

    Bytes scrambled = noise(5000);
    std::reverse(scrambled.begin(), scrambled.begin() + settings().archive_block_length);
    store(scrambled, true);
    Bytes rebuilt = Files::GetAbfile(path);
    // 5000 bytes fill three blocks of 2048, thus 6144 bytes, so the filler is cut off before
    // comparing.
    rebuilt.resize(5000);
    EXPECT_EQ(rebuilt, noise(5000));
}

}  // namespace
}  // namespace tamri
