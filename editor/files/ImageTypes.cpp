/*
 * Holds the three image-type profiles as constant tables and answers the extension test and the
 * dialog filter lists from them. Each profile's filter text is read from the string table once, on
 * the first call of imageTypeProfile, and kept in function-local statics, so the references it
 * returns stay valid for the rest of the run. hasImageTypeOf walks a profile's blank-separated
 * extension list, isAcceptedImageFile runs that walk over the ALL profile, and fileDialogFilters
 * turns a bar-separated filter text into Qt's form.
 */
#include "editor/files/ImageTypes.h"

#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <string>

namespace quillet {
namespace {

// The filter stays empty in these tables because text() is a runtime call; withFilter fills it in
// at first use.
constexpr ImageTypeProfile kAll{
    "ALL",
    ".BMP .DIB .EMF .GIF .ICO .JPG .WMF .XGS .XGP .PSD .PCX .PCD .PNG .TGA .TIF",
    "*.JPG;*.GIF;*.BMP;*.DIB;*.PSD;*.PCX;*.PCD;*.PNG;*.TGA;*.TIF;*.EMF;*.WMF;*.ICO;*.XGS;*.XGP",
    {},
};

constexpr ImageTypeProfile kPicture{
    "PICTURE",
    ".BMP .DIB .EMF .GIF .ICO .JPG .WMF .XGS .XGP",
    "*.JPG;*.GIF;*.BMP;*.DIB;*.EMF;*.WMF;*.ICO;*.XGS;*.XGP",
    {},
};

constexpr ImageTypeProfile kISource{
    "ISOURCE",
    ".BMP .DIB .EMF .GIF .JPG .WMF .PSD .PCX .PCD .PNG .TGA .TIF",
    "*.JPG;*.GIF;*.BMP;*.DIB;*.PSD;*.PCX;*.PCD;*.PNG;*.TGA;*.TIF;*.EMF;*.WMF",
    {},
};

// Takes the profile by value, so the constant table stays untouched and only the copy carries the
// filter.
ImageTypeProfile withFilter(ImageTypeProfile profile, StringId filter) {
    profile.filter = text(filter);
    return profile;
}

} // namespace

const ImageTypeProfile& imageTypeProfile(ImageTypeProfileId id) {
    // The filter texts are the string table's, in the build language.
    static const ImageTypeProfile all = withFilter(kAll, kImageFilterAll);
    static const ImageTypeProfile picture = withFilter(kPicture, kImageFilterPicture);
    static const ImageTypeProfile source = withFilter(kISource, kImageFilterSource);
    // With no default case, All and any value outside the enum both fall out of the switch and get
    // the ALL profile.
    switch (id) {
    case ImageTypeProfileId::Picture:
        return picture;
    case ImageTypeProfileId::ISource:
        return source;
    case ImageTypeProfileId::All:
        break;
    }
    return all;
}

bool hasImageTypeOf(const ImageTypeProfile& profile, std::string_view path) {
    const std::string extension = platform::toUpperForCompare(platform::extensionPart(path));
    // A whole entry of the list must match: ".JP" or a lone "." is no image type.
    if (extension.size() < 2) return false;
    // For "a.jpg" the extension is ".JPG"; the loop cuts the list at each blank and compares
    // ".BMP", ".DIB" and so on, and the last entry has no blank after it, so npos ends the loop.
    std::string_view list = profile.extensions;
    while (!list.empty()) {
        const auto blank = list.find(' ');
        const std::string_view entry = list.substr(0, blank);
        if (entry == extension) return true;
        if (blank == std::string_view::npos) break;
        list.remove_prefix(blank + 1);
    }
    return false;
}

bool isAcceptedImageFile(std::string_view path) {
    return hasImageTypeOf(imageTypeProfile(ImageTypeProfileId::All), path);
}

std::vector<std::string> fileDialogFilters(std::string_view filterText) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        // Splits at every bar, so "A|*.A||" gives the parts "A", "*.A", "" and "", and the empty
        // third part then ends the pairing below.
        const std::size_t bar = filterText.find('|', start);
        parts.push_back(
            filterText.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    std::vector<std::string> filters;
    // Parts are read two by two; an odd last part has no patterns and is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string_view description = parts[i];
        const std::string_view patterns = parts[i + 1];
        if (description.empty()) break; // the "||" that ends the list
        if (patterns.empty()) continue;
        // "JPG Files (*.JPG)": the brackets are written anew below, with Qt's blanks.
        const std::size_t bracket = description.rfind(" (");
        // "JPG Files (*.JPG)" with patterns "*.JPG;*.PNG" becomes "JPG Files (*.JPG *.PNG)", so
        // the patterns are shown once.
        if (bracket != std::string_view::npos && description.back() == ')')
            description = description.substr(0, bracket);
        std::string patternList(patterns);
        std::replace(patternList.begin(), patternList.end(), ';', ' ');
        filters.push_back(std::string(description) + " (" + patternList + ")");
    }
    return filters;
}

} // namespace quillet
