/*
 * Decides whether a font family is really installed and whether its face may be embedded, and
 * copies its file into a show folder. checkFontFace loads a fresh fontconfig configuration for
 * each call and matches family, weight and slant. It counts the match as available only when the
 * matched face declares the requested family, then opens the matched file with FreeType to read
 * its format and embedding flags. shownFamilyFor and writeInfoFontFile both build on
 * checkFontFace. writeInfoFontFile reads the font file under a size cap and writes it atomically
 * behind a 64-byte name header.
 */
#include "platform/font/FontCheck.h"

#include "platform/file/AtomicFile.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <cstring>
#include <memory>

namespace platform {
namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Bigger than any font a show would carry; a larger file is not read into memory.
constexpr std::uintmax_t kMaxFontFileBytes = 64u * 1024u * 1024u;

// The returned pointer points into `keep`, so it stays valid only while `keep` is unchanged and
// alive.
const FcChar8* fc(std::string_view text, std::string& keep) {
    keep.assign(text);
    return reinterpret_cast<const FcChar8*>(keep.c_str());
}

// The families the matched face declares (a face may name itself in several languages).
bool declaresFamily(FcPattern* face, std::string_view family, std::string& first) {
    // `first` receives the face's first family name (index 0). It becomes matchedFamily even when
    // the requested family is not among the names.
    FcChar8* value = nullptr;
    bool found = false;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const std::string name(reinterpret_cast<const char*>(value));
        if (i == 0) first = name;
        if (equalsNoCase(name, family)) found = true;
    }
    return found;
}

// A FreeType library is made for each check. `face` is declared after `library`, so the face is
// released before its library.
void readFaceWithFreeType(FontFaceCheck& check) {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) {
        check.embeddingRestricted = true;
        return;
    }
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(raw);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), check.file.c_str(), check.faceIndex, &rawFace) != 0) {
        check.embeddingRestricted = true; // a face that cannot be opened cannot be vouched for
        return;
    }
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    const char* format = FT_Get_Font_Format(face.get());
    // Only FreeType's exact format name "TrueType" counts; CFF, Type 1 and bitmap formats leave it
    // false.
    check.trueType = format != nullptr && std::strcmp(format, "TrueType") == 0;
    check.embeddingRestricted =
        (FT_Get_FSType_Flags(face.get()) & FT_FSTYPE_RESTRICTED_LICENSE_EMBEDDING) != 0;
}

} // namespace

// Example: "  Nimbus Sans [urw] " gives "Nimbus Sans". The suffix goes only when " [" is not at
// the start and the first "]" after it is the last character; "[urw]" alone stays as it is.
std::string plainFamilyName(std::string_view family) {
    std::string_view name = trimBlanks(family);
    if (name.size() > 2 && name.back() == ']') {
        const auto open = name.rfind(" [");
        if (open != std::string_view::npos && open > 0 && name.find(']', open) == name.size() - 1)
            name = trimBlanks(name.substr(0, open));
    }
    return std::string(name);
}

// Checks at weight 400, upright. A missing family yields the substitute's name, which is empty
// when nothing matched.
std::string shownFamilyFor(std::string_view family) {
    const FontFaceCheck face = checkFontFace(family);
    if (face.available) return plainFamilyName(family);
    return face.matchedFamily;
}

FontFaceCheck checkFontFace(std::string_view requested, int weight, bool italic) {
    FontFaceCheck check;
    const std::string family = plainFamilyName(requested);
    // An empty or blank family returns the all-default check (not available).
    if (family.empty()) return check;
    // A configuration of our own for each check: it follows FONTCONFIG_FILE as it is now and
    // shares nothing with other users of fontconfig in the process.
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) return check;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::string keep;
    FcPatternAddString(pattern.get(), FC_FAMILY, fc(family, keep));
    // Converts the OpenType weight scale (100..900) into fontconfig's own scale.
    FcPatternAddDouble(pattern.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Configuration rules such as aliases, then the defaults, are applied to the pattern before
    // FcFontMatch, as fontconfig matching expects.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDeleter> match(
        FcFontMatch(config.get(), pattern.get(), &result));
    if (!match) return check;
    check.available = declaresFamily(match.get(), family, check.matchedFamily);
    FcChar8* file = nullptr;
    // Without a file there is nothing to embed, so the face is not available even when the family
    // matched.
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        check.available = false;
        return check;
    }
    check.file = reinterpret_cast<const char*>(file);
    // The result is ignored: faceIndex keeps 0 when the match has no index.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &check.faceIndex);
    readFaceWithFreeType(check);
    return check;
}

// Example: "DejaVu Sans" gives "DejaVu_Sans.NFNT".
std::string infoFontFileName(std::string_view faceName) {
    std::string name(faceName);
    for (char& c : name)
        if (c == ' ') c = '_';
    return name + ".NFNT";
}

// A name of 63 bytes or more is cut to 63, so the header always ends with at least one zero byte.
std::string infoFontFileBytes(std::string_view faceName, std::string_view fontFileBytes) {
    std::string bytes(64, '\0');
    bytes.replace(0, std::min<std::size_t>(faceName.size(), 63), faceName.substr(0, 63));
    bytes.append(fontFileBytes);
    return bytes;
}

bool writeInfoFontFile(std::string_view faceName, std::string_view showFolder) {
    const FontFaceCheck face = checkFontFace(faceName);
    if (!face.available || showFolder.empty()) return false;
    // The name becomes a file name in the show folder: it may not lead out of it.
    const std::string name = infoFontFileName(faceName);
    // Blanks are already underscores; this refuses a name that contains a path separator.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    // The read is capped at kMaxFontFileBytes; no data means false and nothing is written.
    const std::optional<std::string> data = readRegularFile(toFsPath(face.file), kMaxFontFileBytes);
    if (!data) return false;
    return writeFileAtomically(toFsPath(joinPath(showFolder, name)),
                               infoFontFileBytes(faceName, *data));
}

} // namespace platform
