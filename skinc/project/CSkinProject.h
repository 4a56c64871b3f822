// The skin project: everything a skin consists of, the skin project file OrvaneResProject.ini
// in the project folder that stores it, how image files are referenced from it, the folder the
// compiler remembers, and the seeding of a new project from the Skin-Template folder.
#pragma once

#include "skinc/project/SkinColor.h"

#include "platform/ui/Prompter.h"
#include "platform/ui/Result.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

struct CSkinButton {
    int resourceId = 0;
    int design = 0; // 0 the player's built-in images, 1 own images of this project
    std::string idleImage;
    std::string overImage;
    std::string downImage;
    std::string section;
    int left = 0;
    int top = 0;
};

inline constexpr std::size_t kButtonCount = 11;
inline constexpr std::size_t kSpeakerOffButton = 9;
inline constexpr std::size_t kSpeakerOnButton = 10;
inline constexpr int kAlignmentNotSet = 1000;
inline constexpr std::string_view kProjectFileName = "OrvaneResProject.ini";
inline constexpr std::string_view kTemplateFolderName = "Skin-Template";

// The button table in its fixed order, with the start values of every entry.
std::array<CSkinButton, kButtonCount> startButtons();

struct SkinRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

class CSkinProject {
public:
    // Project folder: a path without trailing separator.
    std::string folder;

    std::string backgroundFile;
    SkinRect canvas{5, 5, 5, 5};
    SkinColor canvasColor = 0;
    bool statusBarOn = true;
    SkinRect statusBar{5, -25, 300, -10};
    SkinColor statusTextColor = 0;
    bool infoAreaOn = true;
    SkinRect infoArea{5, -150, -5, -50};
    SkinColor infoTextColor = 0;
    std::array<CSkinButton, kButtonCount> buttons = startButtons();
    std::string sliderBackgroundFile;
    std::string sliderButtonFile;
    int sliderLeft = -310;
    int sliderTop = -30;
    int logoType = 0; // 0 none, 1 (passed through), 2 user logo
    std::string logoFile;
    int logoLeft = 0;
    int logoTop = 0;
    bool logoCentered = false;
    // The alignment dialog's values for this run of the program (never stored).
    int alignFirstX = kAlignmentNotSet;
    int alignY = kAlignmentNotSet;
    int alignSpacing = kAlignmentNotSet;

    bool modified = false;
    bool compiled = false;

    std::filesystem::path projectFilePath() const;

    // Sets the folder and reads the project file into the model; a missing file or missing keys
    // give the defaults. A failure (with the reason) only when the file exists and cannot be read.
    platform::Result load(std::string_view projectFolder);
    // Writes every key over the existing file, keeping whatever else it holds.
    platform::Result save();
    // If the project was changed, asks "Save project ?"; Yes saves. A failure when saving failed.
    platform::Result askToSave(platform::Prompter& prompter);

    // The reference to store for a file the user chose: the bare name of a file in the project
    // folder; a file from elsewhere is first copied into the project folder (overwriting a file
    // of that name). nullopt when that copy fails.
    std::optional<std::string> acceptFile(std::string_view chosenPath) const;
    // The full path of a stored reference: absolute references stay, others lie below the
    // project folder.
    std::string resolve(std::string_view reference) const;
};

// The last project folder, kept in the Tessel settings (PROJECT / PATH).
std::string rememberedProjectFolder();
bool rememberProjectFolder(std::string_view folder);

// Copies every *.GIF, then *.BMP, then *.INI file of the template folder into the project
// folder, overwriting; returns how many were copied (0 when the template is missing).
int seedFromTemplate(const std::filesystem::path& templateFolder,
                     const std::filesystem::path& projectFolder);

} // namespace tessel
