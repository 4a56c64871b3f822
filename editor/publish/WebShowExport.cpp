/*
 * Runs the web show export without any window, and refuses before anything changes. The web
 * project folder is checked first, then checkWebShowExport. Only after both does it create the
 * image folder and run the copy. Only after a copy that leaves enough images does it store the
 * settings, rewrite the image list from the copies and hand everything to CWebShowGenerator.
 * Progress is shared across the run: the copy gets one part of the WorkControl, and the generator
 * gets a part that ends at the same total.
 */
#include "editor/publish/WebShowExport.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/files/ProgramPlaces.h"
#include "editor/files/UserFolders.h"
#include "editor/publish/CWebShowGenerator.h"
#include "editor/publish/PublishFiles.h"
#include "editor/publish/WebText.h"
#include "editor/res/Strings.h"
#include "platform/ini/SettingsStore.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <filesystem>

namespace quillet {

WebTemplateFolders webTemplateFolders(const ProgramPlaces& app) {
    return {platform::joinPath(userDataFolder(), "web_template"),
            platform::joinPath(app.dataFolder(), "web_template")};
}

std::string frameWidthRangeMessage() {
    return textWith(kIntegerOutOfRange,
                    {std::to_string(kMinFrameWidth), std::to_string(kMaxFrameWidth)});
}

// Checks run in a fixed order and the first refusal wins. An empty back link is reported before a
// bad frame width, and both before the image count. The count is only planned here, so nothing on
// disk is touched.
platform::Result checkWebShowExport(const WebShowExportRequest& request) {
    const WebShowSettings& settings = request.settings;
    if (settings.home.empty())
        return platform::Result::failure(std::string(text(kWebBackLinkNotGiven)));
    if (settings.frameWidth < kMinFrameWidth || settings.frameWidth > kMaxFrameWidth)
        return platform::Result::failure(frameWidthRangeMessage());
    // The planned count uses the same image folder, mode and name correction that exportWebShow
    // later passes to runWebCopy.
    const std::size_t images = plannedWebCopyCount(
        request.webImageList, platform::joinPath(settings.folder, kWebImageFolder), request.mode,
        request.correctNames);
    if (images == 0)
        return platform::Result::failure(std::string(
            text(request.mode == WebCopyMode::Copy ? kWebImagesNotCopied : kWebFolderHasNoImages)));
    // A count of zero was already refused above with its own message, so this message is only for
    // counts between one and the minimum.
    if (images < kWebShowMinimumImages)
        return platform::Result::failure(tooFewWebImagesMessage(images));
    return platform::Result::success();
}

WebShowExportResult exportWebShow(const WebShowExportRequest& request,
                                  platform::SettingsStore& store, platform::Prompter& prompter,
                                  const platform::WorkControl& work) {
    WebShowExportResult result;
    const std::size_t listSize = request.webImageList.size();
    const WebShowSettings& settings = request.settings;

    // Project Folder.
    if (!isExistingFolder(settings.folder)) {
        result.outcome = platform::Result::failure(std::string(text(kWebFolderNotGiven)));
        return result;
    }

    // Everything else that can refuse, before a file is copied or a value stored.
    if (platform::Result ready = checkWebShowExport(request); !ready) {
        result.outcome = std::move(ready);
        return result;
    }

    // Copying Files.
    const std::string imageFolder = platform::joinPath(settings.folder, kWebImageFolder);
    std::error_code ec;
    // The error code is not read. An existing folder is not an error here, and a folder that
    // cannot be made shows up as copies that fail in runWebCopy.
    std::filesystem::create_directory(platform::toFsPath(imageFolder), ec);
    const WebCopyRunResult copyRun =
        runWebCopy(request.webImageList, imageFolder, request.mode, request.correctNames, prompter,
                   work.part(0, 2 * listSize));
    if (copyRun.stopped) {
        result.stopped = true;
        result.outcome = platform::Result::cancelled();
        return result;
    }
    // An empty copy list gets the same message that checkWebShowExport gives for a planned count
    // of zero.
    if (copyRun.copies.empty()) {
        result.outcome = platform::Result::failure(std::string(
            text(request.mode == WebCopyMode::Copy ? kWebImagesNotCopied : kWebFolderHasNoImages)));
        return result;
    }
    // A Cancel to the copy's question can leave too few; nothing is stored then either.
    if (copyRun.copies.size() < kWebShowMinimumImages) {
        result.outcome = platform::Result::failure(tooFewWebImagesMessage(copyRun.copies.size()));
        return result;
    }

    // Finish.
    writeWebShowSettings(store, settings);
    result.finished = true;
    result.exportedList = rewriteWebImageList(request.webImageList, copyRun.copies);

    WebShowInputs inputs;
    inputs.templates = request.templates;
    inputs.projectFolder = settings.folder;
    inputs.showTitle = settings.showTitle;
    inputs.titleImage = settings.titleImage;
    inputs.description = request.description;
    inputs.copyright = settings.copyright;
    inputs.backgroundImage = effectiveBackgroundImage(settings);
    inputs.backgroundColour = colourText(settings.backgroundColour);
    // The width is read back from the store just written, and the request's own value is the
    // fallback when the read finds nothing.
    inputs.frameWidth =
        std::to_string(store.readInt(kWebShowSection, "FRAMEWIDTH", settings.frameWidth));
    inputs.frameColour = colourText(settings.frameColour);
    inputs.backLink = settings.home;
    inputs.pageTemplate = request.pageTemplate;

    CWebShowGenerator generator;
    // The pages are counted against the copy's total, so the bar ends full even when fewer
    // images were copied than listed.
    const std::size_t pages = result.exportedList.size();
    // With 10 images listed and 8 exported, the pages' part is given as 12 to 20. The last page
    // therefore lands on the same total that the copy's part was given.
    result.outcome = generator.generate(result.exportedList, inputs,
                                        work.part(2 * listSize - pages, 2 * listSize));
    result.generated = result.outcome.ok();
    result.stopped = result.outcome.wasCancelled();
    // The failure kind becomes Error only here. Refusals returned earlier keep the Warning
    // default, so the caller can tell a page check from a generator failure.
    result.failureKind = platform::MessageKind::Error;
    // The index page is reported only when generation succeeded and the file is actually on disk.
    if (result.generated && isExistingFile(generator.indexPagePath()))
        result.indexPage = generator.indexPagePath();
    return result;
}

} // namespace quillet
