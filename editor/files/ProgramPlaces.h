// What the publishing commands ask of the running program: where the player is, which folder
// is current, where the read-only data lies. The application object answers; publishing sits
// beside the application layer, not above it, so it sees only this.
#pragma once

#include <optional>
#include <string>

namespace quillet {

class ProgramPlaces {
public:
    virtual ~ProgramPlaces() = default;
    // The player executable, or nullopt when there is none.
    virtual std::optional<std::string> playerPath() = 0;
    // The folder a folder command works on, given the show's folder.
    virtual std::string currentFolder(const std::string& showFolder) const = 0;
    // The program's read-only resources.
    virtual std::string dataFolder() const = 0;
};

} // namespace quillet
