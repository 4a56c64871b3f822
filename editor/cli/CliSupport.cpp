/*
 * Turns a user-given path into the editor's absolute form and opens a show file through
 * CShowProject, printing a message on standard error for each failed open outcome. openShowFile
 * opens first and loads only after an Opened outcome, so a caller gets true only for a project
 * that has also loaded.
 */
#include "editor/cli/CliSupport.h"
#include "platform/ini/IniDocument.h"

#include "editor/model/CShowProject.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"

#include <iostream>

namespace quillet::cli {

std::string absolutePath(const std::string& path) {
    return platform::absoluteNormalPath(path);
}

bool openShowFile(const std::string& name, platform::Prompter& prompter, CShowProject& project) {
    switch (project.openFile(absolutePath(name), prompter).outcome) {
    case ShowOpenOutcome::Opened:
        // Opening can succeed while loading fails; the load's own message is printed in that case.
        if (const platform::Result loaded = project.load(); !loaded) {
            std::cerr << "quillet-cli: " << loaded.message() << '\n';
            return false;
        }
        return true;
    case ShowOpenOutcome::Declined:
        std::cerr << "quillet-cli: " << textWith(kCliNotImported, name) << '\n';
        return false;
    case ShowOpenOutcome::Unreadable: {
        // The reader says why (too large, no regular file, no access).
        std::string why;
        (void)platform::IniDocument::loadFile(platform::toFsPath(absolutePath(name)), &why);
        std::cerr << "quillet-cli: " << textWith(kCliCannotRead, name)
                  << (why.empty() ? "" : ": " + why) << '\n';
        return false;
    }
    case ShowOpenOutcome::NotAShowFile:
        // NotAShowFile breaks out of the switch to the shared message below.
        break;
    }
    std::cerr << "quillet-cli: " << textWith(kCliNotAShowFile, name) << '\n';
    return false;
}

} // namespace quillet::cli
