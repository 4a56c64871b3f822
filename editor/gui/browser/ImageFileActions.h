// The image file actions as plain functions on files, for every window that shows images: the
// grid's commands (ImageFileCommands.h) and the viewer's and compare window's context menus.
// Each takes the file(s) and the parent window, opens its dialog and question over it, does the
// work (long work on a worker behind a progress dialog with Cancel) and returns what changed on
// disk, so that the window can follow: renamed files, files gone from their folder, new files.
#pragma once

#include "editor/gui/browser/ImageFileDialogs.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace platform {
class Launcher;
class Prompter;
class SettingsStore;
} // namespace platform

namespace quillet {

// The dialogs and the questions the actions use. An empty hook opens the program's own dialog;
// tests put scripted answers in their place.
struct ImageFileWindows {
    std::function<std::optional<std::string>(const std::string& path)> askNewBareName;      // 159
    std::function<std::optional<PrefixChoice>(const std::string& currentPrefix)> askPrefix; // 161
    std::function<std::optional<std::string>(const std::string& start)> chooseFolder;       // 134
    std::function<void(const ImageInformation& info)> showInformation;                      // 157
    std::function<std::optional<std::string>(const std::string& current)> askGraphicEditor; // 141
    std::function<std::optional<std::string>(const std::string& current)> askRecycleFolder; // 160
    // Questions and messages (message boxes over the parent when null).
    platform::Prompter* prompter = nullptr;
    // Starts the editor or the desktop's application (the desktop's when null).
    platform::Launcher* launcher = nullptr;
};

struct ImageFileChanges {
    std::vector<std::pair<std::string, std::string>> renamed; // old path, new path
    std::vector<std::string> removed; // gone from their folder (deleted, moved away)
    std::vector<std::string> added;   // new files (copies, moved files at their new place)
    bool editorStarted = false;       // Edit: the file may change once the editor saves it

    bool changed() const { return !renamed.empty() || !removed.empty() || !added.empty(); }
};

// Edit: the graphics editor of the settings (GRAPHICED) with the file, else the desktop's
// application for it. A start that fails is reported.
ImageFileChanges editImage(QWidget* parent, const platform::SettingsStore& settings,
                           const std::string& path, const ImageFileWindows& windows = {});

// Rename: dialog 159 with the bare name; a changed name renames the file without ever replacing
// another one. A refusal keeps the name and says why.
ImageFileChanges renameImage(QWidget* parent, const std::string& path,
                             const ImageFileWindows& windows = {});

// Information: dialog 157 for the file with the image's pixel size.
void showImageInformation(QWidget* parent, const std::string& path, int width, int height,
                          const ImageFileWindows& windows = {});

// Copy and Move: the folder browser from the first file's folder, then the files into the
// chosen folder (the overwrite question with Yes to all; a move into the same folder does
// nothing). Failures are listed at the end.
ImageFileChanges copyImages(QWidget* parent, const std::vector<std::string>& paths,
                            const ImageFileWindows& windows = {});
ImageFileChanges moveImages(QWidget* parent, const std::vector<std::string>& paths,
                            const ImageFileWindows& windows = {});

// Delete: the delete question listing the files, then each into the image recycle folder
// (RECYCLEFOLDER) or, without one, the desktop's trash. Failures are listed at the end.
ImageFileChanges deleteImages(QWidget* parent, const platform::SettingsStore& settings,
                              const std::vector<std::string>& paths,
                              const ImageFileWindows& windows = {});

// Delete after the caller's own question (the viewer's and compare window's): the same work
// without asking again.
ImageFileChanges deleteImagesAsked(QWidget* parent, const platform::SettingsStore& settings,
                                   const std::vector<std::string>& paths,
                                   const ImageFileWindows& windows = {});

// Prefix: dialog 161 with the first file's current prefix, then each file renamed (never over
// another file); the files that keep their names are listed.
ImageFileChanges prefixImages(QWidget* parent, const std::vector<std::string>& paths,
                              const ImageFileWindows& windows = {});

// The two settings: dialog 141 writes GRAPHICED, dialog 160 RECYCLEFOLDER (a recycle folder
// that can no longer be written is cleared first). True when a value was written.
bool editGraphicEditorSetting(QWidget* parent, platform::SettingsStore& settings,
                              const ImageFileWindows& windows = {});
bool editRecycleFolderSetting(QWidget* parent, platform::SettingsStore& settings,
                              const ImageFileWindows& windows = {});

} // namespace quillet
