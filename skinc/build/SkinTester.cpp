#include "skinc/build/SkinTester.h"

#include "skinc/build/EditorSettings.h"
#include "skinc/build/TesselFolders.h"
#include "skinc/res/Strings.h"

#include "platform/text/Paths.h"

#include <system_error>

namespace tessel {

bool testSkin(const CSkinProject& project, platform::Prompter& prompter, PlayerStarter& starter) {
    const std::string player = platform::joinPath(project.folder, kPlayerFileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(platform::toFsPath(player), ec)) {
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
        std::filesystem::copy_file(platform::toFsPath(installed->path), platform::toFsPath(player),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return refuse();
    }
    std::string why;
    if (!starter.start(player, {"/T"}, project.folder, &why)) {
        prompter.showMessage(textWith(kPlayerCannotBeStarted, why), platform::MessageKind::Error);
        return false;
    }
    return true;
}

bool compileAndTest(CSkinBuilder& builder, const CSkinProject& project, platform::Prompter& prompter,
                    PlayerStarter& starter) {
    return builder.build(true) && testSkin(project, prompter, starter);
}

} // namespace tessel
