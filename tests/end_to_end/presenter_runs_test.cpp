// Long runs of a presenter's actions, against a model of the files that a teacher keeps.
//
// What is kept: the lesson's folder, into which the presenter saves each recorded page (its document "control_N.xml",
// its model's record "N.rec" and its pen's strokes "DrawLine.rec"), the package the lesson came in, and the folder of
// exported packages. The model does not work out what a save or an export writes; it holds the files to this:
//
// - nothing is lost: each content that a folder held is still there at least as often as before, under whatever name;
// - a page's files change, or appear, only when its recording is saved; the lesson's "control.xml" and the packages
//   only on an export, which leaves a package named as the lesson that holds just what the lesson's folder holds; the
//   package the lesson came in never changes;
// - started again, on the latest export or on another lesson of the same name, the presenter has in its lesson folder
//   just what that package holds, and what the lesson's folder held before is still on the computer: in an export, in
//   a package it came in, or in the presenter's own folders;
// - a saved page has the times of this recording: an element that the recording showed or hid has the time at which it
//   did, one that it never reached has the times that the lesson's document gives it.
//
// And at every step: the record button is lit exactly while a page is recorded, the save question is up exactly from
// the end of a recording to its answer, and the page does not change while either lasts.
//
// The ordinary suite runs 150 steps, the thorough one 2000; to run others:
//
//   TAMRI_PRESENTER_STEPS=200 TAMRI_PRESENTER_SEED=5 build/bin/test-end_to_end --gtest_filter='PresenterRuns.*'
//
// A failure gives the seed, and the shortest run found that still shows it (within TAMRI_PRESENTER_SHRINK_SECONDS,
// 120 unless set), in the form that TAMRI_PRESENTER_REPLAY takes to run it again.
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "content/lesson_writer.hpp"
#include "courseware/elements/pictures.hpp"
#include "courseware/pool.hpp"
#include "courseware/presenter/presenter.hpp"
#include "data/files.hpp"
#include "data/xml.hpp"
#include "data/zip.hpp"
#include "end_to_end/seeded_run.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

constexpr const char *kArm = "SA0107101", *kBiceps = "Biceps_Brachii_R";
const Image kDot(4, 4, colors::kGreen);

/// Each file below a folder, by its path in it, with its bytes.
using Files = std::map<std::string, std::string>;

Files files_below(const fs::path& folder) {
    Files found;
    if (!fs::is_directory(folder)) return found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            found[fs::relative(entry.path(), folder).generic_string()] = std::string(as_text(read_file(entry.path())));
        }
    }
    return found;
}

/// The contents that went missing from `after`, counting each as often as `before` has it.
std::vector<std::string> lost(const Files& before, const Files& after) {
    std::map<std::string, int> counts;
    for (const auto& [path, content] : after) ++counts[content];
    std::vector<std::string> missing;
    for (const auto& [path, content] : before) {
        if (--counts[content] < 0) missing.push_back(path);
    }
    return missing;
}

struct PresenterRuns : ViewerTest {
    PresenterRuns() {
        options.settings.width = 960;
        options.settings.height = 540;
        options.settings.surface = "none";
        options.settings.desktop.lesson_folder = data / "lessons/";
        options.settings.desktop.exportPath = data / "export/";
        options.settings.desktop.cache_folder = data / "cache/";

        // A model that comes by itself and goes on a click, with a picture between; then a page of pictures.
        content::LessonPage& arm = lesson.add_page("Arm");
        const int model = arm.model(kArm, {{200, 160}, {1200, 780}});
        arm.step(model, "entr", 0);
        arm.step(arm.image(kDot, {0, 0}), "entr");
        arm.step(model, "exit");
        content::LessonPage& pictures = lesson.add_page("Pictures");
        pictures.step(pictures.image(kDot, {0, 0}), "entr", 0);
        pictures.step(pictures.image(kDot, {40, 0}), "entr");
    }

    // Opening

    void SetUp() override {
        start();  // the desktop programs count on models that the ordinary viewer has downloaded
        // Another lesson, of a single page, in a package of the same name.
        content::LessonWriter another{"Other"};
        content::LessonPage& only = another.add_page("Picture");
        only.step(only.image(kDot, {0, 0}), "entr");
        for (const auto& [path, writer] : {std::pair(given, &lesson), std::pair(other, &another)}) {
            content::Files package;
            for (auto& [name, bytes] : writer->folder("ppt_control.xml")) package["own/" + name] = std::move(bytes);
            write_file(path, content::zip(package));
            given_bytes[path] = std::string(as_text(read_file(path)));
        }
    }

    void open_lesson(const fs::path& package) {
        options.settings.flavour = "PPTPlayer";
        options.settings.arguments = {package.string()};
        create();
        until_event("isStart");
        host("initStart");
        until_scene("LumeoPlayer");
        until([] { return PPTGlobal::pptStatus == PPTStatus::play; });
        frames(2);
        for (const bool down : {true, false}) {
            for (const char* name : {"LeftControl", "LeftAlt", "R"})
                step({{"do", "key"}, {"key", name}, {"down", down}});
        }
        recording = asking = false;
    }

    /// A replay starts as the first run did.
    void begin() {
        fs::remove_all(data / "export");
        fs::remove_all(data / "cache");  // with what an earlier run set aside
        watched.clear();
        unexported = false;
        files_aside = 0;
        open_lesson(given);
        kept = files_below(PPTGlobal::PPTPath);
        exports = files_below(data / "export");
    }

    // Acting

    /// Taps where the widget is, even if something covers it; false if it is not on the screen.
    bool press(const std::string& name) {
        const Json found = widget(name);
        if (found.is_null()) return false;
        const Json& rect = found["rect"];
        tap_at({rect[0].get<float>() + rect[2].get<float>() / 2, rect[1].get<float>() + rect[3].get<float>() / 2});
        return true;
    }

    /// A page change, or the last step, ends a recording; that is held to the question that follows.
    void note_end_of_recording() {
        if (!recording || static_cast<const Presenter&>(*PPTController::Instance).isPageRecording) return;
        recording = false;
        asking = true;
    }

    /// On the latest export, or on the package that the lesson came in when there is none.
    void start_again() {
        const fs::path latest = data / "export/given.vsl";
        opened = fs::exists(latest) ? latest : fs::path(given);
        open_lesson(opened);
        restarted = true;
    }

    struct Action {
        const char* name;
        int weight;
        std::function<void(PresenterRuns&)> act;
    };
    static const std::vector<Action>& actions();

    /// Runs a step and holds the viewer to the model; gives the faults, or nothing.
    std::vector<std::string> act_and_check(const std::string& name) {
        const auto action = std::ranges::find(actions(), name, &Action::name);
        if (action == actions().end()) throw Error("there is no action \"{}\"", name);
        const int page = PPTController::pageNum;
        const bool was_recording = recording;
        const float time_before = PPTController::Instance->slideTime;
        saved_page = 0;
        exported = restarted = false;
        action->act(*this);
        frames(2);
        if (!restarted && (was_recording || recording)) watch_elements(was_recording ? time_before : 0, !was_recording);

        std::vector<std::string> faults;
        const auto fault = [&](std::string text) { faults.push_back(std::move(text)); };
        const auto& presenter = static_cast<const Presenter&>(*PPTController::Instance);
        if (presenter.isPageRecording != recording)
            fault(fmt::format("a page is {}recorded", presenter.isPageRecording ? "" : "not "));
        Node* lamp = find_node("RecordButton");
        if (!lamp || lamp->require<ui::Button>().face().on != presenter.isPageRecording)
            fault("the record button does not show whether a page is recorded");
        if (shows("SaveConfirm") != asking) fault(fmt::format("the save question is {}up", asking ? "not " : ""));
        if ((recording || asking) && !restarted && PPTController::pageNum != page)
            fault(fmt::format("the page changed from {} to {} during a recording", page, PPTController::pageNum));

        const Files now = files_below(PPTGlobal::PPTPath), packages = files_below(data / "export");
        for (const std::string& path : lost(exports, packages)) fault("the export " + path + " is gone");
        for (const auto& [path, bytes] : given_bytes) {
            if (as_text(read_file(path)) != bytes) fault("the package " + path + " has changed");
        }
        if (restarted) {
            if (now != unpacked(opened)) fault("the lesson folder does not hold what its package holds");
            for (const std::string& path : lost(kept, kept_anywhere()))
                fault("after a restart, the lesson's " + path + " is nowhere");
            // Of what is not unpacked anew, only a lesson with pages saved since it was exported stays.
            const std::size_t aside = set_aside().size();
            if (aside != files_aside + (unexported ? kept.size() : 0))
                fault(fmt::format("a restart left {} files aside where there were {}, and the lesson had {}{}", aside,
                                  files_aside, kept.size(), unexported ? " with unexported saves" : ""));
            files_aside = aside;
            unexported = false;
        } else {
            // An export writes the lesson's document for the timed player anew.
            Files keep = kept;
            if (exported) keep.erase("control.xml");
            for (const std::string& path : lost(keep, now)) fault("the lesson's " + path + " is gone");
            const std::string saved_folder = fmt::format("{}/", saved_page);
            const auto content_in = [](const Files& files, const std::string& path) {
                const auto found = files.find(path);
                return found == files.end() ? std::nullopt : std::optional(found->second);
            };
            std::set<std::string> paths;
            for (const Files& files : {std::cref(kept), std::cref(now)}) {
                for (const auto& [path, content] : files) paths.insert(path);
            }
            for (const std::string& path : paths) {
                const bool may_change =
                    (saved_page && path.starts_with(saved_folder)) || (exported && path == "control.xml");
                if (!may_change && content_in(kept, path) != content_in(now, path))
                    fault("the lesson's " + path + " changed");
            }
            // Each save writes these anew, and keeps the earlier ones.
            for (const std::string& name : {fmt::format("control_{}", saved_page), std::string("DrawLine")}) {
                if (!saved_page) break;
                const auto count = [&](const Files& files) {
                    return std::ranges::count_if(files, [&](const auto& file) {
                        return file.first.starts_with(saved_folder) && contains(file.first, name);
                    });
                };
                if (count(now) != count(kept) + 1)
                    fault(fmt::format("page {} was saved, and has {} files {} where it had {}", saved_page, count(now),
                                      name, count(kept)));
            }
        }
        if (saved_page) {
            for (std::string& text : times_unlike_the_recording(now, saved_page)) fault(std::move(text));
        }
        unexported = (unexported || saved_page) && !exported;
        if (!exported && packages != exports) fault("the exports changed with no export");
        if (exported && packages.size() != exports.size() + 1)
            fault(fmt::format("an export left {} packages where there were {}", packages.size(), exports.size()));
        if (exported) {
            const std::string package = fs::path(PPTGlobal::PPTPath).parent_path().filename().string() + ".vsl";
            if (!packages.contains(package)) {
                fault("no package " + package + " was exported");
            } else if (unpacked(data.path() / "export" / package) != now) {
                fault("the package " + package + " does not hold what the lesson's folder holds");
            }
            for (const std::string& page : pages_unlike_their_saves(now))
                fault("the exported document has page " + page + " as it was not saved");
        }
        kept = now;
        exports = packages;
        return faults;
    }

    /// The pages of the lesson's "control.xml" that are not as their saved documents have them, or as the presenter's
    /// document has them where there is none.
    static std::vector<std::string> pages_unlike_their_saves(const Files& lesson) {
        const auto text_of = [](const pugi::xml_node& node) {
            std::ostringstream text;
            node.print(text);
            return text.str();
        };
        const pugi::xml_document exported = parse_xml(lesson.at("control.xml"));
        const pugi::xml_document course = parse_xml(lesson.at("ppt_control.xml"));
        std::vector<std::string> unlike;
        int count = 0;
        for (const pugi::xml_node& slide : exported.document_element().children("Slide")) {
            const std::string page = slide.attribute("pageNum").value();
            std::string expected = text_of(course.document_element().find_child_by_attribute("pageNum", page.c_str()));
            const auto saved = lesson.find(fmt::format("{0}/control_{0}.xml", page));
            if (saved != lesson.end()) expected = text_of(first_element(parse_xml(saved->second), "Slide"));
            if (text_of(slide) != expected) unlike.push_back(page);
            ++count;
        }
        if (count != std::ranges::distance(course.document_element().children("Slide"))) unlike.push_back("count");
        return unlike;
    }

    /// Where, during a recording, the current page's elements are first shown and hidden: the model by its structures,
    /// each image by its picture. Each is known by the path of its node in the page's document.
    void watch_elements(float since, bool recording_began) {
        if (recording_began) watched.clear();
        const float up_to = PPTController::Instance->slideTime;
        const auto note = [&](const std::string& key, bool shown) {
            Watched& element = watched[key];
            if (shown && !element.shown && !element.entered) element.entered = {since, up_to};
            if (!shown && element.shown && !element.exited) element.exited = {since, up_to};
            element.shown = shown;
        };
        for (Node* child : PPTResourcePool::slideObjs.at(PPTController::pageNum)->children()) {
            if (child->name() == "model") note("Model", SceneModels::instance && SceneModels::isParentActive());
            if (const std::string& name = child->name(); name.starts_with("image_")) {
                note(fmt::format("Images/Image[@id='{}']", name.substr(std::string_view("image_").size())),
                     child->require<ImageController>().img->enabled());
            }
        }
    }

    /// How the saved document of a page differs from what its recording, as watched, did.
    std::vector<std::string> times_unlike_the_recording(const Files& lesson, int page) const {
        const auto saved_file = lesson.find(fmt::format("{0}/control_{0}.xml", page));
        if (saved_file == lesson.end()) return {fmt::format("page {} was saved, and has no document", page)};
        const pugi::xml_document saved = parse_xml(saved_file->second);
        const pugi::xml_document course = parse_xml(lesson.at("ppt_control.xml"));
        const pugi::xml_node saved_page = first_element(saved, "Slide");
        const pugi::xml_node course_page =
            course.document_element().find_child_by_attribute("Slide", "pageNum", std::to_string(page).c_str());
        const float total = saved_page.attribute("totalTime").as_float();
        std::vector<std::string> unlike;
        for (const auto& [key, element] : watched) {
            const pugi::xml_node node = saved_page.select_node(key.c_str()).node();
            const pugi::xml_node given = course_page.select_node(key.c_str()).node();
            const float appear = node.attribute("appearTime").as_float(-1),
                        end = node.attribute("endTime").as_float(-1);
            const auto check = [&](const char* what, float time, const std::optional<std::pair<float, float>>& seen,
                                   float otherwise) {
                constexpr float kSlack = 1e-4f;
                const bool right = seen ? seen->first - kSlack <= time && time <= seen->second + kSlack
                                        : std::abs(time - otherwise) <= kSlack;
                if (right) return;
                unlike.push_back(seen
                                     ? fmt::format("page {} was saved with {} {} at {}, not when the recording did it, "
                                                   "between {} and {}",
                                                   page, key, what, time, seen->first, seen->second)
                                     : fmt::format("page {} was saved with {} {} at {}, which the recording did not "
                                                   "reach, where the lesson has {}",
                                                   page, key, what, time, otherwise));
            };
            check("shown", appear, element.entered, given.attribute("appearTime").as_float());
            // One that does not end before it comes lasts as long as the page.
            const float given_end = given.attribute("endTime").as_float();
            check("hidden", end, element.exited, appear >= given_end ? total : given_end);
        }
        return unlike;
    }

    /// All that the presenter's own folders hold, and all that its exports and the packages the lessons came in hold.
    Files kept_anywhere() {
        Files everywhere;
        const auto add = [&everywhere](const std::string& place, const Files& files) {
            for (const auto& [path, content] : files) everywhere[place + ":" + path] = content;
        };
        add("cache", files_below(data / "cache"));
        for (const fs::path& package : {fs::path(given), fs::path(other)})
            add(package.string(), package_contents(package));
        for (const auto& [path, bytes] : files_below(data / "export")) {
            if (path.ends_with(".vsl")) add(path, package_contents(data.path() / "export" / path));
        }
        return everywhere;
    }

    /// What the presenter keeps in its own folders besides the lessons it has unpacked.
    Files set_aside() {
        Files aside = files_below(data / "cache");
        std::erase_if(aside, [](const auto& file) { return file.first.starts_with("TamriTemp/"); });
        return aside;
    }

    /// What `unpacked` finds, once for each content of a package.
    const Files& package_contents(const fs::path& package) {
        std::string bytes(as_text(read_file(package)));
        const auto known = contents_by_bytes.find(bytes);
        if (known != contents_by_bytes.end()) return known->second;
        return contents_by_bytes.emplace(std::move(bytes), unpacked(package)).first->second;
    }

    /// What a package holds, by paths within its lesson's folder.
    Files unpacked(const fs::path& package) {
        const fs::path folder = data / fmt::format("unpacked{}", ++unpackings);
        install_package(package, folder);
        const std::string top = Tamri_DirFiles::GetFirstDirInDir(folder.string() + "/");
        return files_below(folder / top);
    }

    // Running

    std::vector<std::string> random_steps(int count) {
        int total = 0;
        for (const Action& action : actions()) total += action.weight;
        std::vector<std::string> steps;
        for (int i = 0; i < count; ++i) {
            int roll = std::uniform_int_distribution<int>(0, total - 1)(dice);
            for (const Action& action : actions()) {
                if ((roll -= action.weight) < 0) {
                    steps.emplace_back(action.name);
                    break;
                }
            }
        }
        return steps;
    }

    /// What a fault says, without the numbers of pages, times and counts.
    static std::string kind_of(const std::string& fault) {
        std::string kind = fault;
        std::erase_if(kind, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        return kind;
    }

    /// How many steps ran before the first that showed a fault, which is in `faults`.
    std::size_t run(const std::vector<std::string>& steps) {
        begin();
        faults.clear();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            try {
                faults = act_and_check(steps[i]);
            } catch (const std::exception& failure) {
                faults = {std::string("it threw: ") + failure.what()};
            }
            if (!faults.empty()) return i;
        }
        return steps.size();
    }

    /// The shortest run found that still fails in that way, by leaving out ever smaller parts of it.
    std::vector<std::string> shrink(std::vector<std::string> steps, const std::string& kind) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::seconds(setting("TAMRI_PRESENTER_SHRINK_SECONDS", 120));
        for (std::size_t before = 0; before != steps.size();) {
            before = steps.size();
            for (std::size_t size = steps.size() / 2; size >= 1; size /= 2) {
                for (std::size_t start = 0; start + size <= steps.size();) {
                    if (std::chrono::steady_clock::now() > until) return steps;
                    std::vector<std::string> rest = steps;
                    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(start),
                               rest.begin() + static_cast<std::ptrdiff_t>(start + size));
                    if (!rest.empty() && run(rest) < rest.size() && kind_of(faults.front()) == kind) {
                        steps = std::move(rest);
                    } else {
                        start += size;
                    }
                }
            }
        }
        return steps;
    }

    content::LessonWriter lesson{"Own"};
    const std::string given = data / "given.VSL", other = data / "other/given.vsl";
    std::map<std::string, std::string> given_bytes;  ///< of the packages that the lessons came in
    std::mt19937 dice;

    // The model
    bool recording = false, asking = false;
    Files kept, exports;
    fs::path opened;
    int saved_page = 0;
    bool exported = false, restarted = false;
    bool unexported = false;      ///< the lesson has pages saved since its last export
    std::size_t files_aside = 0;  ///< as `set_aside` found them at the last start
    int unpackings = 0;
    std::map<std::string, Files> contents_by_bytes;
    std::vector<std::string> faults;
    /// What the recording of the current page did with an element, as a span of page time.
    struct Watched {
        bool shown = false;
        std::optional<std::pair<float, float>> entered, exited;
    };
    std::map<std::string, Watched> watched;
};

const std::vector<PresenterRuns::Action>& PresenterRuns::actions() {
    using Run = PresenterRuns;
    static const std::vector<Action> table{
        {"record", 5,
         [](Run& run) {
             if (!run.press("RecordButton") || run.asking) return;
             run.asking = run.recording;
             run.recording = !run.recording;
         }},
        {"save", 2,
         [](Run& run) {
             if (!run.asking) return;
             run.tap("SaveConfirm");
             run.asking = false;
             run.saved_page = PPTController::pageNum;
         }},
        {"discard", 2,
         [](Run& run) {
             if (!run.asking) return;
             run.tap("SaveCancel");
             run.asking = false;
         }},
        {"next", 4,
         [](Run& run) {
             run.key("Right");
             run.note_end_of_recording();
         }},
        {"previous", 2,
         [](Run& run) {
             run.key("Left");
             run.note_end_of_recording();
         }},
        {"pick", 3,
         [](Run& run) {
             if (!SceneModels::instance || !SceneModels::isParentActive()) return;
             try {
                 run.tap_structure(kBiceps);
             } catch (const std::exception&) {
                 // hidden, or out of the view
             }
         }},
        {"draw", 2,
         [](Run& run) {
             for (const int x : {700, 720, 740}) run.step({{"do", "mouse"}, {"at", {x, 300}}, {"buttons", {1}}});
             run.step({{"do", "mouse"}, {"at", {740, 300}}, {"buttons", Json::array()}});
         }},
        {"panel", 2, [](Run& run) { run.key("Tab"); }},
        {"export", 2,
         [](Run& run) {
             // Under the save question the tap does not reach it.
             if (!run.press("ExportButton") || run.asking) return;
             run.until([&run] { return run.widget("ExportButton")["enabled"] == true; });
             run.exported = true;
         }},
        {"wait", 2, [](Run& run) { run.frames(20); }},
        {"restart", 1, [](Run& run) { run.start_again(); }},
        {"quit", 1,
         [](Run& run) {
             // As a teacher leaves: under the save question the key does nothing, and the program is ended anyway.
             run.key("Escape");
             if (run.shows("ExitConfirm")) run.tap("ExitConfirm");
             run.start_again();
         }},
        {"other", 1,
         [](Run& run) {
             run.opened = run.other;
             run.open_lesson(run.opened);
             run.restarted = true;
         }},
    };
    return table;
}

TEST_F(PresenterRuns, KeepsWhatTheTeacherSavedAndExported) {
    // The ordinary suite takes a short run; the thorough one a long run of other steps.
    const bool long_run = setting("TAMRI_PRESENTER_LONG", 0) != 0;
    const int seed = setting("TAMRI_PRESENTER_SEED", long_run ? 2027 : 3);
    const int count = setting("TAMRI_PRESENTER_STEPS", long_run ? 2000 : 150);
    dice.seed(static_cast<std::mt19937::result_type>(seed));
    std::vector<std::string> steps = random_steps(count);
    if (const char* replay = std::getenv("TAMRI_PRESENTER_REPLAY")) steps = split(replay, ';');
    const std::size_t reached = run(steps);
    if (reached == steps.size()) return;

    const std::vector<std::string> first = faults;
    steps.resize(reached + 1);
    const std::vector<std::string> shortest = shrink(steps, kind_of(first.front()));
    run(shortest);
    ADD_FAILURE() << "seed " << seed << ", step " << reached + 1 << " of " << steps.size() << " (" << steps.back()
                  << "): " << join(first, "; ") << "\nthe shortest run found that shows it (" << join(faults, "; ")
                  << "):\n  " << join(shortest, " ") << "\nreplayed by TAMRI_PRESENTER_REPLAY='" << join(shortest, ";")
                  << "'";
}

TEST_F(PresenterRuns, RunsThatOnceWentWrongGoRight) {
    const char* const runs[] = {
        // Saved twice in a second: the second put the first page document aside under the same dated name.
        "record;record;save;record;record;save;record;record;save",
        // Exported three times in a second: the third export put the second aside over the first.
        "panel;export;export;export",
        // A discarded recording of the model, written when its last step came.
        "record;pick;next;next;record;discard;panel;next",
        "record;pick;record;discard;panel;next;next",
        // Saved, not exported, and started again: the next start emptied the lesson's folder.
        "record;record;save;restart",
        "record;record;save;quit",
        // A recording that never came to the picture nor to the model's exit was saved with the times of the play
        // before it.
        "next;next;record;record;save",
    };
    for (const char* text : runs) {
        const std::vector<std::string> steps = split(text, ';');
        EXPECT_EQ(run(steps), steps.size()) << text << "\n" << join(faults, "\n");
    }
}

}  // namespace
}  // namespace tamri
