/*
 * Converts a show item's entry into the plain data the image properties dialog edits, and converts
 * that data back into an entry. Opening fills ImagePropertiesData and turns the stored break
 * markers into line breaks. OK runs the sound check, copies the entry it was given and writes the
 * edited fields into the copy. SoundCheck keeps two pieces of state across calls: whether a check
 * is under way, and which sound it last checked.
 */
#include "editor/doc/ImageProperties.h"

#include "editor/app/ProjectFileCheck.h"
#include "platform/text/Paths.h"

namespace quillet {
namespace {

constexpr std::string_view kVisibleMarker = "<BR>";
constexpr std::string_view kPlainMarker = "<br>";

// The search resumes after the inserted text, so a replacement that contains the searched text (as
// "<BR>\n" contains "<BR>") is not matched again.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

} // namespace

std::string infoTextForEditing(std::string_view stored) {
    std::string text(stored);
    // "a<br>b<BR>c" becomes "a\nb<BR>\nc".
    replaceAll(text, kPlainMarker, "\n");
    replaceAll(text, kVisibleMarker, "<BR>\n");
    return text;
}

std::string infoTextForStoring(std::string_view edited, bool breakMarker) {
    std::string text;
    text.reserve(edited.size());
    for (std::size_t i = 0; i < edited.size(); ++i) {
        if (edited[i] == '\r') {
            text += '\n';
            // "a\r\nb" and "a\rb" both become "a\nb".
            if (i + 1 < edited.size() && edited[i + 1] == '\n') ++i;
        } else {
            text += edited[i];
        }
    }
    std::string stored;
    stored.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With the box off, "x<BR>\n\ny" is stored as "x<BR><br>y": the first break belongs to the
        // marker, and the second becomes "<br>".
        if (text.compare(i, kVisibleMarker.size(), kVisibleMarker) == 0) {
            stored += kVisibleMarker;
            i += kVisibleMarker.size() - 1;
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i; // the break shown after it
        } else if (text[i] == '\n') {
            stored += breakMarker ? kVisibleMarker : kPlainMarker;
        } else {
            stored += text[i];
        }
    }
    return stored;
}

std::string nameInFolder(std::string_view path, std::string_view folder) {
    // Once the trailing separators are trimmed, the separator after the folder sits at
    // folder.size(). A folder made only of separators becomes empty, and the whole path is
    // returned.
    while (!folder.empty() && platform::isPathSeparator(folder.back()))
        folder.remove_suffix(1);
    if (folder.empty() || !platform::liesBelowFolder(path, folder)) return std::string(path);
    return std::string(path.substr(folder.size() + 1));
}

ImagePropertiesData openImageProperties(const CShowItem& entry, std::string_view itemPath,
                                        std::string_view projectFolder, std::string password) {
    ImagePropertiesData data;
    data.imagePath = itemPath;
    data.name = nameInFolder(itemPath, projectFolder);
    data.infoText = infoTextForEditing(entry.info);
    data.sound = entry.sound;
    data.soundClass = entry.soundClass == 'B' ? 1 : 0;
    data.projectFolder = projectFolder;
    data.password = std::move(password);
    return data;
}

bool SoundCheck::run(ImagePropertiesData& data, platform::Prompter& prompter,
                     SoundCheckTrigger trigger) {
    if (running_) return false;
    // checked_ starts empty, so the first focus loss always runs the check.
    if (trigger == SoundCheckTrigger::FocusLost && checked_ == data.sound) return false;
    running_ = true;
    checkProjectFile(data.projectFolder, data.sound, prompter);
    // The sound is recorded after the check, so a sound the check replaced or dropped does not
    // start it again on the next focus loss.
    checked_ = data.sound;
    running_ = false;
    return true;
}

std::string soundBrowseStart(std::string_view projectFolder) {
    return platform::joinPath(projectFolder, "*");
}

CShowItem imagePropertiesOk(ImagePropertiesData& data, SoundCheck& check,
                            platform::Prompter& prompter, const CShowItem& before) {
    (void)check.run(data, prompter, SoundCheckTrigger::Ok);
    CShowItem entry = before;
    if (!data.imagePath.empty()) entry.image = data.imagePath;
    entry.info = infoTextForStoring(data.infoText, data.breakMarker);
    entry.sound = data.sound;
    // Class 1 stores 'B' and anything else stores 'A'. Fields not set here keep the values from
    // before.
    entry.soundClass = data.soundClass == 1 ? 'B' : 'A';
    return entry;
}

} // namespace quillet
