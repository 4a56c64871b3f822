// The web show assistant's pages as plain rules: which wizard buttons each page offers, what
// each page checks before it lets the user go on, the copy page's mode and run, the picture
// size page's list, and the Finish step that stores the values and hands the copies to the
// export. The assistant's window only shows these and forwards the user's choices.
#pragma once

#include "editor/publish/WebCopyRun.h"
#include "editor/publish/WebImageList.h"
#include "editor/publish/WebShowExport.h"
#include "editor/publish/WebShowSettings.h"
#include "editor/publish/WebTemplates.h"
#include "editor/res/Strings.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Prompter;
class SettingsStore;
} // namespace platform

namespace quillet {

// The seven pages, in their order.
enum class WebAssistantPage { Folder, Copy, Resize, Home, Title, Background, Frame };
inline constexpr int kWebAssistantPageCount = 7;

struct WebWizardButtons {
    bool back = false;
    bool next = false;
    bool finish = false;
    friend bool operator==(const WebWizardButtons&, const WebWizardButtons&) = default;
};

// The page's caption (its title in the wizard).
StringId webAssistantCaption(WebAssistantPage page);
// The buttons a page sets when it becomes active; nullopt for a page that keeps those of the
// page before it.
std::optional<WebWizardButtons> webAssistantButtonsSet(WebAssistantPage page);
// The buttons in effect on a page reached in order (a page that sets none inherits the one
// before it). Finish is offered from the background page on.
WebWizardButtons webAssistantButtons(WebAssistantPage page);

// The WEBSHOW value that remembers the page layout the assistant chose.
inline constexpr std::string_view kWebShowTemplateValue = "TEMPLATE";

// Everything the assistant holds for one run.
struct WebAssistantState {
    WebShowSettings settings;
    std::string description;                 // the show description ("Prolog")
    std::string sourceFolder;                // the show's folder
    std::vector<WebImageEntry> webImageList; // the show's GIF and JPEG images
    std::vector<WebCopy> copies;             // the web copy list
    WebCopyMode mode = WebCopyMode::Copy;
    bool correctNames = true;
    // The look of the pages (WEBSHOW's TEMPLATE: "classic", the default, or "modern").
    WebShowTemplate pageTemplate = WebShowTemplate::Classic;
    std::string preparedFolder; // the project folder the copy page last made its image folder in
};

// The start: the stored values (with their defaults), the show's description ("Show Prolog"
// when it has none), its folder and its web images.
WebAssistantState startWebAssistant(const platform::SettingsStore& store,
                                    const std::string& description, const std::string& sourceFolder,
                                    std::vector<WebImageEntry> webImageList);

// The image folder of the web project folder (the copy page's destination).
std::string webAssistantImageFolder(const WebAssistantState& state);

// Page 1, Next: the folder must be given and exist (message 108). On success it becomes the
// web project folder.
std::optional<std::string> leaveWebFolderPage(WebAssistantState& state, const std::string& folder);
// Page 1's Browse: a chosen folder is taken only when it is given and exists.
bool takeChosenWebFolder(const std::string& chosen);

// Page 2 shown: the first time, and again after Back to page 1 chose another project folder,
// the image folder is made (a failure is left to the checks) and the web copy list emptied.
void prepareWebCopyPage(WebAssistantState& state);
// The radio buttons: either choice empties the web copy list.
void chooseWebCopyMode(WebAssistantState& state, WebCopyMode mode);
// "Automatically correct file names" and "Copy image files now..." are usable in copy mode only.
bool webCopyControlsEnabled(WebCopyMode mode);
// "Copy image files now...": the copy run (questions and the count through the prompter); the
// web copy list becomes its copies.
WebCopyRunResult runWebAssistantCopy(WebAssistantState& state, platform::Prompter& prompter,
                                     const platform::WorkControl& work = {});
// Page 2, Next: in copy mode nothing copied is message 105; in "already located" mode an empty
// list first looks for the images in the image folder, and none found is message 106.
std::optional<std::string> leaveWebCopyPage(WebAssistantState& state, platform::Prompter& prompter);

// Page 3: the copied images as the list shows them (their paths below the web project folder).
std::vector<std::string> webResizeListTexts(const WebAssistantState& state);
// The full path of a line of that list.
std::string webResizeImagePath(const WebAssistantState& state, const std::string& listText);
// "Resize copies to the optimal size": the lines of the list whose file may be written again,
// with their full paths. A copy that is one of the show's own pictures (the image folder is the
// show's folder and the images were "already located" there) is left out.
std::vector<std::pair<std::string, std::string>> webResizeTargets(const WebAssistantState& state);

// Page 4, Next: the back link must be given (message 109).
std::optional<std::string> leaveWebHomePage(WebAssistantState& state, const std::string& home);

// Page 7: the frame width as typed; a whole number from 0 to 40, else the range message.
std::optional<std::string> takeWebFrameWidth(WebAssistantState& state, const std::string& typed);

// Finish: stores the values in the WEBSHOW settings (the only place they are written), the
// page layout among them, and returns the web image list rewritten from the copies.
std::vector<WebImageEntry> finishWebAssistant(const WebAssistantState& state,
                                              platform::SettingsStore& store);

// The export of the finished assistant, as the command line asks for it: the images are in the
// image folder already, under the names the copy gave them.
WebShowExportRequest webAssistantExportRequest(const WebAssistantState& state,
                                               std::vector<WebImageEntry> exportedList,
                                               WebTemplateFolders templates);

} // namespace quillet
