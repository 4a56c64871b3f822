/*
 * Holds an open show: its settings, its entry list, its INI binding and its modified flag, and
 * tells registered listeners about each change. Structural edits to the entries call announce
 * before the list changes and notify after it, with the same ShowChange, then mark the show
 * modified. Additions are cut to kMaxShowEntries, and a refusal message counts the entries left
 * out. openFile recognises a file through a separate CIniFile and moves it in only when it is
 * accepted. recogniseShowFile runs the same test without binding anything.
 */
#include "editor/model/CShowProject.h"

#include "editor/model/ShowConstants.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"

#include <algorithm>

namespace quillet {

CShowProject::CShowProject() : showFilePath_(kUntitledShowName) {}

void CShowProject::addListener(ShowListener& listener) {
    // Adding the same listener twice has no effect. Listeners are held as raw pointers, so each
    // must be removed before it is destroyed.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void CShowProject::removeListener(ShowListener& listener) {
    std::erase(listeners_, &listener);
}

void CShowProject::announce(const ShowChange& change) {
    const std::vector<ShowListener*> listeners = listeners_; // a listener may leave meanwhile
    for (ShowListener* listener : listeners)
        listener->showAboutToChange(change);
}

void CShowProject::notify(const ShowChange& change) {
    // The list is copied for the same reason as in announce.
    const std::vector<ShowListener*> listeners = listeners_;
    for (ShowListener* listener : listeners)
        listener->showChanged(change);
}

void CShowProject::setModified(bool modified) {
    // A notice goes out only when the flag really changes.
    if (modified_ == modified) return;
    modified_ = modified;
    notify({ShowChange::Kind::ModifiedChanged});
}

void CShowProject::markModified() {
    setModified(true);
}

// Settings ---------------------------------------------------------------------------------

void CShowProject::resetToNewShowValues() {
    settings_ = ShowSettings{};
    // Neither this nor copySettingsFrom marks the show modified.
    loaded_ = false;
    notify({ShowChange::Kind::SettingsChanged});
}

void CShowProject::copySettingsFrom(const CShowProject& other) {
    settings_ = other.settings_;
    notify({ShowChange::Kind::SettingsChanged});
}

void CShowProject::setSettings(const ShowSettings& settings) {
    // Unchanged settings send no notice and leave the modified flag as it is.
    if (settings == settings_) return;
    settings_ = settings;
    notify({ShowChange::Kind::SettingsChanged});
    markModified();
}

void CShowProject::setDesignAndLayout(int designChoice, int layout) {
    ShowSettings changed = settings_;
    changed.skin = encodeSkin(designChoice, layout);
    setSettings(changed);
}

// Entries ----------------------------------------------------------------------------------

std::size_t CShowProject::roomFor(std::size_t wanted) const {
    const auto limit = static_cast<std::size_t>(kMaxShowEntries);
    // A list already at or above the limit has no room. With two places left, for example, at most
    // two entries fit.
    const std::size_t room = showList_.count() < limit ? limit - showList_.count() : 0;
    return std::min(wanted, room);
}

platform::Result CShowProject::refusal(std::size_t refused) {
    if (refused == 0) return platform::Result::success();
    return platform::Result::failure(textWith(kEntriesNotAdded, std::to_string(refused)));
}

platform::Result CShowProject::insertEntries(std::size_t at, std::vector<CShowItem> entries) {
    // An index past the end appends.
    at = std::min(at, showList_.count());
    const std::size_t fits = roomFor(entries.size());
    const std::size_t refused = entries.size() - fits;
    // Entries beyond the room are dropped from the tail: with room for 2, five wanted entries
    // insert the first two and report three refused.
    entries.resize(fits);
    // When nothing fits, no notice goes out and the flag stays as it is, though a refusal may
    // still be returned.
    if (fits > 0) {
        const ShowChange change{ShowChange::Kind::EntriesInserted, at, fits};
        announce(change);
        showList_.insert(at, std::move(entries));
        notify(change);
        markModified();
    }
    return refusal(refused);
}

platform::Result CShowProject::appendEntries(std::vector<CShowItem> entries) {
    return insertEntries(showList_.count(), std::move(entries));
}

platform::Result CShowProject::appendEntry(CShowItem entry) {
    std::vector<CShowItem> one;
    one.push_back(std::move(entry));
    return appendEntries(std::move(one));
}

void CShowProject::removeEntries(std::size_t first, std::size_t count) {
    // A first position past the end is ignored, and count is clipped to the end of the list.
    if (first >= showList_.count()) return;
    count = std::min(count, showList_.count() - first);
    if (count == 0) return;
    const ShowChange change{ShowChange::Kind::EntriesRemoved, first, count};
    announce(change);
    showList_.erase(first, count);
    notify(change);
    markModified();
}

bool CShowProject::moveEntries(std::size_t first, std::size_t count, std::size_t destination) {
    const std::size_t size = showList_.count();
    // Destination is the start position after the move, so it may be at most size - count. The
    // checks use subtraction so that no sum can overflow.
    if (count == 0 || first >= size || count > size - first || destination > size - count)
        return false;
    // A move onto the same place changes nothing, so no notice goes out and the call returns
    // false.
    if (destination == first) return false;
    const ShowChange change{ShowChange::Kind::EntriesMoved, first, count, destination};
    announce(change);
    showList_.move(first, count, destination);
    notify(change);
    markModified();
    return true;
}

void CShowProject::setEntry(std::size_t index, CShowItem entry) {
    CShowItem* held = showList_.at(index);
    // An index past the end, or an entry equal to the held one, does nothing.
    if (!held || *held == entry) return;
    *held = std::move(entry);
    // There is no announce here, because the number and order of entries stay the same.
    notify({ShowChange::Kind::EntryChanged, index, 1});
    markModified();
}

platform::Result CShowProject::replaceEntries(std::vector<CShowItem> entries) {
    const auto limit = static_cast<std::size_t>(kMaxShowEntries);
    // Only the first kMaxShowEntries entries are kept, so the limit plus 3 refuses 3.
    const std::size_t refused = entries.size() > limit ? entries.size() - limit : 0;
    entries.resize(entries.size() - refused);
    const ShowChange change{ShowChange::Kind::EntriesReset};
    announce(change);
    showList_.clear();
    showList_.insert(0, std::move(entries));
    notify(change);
    // The show is marked modified even when the list was empty and stays empty.
    markModified();
    return refusal(refused);
}

void CShowProject::clearEntries() {
    // An empty list sends no notices.
    if (showList_.empty()) return;
    const ShowChange change{ShowChange::Kind::EntriesReset};
    announce(change);
    showList_.clear();
    notify(change);
    markModified();
}

platform::Result CShowProject::takeImported(const ShowSettings& settings,
                                            const CShowList& entries) {
    // The settings are assigned directly, without setSettings' equality check, so SettingsChanged
    // goes out even for equal settings.
    settings_ = settings;
    notify({ShowChange::Kind::SettingsChanged});
    std::vector<CShowItem> copies;
    copies.reserve(entries.count());
    for (std::size_t i = 0; i < entries.count(); ++i)
        copies.push_back(*entries.at(i));
    platform::Result result = replaceEntries(std::move(copies));
    markModified();
    return result;
}

// Binding ----------------------------------------------------------------------------------

void CShowProject::bindAsNew(std::string versionText) {
    // While unbound, commit fails until a path is bound again.
    ini_.unbind();
    showFilePath_ = kUntitledShowName;
    showFolder_.clear();
    showFolderKey_.clear();
    versionText_ = std::move(versionText);
    notify({ShowChange::Kind::FileBound});
    // FileBound is sent before the flag changes, and the flag change sends a notice only if the
    // show was modified.
    setModified(false);
}

void CShowProject::setFileNames(std::string path) {
    showFilePath_ = std::move(path);
    showFolder_ = platform::folderPart(showFilePath_);
    // The upper-cased folder serves as a key for comparing folders without regard to case.
    showFolderKey_ = platform::toUpperForCompare(showFolder_);
}

void CShowProject::bindToFile(std::string path) {
    // bind drops any held document, so the next read parses the file at path.
    ini_.bind(path);
    setFileNames(std::move(path));
    notify({ShowChange::Kind::FileBound});
    setModified(false);
}

namespace {

// The recognition test on an opened file: the system's web address, then the version.
ShowFileKind kindOf(const CIniFile& file) {
    if (!file.read()) return ShowFileKind::Unreadable;
    const std::string internet = file.readText("Orvane", "Internet", "");
    // The address is matched as a prefix, so text after it is accepted.
    if (internet.compare(0, kSystemWebAddress.size(), kSystemWebAddress) != 0)
        return ShowFileKind::NotAShowFile;

    const std::string fileVersion = file.readText("Orvane", "FILEVERSION", "");
    int version = 0;
    // Only leading digits count, at most six: "412b" gives 412, and a non-digit start gives 0 and
    // so NotAShowFile.
    for (std::size_t i = 0; i < fileVersion.size() && i < 6; ++i) {
        if (fileVersion[i] < '0' || fileVersion[i] > '9') break;
        version = version * 10 + (fileVersion[i] - '0');
    }
    // Versions below the first show version are refused, and anything from the current major
    // version up counts as the current format.
    if (version < kFirstShowFileVersion) return ShowFileKind::NotAShowFile;
    return version < kCurrentMajorVersion ? ShowFileKind::PreviousMajorVersion
                                          : ShowFileKind::CurrentFormat;
}

} // namespace

ShowFileKind recogniseShowFile(const std::string& path) {
    CIniFile file;
    // A missing path or a file that is not regular counts as not a show file rather than
    // unreadable.
    if (!file.bindExisting(path)) return ShowFileKind::NotAShowFile;
    return kindOf(file);
}

ShowOpenResult CShowProject::openFile(const std::string& path, platform::Prompter& prompter) {
    // Recognised through a file of its own: the show is bound only when the file is accepted,
    // so a refused file can never be the target of the next save.
    CIniFile candidate;
    if (!candidate.bindExisting(path)) return {ShowOpenOutcome::NotAShowFile};
    bool imported = false;
    switch (kindOf(candidate)) {
    case ShowFileKind::Unreadable:
        return {ShowOpenOutcome::Unreadable};
    case ShowFileKind::NotAShowFile:
        return {ShowOpenOutcome::NotAShowFile};
    case ShowFileKind::PreviousMajorVersion:
        // Only a Yes answer imports; any other answer leaves the project untouched.
        if (prompter.askYesNo(text(kVersion2ShowImportQuestion)) != platform::Answer::Yes)
            return {ShowOpenOutcome::Declined};
        imported = true;
        prompter.showMessage(text(kReplaceOldPlayerNotice));
        break;
    case ShowFileKind::CurrentFormat:
        break;
    }
    // The parsed file moves in with the binding, so the load that follows reads it again
    // without a second parse.
    ini_ = std::move(candidate);
    imported_ = imported;
    setFileNames(path);
    notify({ShowChange::Kind::FileBound});
    // An imported show starts out modified, while a show opened in the current format does not.
    setModified(imported_);
    return {ShowOpenOutcome::Opened};
}

bool CShowProject::hasScrambledImages() const {
    for (std::size_t i = 0; i < showList_.count(); ++i)
        if (platform::endsWithNoCase(showList_.at(i)->image, ".XGP")) return true;
    return false;
}

} // namespace quillet
