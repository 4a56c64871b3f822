// quillet-cli webshow SHOW.ini --out DIR: the web show export without windows. The flags take
// the place of the assistant's pages; what they leave out comes from the last export's values.
#include "editor/cli/CliSupport.h"
#include "editor/cli/Commands.h"
#include "editor/cli/ProgressLine.h"
#include "editor/res/Strings.h"

#include "editor/app/CQuilletApp.h"
#include "editor/model/CShowProject.h"
#include "editor/publish/WebImageList.h"
#include "editor/publish/WebShowExport.h"
#include "editor/publish/WebText.h"
#include "platform/ui/Prompter.h"

#include <charconv>
#include <filesystem>
#include <iostream>

namespace quillet::cli {
namespace {

bool takeColour(CliArgs& args, const std::string& name, std::uint32_t& colour) {
    const auto value = args.takeOption(name);
    if (!value) return true;
    if (parseColourText(*value, colour)) return true;
    std::cerr << "quillet-cli: " << textWith(kCliColourWanted, {name, *value}) << '\n';
    return false;
}

} // namespace

// The options below are taken before the positionals and unknown options are checked, so that
// those lists hold only what no branch consumed. Exit code 2 means a usage or option error, 1
// means a failed export, and 0 means an index page was written.
int webshowCommand(CliArgs& args) {
    CQuilletApp app(CQuilletApp::runningProgramPath());
    WebShowExportRequest request;
    WebShowSettings& settings = request.settings;
    // Every field starts from the last export's stored values. Each option below overwrites one
    // field, so an option left out keeps the earlier value.
    settings = readWebShowSettings(app.settings());

    const bool yes = args.takeFlag("--yes");
    // The result is dropped: only --yes reaches the prompter. Taking the flag still removes it
    // from the arguments.
    args.takeFlag("--no");
    if (auto out = args.takeOption("--out")) settings.folder = absolutePath(*out);
    if (auto title = args.takeOption("--title")) settings.showTitle = *title;
    // The description is held back rather than put into settings. After the show opens, an absent
    // or empty value becomes the default description.
    const auto description = args.takeOption("--description");
    if (auto copyright = args.takeOption("--copyright")) settings.copyright = *copyright;
    if (auto home = args.takeOption("--home")) settings.home = *home;
    // An empty value clears the title image; any other value is stored as an absolute path.
    if (auto image = args.takeOption("--title-image"))
        settings.titleImage = image->empty() ? std::string() : absolutePath(*image);
    if (auto image = args.takeOption("--background-image")) {
        settings.backgroundImage = image->empty() ? std::string() : absolutePath(*image);
        // An empty value also switches the background image off, not just its path.
        settings.useBackgroundImage = !image->empty();
    }
    if (!takeColour(args, "--bgcolor", settings.backgroundColour) ||
        !takeColour(args, "--frame-color", settings.frameColour))
        return 2;
    // The whole text must be a number: from_chars leaves `end` short on "12px", reports an error
    // on "" or on a value too big for int, and both cases are refused. No range is checked here.
    if (auto width = args.takeOption("--frame-width")) {
        int value = 0;
        const auto [end, error] =
            std::from_chars(width->data(), width->data() + width->size(), value);
        if (error != std::errc() || end != width->data() + width->size()) {
            std::cerr << "quillet-cli: " << frameWidthRangeMessage() << '\n';
            return 2;
        }
        settings.frameWidth = value;
    }
    if (auto name = args.takeOption("--template")) {
        const auto choice = webShowTemplateFromName(*name);
        if (!choice) {
            std::cerr << "quillet-cli: " << textWith(kCliTemplateWanted, *name) << '\n';
            return 2;
        }
        request.pageTemplate = *choice;
    }
    // By default, names are corrected and images are copied; each flag turns one of these off.
    request.correctNames = !args.takeFlag("--no-correct-names");
    request.mode =
        args.takeFlag("--already-located") ? WebCopyMode::AlreadyLocated : WebCopyMode::Copy;

    const auto files = args.positionals();
    // The folder may come from the last export when --out is absent, so an empty folder is only an
    // error when neither gave one.
    if (files.size() != 1 || !args.unknownOptions().empty() || settings.folder.empty()) {
        std::cerr << text(kCliUsageWebshow) << '\n';
        return 2;
    }

    platform::CommandLinePrompter prompter(yes);
    CShowProject project;
    if (!openShowFile(files[0], prompter, project)) return 1;
    request.webImageList = buildWebImageList(project);
    request.description =
        description && !description->empty() ? *description : std::string(kDefaultShowDescription);
    request.templates = webTemplateFolders(app);

    // Whatever can refuse is checked first: a refused export leaves no folder, copy or value.
    if (const platform::Result ready = checkWebShowExport(request); !ready) {
        prompter.showMessage(ready.message(), platform::MessageKind::Warning);
        return 1;
    }
    // A web project folder that is not there yet is made, as the folder dialog would.
    std::error_code ec;
    // The error_code overload keeps a failure from throwing. Its result is not checked here.
    std::filesystem::create_directories(settings.folder, ec);

    ProgressLine progress(std::string(text(kProgressExporting)));
    PromptAfterProgressLine prompts(progress, prompter);
    const WebShowExportResult result =
        exportWebShow(request, app.settings(), prompts, progress.control());
    // The progress line is finished before any message is shown, so the message does not share its
    // line.
    progress.finish();
    if (result.outcome.failed()) prompter.showMessage(result.outcome.message(), result.failureKind);
    if (!result.generated) return 1;
    if (!result.indexPage.empty()) std::cout << result.indexPage << '\n';
    // Success needs both a generated export and an index page; the page path is the only thing
    // written to stdout.
    return result.indexPage.empty() ? 1 : 0;
}

} // namespace quillet::cli
