// Starting the player for a skin test: detached, with an argument vector (never a shell), in
// the project folder, through the platform launcher. A Windows executable is started through
// wine when wine is installed.
#pragma once

#include <string>
#include <vector>

namespace tessel {

class PlayerStarter {
public:
    virtual ~PlayerStarter() = default;
    virtual bool start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder, std::string* error) = 0;
};

class DetachedPlayerStarter : public PlayerStarter {
public:
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder, std::string* error) override;
};

// The argument vector that starts the program: the program itself, or wine and the program
// for a ".exe" when wine is found on the PATH.
std::vector<std::string> commandFor(const std::string& program,
                                    const std::vector<std::string>& arguments);

} // namespace tessel
