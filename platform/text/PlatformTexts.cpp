#include "platform/text/PlatformTexts.h"

#include "quillet/Version.h"

namespace platform {
namespace {

#define PLATFORM_TEXT(name, english, german)                                                       \
    TextEntry {                                                                                    \
        static_cast<int>(PlatformText::name), #name, english, german                               \
    }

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
};
static_assert(rowsStrictlyAscending(kTexts));

#undef PLATFORM_TEXT

} // namespace

std::string_view platformTextIn(PlatformText id, char language) {
    return textIn(findText(kTexts, static_cast<int>(id)), language);
}

std::string_view platformText(PlatformText id) {
    return platformTextIn(id, quillet::version::kBuildLanguage);
}

std::string platformTextWith(PlatformText id, std::string_view path) {
    return fillPlaceholders(platformText(id), {path});
}

std::span<const TextEntry> platformTexts() {
    return kTexts;
}

} // namespace platform
