#include "skinc/build/SkinTester.h"

#include "skinc/build/EditorSettings.h"
#include "skinc/build/TesselFolders.h"
#include "skinc/res/Strings.h"

#include "platform/file/AtomicFile.h"
#include "platform/system/PlayerLookup.h"
#include "platform/text/Paths.h"

#include <system_error>

namespace tessel {

bool testSkin(const CSkinProject& project, platform::Prompter& prompter, PlayerStarter& starter) {
    // A player already in the folder is used as it is: our native one first, then the copy.
    std::string player = platform::playerInFolder(project.folder)
                             .value_or(platform::joinPath(project.folder, kPlayerFileName));
    if (!platform::isExistingFile(player)) {
        const auto installed = findInstalledPlayer();
        auto refuse = [&] {
            prompter.showMessage(text(kPlayerCannotBeCopied), platform::MessageKind::Error);
            return false;
        };
        if (!installed) return refuse();
        if (installed->version <= kLastTooOldPlayerVersion) {
            prompter.showMessage(text(kPlayerTooOld), platform::MessageKind::Error);
            return refuse();
        }
        // A copy that stops part-way must not leave a truncated player for the next test.
        if (!platform::copyFileAtomically(platform::toFsPath(installed->path),
                                          platform::toFsPath(player)))
            return refuse();
    }
    std::string why;
    if (!starter.start(player, {"/T"}, project.folder, &why)) {
        prompter.showMessage(textWith(kPlayerCannotBeStarted, why), platform::MessageKind::Error);
        return false;
    }
    return true;
}

bool compileAndTest(CSkinBuilder& builder, const CSkinProject& project,
                    platform::Prompter& prompter, PlayerStarter& starter) {
    const platform::Result built = builder.build();
    reportBuild(built, prompter, false);
    return built.ok() && testSkin(project, prompter, starter);
}

} // namespace tessel
