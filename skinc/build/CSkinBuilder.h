// Saving and building a skin project: PlayerConfig.ini in the project folder, and OrvaneRes.dll,
// a fresh copy of the template library into which the configuration and the project's images
// are written as resources, one update transaction per resource.
#pragma once

#include "skinc/build/TesselFolders.h"
#include "skinc/project/CSkinProject.h"

#include "platform/ui/Prompter.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tessel {

struct BuildEnvironment {
    // The folder that holds the template library.
    std::filesystem::path compilerFolder = tesselShareFolder();
    std::function<std::string()> operatingSystemText;   // platform's text when empty
    std::function<std::tm()> localTime;                 // the clock when empty
};

// True for the names of the Windows family that lacks the resource functions (95, 98, ME).
// Other systems, Linux among them, always pass.
bool operatingSystemRefused(std::string_view operatingSystemName);

class CSkinBuilder {
public:
    CSkinBuilder(CSkinProject& project, platform::Prompter& prompter, BuildEnvironment environment = {});

    // "Save...": the project file, then PlayerConfig.ini.
    bool save(std::string* error = nullptr);
    // "Compile...": true when every resource was written. Sets the project's compiled flag.
    bool build(bool suppressSuccessMessage = false);

    std::filesystem::path libraryPath() const;

private:
    bool validate();
    bool writeResource(std::string_view type, std::string_view name, std::string bytes);
    bool writeFileResource(std::string_view type, std::string_view name, const std::string& reference);
    bool fileExists(const std::string& reference) const;
    void error(const std::string& text);

    CSkinProject& project_;
    platform::Prompter& prompter_;
    BuildEnvironment environment_;
};

} // namespace tessel
