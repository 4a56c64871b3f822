/*
 * Locates a help page by name and opens it with the desktop's opener, telling the user when it is
 * missing or cannot be opened.
 */
#include "skinc/dialogs/HelpPages.h"

#include "skinc/build/EditorSettings.h"
#include "skinc/res/Strings.h"

#include "platform/text/Paths.h"

namespace tessel::help {

std::filesystem::path pageFile(std::string_view page, const std::filesystem::path& shareFolder) {
    // The installed help folder is a sibling of Tessel's share folder: "/usr/share/tessel" gives
    // "/usr/share/quillet/help".
    const std::filesystem::path installed =
        (shareFolder / ".." / "quillet" / "help").lexically_normal();
    if (auto found = findHelpPage(std::string(page), platform::fromFsPath(installed)))
        return platform::toFsPath(*found);
    // This path is returned even when no such file exists; openPage checks for that before
    // launching.
    return installed / std::string(page);
}

bool openPage(std::string_view page, const std::filesystem::path& shareFolder,
              platform::Launcher& launcher, platform::Prompter& prompter) {
    const std::string file = platform::fromFsPath(pageFile(page, shareFolder));
    if (!platform::isExistingFile(file)) {
        prompter.showMessage(textWith(kHelpPageMissing, page), platform::MessageKind::Information);
        return false;
    }
    std::string why;
    if (launcher.openDocument(file, &why)) return true;
    prompter.showMessage(textWithAll(kCannotOpen, {file, why}), platform::MessageKind::Error);
    return false;
}

} // namespace tessel::help
