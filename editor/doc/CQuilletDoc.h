// The show document: the one show of the editor with the grid's two thumbnail lists, and the
// sequences that create, open, save and close it with the questions that protect the user's
// work. It needs no window: what it asks of the windows comes through the Prompter (questions)
// and DocumentHooks (dialogs and the production run), so the same sequences run under a test.
//
// Every operation returns a platform::Result: success; cancelled when the user said Cancel (or
// No where that ends the command), with nothing to report; or a failure whose text the caller
// shows. The document itself shows no failure. A failed save keeps the show marked modified
// and bound as it was.
#pragma once

#include "editor/model/CShowProject.h"
#include "editor/views/CThumbList.h"
#include "platform/ui/Result.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace platform {
class Launcher;
class Prompter;
} // namespace platform

namespace quillet {

class CQuilletApp;

// What the "Save Picture Show" dialog (and the settings wizard's last page) gives back.
struct SaveAsChoice {
    std::string path; // full path of the show file
    bool alsoUserSettings = false;
    bool cdShow = false;
};

// Where a new show takes its images from (the "Create Show" dialog).
struct NewShowRequest {
    bool currentFolder = true; // else `folder`, chosen with the folder chooser
    std::string folder;
};

using PlayerVersion = std::array<int, 4>;

// The version of a program's "FileVersion" text ("3, 20, 0, 0"): its PE version resource, or
// our native player's version record; nullopt without either.
std::optional<PlayerVersion> readPeFileVersion(const std::string& path);

struct DocumentHooks {
    // The "Save Picture Show" dialog, opened at the folder; nullopt on Cancel.
    std::function<std::optional<SaveAsChoice>(const std::string& folder)> askSaveAs;
    // The image password dialog for a show with scrambled images; nullopt on Cancel.
    std::function<std::optional<std::string>()> askImagePassword;
    // Stops a running thumbnail production and waits for its end, before the lists change.
    std::function<void()> stopProduction;
    // Writes the info font file of the face into the show folder; skipped silently when the
    // face's data cannot be had.
    std::function<void(const std::string& faceName, const std::string& showFolder)>
        writeInfoFontFile;
    // The four numbers of a player's file version, read without running it; nullopt when the
    // file has none. Empty: the version resource of a PE file.
    std::function<std::optional<PlayerVersion>(const std::string& playerPath)> readPlayerVersion;
};

class CQuilletDoc {
public:
    CQuilletDoc(CQuilletApp& app, platform::Prompter& prompter, DocumentHooks hooks = {});
    CQuilletDoc(const CQuilletDoc&) = delete;
    CQuilletDoc& operator=(const CQuilletDoc&) = delete;

    // The show; windows follow it with a ShowListener and edit it through its methods.
    CShowProject& show() { return show_; }
    const CShowProject& show() const { return show_; }
    // Browser mode's thumbnails, and show mode's, which follow the show's entries.
    CThumbList& folderThumbs() { return folderThumbs_; }
    CThumbList& showThumbs() { return showThumbs_; }

    // Set by the settings sheet: every save then also writes the info font file.
    bool saveFont() const { return saveFont_; }
    void setSaveFont(bool on) { saveFont_ = on; }
    // The web show assistant's description, "Show Prolog" until changed.
    const std::string& webDescription() const { return webDescription_; }
    void setWebDescription(std::string text) { webDescription_ = std::move(text); }

    // Both lists take the cell size of THUMB_SIZE (the framework's new document).
    void applyThumbSize(int cell);

    // The change prompt before a new show: when the show is modified, ask whether to save it
    // (Yes saves, Cancel stops); then the show is bound as new ("Untitled.ini", unmodified).
    platform::Result changePrompt();
    // New show: change prompt, an empty show list, then the folder list's images (current
    // folder). For another folder the grid then fills the show from that folder (its production
    // with fill-from-folder); the settings wizard names and saves the show.
    platform::Result newShow(const NewShowRequest& request);
    // The folder a new show was made for, until it is saved under a name.
    const std::string& newShowFolder() const { return newShowFolder_; }
    // Open: a show of this format, an accepted import of the previous major version, or an
    // earlier-format show after its import question. A modified show is never replaced without
    // the change question; a file that cannot be opened leaves the current show as it was. The
    // player check follows a successful open (its failure is the result then; the show is open).
    platform::Result open(const std::string& path);
    // After every open: when the show folder's player (Orvane.exe, else Vantel.exe) is older
    // than the installed one, ask (message 272) and on Yes copy the installed one over it. A
    // version that cannot be read asks nothing; a copy that fails comes back with its reason.
    platform::Result checkPlayer(const std::string& showFolder);
    // The pending show of a sub-show's "open to edit" (the application's pending show path).
    platform::Result openPending();
    // Save Show: in place when bound to a file, otherwise Save As.
    platform::Result save();
    // Save As: the save dialog at the image folder, then save under its choice.
    platform::Result saveAs();
    // Bind to the chosen path and save; then the user settings and the CD show when chosen.
    // On failure the show keeps its former binding and stays modified.
    platform::Result saveUnder(const SaveAsChoice& choice);
    // The settings wizard's finish: its settings become the show's, saved under its choice.
    platform::Result finishSettingsWizard(const ShowSettings& settings, const SaveAsChoice& choice);
    // The show's settings written as the user settings file (no list).
    platform::Result saveAsUserSettings();
    // May the program close? Asks to save a modified show (Yes saves, Cancel stays open); a
    // failed save keeps the program open with the reason.
    platform::Result queryClose();

    // The window title: in show mode the show file path; in browser mode the image folder.
    std::string title(bool showMode) const;
    // A switch into browser mode: the show's folder, when it has one, becomes the image folder.
    // Only the switch does this; a folder chosen later in browser mode stays the image folder
    // whatever is opened or saved meanwhile.
    void enterBrowserMode();

    // "View show / folder as presentation": in show mode a named show is saved first and
    // presented only when the save succeeded; otherwise the current folder. A failure or a
    // cancel of the save comes back; a missing player is no failure (nothing starts).
    platform::Result present(platform::Launcher& launcher, bool showMode);

private:
    // Asks to save a modified show (message 246); Yes saves. Cancelled on Cancel.
    platform::Result protectChanges();
    platform::Result saveCore();
    platform::Result openCurrentFormat(const std::string& path);
    platform::Result openEarlierFormat(const std::string& path);
    void askForImagePassword();
    std::string dialogFolder() const;
    void stopProduction();

    CQuilletApp& app_;
    platform::Prompter& prompter_;
    DocumentHooks hooks_;
    CShowProject show_; // before the lists: the show list follows it and leaves it first
    CThumbList folderThumbs_;
    CThumbList showThumbs_;
    bool saveFont_ = false;
    std::string webDescription_ = "Show Prolog";
    std::string newShowFolder_;
};

} // namespace quillet
