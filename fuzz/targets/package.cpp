/*
 * Turns each input into a zip file, installs it as a package and checks what is left on disk.
 * Inputs that begin with PK are used as raw zip bytes, and others as lists of entry names, so that
 * both the format and the names get varied. The zip and the folders lie in the scratch folder, and
 * run clears its folders before each installation.
 */
#include "data/zip.hpp"
#include "engine/base/text.hpp"
#include "fuzz/target.hpp"

namespace tamri::fuzz {
namespace {

namespace fs = std::filesystem;

/// An input is a zip, or the names of the entries of one, a line each. It is installed wholly or not at all, and
/// nothing appears beside its folder.
class Package : public Target {
public:
    Texts seeds() override {
        Texts seeds{"lesson/control.xml\nlesson/1/图.png\nlesson\\2\\a.mp3\nempty/\n",
                    "../up\na/../../b\nC:\\c\n./d\n"};
        // Level 0 stores the bytes as they are and level 6 deflates them, so the seeds hold both
        // kinds of entry.
        for (const int level : {0, 6}) {
            write_zip(zip_, {{"a/b.txt", Bytes(40, 'b')}, {"a\\图.png", Bytes{1, 2, 3}}, {"c", Bytes()}}, level);
            seeds.push_back(read_text_file(zip_));
        }
        return seeds;
    }

    Texts words() const override {
        return {"..", "../", "..\\", "//", ".unpacking.temp", "PK\1\2", "PK\3\4", "PK\5\6", "PK\6\6", "PK\6\7"};
    }

    void run(const std::string& input) override {
        if (!accepts([&] { write(input); })) return;
        const fs::path outer = scratch_folder() / "outer", inner = outer / "inner", target = inner / "package";
        // The counts below need a fresh start, as a package from an earlier run would be counted
        // too.
        fs::remove_all(outer);
        fs::create_directories(inner);

        const bool installed = accepts([&] { install_package(zip_, target); });
        require(fs::exists(target) == installed, "a package's folder exists exactly if it was installed");
        if (installed) accepts([&] { install_package(zip_, target); });  // over an older one
        // After a success, inner holds the package alone, and 1 equals true; after a refusal it
        // holds nothing, and 0 equals false. A second installation that is refused must leave the
        // same counts.
        require(count_in(outer) == 1 && count_in(inner) == installed, "nothing is left beside a package's folder");
        accepts([&] { read_zip_entry(zip_, "a/b.txt"); });
    }

private:
    static std::ptrdiff_t count_in(const fs::path& folder) { return std::distance(fs::directory_iterator(folder), {}); }

    void write(const std::string& input) const {
        if (input.starts_with("PK")) return write_file(zip_, input);
        std::vector<ZipEntry> entries;
        // Empty lines give no entry, so "a\n\nb" makes a zip of a and b, each with one byte in it.
        for (std::string& name : split(input, '\n')) {
            if (!name.empty()) entries.push_back({std::move(name), Bytes{1}});
        }
        write_zip(zip_, entries, 0);
    }

    fs::path zip_ = scratch_folder() / "package.zip";
};

}  // namespace

std::unique_ptr<Target> package_target() {
    return std::make_unique<Package>();
}

}  // namespace tamri::fuzz
