#pragma once

#include <mutex>
#include <ostream>
#include <set>

#include "drive/driver.hpp"
#include "engine/base/log.hpp"
#include "monkey/chatter.hpp"
#include "support/files.hpp"

namespace tamri::monkey {

/// What the rounds have come across.
struct Tally {
    std::map<std::string, int> steps_by_scene;
    std::map<std::string, int> exceptions;  ///< those that followed bad data
    std::set<std::string> widgets;
    int ways_back = 0;
    int starts = 0;
};

/// One round of a restless learner and a careless host, on a device of its own. The seed decides all that they do, the
/// flavour, and whether the host ever sends bad data.
///
/// Throws Error if the viewer is stuck, or logs an exception although all input has been good.
class Monkey {
public:
    /// Each driver step goes to `journal` before it is done.
    Monkey(std::uint64_t seed, Tally& tally, std::ostream& journal);

    void run(int steps);

private:
    void start_viewer();
    void finish_starting();
    void act();
    void check_log();

    // The actions
    void tap_widget();
    void tap_point();
    void tap_structure();
    void drag();
    void move_fingers();
    void use_mouse();
    void press_key();
    void type();
    void resize();
    void speak_as_host();
    void wait();

    void find_way_back();
    void try_an_exit();
    bool is_back() const;
    void open_content();

    /// The viewer of the moment; throws between two.
    Driver& driver();
    void step(const Json& step);
    void tap(Vec2 point);
    void let_go();
    void pass_frames(int count);
    void pass_frames_until(std::string_view what, const std::function<bool()>& condition);
    Json any_point();
    bool presents() const { return options_.settings.flavour == "PPTPlayer"; }

    Dice dice_;
    Tally& tally_;
    std::ostream& journal_;
    TempFolder folder_;
    DriverOptions options_;
    const bool careless_host_ = dice_.one_in(2);
    std::set<std::string> events_, held_keys_;
    bool asked_to_quit_ = false;

    std::mutex log_mutex_;
    std::vector<std::string> exceptions_;
    ConsoleListener listener_;

    Services services_{options_.content};
    Chatter chatter_{dice_, services_.catalogue()};
    std::optional<Driver> driver_;
};

}  // namespace tamri::monkey
