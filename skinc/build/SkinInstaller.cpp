#include "skinc/build/SkinInstaller.h"

#include "platform/file/AtomicFile.h"
#include "platform/player/InstalledSkins.h"
#include "skinc/res/Strings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>

namespace tessel {
namespace {

namespace fs = std::filesystem;

// A skin's files are a few megabytes; this bounds what a stray huge file could cost.
constexpr std::size_t kMaxSkinFileBytes = 256u << 20;

// Removes a folder tree made by the install; failures leave only a hidden leftover behind.
void removeQuietly(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// Puts `staged` in the place of `target` in one step: a rename that never replaces when the
// target does not exist, else an exchange of the two (the old install ends up at `staged`).
bool swapIntoPlace(const fs::path& staged, const fs::path& target, bool& exchanged,
                   std::string& error) {
    exchanged = false;
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST &&
        ::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        exchanged = true;
        return true;
    }
    error = std::strerror(errno);
    return false;
}

SkinInstall failed(SkinInstall install, std::string message) {
    install.message = std::move(message);
    install.result = platform::Result::failure(install.message);
    return install;
}

} // namespace

std::string skinNameForProject(const fs::path& projectFolder) {
    // "." or "skins/.." name the folder they lead to.
    std::error_code ec;
    fs::path folder = fs::absolute(projectFolder, ec);
    if (ec) folder = projectFolder;
    folder = folder.lexically_normal();
    while (!folder.empty() && !folder.has_filename() && folder != folder.root_path())
        folder = folder.parent_path();
    return folder.filename().string();
}

SkinInstall installSkin(const fs::path& projectFolder) {
    SkinInstall install;
    install.name = skinNameForProject(projectFolder);
    const std::optional<fs::path> target = platform::installedSkinFolder(install.name);
    if (!target) return failed(std::move(install), textWith(kSkinNameRefused, install.name));
    install.folder = *target;

    // Everything is read before anything is written: a refusal changes nothing.
    const std::string_view names[] = {platform::kSkinConfigFileName,
                                      platform::kSkinLibraryFileName};
    std::string contents[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const std::optional<std::string> bytes =
            platform::readRegularFile(projectFolder / names[i], kMaxSkinFileBytes);
        if (!bytes) return failed(std::move(install), textWith(kSkinNotBuilt, names[i]));
        contents[i] = *bytes;
    }

    const fs::path skins = target->parent_path();
    const std::string where = skins.string();
    std::error_code ec;
    fs::create_directories(skins, ec);
    if (ec)
        return failed(std::move(install),
                      textWith(kSkinInstallFailed, {install.name, where, ec.message()}));
    std::string pattern = (skins / ".install-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return failed(std::move(install),
                      textWith(kSkinInstallFailed, {install.name, where, std::strerror(errno)}));
    const fs::path staged = pattern;
    for (std::size_t i = 0; i < 2; ++i) {
        std::string error;
        if (!platform::writeFileAtomically(staged / names[i], contents[i], &error)) {
            removeQuietly(staged);
            return failed(std::move(install),
                          textWith(kSkinInstallFailed, {install.name, where, error}));
        }
    }
    bool exchanged = false;
    std::string error;
    if (!swapIntoPlace(staged, *target, exchanged, error)) {
        removeQuietly(staged);
        return failed(std::move(install),
                      textWith(kSkinInstallFailed, {install.name, where, error}));
    }
    if (exchanged) removeQuietly(staged); // now the earlier install
    install.message = textWith(kSkinInstalled, {install.name, target->string(), install.name});
    return install;
}

} // namespace tessel
