/*
 * Registers the browser's image file commands on the main frame's command registry and builds the
 * viewer's one-file command set, and both hand the work to the plain action functions. One Context
 * holds the frame, the app and the dialog hooks, and every handler lambda keeps a shared_ptr copy
 * of it. A handler reads the grid's focus or selection when it runs, calls the action, and passes
 * the returned changes to follow() so the thumbnail list renames or drops its items. Move, Delete,
 * Prefix and the Rename of an unloaded item go through whenIdle() first, so the view can stop a
 * running thumbnail production.
 */
#include "editor/gui/browser/ImageFileCommands.h"

#include "editor/app/CQuilletApp.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/views/CThumbList.h"
#include "platform/imaging/ImageDecoder.h"

#include <algorithm>
#include <memory>

namespace quillet {
namespace {

// Holds references to the frame and the app, so both must outlive every registered handler that
// holds this context.
struct Context {
    CMainFrame& frame;
    CQuilletApp& app;
    ImageFileWindows windows;

    CQuilletView& view() { return frame.view(); }
    CThumbList& list() { return frame.view().list(); }

    // Null when the view has no focused item; every single-file command below does nothing then.
    const CThumbItem* focus() {
        const std::optional<std::size_t> index = view().focusItem();
        return index ? list().item(*index) : nullptr;
    }

    // Renamed files: their items take the new paths.
    void follow(const ImageFileChanges& changes) {
        // Linear search per renamed pair; the break renames only the first item whose path
        // matches.
        for (const auto& [from, to] : changes.renamed)
            for (std::size_t i = 0; i < list().count(); ++i)
                if (list().item(i)->path == from) {
                    (void)list().renameItem(i, to);
                    break;
                }
        // Files gone from the folder leave the grid; the refresh brings the folder's state.
        for (const std::string& gone : changes.removed)
            (void)list().removeByPath(gone);
        // Renames alone do not refresh the view; only files removed or added make it reread the
        // folder's state.
        if (!changes.removed.empty() || !changes.added.empty()) view().refresh();
    }

    // Runs the work now, or after a running thumbnail production has stopped; `ask`: asks
    // before stopping it (message 228), No cancels the command.
    void whenIdle(const std::function<void()>& work, bool ask) {
        // When the guard returns false the work is not called here; the guard has been given the
        // work itself.
        if (view().guard(work, true, ask)) work();
    }
};

} // namespace

void registerImageFileCommands(CMainFrame& frame, CQuilletApp& app, ImageFileWindows windows) {
    using enum CommandId;
    // One context shared by all handlers below, so the hooks and references are stored once.
    auto context = std::make_shared<Context>(Context{frame, app, std::move(windows)});
    CommandRegistry& commands = frame.commands();
    // The last two handlers, the settings, are registered without this mode argument.
    constexpr CommandModes kBrowser = CommandModes::BrowserMode;

    commands.handle(
        EditImage,
        [context] {
            // Edit's changes are dropped: the grid has nothing to follow until the editor saves.
            if (const CThumbItem* item = context->focus())
                (void)editImage(&context->frame, context->app.settings(), item->path,
                                context->windows);
        },
        kBrowser);
    commands.handle(
        RenameImage,
        [context] {
            // Reads the focus again when it runs, because whenIdle may call it after the
            // production has stopped.
            const auto rename = [context] {
                if (const CThumbItem* item = context->focus())
                    context->follow(renameImage(&context->frame, item->path, context->windows));
            };
            // An item that is not loaded yet may be in the production's hands.
            const CThumbItem* item = context->focus();
            if (item && !item->loaded())
                context->whenIdle(rename, true);
            else
                rename();
        },
        kBrowser);
    commands.handle(
        UpdateImage,
        [context] {
            // Update works on the index directly through the list and uses no action function.
            if (const std::optional<std::size_t> index = context->view().focusItem())
                (void)context->list().reloadItem(*index);
        },
        kBrowser);
    commands.handle(
        ImageInformation,
        [context] {
            // The pixel size comes from the thumbnail item's source size, so no decode is needed
            // here.
            if (const CThumbItem* item = context->focus())
                showImageInformation(&context->frame, item->path, item->content.sourceSize.width,
                                     item->content.sourceSize.height, context->windows);
        },
        kBrowser);
    commands.handle(
        CopyImage,
        [context] {
            // The grid stays as it is (a copy into its own folder does nothing).
            (void)copyImages(&context->frame, context->view().selectedPaths(), context->windows);
        },
        kBrowser);
    commands.handle(
        MoveImage,
        [context] {
            // The selection is read inside the deferred work, so it is the one current when the
            // work runs.
            context->whenIdle(
                [context] {
                    context->follow(moveImages(&context->frame, context->view().selectedPaths(),
                                               context->windows));
                },
                true);
        },
        kBrowser);
    commands.handle(
        DeleteImage,
        [context] {
            context->whenIdle(
                [context] {
                    context->follow(deleteImages(&context->frame, context->app.settings(),
                                                 context->view().selectedPaths(),
                                                 context->windows));
                },
                true);
        },
        kBrowser);
    commands.handle(
        PrefixImages,
        [context] {
            context->whenIdle(
                [context] {
                    context->follow(prefixImages(&context->frame, context->view().selectedPaths(),
                                                 context->windows));
                },
                true);
        },
        kBrowser);
    commands.handle(GraphicEditor, [context] {
        (void)editGraphicEditorSetting(&context->frame, context->app.settings(), context->windows);
    });
    commands.handle(RecycleBin, [context] {
        (void)editRecycleFolderSetting(&context->frame, context->app.settings(), context->windows);
    });
}

// Each lambda copies the hooks but holds settings by reference, so settings must outlive the
// returned commands.
ViewerFileCommands viewerFileCommands(platform::SettingsStore& settings, ImageFileWindows windows) {
    using Kind = ImageFileOutcome::Kind;
    ViewerFileCommands commands;
    commands.edit = [&settings, windows](QWidget* parent, const std::string& path) {
        const ImageFileChanges changes = editImage(parent, settings, path, windows);
        // Edit reports Changed only when the editor started, so the viewer marks the file as
        // changed.
        return ImageFileOutcome{changes.editorStarted ? Kind::Changed : Kind::Nothing, {}};
    };
    commands.rename = [windows](QWidget* parent, const std::string& path) {
        const ImageFileChanges changes = renameImage(parent, path, windows);
        if (changes.renamed.empty()) return ImageFileOutcome{};
        // One file in, so the first renamed pair carries the new path.
        return ImageFileOutcome{Kind::Renamed, changes.renamed.front().second};
    };
    commands.information = [windows](QWidget* parent, const std::string& path) {
        // Only the picture's full size is wanted: the smallest decode gives it.
        platform::DecodeOptions options;
        // Whatever the source size, the decoder is asked for 1 x 1, and the full size is still
        // read from sourceSize.
        options.atLeast = [](platform::PixelSize) { return platform::PixelSize{1, 1}; };
        const platform::DecodeResult probe = platform::decodeImageFile(path, options);
        const platform::PixelSize size = probe ? probe.decoded->sourceSize : platform::PixelSize{};
        showImageInformation(parent, path, size.width, size.height, windows);
        return ImageFileOutcome{};
    };
    commands.copy = [windows](QWidget* parent, const std::string& path) {
        // A copy leaves the viewed file where it is, so the viewer has nothing to follow.
        copyImages(parent, {path}, windows);
        return ImageFileOutcome{};
    };
    commands.move = [windows](QWidget* parent, const std::string& path) {
        const ImageFileChanges changes = moveImages(parent, {path}, windows);
        // Moved only when this very path left its folder; a move into the same folder lists
        // nothing removed and gives Nothing.
        const bool left = std::find(changes.removed.begin(), changes.removed.end(), path) !=
                          changes.removed.end();
        return ImageFileOutcome{left ? Kind::Moved : Kind::Nothing, {}};
    };
    commands.remove = [&settings, windows](QWidget* parent, const std::string& path) {
        // The viewer asks its own delete question before this runs, hence the variant that does
        // not ask again.
        const ImageFileChanges changes = deleteImagesAsked(parent, settings, {path}, windows);
        return ImageFileOutcome{changes.removed.empty() ? Kind::Nothing : Kind::Deleted, {}};
    };
    return commands;
}

} // namespace quillet
