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

namespace tessel {

bool operatingSystemRefused(std::string_view operatingSystemName) {
    const std::string name = platform::toUpperForCompare(operatingSystemName);
    if (name.find("WINDOWS") == std::string::npos) return false;
    for (const char* marker : {" 95", " 98", " ME"})
        if (name.find(marker) != std::string::npos) return true;
    return false;
}

CSkinBuilder::CSkinBuilder(CSkinProject& project, platform::Prompter& prompter, BuildEnvironment environment)
    : project_(project), prompter_(prompter), environment_(std::move(environment)) {
    if (!environment_.operatingSystemText) environment_.operatingSystemText = [] { return platform::operatingSystemText(); };
    if (!environment_.localTime) environment_.localTime = currentLocalTime;
}

std::filesystem::path CSkinBuilder::libraryPath() const {
    return platform::toFsPath(platform::joinPath(project_.folder, kLibraryName));
}

void CSkinBuilder::error(const std::string& text) { prompter_.showMessage(text, platform::MessageKind::Error); }

bool CSkinBuilder::save(std::string* error) {
    return project_.save(error) && writePlayerConfig(project_, environment_.localTime(), error);
}

bool CSkinBuilder::fileExists(const std::string& reference) const {
    std::error_code ec;
    return !reference.empty() && std::filesystem::is_regular_file(platform::toFsPath(project_.resolve(reference)), ec);
}

bool CSkinBuilder::validate() {
    std::error_code ec;
    if (project_.folder.empty() || !std::filesystem::is_directory(platform::toFsPath(project_.folder), ec)) {
        error(std::string(text(kProjectFolderMissing)));
        return false;
    }
    if (!fileExists(project_.backgroundFile)) {
        error(std::string(text(kBackgroundMissing)));
        return false;
    }
    for (const CSkinButton& button : project_.buttons) {
        if (button.design <= 0) continue;
        if (!fileExists(button.idleImage) || !fileExists(button.overImage) || !fileExists(button.downImage)) {
            error(textWith(kButtonImagesMissing, button.section));
            return false;
        }
    }
    if (!fileExists(project_.sliderBackgroundFile) || !fileExists(project_.sliderButtonFile)) {
        error(std::string(text(kVolumeBarImagesMissing)));
        return false;
    }
    return true;
}

bool CSkinBuilder::writeResource(std::string_view type, std::string_view name, std::string bytes) {
    std::string why;
    auto update = platform::pe::ResourceUpdate::begin(libraryPath(), &why);
    if (!update) {
        error(textWith(kLibraryUnreadable, why));
        return false;
    }
    // A resource that cannot be added fails the build; the Windows program went on to report
    // success.
    if (!update->add(type, name, kResourceLanguage, std::move(bytes))) {
        error(std::string(text(kResourceCannotBeAdded)));
        return false;
    }
    if (!update->commit(&why)) {
        error(std::string(text(kResourcesCannotBeIntegrated)) + "\n" + why);
        return false;
    }
    return true;
}

bool CSkinBuilder::writeFileResource(std::string_view type, std::string_view name, const std::string& reference) {
    const std::string path = project_.resolve(reference);
    auto bytes = platform::readWholeFile(platform::toFsPath(path));
    if (!bytes) {
        error(textWith(kImageUnreadable, path.empty() ? std::string(name) : path));
        return false;
    }
    return writeResource(type, name, std::move(*bytes));
}

bool CSkinBuilder::build(bool suppressSuccessMessage) {
    // 1. Save the project and the player configuration.
    project_.compiled = false;
    std::string why;
    std::error_code ec;
    const bool folderExists = !project_.folder.empty() &&
                              std::filesystem::is_directory(platform::toFsPath(project_.folder), ec);
    if (!save(&why) && folderExists) {
        error("Error:\n" + why);
        return false;
    }
    // 2. The resource functions were missing on the old Windows family only.
    if (operatingSystemRefused(environment_.operatingSystemText())) {
        error(std::string(text(kNeedsWindowsNt)));
        return false;
    }
    // 3. Validation, before the library is touched.
    if (!validate()) return false;

    // 4. A fresh copy of the template library.
    const auto templateLibrary = environment_.compilerFolder / kTemplateLibraryName;
    if (!platform::copyFileAtomically(templateLibrary, libraryPath())) {
        error(textWith(kTemplateLibraryMissing, templateLibrary.string()));
        return false;
    }

    bool success = true;
    // 5. The configuration as text.
    const auto config = platform::readWholeFile(platform::toFsPath(platform::joinPath(project_.folder, kPlayerConfigFileName)), &why);
    if (config) success &= writeResource(kTextType, kPlayerConfigName, padToResourceSize(*config));
    else {
        error("Error:\n" + why);
        success = false;
    }
    // 6. The background.
    success &= writeFileResource(kImageType, kBackgroundName, project_.backgroundFile);
    // 7. Buttons with own images; built-in ones keep the template's images.
    for (const CSkinButton& button : project_.buttons) {
        if (button.design != 1) continue;
        const ResourceRow* row = buttonResourceRow(button.resourceId);
        if (!row) continue;
        bool written = writeFileResource(row->type, row->names[0], button.idleImage);
        written &= writeFileResource(row->type, row->names[1], button.overImage);
        written &= writeFileResource(row->type, row->names[2], button.downImage);
        if (!written) {
            success = false;
            break;
        }
    }
    // 8. The volume bar.
    success &= writeFileResource(kImageType, kSliderBackgroundName, project_.sliderBackgroundFile);
    success &= writeFileResource(kImageType, kSliderButtonName, project_.sliderButtonFile);
    // 9. The user's logo.
    if (project_.logoType == 2) success &= writeFileResource(kImageType, kLogoName, project_.logoFile);

    // 10. The result.
    project_.compiled = success;
    if (!success) error(std::string(text(kNotAllResourcesCompiled)));
    else if (!suppressSuccessMessage) prompter_.showMessage(text(kCompiledSuccessfully));
    return success;
}

} // namespace tessel
