#include "skinc/res/Strings.h"

#include <algorithm>
#include <iterator>

namespace tessel {
namespace {

struct Entry {
    int id;
    const char* text;
};

// Sorted by number.
constexpr Entry kTexts[] = {
    {kOnlyBmpOrGif, "Only files in Bmp or Gif format are permitted"},
    {kSpecifyImageFirst, "Please specify an image file first"},
    {kAlignXOutOfRange, "The x-position must be between -635 and 630"},
    {kSpacingTooSmall, "Spacing is not sufficient"},
    {kAlignButtonOutside, "The x-position (x=%d) lies outside the permitted area (-635...635)"},
    {kOnlyBmpOrGifButton, "Only files in Bmp or Gif format are permitted"},
    {kProjectFolderMissing, "The project folder do not exist !"},
    {kBackgroundMissing, "The background image do not exist !"},
    {kButtonImagesMissing, "%s\nNot all images have been defined"},
    {kVolumeBarImagesMissing, "Not all volume control bar images have been defined"},
    {kCompiledSuccessfully, "Project  compiled successfully"},
    {kNotAllResourcesCompiled, "Error:\nIt was not possible to compile all the resources !"},
    {kNeedsWindowsNt, "The compiler only works with Windows NT, 2000, XP, 2003 !"},
    {kResourceCannotBeAdded, "The resource cannot be added !"},
    {kResourcesCannotBeIntegrated, "The resources cannot be integrated into the file !"},
    {kPlayerCannotBeCopied, "Error:\nOrvane cannot be copied into the project folder !"},
    {kPlayerTooOld, "Orvane version 3.0 (or above) is needed"},
    {kWrongExactImageSize, "Error\nRequired image size: %d x %d pixels\nExisting image size: %d x %d pixels\n"},
    {kWrongImageSizeRange,
     "Error\n\nRequired image size: %d x %d pixels ... %d x %d pixels\nExisting image size: %d x %d pixels\n"},
    {kNewProjectQuestion, "\nNew Project\n\nWould you like to copy the template into the project folder and open it "
                          "?          \n\n"},
    {kTemplateLibraryMissing, "Error:\nThe template library %s cannot be copied into the project folder !"},
    {kLibraryUnreadable, "Error:\nThe resource library cannot be read:\n%s"},
    {kImageUnreadable, "Error:\nThe image file cannot be read:\n%s"},
    {kPlayerCannotBeStarted, "Error:\nOrvane cannot be started:\n%s"},
    {kHelpPageMissing, "The help page %s is not installed."},
    {kIntegerOutOfRange, "Please enter an integer between %d and %d."},
    {kIntegerExpected, "Please enter an integer."},
    {kFolderCannotBeCreated, "The folder %s cannot be created:\n%s"},
    {kFileCannotBeCopied, "The file %s cannot be copied into the project folder.\nThe previous file stays."},
    {kCannotOpen, "%s cannot be opened:\n%s"},
    {kLogoImageMissing, "The logo image does not exist !"},
    {kImageTooLarge, "Error:\nThe image file is too large for the resource library:\n%s"},
};

static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }),
              "the string table must stay in number order");

} // namespace

std::string_view text(int id) {
    const auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), id,
                                     [](const Entry& e, int wanted) { return e.id < wanted; });
    return it == std::end(kTexts) || it->id != id ? std::string_view() : it->text;
}

std::string textWith(int id, std::string_view argument) {
    std::string out(text(id));
    const auto pos = out.find("%s");
    if (pos != std::string::npos) out.replace(pos, 2, argument);
    return out;
}

std::string fillIn(std::string_view pattern, std::initializer_list<std::string> arguments) {
    std::string out;
    auto next = arguments.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'd' || pattern[i + 1] == 's') &&
            next != arguments.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string textWithAll(int id, std::initializer_list<std::string> arguments) {
    return fillIn(text(id), arguments);
}

} // namespace tessel
