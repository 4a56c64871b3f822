// Whether a font can travel with a show: fontconfig finds the face the desktop would use for a
// family, FreeType reads its format and its embedding flags. A face that fontconfig only puts
// in place of the requested family (an alias or a fall-back) is not that font.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct FontFaceCheck {
    bool available = false; // the best match is the requested family itself
    std::string matchedFamily;
    std::string file; // the matched face's file
    int faceIndex = 0;
    bool trueType = false; // TrueType outlines (not CFF, Type 1 or a bitmap font)
    // The OS/2 embedding flags forbid embedding (restricted licence); also when the face cannot
    // be opened.
    bool embeddingRestricted = false;
};

// The face fontconfig matches for the family, weight (100..900) and slant, as the desktop's
// configuration (FONTCONFIG_FILE included) says. A foundry suffix is not part of the family.
FontFaceCheck checkFontFace(std::string_view family, int weight = 400, bool italic = false);

// The family without the foundry that font lists add when two foundries give a family of the
// same name: "Nimbus Sans [urw]" is "Nimbus Sans". Blanks around the name go too.
std::string plainFamilyName(std::string_view family);

// The family the desktop shows for the requested one: the family itself when it is installed,
// else the family fontconfig puts in its place (for a missing Windows family its
// metric-compatible substitute when one is installed: Arial shows as Liberation Sans). Empty
// when fontconfig finds no face at all.
std::string shownFamilyFor(std::string_view family);

// The info font file of a face: its name with every blank as "_" and ".NFNT".
std::string infoFontFileName(std::string_view faceName);
// The info font file's bytes: a 64-byte header holding the face name (its first 63 bytes, the
// rest zero) and then the whole font file.
std::string infoFontFileBytes(std::string_view faceName, std::string_view fontFileBytes);

// Writes the info font file of the face (regular weight, upright) into the show folder,
// replacing one that is there. Only the requested family itself is written, never a face put in
// its place; false when there is none or the file cannot be read or written.
bool writeInfoFontFile(std::string_view faceName, std::string_view showFolder);

} // namespace platform
