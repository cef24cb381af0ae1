/*
 * Holds the lesson player's shared state with its starting values, and turns a flavour's name into
 * its enumerator.
 */
#include "core/flavour.hpp"

#include <boost/describe.hpp>

#include "engine/base/error.hpp"
#include "engine/base/per_run.hpp"

namespace tamri {

// The lookup by name knows only the enumerators listed here, so one added to the enum must be
// added here as well, or flavour_named throws for it.
BOOST_DESCRIBE_ENUM(PPTEnvironment, plugin, PPTPlayer, LumeoPlayer, android, ios, pc, demo_pc)

PPTEnvironment PPTGlobal::PPTEnv = PPTEnvironment::android;
PPTStatus PPTGlobal::pptStatus = PPTStatus::unziping;
int PPTGlobal::SLIDE_SUM = 0;
int PPTGlobal::SLIDE_WIDTH = 1920;
int PPTGlobal::SLIDE_Height = 1080;
float PPTGlobal::Set_WIDTH = 0;
float PPTGlobal::Set_Height = 0;
std::string PPTGlobal::PPTPath;
std::string PPTGlobal::Tamri_Data_Path;

const PerRun kLessonState{PPTGlobal::PPTEnv,      PPTGlobal::pptStatus,    PPTGlobal::SLIDE_SUM,
                          PPTGlobal::SLIDE_WIDTH, PPTGlobal::SLIDE_Height, PPTGlobal::Set_WIDTH,
                          PPTGlobal::Set_Height,  PPTGlobal::PPTPath,      PPTGlobal::Tamri_Data_Path};

PPTEnvironment flavour_named(std::string_view name) {
    PPTEnvironment flavour{};
    // The name must match exactly, so "pc" is found and "PC" throws. The copy into a string
    // supplies the terminating null that a string_view need not have.
    if (!boost::describe::enum_from_string(std::string(name).c_str(), flavour)) {
        throw Error("there is no flavour \"{}\"", name);
    }
    return flavour;
}

}  // namespace tamri
