/*
 * Builds the classic web show: generate checks the project folder and the image count, hands the
 * modern template to writeModernWebShow, and otherwise lets setUp fill the per-show values, load
 * both page templates and copy the buttons and images. Then one page per image is written in list
 * order. writeImagePage overwrites the per-page entries of values_ each time, and substitute turns
 * a template into page text from whatever values_ holds at that moment. The index page is written
 * right after the first image page, so it sees that page's values. writeIndexPage then turns the
 * description's line breaks into <BR>, which affects every image page after the first.
 */
#include "editor/publish/CWebShowGenerator.h"

#include "editor/publish/ModernWebShow.h"
#include "editor/publish/PublishFiles.h"
#include "editor/publish/WebImageMeasure.h"
#include "editor/publish/WebText.h"
#include "editor/res/Strings.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <cctype>
#include <filesystem>
#include <optional>

namespace quillet {
namespace {

namespace fs = std::filesystem;

// The order must match the Placeholder enum, since both substitute and placeholderName index this
// table by its values; the static_assert below only checks the count.
constexpr std::string_view kPlaceholderNames[] = {
    "%BGCOLOR%",        "%BACKGROUND%",       "%FRAME_WIDTH%",
    "%FRAME_COLOR%",    "%TAB1_WIDTH%",       "%TAB2_WIDTH%",
    "%IMAGE_NNN%",      "%INFO_TEXT%",        "%FIRST_IMAGE%",
    "%PREV_IMAGE%",     "%NEXT_IMAGE%",       "%LAST_IMAGE%",
    "%HOME%",           "%ALT_FIRST_IMAGE%",  "%ALT_PREV_IMAGE%",
    "%ALT_NEXT_IMAGE%", "%ALT_LAST_IMAGE%",   "%ALT_HOME%",
    "%TITLE%",          "%ALT_IMAGE%",        "%SHOWTITLE%",
    "%TEXTCOLOR%",      "%SHOW_DESCRIPTION%", "%COPYRIGHT%",
    "%TITLE_IMAGE%",
};
static_assert(std::size(kPlaceholderNames) == CWebShowGenerator::PlaceholderCount);

constexpr std::string_view kButtonFiles[] = {"but_first.gif", "but_prev.gif", "but_next.gif",
                                             "but_last.gif", "but_home.gif"};

constexpr long long kUnreadableImageTableWidth = 600;
constexpr long long kSmallestTextTableWidth = 250;

// The leading decimal number of the text, as the frame width is read; 0 when there is none.
long long leadingNumber(std::string_view text) {
    // Leading white space is skipped and one sign is taken: " -12px" gives -12, "abc" gives 0, and
    // a run of digits above one billion gives 0.
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    long long value = 0;
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos) {
        value = value * 10 + (text[pos] - '0');
        if (value > 1'000'000'000) return 0; // no sensible frame; the table width stays sane
    }
    return negative ? -value : value;
}

// Copies a file into the image folder under its own name; its link from the pages.
std::string copyIntoImageFolder(const std::string& source, const std::string& imageFolder) {
    // The file keeps its own name in the image folder; the returned link is relative to the
    // project folder, e.g. "image/" followed by the linked name.
    const std::string name = platform::fileNamePart(source);
    copyReplacing(source, platform::joinPath(imageFolder, name));
    return std::string(kWebImageFolder) + "/" + linkForFileName(name);
}

} // namespace

std::string tooFewWebImagesMessage(std::size_t count) {
    const std::string message = std::string(text(kWebShowNeedsThreeImages)) +
                                std::string(text(kWebShowImageCount)) +
                                std::string(text(kWebShowImageFormats));
    // Every "%d" in the three joined texts becomes the count, e.g. 2 for a list of two images.
    return replaceAll(message, "%d", std::to_string(count));
}

WebButtonTexts programButtonTexts() {
    return {std::string(text(kWebButtonFirst)), std::string(text(kWebButtonPrevious)),
            std::string(text(kWebButtonNext)), std::string(text(kWebButtonLast)),
            std::string(text(kWebButtonHome))};
}

std::string_view CWebShowGenerator::placeholderName(Placeholder placeholder) {
    // placeholder must be below PlaceholderCount.
    return kPlaceholderNames[placeholder];
}

std::string CWebShowGenerator::substitute(std::string_view templateText) const {
    std::string page(templateText);
    // Each pass works on the result of the one before, so the enum order decides what happens when
    // a value itself contains a placeholder name.
    for (int p = 0; p < PlaceholderCount; ++p)
        page = replaceAll(page, kPlaceholderNames[p], values_[static_cast<std::size_t>(p)]);
    // Only a (c) with a space on each side is replaced: "a (c) b" gives "a &copy; b", but "(c) b"
    // at the start of the text stays as it is.
    page = replaceAll(page, " (c) ", " &copy; ");
    return replaceAll(page, " (C) ", " &copy; ");
}

platform::Result CWebShowGenerator::generate(const std::vector<WebImageEntry>& webImageList,
                                             const WebShowInputs& inputs,
                                             const platform::WorkControl& work) {
    // Cleared first, so a run that fails or is stopped leaves no index page path behind.
    indexPagePath_.clear();
    if (!isExistingFolder(inputs.projectFolder))
        return platform::Result::failure(textWith(kWebFolderInaccessible, inputs.projectFolder));
    if (webImageList.size() < kWebShowMinimumImages)
        return platform::Result::failure(tooFewWebImagesMessage(webImageList.size()));

    if (inputs.pageTemplate == WebShowTemplate::Modern)
        return writeModernWebShow(webImageList, inputs, work, indexPagePath_);

    const std::vector<Entry>& entries = webImageList;
    if (platform::Result ready = setUp(entries, inputs); !ready) return ready;

    const std::size_t last = entries.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        // Progress is reported before each page; a stop ends the run there with the pages written
        // so far left in place.
        if (!work.next(i, entries.size(), entries[i].path)) return platform::Result::cancelled();
        // The ends point at themselves: with three images, page 0 has previous 0 and next 1, and
        // page 2 has previous 1 and next 2.
        const Entry& previous = entries[i == 0 ? 0 : i - 1];
        const Entry& next = entries[i == last ? last : i + 1];
        // A page that cannot be written ends the run with its reason: a show with a missing
        // page would have links that lead nowhere.
        platform::Result written = writeImagePage(entries[i], previous, next);
        // The index page takes the first image page's values for any image placeholder that a
        // user puts into its template.
        if (written && i == 0) written = writeIndexPage();
        if (!written) return written;
    }
    work.report(entries.size(), entries.size());
    return platform::Result::success();
}

platform::Result CWebShowGenerator::setUp(const std::vector<Entry>& entries,
                                          const WebShowInputs& inputs) {
    // values_ is reset so that nothing from an earlier run leaks into this one: an image or
    // background that is not given leaves its placeholder empty.
    projectFolder_ = inputs.projectFolder;
    imageFolder_ = platform::joinPath(projectFolder_, kWebImageFolder);
    values_ = {};

    value(ShowTitle) = encodeForPage(inputs.showTitle);
    value(ShowDescription) = encodeForPage(inputs.description);
    value(Copyright) = encodeForPage(inputs.copyright);

    value(BgColor) = inputs.backgroundColour;
    value(FrameColor) = inputs.frameColour;
    value(FrameWidth) = inputs.frameWidth;
    // The frame width text goes into the pages as typed; only its leading number is used for the
    // table widths.
    frameWidth_ = leadingNumber(inputs.frameWidth);
    value(TextColor) = textColourFor(inputs.backgroundColour);

    value(Home) = inputs.backLink;
    value(AltFirstImage) = encodeForPage(inputs.buttons.first);
    value(AltPrevImage) = encodeForPage(inputs.buttons.previous);
    value(AltNextImage) = encodeForPage(inputs.buttons.next);
    value(AltLastImage) = encodeForPage(inputs.buttons.last);
    value(AltHome) = encodeForPage(inputs.buttons.home);
    value(FirstImage) = linkForFileName(pageFileName(entries.front().path));
    value(LastImage) = linkForFileName(pageFileName(entries.back().path));

    std::error_code ec;
    // The error is ignored, since an image folder that is already there is fine.
    fs::create_directory(platform::toFsPath(imageFolder_), ec);

    // Each template is looked up in the template folders, with the built-in text as fallback; only
    // when none of them can be had does the run fail.
    auto imagePage =
        loadWebTemplate(inputs.templates, kImagePageTemplateFile, builtInImagePageTemplate());
    if (!imagePage)
        return platform::Result::failure(textWith(kWebTemplateUnavailable, kImagePageTemplateFile));
    auto indexPage =
        loadWebTemplate(inputs.templates, kIndexPageTemplateFile, builtInIndexPageTemplate());
    if (!indexPage)
        return platform::Result::failure(textWith(kWebTemplateUnavailable, kIndexPageTemplateFile));
    imagePageTemplate_ = std::move(*imagePage);
    indexPageTemplate_ = std::move(*indexPage);

    // The user's copy of a button wins; the installed one fills in what it lacks.
    for (std::string_view button : kButtonFiles) {
        const std::string target = platform::joinPath(imageFolder_, button);
        // The installed button is tried only when the user's copy is missing, not when copying it
        // failed.
        if (copyReplacing(platform::joinPath(inputs.templates.user, button), target) ==
            PublishCopy::SourceMissing)
            copyReplacing(platform::joinPath(inputs.templates.installed, button), target);
    }

    if (!inputs.titleImage.empty())
        value(TitleImage) = copyIntoImageFolder(inputs.titleImage, imageFolder_);
    if (!inputs.backgroundImage.empty())
        value(Background) =
            " background=\"" + copyIntoImageFolder(inputs.backgroundImage, imageFolder_) + "\" ";
    return platform::Result::success();
}

platform::Result CWebShowGenerator::writeImagePage(const Entry& entry, const Entry& previous,
                                                   const Entry& next) {
    const std::string baseName = pageBaseName(entry.path);
    // Per-page values: they replace those of the page before.
    value(ImageNnn) =
        std::string(kWebImageFolder) + "/" + linkForFileName(platform::fileNamePart(entry.path));
    value(PrevImage) = linkForFileName(pageFileName(previous.path));
    value(NextImage) = linkForFileName(pageFileName(next.path));
    // The name is the user's file, not markup: a quote or "<" in it must not end an attribute.
    value(Title) = encodeForPage(escapeMarkup(baseName));
    value(AltImage) = value(Title);

    const auto measure = measureWebImage(entry.path);
    // Width of the image plus a frame on both sides: an 800-pixel image with frame "10" gives 820,
    // and an image that cannot be measured gives 600.
    const long long tableWidth =
        measure ? measure->current.width + 2 * frameWidth_ : kUnreadableImageTableWidth;
    value(Tab1Width) = std::to_string(tableWidth);
    // The text table is at least 250 wide: a table width of 200 gives "250" here, while 820 gives
    // "820".
    value(Tab2Width) = tableWidth > kSmallestTextTableWidth
                           ? value(Tab1Width)
                           : std::to_string(kSmallestTextTableWidth);
    value(InfoText) = lineBreaksAsBr(encodeForPage(entry.info));

    return writePage(platform::joinPath(projectFolder_, baseName + ".htm"),
                     substitute(imagePageTemplate_));
}

platform::Result CWebShowGenerator::writePage(const std::string& path, const std::string& text) {
    std::string error;
    // The failure text names the page and the writer's reason.
    if (!platform::writeFileAtomically(platform::toFsPath(path), text, &error))
        return platform::Result::failure("The page " + path + " cannot be written: " + error);
    return platform::Result::success();
}

platform::Result CWebShowGenerator::writeIndexPage() {
    // From here on the description keeps its <BR> form, for the image pages too.
    value(ShowDescription) = lineBreaksAsBr(value(ShowDescription));
    const std::string path = platform::joinPath(projectFolder_, kIndexPageName);
    platform::Result written = writePage(path, substitute(indexPageTemplate_));
    // The path is set only once the page is on disk.
    if (written) indexPagePath_ = path;
    return written;
}

} // namespace quillet
