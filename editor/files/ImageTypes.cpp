#include "editor/files/ImageTypes.h"

#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <string>

namespace quillet {
namespace {

constexpr ImageTypeProfile kAll{
    "ALL",
    ".BMP .DIB .EMF .GIF .ICO .JPG .WMF .XGS .XGP .PSD .PCX .PCD .PNG .TGA .TIF",
    "*.JPG;*.GIF;*.BMP;*.DIB;*.PSD;*.PCX;*.PCD;*.PNG;*.TGA;*.TIF;*.EMF;*.WMF;*.ICO;*.XGS;*.XGP",
    "All Image Files|*.JPG;*.GIF;*.BMP;*.DIB;*.PNG;*.ICO;*.TIF;*.PCD;*.PSD;*.PCX;*.TGA;*.WMF;*.EMF;"
    "*.XGP;*.XGS|JPG Files (*.JPG)|*.JPG|GIF Files (*.GIF)|*.GIF|BMP Files "
    "(*.BMP;*.DIB)|*.BMP;*.DIB|"
    "PNG Files (*.PNG)|*.PNG|Icon Files (*.ICO)|*.ICO|TIFF Files (*.TIF)|*.TIF|PhotoCD Files "
    "(*.PCD)|*.PCD|Photoshop Files (*.PSD)|*.PSD|ZSoft PCX Files (*.PCX)|*.PCX|Targa Files "
    "(*.TGA)|*.TGA|Windows Metafiles (*.WMF;*.EMF)|*.WMF;*.EMF|Scrambled Files "
    "(*.XGP;*.XGS)|*.XGP;*.XGS||",
};

constexpr ImageTypeProfile kPicture{
    "PICTURE",
    ".BMP .DIB .EMF .GIF .ICO .JPG .WMF .XGS .XGP",
    "*.JPG;*.GIF;*.BMP;*.DIB;*.EMF;*.WMF;*.ICO;*.XGS;*.XGP",
    "All Image Files|*.JPG;*.GIF;*.BMP;*.DIB;*.ICO;*.WMF;*.EMF;*.XGP;*.XGS|JPG Files "
    "(*.JPG)|*.JPG|GIF Files (*.GIF)|*.GIF|BMP Files (*.BMP;*.DIB)|*.BMP;*.DIB|Icon Files "
    "(*.ICO)|*.ICO|Windows Metafiles (*.WMF;*.EMF)|*.WMF;*.EMF|Scrambled Files "
    "(*.XGP;*.XGS)|*.XGP;*.XGS||",
};

constexpr ImageTypeProfile kISource{
    "ISOURCE",
    ".BMP .DIB .EMF .GIF .JPG .WMF .PSD .PCX .PCD .PNG .TGA .TIF",
    "*.JPG;*.GIF;*.BMP;*.DIB;*.PSD;*.PCX;*.PCD;*.PNG;*.TGA;*.TIF;*.EMF;*.WMF",
    "All Image Files|*.JPG;*.GIF;*.BMP;*.DIB;*.PNG;*.TIF;*.PCD;*.PSD;*.PCX;*.TGA;*.WMF;*.EMF|JPG "
    "Files (*.JPG)|*.JPG|GIF Files (*.GIF)|*.GIF|BMP Files (*.BMP;*.DIB)|*.BMP;*.DIB|PNG Files "
    "(*.PNG)|*.PNG|TIFF Files (*.TIF)|*.TIF|PhotoCD Files (*.PCD)|*.PCD|Photoshop Files "
    "(*.PSD)|*.PSD|ZSoft PCX Files (*.PCX)|*.PCX|Targa Files (*.TGA)|*.TGA|Windows Metafiles "
    "(*.WMF;*.EMF)|*.WMF;*.EMF||",
};

} // namespace

const ImageTypeProfile& imageTypeProfile(ImageTypeProfileId id) {
    switch (id) {
    case ImageTypeProfileId::Picture:
        return kPicture;
    case ImageTypeProfileId::ISource:
        return kISource;
    case ImageTypeProfileId::All:
        break;
    }
    return kAll;
}

bool hasImageTypeOf(const ImageTypeProfile& profile, std::string_view path) {
    const std::string extension = platform::toUpperForCompare(platform::extensionPart(path));
    // A whole entry of the list must match: ".JP" or a lone "." is no image type.
    if (extension.size() < 2) return false;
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

} // namespace quillet
