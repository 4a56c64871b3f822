// The web show export without windows: what the assistant's pages check and do, in their
// order, then its Finish step and the generator. The command line runs it with values from its
// flags; the assistant's dialog shares the same steps.
#pragma once

#include "editor/publish/WebCopyRun.h"
#include "editor/publish/WebShowSettings.h"
#include "editor/publish/WebTemplates.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Result.h"

#include <string>
#include <vector>

namespace platform {
class SettingsStore;
}

namespace quillet {

class ProgramPlaces;

// The user's template folder ($XDG_DATA_HOME/quillet/web_template) and the installed one.
WebTemplateFolders webTemplateFolders(const ProgramPlaces& app);

struct WebShowExportRequest {
    std::vector<WebImageEntry> webImageList; // from buildWebImageList
    WebShowSettings settings;                // the assistant's values
    std::string description;                 // the show description ("Prolog")
    WebCopyMode mode = WebCopyMode::Copy;
    bool correctNames = true;
    WebTemplateFolders templates;
    WebShowTemplate pageTemplate = WebShowTemplate::Classic; // the look of the pages
};

struct WebShowExportResult {
    bool finished = false;  // the assistant's checks passed and the values were stored
    bool generated = false; // the generator succeeded
    std::string indexPage;  // the index page when it was written
    std::vector<WebImageEntry> exportedList; // the web image list after Finish
    bool stopped = false;                    // ended early on request
    // Success once the pages are written, cancelled on a stop, else a failure with the text to
    // show: a check of the assistant's pages (shown as a warning, the assistant stays on its
    // page) or the generator's reason (shown as an error).
    platform::Result outcome;
    platform::MessageKind failureKind = platform::MessageKind::Warning;
};

// The text of the framework's range check for the frame width.
std::string frameWidthRangeMessage();

// What can refuse the export, checked before anything is copied or made: the back link (109),
// the frame width (0 to 40), and images enough (none at all: 105 or 106; fewer than three: the
// generator's reason). Failure with the text to show; success when the export can run. The web
// project folder itself is checked by exportWebShow.
platform::Result checkWebShowExport(const WebShowExportRequest& request);

// Checks the folder (108) and runs checkWebShowExport, so that a refusal changes nothing; then
// copies or finds the images, stores the values in the WEBSHOW settings, rewrites the web
// image list from the copies, and runs the generator. The copy's questions and its count go
// through the prompter; a failed check or generator run is the result's outcome. Progress
// runs over the copies and then the pages (total: twice the list); a stop during the copies
// ends the export before anything is stored or generated, one during the pages after the page
// it is on.
WebShowExportResult exportWebShow(const WebShowExportRequest& request,
                                  platform::SettingsStore& store, platform::Prompter& prompter,
                                  const platform::WorkControl& work = {});

} // namespace quillet
