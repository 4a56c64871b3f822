/*
 * Holds the rules of the web show assistant, one page at a time. A fixed table gives each page its
 * caption and the Back, Next and Finish buttons it sets. The state starts from the stored
 * settings. Each leave function returns a message to show, or nullopt when the page may be left.
 * The copy page fills the list of copies. That list feeds the resize page, and it also feeds the
 * finishing step, which stores the settings and rewrites the image list.
 */
#include "editor/publish/WebAssistantRules.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/publish/CWebShowGenerator.h"
#include "editor/publish/PublishFiles.h"
#include "editor/publish/WebImageMeasure.h"
#include "platform/ini/SettingsStore.h"
#include "platform/text/Paths.h"

#include <array>
#include <charconv>
#include <filesystem>

namespace quillet {

namespace {

// The enumerator's value is the row of kPageRules, so the rows must follow the order of
// WebAssistantPage.
constexpr std::size_t pageIndex(WebAssistantPage page) {
    return static_cast<std::size_t>(page);
}

// A page whose buttons are nullopt leaves them as the page before it set them.
struct PageRule {
    StringId caption;
    std::optional<WebWizardButtons> buttons;
};

// Back, Next, Finish as each page sets them when it becomes active.
const std::array<PageRule, kWebAssistantPageCount> kPageRules = {{
    {kWebAsstFolderCaption, WebWizardButtons{false, true, false}},
    {kWebAsstCopyCaption, WebWizardButtons{true, true, false}},
    {kWebAsstResizeCaption, std::nullopt},
    {kWebAsstHomeCaption, WebWizardButtons{true, true, false}},
    {kWebAsstTitleCaption, std::nullopt},
    {kWebAsstBackgroundCaption, WebWizardButtons{true, true, true}},
    {kWebAsstFrameCaption, WebWizardButtons{true, false, true}},
}};

// Strips only blanks and tabs at both ends: "  42\t" gives "42".
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// at() throws std::out_of_range for a page beyond the table.
StringId webAssistantCaption(WebAssistantPage page) {
    return kPageRules.at(pageIndex(page)).caption;
}

std::optional<WebWizardButtons> webAssistantButtonsSet(WebAssistantPage page) {
    return kPageRules.at(pageIndex(page)).buttons;
}

// Walks back from the page itself to the nearest page that sets buttons. The Resize page takes the
// Copy page's Back and Next, and the Title page takes the Home page's. The first row sets buttons,
// so the empty result is not reached.
WebWizardButtons webAssistantButtons(WebAssistantPage page) {
    for (std::size_t i = pageIndex(page) + 1; i-- > 0;)
        if (kPageRules.at(i).buttons) return *kPageRules.at(i).buttons;
    return {};
}

// An empty or unknown stored template name gives the classic template, and an empty description
// gives the default text.
WebAssistantState startWebAssistant(const platform::SettingsStore& store,
                                    const std::string& description, const std::string& sourceFolder,
                                    std::vector<WebImageEntry> webImageList) {
    WebAssistantState state;
    state.settings = readWebShowSettings(store);
    state.pageTemplate =
        webShowTemplateFromName(store.readString(kWebShowSection, kWebShowTemplateValue, ""))
            .value_or(WebShowTemplate::Classic);
    state.description = description.empty() ? std::string(kDefaultShowDescription) : description;
    state.sourceFolder = sourceFolder;
    state.webImageList = std::move(webImageList);
    return state;
}

std::string webAssistantImageFolder(const WebAssistantState& state) {
    return platform::joinPath(state.settings.folder, kWebImageFolder);
}

// The folder is kept only when it is given and exists.
std::optional<std::string> leaveWebFolderPage(WebAssistantState& state, const std::string& folder) {
    if (!takeChosenWebFolder(folder)) return std::string(text(kWebFolderNotGiven));
    state.settings.folder = folder;
    return std::nullopt;
}

bool takeChosenWebFolder(const std::string& chosen) {
    return !chosen.empty() && isExistingFolder(chosen);
}

// Copies are dropped when the project folder changed since the last visit. The image folder is
// created, and a creation error, such as an existing folder, is ignored.
void prepareWebCopyPage(WebAssistantState& state) {
    // Copies made for another project folder are not in this one.
    if (state.preparedFolder == state.settings.folder && !state.preparedFolder.empty()) return;
    state.preparedFolder = state.settings.folder;
    std::error_code ignored;
    std::filesystem::create_directory(platform::toFsPath(webAssistantImageFolder(state)), ignored);
    state.copies.clear();
}

// Copies made under the previous mode no longer apply, so they are discarded.
void chooseWebCopyMode(WebAssistantState& state, WebCopyMode mode) {
    state.mode = mode;
    state.copies.clear();
}

bool webCopyControlsEnabled(WebCopyMode mode) {
    return mode == WebCopyMode::Copy;
}

// The run's copies replace the earlier ones, even when the run copied nothing.
WebCopyRunResult runWebAssistantCopy(WebAssistantState& state, platform::Prompter& prompter,
                                     const platform::WorkControl& work) {
    WebCopyRunResult run = runWebCopy(state.webImageList, webAssistantImageFolder(state),
                                      state.mode, state.correctNames, prompter, work);
    state.copies = run.copies;
    return run;
}

// In copy mode the copy must already have been run on the page. In the other modes the copy runs
// here once if nothing has been copied yet.
std::optional<std::string> leaveWebCopyPage(WebAssistantState& state,
                                            platform::Prompter& prompter) {
    if (state.mode == WebCopyMode::Copy) {
        if (state.copies.empty()) return std::string(text(kWebImagesNotCopied));
        return std::nullopt;
    }
    if (state.copies.empty()) runWebAssistantCopy(state, prompter);
    if (state.copies.empty()) return std::string(text(kWebFolderHasNoImages));
    return std::nullopt;
}

std::vector<std::string> webResizeListTexts(const WebAssistantState& state) {
    std::vector<std::string> texts;
    texts.reserve(state.copies.size());
    for (const WebCopy& copy : state.copies)
        texts.push_back(webImageListText(copy.destination, state.settings.folder));
    return texts;
}

std::string webResizeImagePath(const WebAssistantState& state, const std::string& listText) {
    return platform::joinPath(state.settings.folder, listText);
}

// Pairs each copy's list text with its full path. Any copy that is the same file as a show
// picture's source is left out, so resizing never changes an original. A path that cannot be
// compared counts as not the same.
std::vector<std::pair<std::string, std::string>> webResizeTargets(const WebAssistantState& state) {
    const auto isShowPicture = [&state](const std::string& path) {
        const std::filesystem::path file = platform::toFsPath(path);
        for (const WebImageEntry& entry : state.webImageList) {
            std::error_code error;
            if (std::filesystem::equivalent(file, platform::toFsPath(entry.path), error))
                return true;
        }
        return false;
    };
    std::vector<std::pair<std::string, std::string>> targets;
    for (const std::string& line : webResizeListTexts(state)) {
        std::string path = webResizeImagePath(state, line);
        if (!isShowPicture(path)) targets.emplace_back(line, std::move(path));
    }
    return targets;
}

std::optional<std::string> leaveWebHomePage(WebAssistantState& state, const std::string& home) {
    if (home.empty()) return std::string(text(kWebBackLinkNotGiven));
    state.settings.home = home;
    return std::nullopt;
}

// The whole trimmed text must be a decimal number within the frame range: " 12 " passes if 12 is
// in range, while "12px", "+12" and "" fail. The width is stored only on success.
std::optional<std::string> takeWebFrameWidth(WebAssistantState& state, const std::string& typed) {
    const std::string_view digits = trimmed(typed);
    int width = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), width);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        width < kMinFrameWidth || width > kMaxFrameWidth)
        return frameWidthRangeMessage();
    state.settings.frameWidth = width;
    return std::nullopt;
}

// Any template other than Modern is stored as "classic", and the result of that write is not
// checked.
std::vector<WebImageEntry> finishWebAssistant(const WebAssistantState& state,
                                              platform::SettingsStore& store) {
    writeWebShowSettings(store, state.settings);
    (void)store.writeString(kWebShowSection, kWebShowTemplateValue,
                            state.pageTemplate == WebShowTemplate::Modern ? "modern" : "classic");
    return rewriteWebImageList(state.webImageList, state.copies);
}

// Carries the assistant's settings, description and template into an export of the given list.
WebShowExportRequest webAssistantExportRequest(const WebAssistantState& state,
                                               std::vector<WebImageEntry> exportedList,
                                               WebTemplateFolders templates) {
    WebShowExportRequest request;
    request.webImageList = std::move(exportedList);
    request.settings = state.settings;
    request.description = state.description;
    // The copies are in the image folder under their final names: the export only finds them.
    request.mode = WebCopyMode::AlreadyLocated;
    request.correctNames = false;
    request.templates = std::move(templates);
    request.pageTemplate = state.pageTemplate;
    return request;
}

} // namespace quillet
