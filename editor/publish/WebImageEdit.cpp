/*
 * Opens the image selected on the picture size page in the graphics editor named in the settings.
 * It checks the editor first, then the image, and turns a start failure into a message for the
 * caller.
 */
#include "editor/publish/WebImageEdit.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/publish/PublishFiles.h"
#include "editor/res/Strings.h"
#include "platform/ini/SettingsStore.h"
#include "platform/system/Launcher.h"
#include "platform/text/Paths.h"

namespace quillet {

WebImageEditOutcome editWebImage(const platform::SettingsStore& settings,
                                 const std::string& projectFolder, const std::string& listText,
                                 platform::Launcher& launcher, std::string* message) {
    const std::string editor = settings.readString(kSettingsSection, "GRAPHICED", "");
    // The editor is checked first, so NoEditor wins even when nothing is selected.
    if (!isExistingFile(editor)) return WebImageEditOutcome::NoEditor;
    if (listText.empty()) return WebImageEditOutcome::NoImage;
    // The list text is a path below the project folder, as webImageListText shows it.
    const std::string image = platform::joinPath(projectFolder, listText);
    if (!isExistingFile(image)) return WebImageEditOutcome::NoImage;
    std::string error;
    if (launcher.startProgram(editor, {image}, {}, &error)) return WebImageEditOutcome::Started;
    // The message names the editor and the launcher's reason.
    if (message) *message = textWith(kGraphicEditorStartFailed, {editor, error});
    return WebImageEditOutcome::StartFailed;
}

} // namespace quillet
