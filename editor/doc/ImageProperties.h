// The image properties dialog over plain data: the info text with its line-break markers, the
// sound file with the check that keeps it inside the show's folder, and the sound class. The
// window binds its controls to ImagePropertiesData and calls these functions.
//
// Markers in info texts: "<BR>" stays visible in the edit box and is followed by a line break;
// "<br>" is shown as a plain line break. A line break typed by the user becomes "<BR>" when the
// box "Replace Enter with <BR>" is on, else "<br>".
#pragma once

#include "editor/model/CShowItem.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Prompter;
}

namespace quillet {

inline constexpr std::string_view kImagePropertiesHelpPage = "qu_image-properties.htm";
inline constexpr std::string_view kSoundFileFilter =
    "Sound Files (.wav;.mid;.mp2;.mp3)|*.wav;*.mid;*.mp2;*.mp3|wav Files (.wav)|*.wav|"
    "mid Files (.mid)|*.mid|mp2 Files (.mp2)|*.mp2|mp3 Files (.mp3)|*.mp3||";

struct ImagePropertiesData {
    std::string imagePath;    // the image's full path (the preview's file)
    std::string name;         // the top line: relative to the project folder when inside it
    std::string infoText;     // as edited, lines separated by "\n"
    std::string sound;        // the sound file's path; empty = none
    int soundClass = 0;       // 0 class A, 1 class B
    bool breakMarker = false; // off every time the dialog opens
    std::string projectFolder;
    std::string password; // for the preview of a scrambled image
};

// The stored info text as the edit box shows it.
std::string infoTextForEditing(std::string_view stored);
// The edited text as it is stored. LF, CR LF and a lone CR all count as a line break; the one
// line break that follows a visible "<BR>" belongs to it, every other becomes the marker.
std::string infoTextForStoring(std::string_view edited, bool breakMarker);

// The path without the folder and the separator after it, when it lies in the folder.
std::string nameInFolder(std::string_view path, std::string_view folder);

// The dialog as it opens for the entry of a show item (itemPath: the item's own file).
ImagePropertiesData openImageProperties(const CShowItem& entry, std::string_view itemPath,
                                        std::string_view projectFolder, std::string password);

enum class SoundCheckTrigger { FocusLost, AfterBrowse, Ok };

// The project-file check of the sound: a missing file is reported and dropped, a file outside
// the show's folder is copied in after a question or dropped. It runs when the sound edit loses
// the focus, after browsing and first on OK; never again from inside itself (its message box
// takes the focus from the edit), and on a focus loss only when the sound changed since the
// last check.
class SoundCheck {
public:
    // True when the check ran (the sound may have changed).
    bool run(ImagePropertiesData& data, platform::Prompter& prompter, SoundCheckTrigger trigger);
    bool running() const { return running_; }

private:
    bool running_ = false;
    std::optional<std::string> checked_;
};

// The Browse button's starting point: the project folder with "*" (one separator between).
std::string soundBrowseStart(std::string_view projectFolder);

// OK: the sound check, then the entry as stored: the image's path, the info text with its
// markers, the sound and the class ('B' for the second button, else 'A'); fades stay.
CShowItem imagePropertiesOk(ImagePropertiesData& data, SoundCheck& check,
                            platform::Prompter& prompter, const CShowItem& before);

} // namespace quillet
