#include "editor/model/CShowProject.h"

#include "editor/model/ShowConstants.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"

namespace quillet {

CShowProject::CShowProject() : showFilePath_(kUntitledShowName) {}

void CShowProject::resetToNewShowValues() {
    settings_ = ShowSettings{};
    loaded_ = false;
}

void CShowProject::copySettingsFrom(const CShowProject& other) { settings_ = other.settings_; }

void CShowProject::bindAsNew(std::string versionText) {
    ini_.unbind();
    showFilePath_ = kUntitledShowName;
    showFolder_.clear();
    showFolderKey_.clear();
    versionText_ = std::move(versionText);
    modified_ = false;
}

void CShowProject::setFileNames(std::string path) {
    showFilePath_ = std::move(path);
    showFolder_ = platform::folderPart(showFilePath_);
    showFolderKey_ = platform::toUpperForCompare(showFolder_);
}

void CShowProject::bindToFile(std::string path) {
    ini_.bind(path);
    setFileNames(std::move(path));
    modified_ = false;
}

bool CShowProject::openFile(const std::string& path, platform::Prompter& prompter) {
    imported_ = false;
    if (!ini_.bindExisting(path)) return false;

    const std::string internet = ini_.readText("Orvane", "Internet", "");
    if (internet.compare(0, kSystemWebAddress.size(), kSystemWebAddress) != 0) return false;

    const std::string fileVersion = ini_.readText("Orvane", "FILEVERSION", "");
    int version = 0;
    for (std::size_t i = 0; i < fileVersion.size() && i < 6; ++i) {
        if (fileVersion[i] < '0' || fileVersion[i] > '9') break;
        version = version * 10 + (fileVersion[i] - '0');
    }
    if (version < kFirstShowFileVersion) return false;
    if (version < kCurrentMajorVersion) {
        if (prompter.askYesNo(text(kVersion2ShowImportQuestion)) != platform::Answer::Yes)
            return false;
        imported_ = true;
        prompter.showMessage(text(kReplaceOldPlayerNotice));
    }
    setFileNames(path);
    modified_ = imported_;
    return true;
}

void CShowProject::synchroniseFromGrid(const ShowGridSource& grid) {
    showList_.clear();
    const std::size_t count = grid.count();
    if (count < 1 || count > static_cast<std::size_t>(kMaxShowEntries)) return;
    for (std::size_t i = 0; i < count; ++i) {
        const CShowItem& entry = grid.entryAt(i);
        std::string image = entry.image.empty() ? grid.filePathAt(i) : entry.image;
        showList_.add(std::move(image), entry.info, entry.sound, entry.soundClass, entry.fadeIn, entry.fadeOut);
    }
}

bool CShowProject::hasScrambledImages() const {
    for (std::size_t i = 0; i < showList_.count(); ++i)
        if (platform::endsWithNoCase(showList_.at(i)->image, ".XGP")) return true;
    return false;
}

} // namespace quillet
