/*
 * Builds a skin into its resource library. build saves the project and PlayerConfig.ini, refuses
 * the old Windows family, validates the project's files, and opens the template library as one
 * ResourceUpdate. It then plans a list of steps (the configuration bytes, background, own-image
 * buttons, volume bar, logo), writes each step through writeStep, and commits the update only when
 * every step succeeded. Every check reports through error(), which collects messages in errors_;
 * failure() turns them into one Result. imageBytes_ counts image bytes across the whole build
 * against the environment's limit.
 */
#include "skinc/build/CSkinBuilder.h"

#include "skinc/build/PlayerConfig.h"
#include "skinc/build/ResourceTable.h"
#include "skinc/res/Strings.h"

#include "platform/file/AtomicFile.h"
#include "platform/pe/ResourceUpdate.h"
#include "platform/system/OsInfo.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <system_error>
#include <vector>

namespace tessel {

// A name is refused only when it contains WINDOWS and one of the markers, compared in upper case:
// "Microsoft Windows 98" gives true, "Windows XP" and "Linux" give false. The leading space in
// each marker keeps digits inside longer numbers, such as build numbers, from matching.
bool operatingSystemRefused(std::string_view operatingSystemName) {
    const std::string name = platform::toUpperForCompare(operatingSystemName);
    if (name.find("WINDOWS") == std::string::npos) return false;
    for (const char* marker : {" 95", " 98", " ME"})
        if (name.find(marker) != std::string::npos) return true;
    return false;
}

// Empty hooks are filled here, so save and build can call operatingSystemText and localTime
// without checking them.
CSkinBuilder::CSkinBuilder(CSkinProject& project, BuildEnvironment environment)
    : project_(project), environment_(std::move(environment)) {
    if (!environment_.operatingSystemText)
        environment_.operatingSystemText = [] { return platform::operatingSystemText(); };
    if (!environment_.localTime) environment_.localTime = currentLocalTime;
}

std::filesystem::path CSkinBuilder::libraryPath() const {
    return platform::toFsPath(platform::joinPath(project_.folder, kLibraryName));
}

void CSkinBuilder::error(std::string text) {
    errors_.push_back(std::move(text));
}

// With messages "A" and "B" the text is "A\n\nB". errors_ is left as it is; build clears it when
// it starts.
platform::Result CSkinBuilder::failure() {
    // One message box shows them all, each as a paragraph of its own.
    std::string joined;
    for (const std::string& message : errors_)
        joined += (joined.empty() ? "" : "\n\n") + message;
    return platform::Result::failure(std::move(joined));
}

// A cancelled outcome is neither failed nor ok, so nothing is shown for it.
void reportBuild(const platform::Result& outcome, platform::Prompter& prompter,
                 bool successMessage) {
    if (outcome.failed())
        prompter.showMessage(outcome.message(), platform::MessageKind::Error);
    else if (outcome.ok() && successMessage)
        prompter.showMessage(text(kCompiledSuccessfully));
}

// PlayerConfig.ini is written only after the project file was saved; the first failing Result is
// returned as it is.
platform::Result CSkinBuilder::save() {
    if (platform::Result saved = project_.save(); !saved) return saved;
    return writePlayerConfig(project_, environment_.localTime());
}

// An empty reference counts as missing, and a filesystem error while checking gives false instead
// of throwing, because of the error_code overload.
bool CSkinBuilder::fileExists(const std::string& reference) const {
    std::error_code ec;
    return !reference.empty() &&
           std::filesystem::is_regular_file(platform::toFsPath(project_.resolve(reference)), ec);
}

// Stops at the first missing file, so a user sees one validation message at a time. Buttons with
// design 0 or less need no images; every other design needs all three.
bool CSkinBuilder::validate() {
    std::error_code ec;
    if (project_.folder.empty() ||
        !std::filesystem::is_directory(platform::toFsPath(project_.folder), ec)) {
        error(std::string(text(kProjectFolderMissing)));
        return false;
    }
    if (!fileExists(project_.backgroundFile)) {
        error(std::string(text(kBackgroundMissing)));
        return false;
    }
    for (const CSkinButton& button : project_.buttons) {
        if (button.design <= 0) continue;
        if (!fileExists(button.idleImage) || !fileExists(button.overImage) ||
            !fileExists(button.downImage)) {
            error(textWith(kButtonImagesMissing, button.section));
            return false;
        }
    }
    if (!fileExists(project_.sliderBackgroundFile) || !fileExists(project_.sliderButtonFile)) {
        error(std::string(text(kVolumeBarImagesMissing)));
        return false;
    }
    // The user's logo is checked with the others, before anything is built.
    if (project_.logoType == 2 && !fileExists(project_.logoFile)) {
        error(std::string(text(kLogoImageMissing)));
        return false;
    }
    return true;
}

// Bytes given with the step are written as they are and do not count toward imageBytes_. A file is
// measured against the remaining budget, largestImageBytes minus imageBytes_; that difference
// cannot wrap, because imageBytes_ only grows by amounts that fit. With a 1 GiB limit and 900 MiB
// taken, a 200 MiB file is refused.
bool CSkinBuilder::writeStep(platform::pe::ResourceUpdate& update, const Step& step) {
    std::string bytes;
    if (step.bytes) {
        bytes = *step.bytes;
    } else {
        // The size first: a huge file is refused before a byte of it is read.
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(platform::toFsPath(step.file), ec);
        if (!ec && size > environment_.largestImageBytes - imageBytes_) {
            error(textWith(kImageTooLarge, step.file));
            return false;
        }
        auto read = platform::readWholeFile(platform::toFsPath(step.file));
        // A failed size query is also reported here as unreadable; a step without a file is named
        // by its resource name.
        if (ec || !read) {
            error(
                textWith(kImageUnreadable, step.file.empty() ? std::string(step.name) : step.file));
            return false;
        }
        if (read->size() > environment_.largestImageBytes - imageBytes_) { // grew since
            error(textWith(kImageTooLarge, step.file));
            return false;
        }
        imageBytes_ += read->size();
        bytes = std::move(*read);
    }
    // A resource that cannot be added fails the build; the Windows program went on to report
    // success.
    if (!update.add(step.type, step.name, kResourceLanguage, std::move(bytes))) {
        error(std::string(text(kResourceCannotBeAdded)));
        return false;
    }
    return true;
}

platform::Result CSkinBuilder::build(const BuildControl& control) {
    // Both are reset so that a second build on the same builder starts from no messages and an
    // empty image budget.
    errors_.clear();
    imageBytes_ = 0;
    // 1. Save the project and the player configuration.
    project_.compiled = false;
    std::string why;
    std::error_code ec;
    const bool folderExists =
        !project_.folder.empty() &&
        std::filesystem::is_directory(platform::toFsPath(project_.folder), ec);
    // A failed save stops the build only when the folder exists; without a folder, validate
    // reports the missing folder instead.
    if (const platform::Result saved = save(); !saved && folderExists) {
        error(textWith(kErrorWithReason, saved.message()));
        return failure();
    }
    // 2. The resource functions were missing on the old Windows family only.
    if (operatingSystemRefused(environment_.operatingSystemText())) {
        error(std::string(text(kNeedsWindowsNt)));
        return failure();
    }
    // 3. Validation, before anything is built.
    if (!validate()) return failure();

    // 4. The template library, read once; every resource goes into this one update.
    const auto templateLibrary = environment_.compilerFolder / kTemplateLibraryName;
    if (!std::filesystem::is_regular_file(templateLibrary, ec)) {
        error(textWith(kTemplateLibraryMissing, templateLibrary.string()));
        return failure();
    }
    // The update holds every resource in memory until commitAs; failing to open it adds two
    // messages.
    auto update = platform::pe::ResourceUpdate::begin(templateLibrary, &why);
    if (!update) {
        error(textWith(kLibraryUnreadable, why));
        error(std::string(text(kNotAllResourcesCompiled)));
        return failure();
    }

    // 5.-9. What goes in, in the order of the table: the configuration as text, the background,
    // the buttons with own images (built-in ones keep the template's), the volume bar, the logo.
    std::vector<Step> steps;
    // Runs parallel to steps: entry i belongs to steps[i].
    std::vector<int> buttonOfStep; // the button's place in the table, -1 for other steps
    auto plan = [&](std::string_view type, std::string_view name, const std::string& reference,
                    int button = -1) {
        steps.push_back({type, name, project_.resolve(reference), std::nullopt});
        buttonOfStep.push_back(button);
    };
    const std::string configPath = platform::joinPath(project_.folder, kPlayerConfigFileName);
    const auto config = platform::readWholeFile(platform::toFsPath(configPath), &why);
    // An unreadable configuration still lets the image steps run, so their messages are collected
    // too, but success stays false and the library is not replaced.
    bool success = config.has_value();
    if (config) {
        steps.push_back({kTextType, kPlayerConfigName, configPath, padToResourceSize(*config)});
        buttonOfStep.push_back(-1);
    } else {
        error(textWith(kErrorWithReason, why));
    }
    plan(kImageType, kBackgroundName, project_.backgroundFile);
    for (std::size_t i = 0; i < project_.buttons.size(); ++i) {
        const CSkinButton& button = project_.buttons[i];
        // Only design 1 buttons with a known resource row get steps, three each: idle, over and
        // down under the row's three names.
        if (button.design != 1) continue;
        const ResourceRow* row = buttonResourceRow(button.resourceId);
        if (!row) continue;
        const int place = static_cast<int>(i);
        plan(row->type, row->names[0], button.idleImage, place);
        plan(row->type, row->names[1], button.overImage, place);
        plan(row->type, row->names[2], button.downImage, place);
    }
    plan(kImageType, kSliderBackgroundName, project_.sliderBackgroundFile);
    plan(kImageType, kSliderButtonName, project_.sliderButtonFile);
    if (project_.logoType == 2) plan(kImageType, kLogoName, project_.logoFile);

    // One config, background, one button and two volume bar images make 7 steps and a total of 8:
    // steps report 0 to 6, the commit 7, and the end 8.
    const int total = static_cast<int>(steps.size()) + 1; // and the library itself
    const std::string library = libraryPath().string();
    auto report = [&](int done, const std::string& file) {
        if (control.progress) control.progress({done, total, file});
    };
    auto stopAsked = [&] { return control.stop.stop_requested(); };

    // A button whose images cannot all be written ends the buttons: later ones are not written.
    int failedButton = -1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (stopAsked()) return platform::Result::cancelled();
        report(static_cast<int>(i), steps[i].file);
        const int button = buttonOfStep[i];
        // Later buttons are skipped, but the failing button's remaining images and the steps after
        // the buttons are still tried, so their messages appear too.
        if (button >= 0 && failedButton >= 0 && button > failedButton) continue;
        if (!writeStep(*update, steps[i])) {
            success = false;
            if (button >= 0 && failedButton < 0) failedButton = button;
        }
    }

    // 10. The library is replaced only by a build in which every write succeeded.
    if (success) {
        // A stop asked after the last step still prevents the library from being written.
        if (stopAsked()) return platform::Result::cancelled();
        report(total - 1, library);
        if (!update->commitAs(libraryPath(), &why)) {
            error(std::string(text(kResourcesCannotBeIntegrated)) + "\n" + why);
            success = false;
        }
    }
    if (success) report(total, library);

    // The flag becomes true only after the library was committed.
    project_.compiled = success;
    if (success) return platform::Result::success();
    error(std::string(text(kNotAllResourcesCompiled)));
    return failure();
}

} // namespace tessel
