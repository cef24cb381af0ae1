/*
 * Builds the content in memory and swaps it into place as a whole folder. A list of functions each
 * fills its own Content, and these are joined in list order and handed to publish, which writes
 * them to a sibling draft folder. Only a finished draft takes the place of the target, so an
 * exception while making or writing leaves the target as it was.
 */
#include "content/generate.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "content/atlas.hpp"
#include "content/kinds/kinds.hpp"
#include "content/parallel.hpp"
#include "engine/base/error.hpp"
#include "services/content_layout.hpp"

namespace tamri::content {
namespace {

namespace fs = std::filesystem;

/// In the order of the catalogue.
// clang-format off
constexpr std::array kKinds = {
    add_systematic_anatomy,
    add_mask_labels,
    add_numbered_labels,
    add_acupoint_labels,
    add_acupoints,
    add_trigger_points,
    add_pathologies,
    add_clinical_views,
    add_motion,
    add_small_kinds,
    add_exam,
    add_lesson,
    add_augmented_reality,
};
// clang-format on

/// A folder beside `out` to write into. It is removed with the object, whatever it then holds.
class Draft {
public:
    explicit Draft(fs::path out) : out_(std::move(out)), path_(fmt::format("{}.draft-{}", out_.string(), getpid())) {
        std::error_code failure;
        fs::create_directories(path_, failure);
        if (failure) throw Error("cannot write {}: {}", out_.string(), failure.message());
    }
    ~Draft() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const fs::path& path() const { return path_; }

    // After an exchange the draft path holds the old content, which the destructor then deletes;
    // after the plain rename nothing is left there to delete.
    void take_place() const {
        if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, out_.c_str(), RENAME_EXCHANGE) == 0) return;
        // There is nothing to change places with, or the file system cannot do that.
        fs::remove_all(out_);
        fs::rename(path_, out_);
    }

private:
    fs::path out_;
    fs::path path_;
};

bool may_replace(const fs::path& out) {
    if (!fs::exists(out)) return true;
    const auto is_ours = [](const fs::directory_entry& entry) {
        const fs::path name = entry.path().filename();
        return name == services::kFilesFolder || name == services::kResourcesFile || name == services::kCatalogueFile;
    };
    // An empty folder passes, as all_of is true over nothing; a plain file fails before it could
    // be iterated.
    return fs::is_directory(out) && std::ranges::all_of(fs::directory_iterator(out), is_ours);
}

}  // namespace

void publish(const fs::path& out, const std::function<void(Content&)>& make) {
    if (!may_replace(out)) throw Error("{} holds something other than content, and is left as it is", out.string());
    const fs::path whole = fs::weakly_canonical(fs::absolute(out));
    // A trailing slash must go: "/a/b/" would put the draft inside the target, as "/a/b/.draft-7",
    // instead of beside it.
    const Draft draft(whole.has_filename() ? whole : whole.parent_path());
    Content content;
    make(content);
    std::move(content).write(draft.path());
    draft.take_place();
}

void generate(const fs::path& out, const fs::path& atlas) {
    std::vector<std::function<void(Content&)>> kinds(kKinds.begin(), kKinds.end());
    if (!atlas.empty()) {
        // The atlas goes second, right after add_systematic_anatomy, to keep catalogue order.
        kinds.insert(kinds.begin() + 1, [table = read_atlas_table(atlas)](Content& made) { add_atlas(made, table); });
    }
    publish(out, [&](Content& content) {
        // One slot per kind means that parallel calls share no Content, and appending by index
        // keeps the order independent of which finishes first.
        std::vector<Content> made(kinds.size());
        in_parallel(kinds.size(), [&](std::size_t i) { kinds[i](made[i]); });
        for (Content& kind : made) content.append(std::move(kind));
    });
}

}  // namespace tamri::content
