/*
 * Binds the starter interface to the platform launcher. commandFor passes straight through to the
 * platform's command builder, and DetachedPlayerStarter::start hands the program, arguments,
 * folder and error slot to a fresh DesktopLauncher.
 */
#include "skinc/build/PlayerStarter.h"

#include "platform/system/Launcher.h"

namespace tessel {

std::vector<std::string> commandFor(const std::string& program,
                                    const std::vector<std::string>& arguments) {
    return platform::launchCommandFor(program, arguments);
}

bool DetachedPlayerStarter::start(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& workingFolder, std::string* error) {
    return platform::DesktopLauncher().startProgram(program, arguments, workingFolder, error);
}

} // namespace tessel
