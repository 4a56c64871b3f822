// The show: its file binding, its settings record and its list of entries. The show is the one
// owner of its entries: every change goes through its methods, which keep the limit of a show,
// set the modified flag and tell the listeners (ShowListener.h) what changed.
#pragma once

#include "editor/model/CIniFile.h"
#include "editor/model/CShowList.h"
#include "editor/model/ShowListener.h"
#include "editor/model/ShowSettings.h"
#include "platform/ui/Result.h"

#include <ctime>
#include <string>
#include <vector>

namespace platform {
class Prompter;
}

namespace quillet {

// Why an open did not bind the show to the file.
enum class ShowOpenOutcome {
    Opened,       // a show file of this format (or an accepted import of the previous version)
    NotAShowFile, // missing, or not of this format: the caller may try the earlier formats
    Declined,     // a show of the previous major version whose import the user declined
    Unreadable,   // the file exists but cannot be read
};

// The outcome of an open; true only when the show was bound to the file.
struct ShowOpenResult {
    ShowOpenOutcome outcome = ShowOpenOutcome::NotAShowFile;
    explicit operator bool() const { return outcome == ShowOpenOutcome::Opened; }
    friend bool operator==(const ShowOpenResult&, const ShowOpenResult&) = default;
};

// What a file is, judged without any question to the user.
enum class ShowFileKind { NotAShowFile, CurrentFormat, PreviousMajorVersion, Unreadable };
ShowFileKind recogniseShowFile(const std::string& path);

class CShowProject {
public:
    CShowProject();
    CShowProject(const CShowProject&) = delete;
    CShowProject& operator=(const CShowProject&) = delete;

    // Listeners are not owned; one must be removed before it is destroyed.
    void addListener(ShowListener& listener);
    void removeListener(ShowListener& listener);

    // Settings record. resetToNewShowValues and copySettingsFrom leave the modified flag alone
    // (they serve a new show, a load and temporary projects); setSettings is an edit and sets it
    // when anything differs.
    void resetToNewShowValues();
    void copySettingsFrom(const CShowProject& other);
    const ShowSettings& settings() const { return settings_; }
    void setSettings(const ShowSettings& settings);
    // An edit of some fields: change(ShowSettings&) works on a copy that then becomes the show's.
    template <class Change> void editSettings(Change&& change) {
        ShowSettings edited = settings_;
        change(edited);
        setSettings(edited);
    }
    DesignAndLayout designAndLayout() const { return decodeSkin(settings_.skin); }
    void setDesignAndLayout(int designChoice, int layout);

    // Entries. A show holds at most kMaxShowEntries: what does not fit is refused, and the
    // result says how many entries were left out (the ones that fit are added).
    const CShowList& showList() const { return showList_; }
    // The show file as read, for readers that look at its sections beyond the model (the player).
    const CIniFile& ini() const { return ini_; }
    // The entries of the file that the last load left out of the show list (a missing file, or
    // one of a type the show does not take), in file order: the index in the show list they
    // stood before and their path, read by the same rule as the list's.
    struct SkippedEntry {
        std::size_t before = 0;
        std::string image;
    };
    const std::vector<SkippedEntry>& skippedEntries() const { return skippedEntries_; }
    std::size_t entryCount() const { return showList_.count(); }
    platform::Result insertEntries(std::size_t at, std::vector<CShowItem> entries);
    platform::Result appendEntries(std::vector<CShowItem> entries);
    platform::Result appendEntry(CShowItem entry);
    void removeEntries(std::size_t first, std::size_t count = 1);
    // Entries [first, first + count) move so that they start at destination (an index in the
    // list after the move). False when nothing moved or the positions are out of range.
    bool moveEntries(std::size_t first, std::size_t count, std::size_t destination);
    void setEntry(std::size_t index, CShowItem entry);
    // The whole list replaced (sorting, a new show filled from its folder).
    platform::Result replaceEntries(std::vector<CShowItem> entries);
    void clearEntries();

    // Binding.
    void bindAsNew(std::string versionText);
    void bindToFile(std::string path);
    // Recognises an existing show file of this format and binds to it; a show of the previous
    // major version is imported only after the prompter's Yes. The project is bound only when
    // the result is Opened; otherwise it stays as it was.
    ShowOpenResult openFile(const std::string& path, platform::Prompter& prompter);
    bool isBound() const { return ini_.isBound(); }
    bool hasName() const { return !showFilePath_.empty(); }
    const std::string& boundPath() const { return ini_.path(); }

    // Reading and writing the whole show. load fails when the project is unbound or the file
    // cannot be read, and then changes nothing.
    platform::Result load();
    // Writes the whole file. On failure the old file is untouched and the show stays modified.
    platform::Result save(const std::string& versionText);
    platform::Result save(const std::string& versionText, std::time_t now);

    bool hasScrambledImages() const;

    // State.
    bool isModified() const { return modified_; }
    void setModified(bool modified);
    bool isLoaded() const { return loaded_; }
    bool isImported() const { return imported_; }
    const std::string& versionText() const { return versionText_; }
    const std::string& showFilePath() const { return showFilePath_; }
    const std::string& showFolder() const { return showFolder_; }
    const std::string& showFolderKey() const { return showFolderKey_; }

    // Earlier shows: the converted settings and entries replace the show's (the limit holds);
    // the show is marked modified so that the next save writes the current format.
    platform::Result takeImported(const ShowSettings& settings, const CShowList& entries);

private:
    void setFileNames(std::string path);
    void readSettings();
    void readShowList();
    void writeSettings(std::time_t now);
    void writeShowList();
    void announce(const ShowChange& change);
    void notify(const ShowChange& change);
    void markModified();
    // How many of `wanted` new entries fit; the refusal text for the rest.
    std::size_t roomFor(std::size_t wanted) const;
    static platform::Result refusal(std::size_t refused);

    std::string versionText_;
    std::string showFilePath_;
    std::string showFolder_;
    std::string showFolderKey_;
    CIniFile ini_;
    bool modified_ = false;
    bool loaded_ = false;
    bool imported_ = false;
    CShowList showList_;
    std::vector<SkippedEntry> skippedEntries_;
    ShowSettings settings_;
    std::vector<ShowListener*> listeners_;
};

} // namespace quillet
