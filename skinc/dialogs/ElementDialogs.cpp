/*
 * Moves element data between the project and the dialogs. Open functions copy fields, with file
 * references resolved to full paths; pick functions fill corners from the position picker; ok
 * functions decide whether OK may close; store functions write the data back and set the project's
 * modified flag. Every stored file reference passes through storeReference. The speaker pair
 * shares one design and one position, taken from the off button and written to both.
 */
#include "skinc/dialogs/ElementDialogs.h"

#include "skinc/res/Strings.h"

#include "platform/text/Paths.h"
#include "platform/text/Text.h"

namespace tessel {
namespace {

// A reference whose full path did not change stays as it was written (also a hand-written
// path outside the folder); a newly chosen file goes through the project's file rule.
void storeReference(const CSkinProject& project, std::string& reference,
                    const std::string& fullPath, platform::Prompter& prompter) {
    // Comparing against the resolved reference means a reference the dialog showed but the user
    // left alone is neither copied nor rewritten.
    if (fullPath == project.resolve(reference)) return;
    // An emptied field removes the reference.
    if (fullPath.empty()) {
        reference.clear();
        return;
    }
    if (const auto accepted = project.acceptFile(fullPath)) {
        reference = *accepted;
        return;
    }
    // When the project refuses the file, the reference keeps its old value and only the message is
    // shown.
    prompter.showMessage(textWith(kFileCannotBeCopied, fullPath), platform::MessageKind::Error);
}

// An existing file beside the stem whose name ends in the suffix, found without regard to case.
std::string siblingFile(const std::string& stem, std::string_view suffix) {
    // For stem "/skins/Star" and suffix "_d.bmp" this looks up "/skins/Star_d.bmp" in any case; a
    // result that is not an existing file gives an empty string.
    const std::string found = platform::resolveCaseInsensitively(stem + std::string(suffix));
    return platform::isExistingFile(found) ? found : std::string();
}

} // namespace

bool chooseImage(ImageRole role, std::string& field, const std::string& chosenPath,
                 platform::Prompter& prompter, const ImageMeasure& measure) {
    // A refusal with an empty message, such as an unreadable file, returns false without showing
    // anything.
    const ImageCheck check = checkImageFile(role, chosenPath, measure);
    if (!check.accepted) {
        if (!check.message.empty())
            prompter.showMessage(check.message, platform::MessageKind::Error);
        return false;
    }
    field = chosenPath;
    return true;
}

BackgroundData openBackground(const CSkinProject& project) {
    return {project.resolve(project.backgroundFile)};
}

bool backgroundOk(const BackgroundData& data, platform::Prompter& prompter) {
    // Only an empty path is refused; whether the file exists is not checked here.
    if (!data.file.empty()) return true;
    prompter.showMessage(text(kSpecifyImageFirst), platform::MessageKind::Warning);
    return false;
}

void storeBackground(const BackgroundData& data, CSkinProject& project,
                     platform::Prompter& prompter) {
    storeReference(project, project.backgroundFile, data.file, prompter);
    project.modified = true;
}

CanvasData openCanvas(const CSkinProject& project) {
    return {project.canvas};
}

void pickCanvasLeftTop(CanvasData& data, SkinPoint picked) {
    data.distances.x1 = picked.x;
    data.distances.y1 = picked.y;
}

void pickCanvasRightBottom(CanvasData& data, SkinPoint picked) {
    // Right and bottom distances are kept positive: a pick at x = -40 sets x2 to 40, while a pick
    // at x = 200 leaves x2 unchanged.
    if (picked.x < 0) data.distances.x2 = -picked.x;
    if (picked.y < 0) data.distances.y2 = -picked.y;
}

void storeCanvas(const CanvasData& data, CSkinProject& project) {
    project.canvas = data.distances;
    project.modified = true;
}

AreaData openStatusBar(const CSkinProject& project) {
    return {project.statusBarOn, project.statusBar};
}

AreaData openInfoArea(const CSkinProject& project) {
    return {project.infoAreaOn, project.infoArea};
}

void pickAreaLeftTop(AreaData& data, SkinPoint picked) {
    data.rect.x1 = picked.x;
    data.rect.y1 = picked.y;
}

void pickAreaRightBottom(AreaData& data, SkinPoint picked) {
    // Unlike the canvas, the area keeps the picked coordinates with their sign, so a negative
    // right edge stays counted from the right.
    data.rect.x2 = picked.x;
    data.rect.y2 = picked.y;
}

int statusBarWidth(const SkinRect& rect) {
    int width = rect.x2 - rect.x1;
    // A left edge from the left and a right edge from the right are both measured inside the
    // window, so picker::kWidth is added: x1 = 10, x2 = -20 gives kWidth - 30.
    if (rect.x1 >= 0 && rect.x2 < 0) width += picker::kWidth;
    return width;
}

bool statusBarOk(const AreaData& data, platform::Prompter& prompter) {
    if (!data.on) return true;
    const int width = statusBarWidth(data.rect);
    // A left edge counted from the right with a right edge counted from the left, or a right edge
    // left of the left one, counts as crossed edges.
    if ((data.rect.x1 < 0 && data.rect.x2 >= 0) || width < 0) {
        prompter.showMessage(text(kStatusBarCrossedEdges), platform::MessageKind::Error);
        return false;
    }
    if (width < 50) {
        prompter.showMessage(text(kStatusBarBelow50), platform::MessageKind::Error);
        return false;
    }
    if (width < 100) prompter.showMessage(text(kStatusBarBelow100), platform::MessageKind::Warning);
    return true;
}

void storeStatusBar(const AreaData& data, CSkinProject& project) {
    project.statusBarOn = data.on;
    project.statusBar = data.rect;
    project.modified = true;
}

void storeInfoArea(const AreaData& data, CSkinProject& project) {
    project.infoAreaOn = data.on;
    project.infoArea = data.rect;
    project.modified = true;
}

ButtonData openButton(const CSkinProject& project, std::size_t index) {
    const CSkinButton& b = project.buttons.at(index);
    return {b.left, b.top, project.resolve(b.idleImage), project.resolve(b.overImage),
            project.resolve(b.downImage)};
}

void completeButtonNames(ButtonData& data) {
    const std::string name = platform::fileNamePart(data.idle);
    // Searching the upper-cased name finds "_i.bmp" in any case; starting at 1 skips a name that
    // begins with it, and the first occurrence marks the end of the stem.
    const auto at = platform::toUpperForCompare(name).find("_I.BMP", 1);
    if (at == std::string::npos) return;
    const std::string folder = platform::folderPart(data.idle);
    // For "/skins/Star_I.BMP" the stem is "/skins/Star"; a bare name keeps no folder part.
    const std::string stem =
        folder.empty() ? name.substr(0, at) : platform::joinPath(folder, name.substr(0, at));
    if (data.down.empty()) data.down = siblingFile(stem, "_d.bmp");
    if (data.over.empty()) data.over = siblingFile(stem, "_f.bmp");
}

void storeButton(const ButtonData& data, CSkinProject& project, std::size_t index,
                 platform::Prompter& prompter) {
    CSkinButton& b = project.buttons.at(index);
    b.design = 1;
    b.left = data.left;
    b.top = data.top;
    storeReference(project, b.idleImage, data.idle, prompter);
    storeReference(project, b.overImage, data.over, prompter);
    storeReference(project, b.downImage, data.down, prompter);
    project.modified = true;
}

SpeakerData openSpeakers(const CSkinProject& project) {
    // The pair's design and position are read from the off button alone.
    const CSkinButton& off = project.buttons[kSpeakerOffButton];
    return {off.design, off.left, off.top, openButton(project, kSpeakerOffButton),
            openButton(project, kSpeakerOnButton)};
}

ButtonData speakerButton(const SpeakerData& data, bool speakerOn) {
    // The shown position is always the shared one, not the chosen button's own.
    ButtonData button = speakerOn ? data.on : data.off;
    button.left = data.left;
    button.top = data.top;
    return button;
}

void takeSpeakerButton(SpeakerData& data, bool speakerOn, const ButtonData& button) {
    (speakerOn ? data.on : data.off) = button;
    // The edited button's position becomes the shared one, so storing moves both buttons.
    data.left = button.left;
    data.top = button.top;
    data.design = 1;
}

void storeSpeakers(const SpeakerData& data, CSkinProject& project, platform::Prompter& prompter) {
    // Both buttons get the same design and position; each keeps its own three image references.
    for (const bool speakerOn : {false, true}) {
        const std::size_t index = speakerOn ? kSpeakerOnButton : kSpeakerOffButton;
        const ButtonData& images = speakerOn ? data.on : data.off;
        CSkinButton& b = project.buttons[index];
        b.design = data.design;
        b.left = data.left;
        b.top = data.top;
        storeReference(project, b.idleImage, images.idle, prompter);
        storeReference(project, b.overImage, images.over, prompter);
        storeReference(project, b.downImage, images.down, prompter);
    }
    project.modified = true;
}

VolumeBarData openVolumeBar(const CSkinProject& project) {
    return {project.sliderLeft, project.sliderTop, project.resolve(project.sliderBackgroundFile),
            project.resolve(project.sliderButtonFile)};
}

void storeVolumeBar(const VolumeBarData& data, CSkinProject& project,
                    platform::Prompter& prompter) {
    project.sliderLeft = data.left;
    project.sliderTop = data.top;
    storeReference(project, project.sliderBackgroundFile, data.background, prompter);
    storeReference(project, project.sliderButtonFile, data.slide, prompter);
    project.modified = true;
}

LogoData openLogo(const CSkinProject& project) {
    LogoData data{project.logoType, project.resolve(project.logoFile), project.logoLeft,
                  project.logoTop, project.logoCentered};
    if (data.type == kUserLogo && data.file.empty()) data.type = kNoLogo;
    return data;
}

bool chooseLogo(LogoData& data, const std::string& chosenPath, platform::Prompter& prompter,
                const ImageMeasure& measure) {
    if (!chooseImage(ImageRole::Logo, data.file, chosenPath, prompter, measure)) return false;
    // A refused file returns before this, leaving the type as it was.
    data.type = kUserLogo;
    return true;
}

bool logoPreviewed(platform::PixelSize size) {
    const auto& limit = imageRule(ImageRole::Logo).maximum;
    // Zero or negative sizes are not previewed; beyond that there is no lower limit, unlike the 16
    // x 16 minimum the choose check applies.
    return size.width > 0 && size.height > 0 && size.width <= limit.width &&
           size.height <= limit.height;
}

void storeLogo(const LogoData& data, CSkinProject& project, platform::Prompter& prompter) {
    project.logoType = data.type;
    project.logoLeft = data.left;
    project.logoTop = data.top;
    project.logoCentered = data.centered;
    storeReference(project, project.logoFile, data.file, prompter);
    project.modified = true;
}

} // namespace tessel
