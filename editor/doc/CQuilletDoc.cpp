/*
 * Runs the show document's create, open, save, close and present sequences around one CShowProject
 * and two thumbnail lists. Questions go through the Prompter, while dialogs, password entry, font
 * writing, production stop and player version reading go through DocumentHooks; each hook is
 * tested before use, so an empty one is skipped or falls back. Opening first sorts the file, then
 * protects changes, stops production, loads, and afterwards asks for the image password and checks
 * the player. All saving ends in saveCore, either directly, through saveAs's dialog, or through
 * saveUnder, which restores the former binding on failure. A declined question or dialog comes
 * back as cancelled.
 */
#include "editor/doc/CQuilletDoc.h"

#include "editor/app/CQuilletApp.h"
#include "editor/files/FileRoutines.h"
#include "editor/model/EarlierShowFile.h"
#include "editor/publish/CdShow.h"
#include "editor/publish/Presentation.h"
#include "editor/res/Strings.h"
#include "platform/pe/NativeVersionRecord.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <filesystem>
#include <system_error>

namespace quillet {

// Parses the version text into four numbers, skipping spaces, commas and dots before each one. "3,
// 20, 0, 0" gives {3,20,0,0}, while "3.20" has no digit where the third number should start and
// gives nullopt. Text after the fourth number is ignored. Digits stop accumulating once the value
// reaches 100000, so "1234567" reads as 123456, and its "7" begins the next number.
std::optional<PlayerVersion> readPeFileVersion(const std::string& path) {
    const auto text = platform::pe::readProgramFileVersion(platform::toFsPath(path));
    if (!text) return std::nullopt;
    PlayerVersion version{};
    std::size_t at = 0;
    for (int& number : version) {
        while (at < text->size() &&
               ((*text)[at] == ' ' || (*text)[at] == ',' || (*text)[at] == '.'))
            ++at;
        if (at >= text->size() || (*text)[at] < '0' || (*text)[at] > '9') return std::nullopt;
        number = 0;
        while (at < text->size() && (*text)[at] >= '0' && (*text)[at] <= '9' && number < 100000)
            number = number * 10 + ((*text)[at++] - '0');
    }
    return version;
}

CQuilletDoc::CQuilletDoc(CQuilletApp& app, platform::Prompter& prompter, DocumentHooks hooks)
    : app_(app), prompter_(prompter), hooks_(std::move(hooks)) {
    // A fresh document starts with a show bound as new, and the show list follows it from the
    // start.
    show_.bindAsNew(app_.fileVersion());
    showThumbs_.followShow(&show_);
}

void CQuilletDoc::applyThumbSize(int cell) {
    folderThumbs_.setCellSize(cell);
    showThumbs_.setCellSize(cell);
}

void CQuilletDoc::stopProduction() {
    if (hooks_.stopProduction) hooks_.stopProduction();
}

// Uses the application's image folder when one is set, otherwise the working directory; an empty
// string if the working directory cannot be read.
std::string CQuilletDoc::dialogFolder() const {
    if (!app_.imageFolder().empty()) return app_.imageFolder();
    std::error_code ec;
    const auto current = std::filesystem::current_path(ec);
    return ec ? std::string() : current.string();
}

// Protecting changes ------------------------------------------------------------------------

platform::Result CQuilletDoc::protectChanges() {
    // An unmodified show asks nothing. On Yes the save's own result is returned, so a failed save,
    // or a Save As dialog cancelled, stops the caller. Any answer other than Yes or No counts as
    // Cancel.
    if (!show_.isModified()) return platform::Result::success();
    switch (
        prompter_.askYesNoCancel(textWith(kSaveChangedNamedShowQuestion, show_.showFilePath()))) {
    case platform::Answer::Yes:
        return save();
    case platform::Answer::No:
        return platform::Result::success();
    default:
        return platform::Result::cancelled();
    }
}

platform::Result CQuilletDoc::changePrompt() {
    if (platform::Result protectedShow = protectChanges(); !protectedShow) return protectedShow;
    // The show is rebound only after the question passed. After No, the unsaved edits are dropped
    // here.
    show_.bindAsNew(app_.fileVersion());
    return platform::Result::success();
}

platform::Result CQuilletDoc::queryClose() {
    // Unlike protectChanges, a show without a name is never asked about, even when modified.
    if (!show_.hasName() || !show_.isModified()) return platform::Result::success();
    switch (prompter_.askYesNoCancel(text(kSaveChangedShowQuestion))) {
    case platform::Answer::Yes:
        return save();
    case platform::Answer::No:
        return platform::Result::success();
    default:
        return platform::Result::cancelled();
    }
}

// New show ----------------------------------------------------------------------------------

platform::Result CQuilletDoc::newShow(const NewShowRequest& request) {
    std::string folder = request.currentFolder ? dialogFolder() : request.folder;
    // A missing or vanished folder cancels before the change question, so the current show is left
    // as it was.
    if (folder.empty() || !platform::isExistingFolder(folder)) return platform::Result::cancelled();
    if (platform::Result prompted = changePrompt(); !prompted) return prompted;

    // Production stops before the entries are cleared, so the lists do not change under a running
    // production.
    stopProduction();
    show_.clearEntries();
    newShowFolder_ = folder;
    if (!request.currentFolder) return platform::Result::success(); // the grid fills it

    std::vector<CShowItem> entries;
    entries.reserve(folderThumbs_.count());
    for (std::size_t i = 0; i < folderThumbs_.count(); ++i)
        entries.emplace_back(folderThumbs_.item(i)->path, "", "", 'A', 0, 0);
    platform::Result added = show_.appendEntries(std::move(entries));
    showThumbs_.takePicturesFrom(folderThumbs_);
    // The folder's password is only taken when the show list has none yet, and it is keyed by the
    // new show's folder.
    if (showThumbs_.password().empty()) showThumbs_.setPassword(folderThumbs_.password(), folder);
    // The pictures and the password are taken even when appending the entries failed; that failure
    // is what comes back.
    return added;
}

// Opening -----------------------------------------------------------------------------------

platform::Result CQuilletDoc::open(const std::string& path) {
    // What the file is decides first, without a question: a file that cannot be opened costs
    // the user no question about the current show.
    const ShowFileKind kind = recogniseShowFile(path);
    if (kind == ShowFileKind::Unreadable)
        return platform::Result::failure(textWith(kShowNotOpened, path));
    // recogniseShowFile rejects earlier-format shows too, so they are only refused when
    // isEarlierShowFile also says no.
    if (kind == ShowFileKind::NotAShowFile) {
        if (!isEarlierShowFile(path))
            return platform::Result::failure(textWith(kNotAShowFile, path));
        return openEarlierFormat(path);
    }
    return openCurrentFormat(path);
}

platform::Result CQuilletDoc::openCurrentFormat(const std::string& path) {
    if (platform::Result protectedShow = protectChanges(); !protectedShow) return protectedShow;
    stopProduction();
    // openFile can still decline or fail after recogniseShowFile accepted the file. Any of these
    // results leaves the open stopped after the change question was already answered.
    switch (show_.openFile(path, prompter_).outcome) {
    case ShowOpenOutcome::Opened:
        break;
    case ShowOpenOutcome::Declined:
        return platform::Result::cancelled();
    case ShowOpenOutcome::Unreadable:
        return platform::Result::failure(textWith(kShowNotOpened, path));
    case ShowOpenOutcome::NotAShowFile:
        return platform::Result::failure(textWith(kNotAShowFile, path));
    }
    if (platform::Result loaded = show_.load(); !loaded) return loaded;
    // An imported show is marked modified so that the change and close questions protect it until
    // it is saved in this format.
    if (show_.isImported()) show_.setModified(true);
    newShowFolder_.clear();
    askForImagePassword();
    // The player check's result becomes the open's result, but the show stays open even when the
    // check fails.
    return checkPlayer(show_.showFolder());
}

platform::Result CQuilletDoc::openEarlierFormat(const std::string& path) {
    // The import question comes before the change question: a No leaves the current show untouched
    // and unasked.
    if (!askToImportEarlierShow(prompter_)) return platform::Result::cancelled();
    if (platform::Result protectedShow = protectChanges(); !protectedShow) return protectedShow;
    stopProduction();
    // Reset and binding come before the import, which fills the show in place and is saved to this
    // path.
    show_.resetToNewShowValues();
    show_.bindToFile(path);
    // The import marks the show modified, so the next save writes the current format over the
    // old file (a backup stays beside it). A show that could not take every image says so.
    platform::Result imported = importEarlierShowFile(path, show_, &prompter_);
    newShowFolder_.clear();
    askForImagePassword();
    platform::Result checked = checkPlayer(show_.showFolder());
    // The player check runs even after a failed import, but an import failure takes precedence
    // over the check's result.
    return imported ? checked : imported;
}

platform::Result CQuilletDoc::checkPlayer(const std::string& showFolder) {
    std::string local = platform::joinPath(showFolder, "Orvane.exe");
    // Orvane.exe is preferred. With neither file present there is nothing to update.
    if (!platform::isExistingFile(local)) local = platform::joinPath(showFolder, "Vantel.exe");
    if (!platform::isExistingFile(local)) return platform::Result::success();
    const auto read = hooks_.readPlayerVersion ? hooks_.readPlayerVersion : readPeFileVersion;
    const auto localVersion = read(local);
    // A first number of zero or below counts as no version, and nothing is asked.
    if (!localVersion || (*localVersion)[0] <= 0) return platform::Result::success();
    const auto installed = app_.playerPath();
    if (!installed) return platform::Result::success();
    const auto installedVersion = read(*installed);
    // std::array compares element by element: {3,20,0,0} < {3,21,0,0}, so the copy is offered. An
    // equal or older installed player asks nothing.
    if (!installedVersion || !(*localVersion < *installedVersion))
        return platform::Result::success();
    if (prompter_.askYesNo(text(kUpdateLocalPlayerQuestion)) != platform::Answer::Yes)
        return platform::Result::success();
    if (!blockCopy(*installed, local, nullptr))
        return platform::Result::failure(textWith(kPlayerNotUpdated, local));
    return platform::Result::success();
}

void CQuilletDoc::askForImagePassword() {
    const std::string& password = show_.settings().imagePassword;
    if (!password.empty()) {
        showThumbs_.setPassword(password, show_.showFolderKey());
        return;
    }
    // A password stored in the show's settings is used without asking. Otherwise only a show with
    // scrambled images asks, and a cancelled dialog leaves the show list without a password.
    if (!show_.hasScrambledImages() || !hooks_.askImagePassword) return;
    if (const auto entered = hooks_.askImagePassword())
        showThumbs_.setPassword(*entered, show_.showFolderKey());
}

platform::Result CQuilletDoc::openPending() {
    const std::string path = app_.pendingShowPath();
    // A pending path that is empty or gone is a cancel, not a failure.
    if (path.empty() || !platform::isExistingFile(path)) return platform::Result::cancelled();
    return open(path);
}

// Saving ------------------------------------------------------------------------------------

platform::Result CQuilletDoc::saveCore() {
    if (platform::Result saved = show_.save(app_.fileVersion()); !saved) return saved;
    // The font file is written only after the show saved, and only when the flag is set and the
    // hook exists. Its outcome is not reported.
    if (saveFont_ && hooks_.writeInfoFontFile)
        hooks_.writeInfoFontFile(show_.settings().infoFontName, show_.showFolder());
    return platform::Result::success();
}

platform::Result CQuilletDoc::save() {
    if (show_.isBound()) return saveCore();
    return saveAs();
}

platform::Result CQuilletDoc::saveAs() {
    // Without a dialog hook there is no way to choose a path, so Save As is a cancel.
    if (!hooks_.askSaveAs) return platform::Result::cancelled();
    const std::optional<SaveAsChoice> choice = hooks_.askSaveAs(dialogFolder());
    if (!choice) return platform::Result::cancelled();
    return saveUnder(*choice);
}

platform::Result CQuilletDoc::saveUnder(const SaveAsChoice& choice) {
    const bool wasBound = show_.isBound();
    // The former path is kept before rebinding, because saveCore saves to whatever path the show
    // is bound to.
    const std::string formerPath = show_.boundPath();
    show_.bindToFile(choice.path);
    if (platform::Result saved = saveCore(); !saved) {
        // The show stays where it was, and still needs saving.
        if (wasBound)
            show_.bindToFile(formerPath);
        else
            show_.bindAsNew(app_.fileVersion());
        // bindAsNew leaves the show unmodified, so the flag is set again on both branches.
        show_.setModified(true);
        return saved;
    }
    newShowFolder_.clear();
    // Only a successful save becomes the last recent show.
    app_.setLastRecentShow(show_.showFilePath());
    if (choice.alsoUserSettings)
        if (platform::Result written = saveAsUserSettings(); !written) return written;
    // The player files are copied where they exist (what is missing is not reported).
    if (choice.cdShow) return prepareCdShow(app_, show_).outcome;
    return platform::Result::success();
}

platform::Result CQuilletDoc::finishSettingsWizard(const ShowSettings& settings,
                                                   const SaveAsChoice& choice) {
    show_.setSettings(settings);
    // With the flag cleared, changePrompt asks nothing and only rebinds as new before saveUnder
    // names the show.
    show_.setModified(false);
    if (platform::Result prompted = changePrompt(); !prompted) return prompted;
    return saveUnder(choice);
}

platform::Result CQuilletDoc::saveAsUserSettings() {
    const UserSettingsLocation location = app_.userSettingsLocation();
    // The default folder lies in the user's data folder, which a first run has not made yet.
    std::error_code ec;
    std::filesystem::create_directories(platform::toFsPath(location.folder), ec);
    // A separate project takes only the settings, so the document's show keeps its binding and
    // entries.
    CShowProject presets;
    presets.copySettingsFrom(show_);
    presets.bindToFile(location.file);
    return presets.save(app_.fileVersion());
}

// Title and presentation --------------------------------------------------------------------

std::string CQuilletDoc::title(bool showMode) const {
    // "Untitled" stands in when the show has no path yet.
    if (showMode) return show_.showFilePath().empty() ? "Untitled" : show_.showFilePath();
    return app_.imageFolder();
}

void CQuilletDoc::enterBrowserMode() {
    // A show without a folder leaves the image folder as it was.
    if (!show_.showFolder().empty()) app_.setImageFolder(show_.showFolder());
}

platform::Result CQuilletDoc::present(platform::Launcher& launcher, bool showMode) {
    platform::Result saveOutcome;
    PresentCurrentRequest request;
    request.showMode = showMode;
    request.showHasName = show_.hasName();
    request.showFolder = show_.showFolder();
    // presentCurrent decides whether to save. The lambda records the save's outcome for the return
    // value, and saveOutcome keeps its initial value when it is never called.
    request.saveShow = [&]() -> std::optional<std::string> {
        saveOutcome = save();
        // nullopt tells presentCurrent that the save failed or was cancelled, so the show is not
        // presented.
        if (!saveOutcome) return std::nullopt;
        return show_.showFilePath();
    };
    presentCurrent(app_, request, launcher); // a player that does not start is not reported
    return saveOutcome;
}

} // namespace quillet
