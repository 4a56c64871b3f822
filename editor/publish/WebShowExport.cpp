#include "editor/publish/WebShowExport.h"

#include "editor/app/AppSettingsNames.h"
#include "editor/app/CQuilletApp.h"
#include "editor/publish/CWebShowGenerator.h"
#include "editor/publish/PublishFiles.h"
#include "editor/publish/WebText.h"
#include "editor/res/Strings.h"
#include "platform/ini/SettingsStore.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <filesystem>

namespace quillet {

WebTemplateFolders webTemplateFolders(const CQuilletApp& app) {
    return {platform::joinPath(userDataFolder(), "web_template"),
            platform::joinPath(app.dataFolder(), "web_template")};
}

std::string frameWidthRangeMessage() {
    return textWith(kIntegerOutOfRange,
                    {std::to_string(kMinFrameWidth), std::to_string(kMaxFrameWidth)});
}

WebShowExportResult exportWebShow(const WebShowExportRequest& request,
                                  platform::SettingsStore& store, platform::Prompter& prompter) {
    WebShowExportResult result;
    const WebShowSettings& settings = request.settings;

    // Project Folder.
    if (!isExistingFolder(settings.folder)) {
        prompter.showMessage(text(kWebFolderNotGiven), platform::MessageKind::Warning);
        return result;
    }

    // Copying Files.
    const std::string imageFolder = platform::joinPath(settings.folder, kWebImageFolder);
    std::error_code ec;
    std::filesystem::create_directory(platform::toFsPath(imageFolder), ec);
    const WebCopyRunResult copyRun =
        runWebCopy(request.webImageList, imageFolder, request.mode, request.correctNames, prompter);
    if (copyRun.copies.empty()) {
        prompter.showMessage(
            text(request.mode == WebCopyMode::Copy ? kWebImagesNotCopied : kWebFolderHasNoImages),
            platform::MessageKind::Warning);
        return result;
    }

    // Back Link and Picture Frame Properties.
    if (settings.home.empty()) {
        prompter.showMessage(text(kWebBackLinkNotGiven), platform::MessageKind::Warning);
        return result;
    }
    if (settings.frameWidth < kMinFrameWidth || settings.frameWidth > kMaxFrameWidth) {
        prompter.showMessage(frameWidthRangeMessage(), platform::MessageKind::Warning);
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
    inputs.frameWidth =
        std::to_string(store.readInt(kWebShowSection, "FRAMEWIDTH", settings.frameWidth));
    inputs.frameColour = colourText(settings.frameColour);
    inputs.backLink = settings.home;

    CWebShowGenerator generator(prompter);
    result.generated = generator.generate(result.exportedList, inputs);
    if (result.generated && isExistingFile(generator.indexPagePath()))
        result.indexPage = generator.indexPagePath();
    return result;
}

} // namespace quillet
