/*
 * Holds the skin model in CSkinProject and moves it to and from the project's INI file. load finds
 * that file case-insensitively and reads each section into the fields, with a default per key.
 * save reopens the same file and writes every field back over it. Stored image names are relative
 * to folder, so folder must be set before references are resolved or files accepted. The free
 * functions keep the last project folder in the settings store and copy a template into a new
 * project.
 */
#include "skinc/project/CSkinProject.h"

#include "skinc/res/Strings.h"

#include "platform/file/AtomicFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/SettingsStore.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <system_error>

namespace tessel {
namespace {

// Byte limits for values read from the file: 299 for text and file references, 199 for button
// image names.
constexpr std::size_t kTextValueLimit = 299;
constexpr std::size_t kButtonImageLimit = 199;
constexpr std::string_view kSettingsKey = "Tessel";

// The profile reader's buffer limit, cut at a character boundary.
std::string limited(std::string text, std::size_t limit) {
    // Longer values are cut, stepping back over UTF-8 continuation bytes (10xxxxxx) so no
    // character is split. With limit 299 and a three-byte character at bytes 298 to 300, text[299]
    // is a continuation byte, so cut moves back to the lead byte at 298 and the whole character is
    // dropped, leaving 298 bytes.
    if (text.size() <= limit) return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

std::string readText(const platform::IniDocument& doc, std::string_view section,
                     std::string_view key, std::size_t limit = kTextValueLimit) {
    return limited(doc.readString(section, key, ""), limit);
}

SkinColor readColor(const platform::IniDocument& doc, std::string_view section,
                    std::string_view key) {
    // A missing key, or any value shorter than seven characters, gives 0.
    return parseSkinColor(readText(doc, section, key), 0);
}

void writeInt(platform::IniDocument& doc, std::string_view section, std::string_view key,
              int value) {
    doc.writeString(section, key, std::to_string(value));
}

std::string withoutTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    // At least one character is kept, so "/" stays "/" while "skins//" becomes "skins".
    while (out.size() > 1 && platform::isPathSeparator(out.back()))
        out.pop_back();
    return out;
}

bool sameFolder(const std::string& a, const std::string& b) {
    // Names that differ by more than letter case are never one folder, so the file system is asked
    // only when the names match case-insensitively.
    if (!platform::equalsNoCase(a, b)) return false;
    if (a == b) return true;
    // Folders that differ only in case are one folder on Windows, but two on Linux unless the
    // file system says they are the same.
    std::error_code ec;
    // In the error-code form, a path that cannot be checked counts as a different folder, and
    // acceptFile then copies the file.
    return std::filesystem::equivalent(platform::toFsPath(a), platform::toFsPath(b), ec);
}

} // namespace

std::array<CSkinButton, kButtonCount> startButtons() {
    struct Row {
        int id;
        const char* section;
        int left;
    };
    // Indexes 9 and 10 are the speaker-off and speaker-on entries that kSpeakerOffButton and
    // kSpeakerOnButton name, which is why 1117 comes before 1116. Left positions step by 25 from
    // -300 to -50.
    constexpr Row kRows[kButtonCount] = {
        {1105, "BUTTON_FIRST", -300},    {1106, "BUTTON_BACK", -275},
        {1107, "BUTTON_STOP", -250},     {1108, "BUTTON_NEXT", -225},
        {1109, "BUTTON_LAST", -200},     {1110, "BUTTON_INFO", -175},
        {1111, "BUTTON_MINI", -150},     {1112, "BUTTON_MENU", -125},
        {1113, "BUTTON_CLOSE", -100},    {1117, "BUTTON_SPEAKEROFF", -75},
        {1116, "BUTTON_SPEAKERON", -50},
    };
    std::array<CSkinButton, kButtonCount> buttons;
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        buttons[i].resourceId = kRows[i].id;
        buttons[i].section = kRows[i].section;
        buttons[i].left = kRows[i].left;
        buttons[i].top = -30;
    }
    return buttons;
}

std::filesystem::path CSkinProject::projectFilePath() const {
    return platform::toFsPath(platform::joinPath(folder, kProjectFileName));
}

platform::Result CSkinProject::load(std::string_view projectFolder) {
    // folder is set first because the reference lambda resolves names against it. It stays set
    // even when reading fails, and the other fields then keep their earlier values.
    folder = withoutTrailingSeparator(projectFolder);
    modified = false;
    const auto path = platform::resolveCaseInsensitively(platform::fromFsPath(projectFilePath()));
    std::string error;
    const auto doc = platform::IniDocument::loadFile(platform::toFsPath(path), &error);
    if (!doc) return platform::Result::failure(error);
    // A file reference is taken by the bytes the file holds when a file of exactly that name
    // exists (a name in another encoding), else by its text.
    const auto reference = [&](std::string_view section, std::string_view key,
                               std::size_t limit = kTextValueLimit) {
        std::string text = readText(*doc, section, key, limit);
        // The stored bytes are used only when they are non-empty, differ from the decoded text,
        // fit the limit and name an existing file. Otherwise the decoded text is kept.
        std::string stored = doc->findStoredBytes(section, key).value_or("");
        if (!stored.empty() && stored != text && stored.size() <= limit &&
            platform::isExistingFile(resolve(stored)))
            return stored;
        return text;
    };

    backgroundFile = reference("BACKGROUND", "FILE");
    canvas = {doc->readInt("CANVAS", "X1", 5), doc->readInt("CANVAS", "Y1", 5),
              doc->readInt("CANVAS", "X2", 5), doc->readInt("CANVAS", "Y2", 5)};
    canvasColor = readColor(*doc, "CANVAS", "BGCOLOR");
    statusBarOn = doc->readInt("STATUSBAR", "ENABLE", 1) != 0;
    statusBar = {doc->readInt("STATUSBAR", "X1", 5), doc->readInt("STATUSBAR", "Y1", -25),
                 doc->readInt("STATUSBAR", "X2", 300), doc->readInt("STATUSBAR", "Y2", 17)};
    statusTextColor = readColor(*doc, "STATUSBAR", "TEXTCOLOR");
    infoAreaOn = doc->readInt("INFOWND", "ENABLE", 1) != 0;
    infoArea = {doc->readInt("INFOWND", "X1", 5), doc->readInt("INFOWND", "Y1", -160),
                doc->readInt("INFOWND", "X2", -5), doc->readInt("INFOWND", "Y2", -110)};
    infoTextColor = readColor(*doc, "INFOWND", "TEXTCOLOR");
    // Each button is read from the section startButtons gave it. A button with no LEFT or TOP key
    // gets 0 here, not its start position.
    for (CSkinButton& button : buttons) {
        button.design = doc->readInt(button.section, "DESIGN", 0);
        button.idleImage = reference(button.section, "IDLE", kButtonImageLimit);
        button.overImage = reference(button.section, "OVER", kButtonImageLimit);
        button.downImage = reference(button.section, "DOWN", kButtonImageLimit);
        button.left = doc->readInt(button.section, "LEFT", 0);
        button.top = doc->readInt(button.section, "TOP", 0);
    }
    sliderBackgroundFile = reference("SLIDER", "BG");
    sliderButtonFile = reference("SLIDER", "BUTTON");
    sliderLeft = doc->readInt("SLIDER", "LEFT", 0);
    sliderTop = doc->readInt("SLIDER", "TOP", 0);
    logoType = doc->readInt("LOGO", "TYPE", 0);
    logoLeft = doc->readInt("LOGO", "LEFT", 0);
    logoTop = doc->readInt("LOGO", "TOP", 0);
    logoCentered = doc->readInt("LOGO", "CENTER", 0) != 0;
    logoFile = reference("LOGO", "FILE");
    return platform::Result::success();
}

platform::Result CSkinProject::save() {
    const auto path = platform::toFsPath(
        platform::resolveCaseInsensitively(platform::fromFsPath(projectFilePath())));
    std::string error;
    // The existing file is loaded first so that other entries in it survive. If it cannot be
    // loaded, nothing is written and modified stays set.
    auto doc = platform::IniDocument::loadFile(path, &error);
    if (!doc) return platform::Result::failure(error);

    doc->writeString("BACKGROUND", "FILE", backgroundFile);
    writeInt(*doc, "CANVAS", "X1", canvas.x1);
    writeInt(*doc, "CANVAS", "Y1", canvas.y1);
    writeInt(*doc, "CANVAS", "X2", canvas.x2);
    writeInt(*doc, "CANVAS", "Y2", canvas.y2);
    doc->writeString("CANVAS", "BGCOLOR", formatSkinColor(canvasColor));
    // Pairs each area with its on flag, rectangle and colour so that one loop writes both sections
    // with the same keys.
    const std::pair<std::string_view, std::pair<bool, std::pair<SkinRect, SkinColor>>> areas[] = {
        {"STATUSBAR", {statusBarOn, {statusBar, statusTextColor}}},
        {"INFOWND", {infoAreaOn, {infoArea, infoTextColor}}},
    };
    for (const auto& [section, values] : areas) {
        const auto& [on, placement] = values;
        const auto& [rect, color] = placement;
        writeInt(*doc, section, "ENABLE", on ? 1 : 0);
        writeInt(*doc, section, "X1", rect.x1);
        writeInt(*doc, section, "X2", rect.x2);
        writeInt(*doc, section, "Y1", rect.y1);
        writeInt(*doc, section, "Y2", rect.y2);
        doc->writeString(section, "TEXTCOLOR", formatSkinColor(color));
    }
    for (const CSkinButton& button : buttons) {
        writeInt(*doc, button.section, "DESIGN", button.design);
        writeInt(*doc, button.section, "LEFT", button.left);
        writeInt(*doc, button.section, "TOP", button.top);
        doc->writeString(button.section, "IDLE", button.idleImage);
        doc->writeString(button.section, "OVER", button.overImage);
        doc->writeString(button.section, "DOWN", button.downImage);
    }
    doc->writeString("SLIDER", "BG", sliderBackgroundFile);
    doc->writeString("SLIDER", "BUTTON", sliderButtonFile);
    writeInt(*doc, "SLIDER", "LEFT", sliderLeft);
    writeInt(*doc, "SLIDER", "TOP", sliderTop);
    writeInt(*doc, "LOGO", "TYPE", logoType);
    writeInt(*doc, "LOGO", "LEFT", logoLeft);
    writeInt(*doc, "LOGO", "TOP", logoTop);
    writeInt(*doc, "LOGO", "CENTER", logoCentered ? 1 : 0);
    doc->writeString("LOGO", "FILE", logoFile);
    // modified is cleared only once the file is written, so a failed save still counts as unsaved.
    // The alignment values and compiled are never written.
    if (!doc->saveFile(path, &error)) return platform::Result::failure(error);
    modified = false;
    return platform::Result::success();
}

platform::Result CSkinProject::askToSave(platform::Prompter& prompter) {
    // An unchanged project and any answer other than Yes both return success, so the caller goes
    // on. After such an answer modified stays true.
    if (!modified) return platform::Result::success();
    if (prompter.askYesNo(text(kSaveProjectQuestion)) != platform::Answer::Yes)
        return platform::Result::success();
    return save();
}

std::optional<std::string> CSkinProject::acceptFile(std::string_view chosenPath) const {
    // A path that ends in a separator has no file name part and is refused.
    const std::string name = platform::fileNamePart(chosenPath);
    if (name.empty()) return std::nullopt;
    if (sameFolder(platform::folderPart(chosenPath), folder)) return name;
    const auto target = platform::toFsPath(platform::joinPath(folder, name));
    // Atomic: an interrupted copy leaves the project's earlier file, never half an image.
    if (!platform::copyFileAtomically(platform::toFsPath(chosenPath), target)) return std::nullopt;
    return name;
}

std::string CSkinProject::resolve(std::string_view reference) const {
    if (reference.empty()) return {};
    // A reference containing a drive marker such as "C:\" is kept as written, even where the
    // platform would not call it absolute.
    if (reference.find(":\\") != std::string_view::npos || platform::isAbsolutePath(reference))
        return std::string(reference);
    return platform::plainJoinForReading(reference, folder);
}

std::string rememberedProjectFolder() {
    return platform::SettingsStore(std::string(kSettingsKey)).readString("PROJECT", "PATH", "");
}

bool rememberProjectFolder(std::string_view folder) {
    return platform::SettingsStore(std::string(kSettingsKey))
        .writeString("PROJECT", "PATH", folder);
}

int seedFromTemplate(const std::filesystem::path& templateFolder,
                     const std::filesystem::path& projectFolder) {
    int copied = 0;
    // The extension list is the outer loop, so the folder is scanned once per extension.
    for (const char* extension : {".GIF", ".BMP", ".INI"}) {
        std::error_code ec;
        // A missing or unreadable folder sets ec and iterates nothing.
        for (const auto& entry : std::filesystem::directory_iterator(templateFolder, ec)) {
            std::error_code fileError;
            if (!entry.is_regular_file(fileError)) continue;
            const std::string name = entry.path().filename().string();
            if (!platform::equalsNoCase(platform::extensionPart(name), extension)) continue;
            std::filesystem::copy_file(entry.path(), projectFolder / name,
                                       std::filesystem::copy_options::overwrite_existing,
                                       fileError);
            // A failed copy is not counted, and copying goes on with the next entry.
            if (!fileError) ++copied;
        }
    }
    return copied;
}

} // namespace tessel
