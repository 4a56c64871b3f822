/*
 * Runs the image file commands: edit, rename, information, copy, move, delete, prefix, and the
 * graphic-editor and recycle-folder settings. Each public function builds a Windows object from
 * the given ImageFileWindows, asks the user through it, hands the work to the file functions, and
 * returns ImageFileChanges listing what was added, removed or renamed so the caller can update its
 * views. Copy, move and delete run inside runWithProgress, and failures are reported as messages
 * through the same prompter.
 */
#include "editor/gui/browser/ImageFileActions.h"

#include "editor/browser/ImageFileOps.h"
#include "editor/browser/ImageFileRules.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/files/FileTransfer.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/common/WorkerProgress.h"
#include "editor/gui/dialogs/FolderChooser.h"
#include "platform/ini/SettingsStore.h"
#include "platform/system/Launcher.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <QGuiApplication>
#include <QWidget>

#include <memory>

namespace quillet {
namespace {

// Value names under kSettingsSection; both are read and written here, so the two setting editors
// and the commands stay on the same keys.
constexpr std::string_view kGraphicEditorValue = "GRAPHICED";
constexpr std::string_view kRecycleFolderValue = "RECYCLEFOLDER";

// The hooks and the prompter an action uses: the given ones, else the program's dialogs.
class Windows {
public:
    // Only the missing helpers are made: a message-box prompter when none is given, a desktop
    // launcher when none is given. Each ask method calls the given hook if set, else runs the
    // program's dialog and returns nullopt on cancel.
    Windows(QWidget* parent, const ImageFileWindows& given) : parent_(parent), given_(given) {
        if (!given_.prompter) boxes_ = std::make_unique<MessageBoxPrompter>(parent);
        if (!given_.launcher) launcher_ = std::make_unique<platform::DesktopLauncher>();
    }
    platform::Prompter& prompter() { return given_.prompter ? *given_.prompter : *boxes_; }
    platform::Launcher& launcher() { return given_.launcher ? *given_.launcher : *launcher_; }

    std::optional<std::string> askNewBareName(const std::string& path) {
        if (given_.askNewBareName) return given_.askNewBareName(path);
        RenameDialog dialog(path, parent_);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.bareName();
    }
    std::optional<PrefixChoice> askPrefix(const std::string& current) {
        if (given_.askPrefix) return given_.askPrefix(current);
        PrefixDialog dialog(current, parent_);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.choice();
    }
    std::optional<std::string> chooseFolder(const std::string& start) {
        if (given_.chooseFolder) return given_.chooseFolder(start);
        return quillet::chooseFolder(parent_, start);
    }
    void showInformation(const ImageInformation& info) {
        if (given_.showInformation) return given_.showInformation(info);
        ImageInformationDialog dialog(info, parent_);
        dialog.exec();
    }
    std::optional<std::string> askGraphicEditor(const std::string& current) {
        if (given_.askGraphicEditor) return given_.askGraphicEditor(current);
        GraphicEditorDialog dialog(current, prompter(), parent_);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.path();
    }
    std::optional<std::string> askRecycleFolder(const std::string& current) {
        if (given_.askRecycleFolder) return given_.askRecycleFolder(current);
        // The recycle-bin dialog gets chooseFolder, so its folder choice goes through the same
        // hook as copy and move.
        RecycleBinDialog dialog(
            current, prompter(), [this](const std::string& start) { return chooseFolder(start); },
            parent_);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.folder();
    }

private:
    QWidget* parent_;
    // Held by reference: the ImageFileWindows must outlive this object, which holds because each
    // function keeps its Windows in its own frame.
    const ImageFileWindows& given_;
    std::unique_ptr<MessageBoxPrompter> boxes_;
    std::unique_ptr<platform::DesktopLauncher> launcher_;
};

void reportFailure(platform::Prompter& prompter, const std::string& message) {
    // An empty message means nothing failed, so nothing is shown.
    if (!message.empty()) prompter.showMessage(message, platform::MessageKind::Error);
}

// The chosen target folder for a copy or move; nullopt unless it exists.
std::optional<std::string> targetFolder(Windows& windows, const std::vector<std::string>& paths) {
    // An empty list asks nothing; the chooser starts at the first path's folder, and a cancelled
    // or missing folder gives nullopt.
    if (paths.empty()) return std::nullopt;
    const std::optional<std::string> folder =
        windows.chooseFolder(platform::folderPart(paths.front()));
    if (!folder || !platform::isExistingFolder(*folder)) return std::nullopt;
    return folder;
}

ImageFileChanges transfer(QWidget* parent, const std::vector<std::string>& paths, bool move,
                          const ImageFileWindows& given) {
    Windows windows(parent, given);
    ImageFileChanges changes;
    const std::optional<std::string> folder = targetFolder(windows, paths);
    if (!folder) return changes;
    const TransferRequest request{paths, *folder, move};
    TransferOutcome outcome;
    // The progress text names the target folder; transferFiles runs inside and asks its questions
    // through the prompter that runWithProgress hands it.
    runWithProgress(parent, qtextWith(move ? kProgressMovingInto : kProgressCopyingInto, *folder),
                    windows.prompter(),
                    [&](platform::Prompter& asker, const platform::WorkControl& work) {
                        outcome = transferFiles(request, asker, work);
                    });
    // Only finished items count: a copy adds the target, and a move also removes the source, e.g.
    // moving a/x.jpg into b adds b/x.jpg and removes a/x.jpg.
    for (const TransferItem& item : outcome.done) {
        changes.added.push_back(item.target);
        if (move) changes.removed.push_back(item.source);
    }
    reportFailure(windows.prompter(), transferFailureMessage(outcome, move));
    return changes;
}

} // namespace

ImageFileChanges editImage(QWidget* parent, const platform::SettingsStore& settings,
                           const std::string& path, const ImageFileWindows& given) {
    Windows windows(parent, given);
    ImageFileChanges changes;
    const std::string editor = settings.readString(kSettingsSection, kGraphicEditorValue, "");
    std::string error;
    // With an editor set, that program is started with the path as its only argument; otherwise
    // the file is opened with the system's association.
    if (!editor.empty()) {
        // The launcher fills error, which goes into the message on failure.
        changes.editorStarted = windows.launcher().startProgram(editor, {path}, {}, &error);
        if (!changes.editorStarted)
            reportFailure(windows.prompter(), textWith(kEditorNotStarted, {editor, error}));
    } else {
        changes.editorStarted = windows.launcher().openDocument(path, &error);
        if (!changes.editorStarted)
            reportFailure(windows.prompter(), textWith(kImageNotOpened, {path, error}));
    }
    return changes;
}

ImageFileChanges renameImage(QWidget* parent, const std::string& path,
                             const ImageFileWindows& given) {
    Windows windows(parent, given);
    ImageFileChanges changes;
    const std::optional<std::string> bare = windows.askNewBareName(path);
    // Cancelling the name dialog returns no changes.
    if (!bare) return changes;
    const RenameOutcome outcome = renameImageFile(path, *bare);
    // A failed rename with an empty message shows nothing.
    if (outcome.renamed)
        changes.renamed.emplace_back(path, outcome.newPath);
    else if (!outcome.message.empty())
        windows.prompter().showMessage(outcome.message, platform::MessageKind::Warning);
    return changes;
}

void showImageInformation(QWidget* parent, const std::string& path, int width, int height,
                          const ImageFileWindows& given) {
    Windows windows(parent, given);
    // Width and height come from the caller and are not read from the file here.
    windows.showInformation(imageInformationFor(path, width, height));
}

ImageFileChanges copyImages(QWidget* parent, const std::vector<std::string>& paths,
                            const ImageFileWindows& windows) {
    return transfer(parent, paths, false, windows);
}

ImageFileChanges moveImages(QWidget* parent, const std::vector<std::string>& paths,
                            const ImageFileWindows& windows) {
    return transfer(parent, paths, true, windows);
}

ImageFileChanges deleteImages(QWidget* parent, const platform::SettingsStore& settings,
                              const std::vector<std::string>& paths,
                              const ImageFileWindows& given) {
    Windows windows(parent, given);
    ImageFileChanges changes;
    if (paths.empty()) return changes;
    // deleteImages asks once for the whole list; deleteImagesAsked skips that question for callers
    // that have already asked.
    if (windows.prompter().askYesNo(deleteQuestion(paths)) != platform::Answer::Yes) return changes;
    return deleteImagesAsked(parent, settings, paths, given);
}

ImageFileChanges deleteImagesAsked(QWidget* parent, const platform::SettingsStore& settings,
                                   const std::vector<std::string>& paths,
                                   const ImageFileWindows& given) {
    Windows windows(parent, given);
    ImageFileChanges changes;
    if (paths.empty()) return changes;
    // The recycle setting is passed to deleteImageFiles just as read.
    const std::string recycle = settings.readString(kSettingsSection, kRecycleFolderValue, "");
    DeleteOutcome outcome;
    runWithProgress(parent, qtext(kProgressDeletingImages), windows.prompter(),
                    [&](platform::Prompter&, const platform::WorkControl& work) {
                        outcome = deleteImageFiles(paths, recycle, work);
                    });
    // removed holds only the files actually deleted; the rest are reported through the message.
    changes.removed = outcome.deleted;
    reportFailure(windows.prompter(), deleteFailureMessage(outcome));
    return changes;
}

ImageFileChanges prefixImages(QWidget* parent, const std::vector<std::string>& paths,
                              const ImageFileWindows& given) {
    Windows windows(parent, given);
    ImageFileChanges changes;
    if (paths.empty()) return changes;
    // The current prefix is taken from the first path alone and used for the whole list.
    const std::string current = currentPrefix(paths.front());
    const std::optional<PrefixChoice> choice = windows.askPrefix(current);
    if (!choice) return changes;
    const PrefixOutcome outcome =
        prefixImageFiles(paths, current, choice->replaceCurrent, choice->newPrefix);
    // Successful renames are recorded even when others failed.
    for (const PrefixOutcome::Renamed& renamed : outcome.renamed)
        changes.renamed.emplace_back(renamed.from, renamed.to);
    if (!outcome.failures.empty())
        windows.prompter().showMessage(prefixFailureMessage(outcome),
                                       platform::MessageKind::Warning);
    return changes;
}

bool editGraphicEditorSetting(QWidget* parent, platform::SettingsStore& settings,
                              const ImageFileWindows& given) {
    Windows windows(parent, given);
    const std::optional<std::string> chosen =
        windows.askGraphicEditor(settings.readString(kSettingsSection, kGraphicEditorValue, ""));
    // Cancelling gives false with nothing written; otherwise the result is whether the write
    // succeeded.
    return chosen && settings.writeString(kSettingsSection, kGraphicEditorValue, *chosen);
}

bool editRecycleFolderSetting(QWidget* parent, platform::SettingsStore& settings,
                              const ImageFileWindows& given) {
    Windows windows(parent, given);
    std::string current = settings.readString(kSettingsSection, kRecycleFolderValue, "");
    // A stored folder that is not writable is cleared and written back before the dialog opens, so
    // the dialog starts empty; that write's result is ignored.
    if (!current.empty() && !writableFolder(current)) {
        current.clear();
        (void)settings.writeString(kSettingsSection, kRecycleFolderValue, current);
    }
    const std::optional<std::string> chosen = windows.askRecycleFolder(current);
    // The chosen folder is written only when the dialog was not cancelled.
    return chosen && settings.writeString(kSettingsSection, kRecycleFolderValue, *chosen);
}

} // namespace quillet
