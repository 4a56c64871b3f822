/*
 * Holds the platform layer's messages as one constant table of rows. Each row carries the
 * message's id, the enumerator's name as text, and the English and German wording. Lookups find a
 * row by its id and take one language's wording. The With forms then fill the "%s" placeholders
 * through the shared text-table helpers.
 */
#include "platform/text/PlatformTexts.h"

#include "quillet/Version.h"

namespace platform {
namespace {

// #name turns the enumerator into text, so each row also carries its own name, and the id is
// stored as a plain int.
#define PLATFORM_TEXT(name, english, german)                                                       \
    TextEntry {                                                                                    \
        static_cast<int>(PlatformText::name), #name, english, german                               \
    }

// Rows follow the enum's order in its groups from 1, 100 and 200. Each new enumerator needs its
// row here, placed by its value, because the table is checked at compile time just below.
constexpr TextEntry kTexts[] = {
    PLATFORM_TEXT(CannotRead, "Cannot read %s", "%s kann nicht gelesen werden"),
    PLATFORM_TEXT(CannotOpen, "Cannot open %s", "%s kann nicht geöffnet werden"),
    PLATFORM_TEXT(CannotCreateTemporary, "Cannot create a temporary file for %s",
                  "Für %s kann keine temporäre Datei angelegt werden"),
    PLATFORM_TEXT(CannotWrite, "Cannot write %s", "%s kann nicht geschrieben werden"),
    PLATFORM_TEXT(CannotReplace, "Cannot replace %s", "%s kann nicht ersetzt werden"),
    PLATFORM_TEXT(NotARegularFile, "Cannot copy %s: not a regular file",
                  "%s kann nicht kopiert werden: keine gewöhnliche Datei"),
    PLATFORM_TEXT(CannotCreateFolder, "Cannot create %s", "%s kann nicht angelegt werden"),
    PLATFORM_TEXT(CannotLockSettings, "Cannot lock the settings file %s",
                  "Die Einstellungsdatei %s kann nicht gesperrt werden"),

    PLATFORM_TEXT(ImageFileEmpty, "the file is empty", "die Datei ist leer"),
    PLATFORM_TEXT(ImageFormatUnknown, "unknown image format", "unbekanntes Bildformat"),
    PLATFORM_TEXT(ImageNoMemory, "Can not allocate enough memory",
                  "Es kann nicht genügend Speicher belegt werden"),
    PLATFORM_TEXT(ImageCannotBeRead, "cannot be read", "kann nicht gelesen werden"),
    PLATFORM_TEXT(ImageTooLarge, "the picture is too large (%s x %s pixels)",
                  "das Bild ist zu groß (%s x %s Pixel)"),
    PLATFORM_TEXT(ImageFirstFrameNotShown, "the first frame cannot be shown",
                  "das erste Einzelbild kann nicht angezeigt werden"),
    PLATFORM_TEXT(ImageNoPicture, "the file holds no picture", "die Datei enthält kein Bild"),
    PLATFORM_TEXT(ImageNotTiff, "not a TIFF file", "keine TIFF-Datei"),
    PLATFORM_TEXT(ImagePixelsCannotBeRead, "the picture data cannot be read",
                  "die Bilddaten können nicht gelesen werden"),
    PLATFORM_TEXT(ImageOutOfMemory, "out of memory", "kein Speicher mehr frei"),
    PLATFORM_TEXT(ImageEndsEarly, "the file ends early", "die Datei endet zu früh"),
    PLATFORM_TEXT(ImagePictureEmpty, "the picture is empty", "das Bild ist leer"),
    PLATFORM_TEXT(ImagePngError, "PNG error", "PNG-Fehler"),

    PLATFORM_TEXT(PromptAnsweredYes, "yes", "ja"),
    PLATFORM_TEXT(PromptAnsweredNo, "no", "nein"),
    PLATFORM_TEXT(PromptError, "error", "Fehler"),
    PLATFORM_TEXT(PromptWarning, "warning", "Warnung"),
};
static_assert(rowsStrictlyAscending(kTexts));

#undef PLATFORM_TEXT

} // namespace

std::string_view platformTextIn(PlatformText id, char language) {
    // language is 'E' or 'G'. The id is looked up as the same int that the macro stored.
    return textIn(findText(kTexts, static_cast<int>(id)), language);
}

std::string_view platformText(PlatformText id) {
    return platformTextIn(id, quillet::version::kBuildLanguage);
}

// For example, CannotRead with "/tmp/a.show" gives "Cannot read /tmp/a.show" in an English build.
std::string platformTextWith(PlatformText id, std::string_view path) {
    return fillPlaceholders(platformText(id), {path});
}

// Arguments fill the placeholders in order. For example, ImageTooLarge with {"9000", "7000"} gives
// "the picture is too large (9000 x 7000 pixels)" in English.
std::string platformTextWith(PlatformText id, std::initializer_list<std::string_view> arguments) {
    return fillPlaceholders(platformText(id), arguments);
}

// A view of the static table, valid for the whole run of the program.
std::span<const TextEntry> platformTexts() {
    return kTexts;
}

} // namespace platform
