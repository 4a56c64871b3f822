/*
 * Reads the settings of an earlier show file. After seven header lines, the 36 length-prefixed
 * records are read in the fixed order of kRecords. Each record is checked for its expected key,
 * and its value is stored through the table's member pointer according to its kind. The first byte
 * of the first record decides whether every record is byte-complemented. At the end the colour
 * channels are combined, the size ratio is clamped and the image source path is completed against
 * the file's folder.
 */
#include "editor/model/CShowParam.h"

#include "editor/model/ArchiveStringReader.h"
#include "editor/model/ShowFileCodec.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include <array>
#include <cctype>
#include <climits>
#include <optional>

namespace quillet {
namespace {

using K = CShowRecordKind;
using P = CShowParam;

// These builders fill one member pointer and leave the other null.
constexpr CShowRecord integer(std::string_view key, std::int32_t P::*member) {
    return {key, K::Integer, member, nullptr};
}
constexpr CShowRecord text(std::string_view key, std::string P::*member) {
    return {key, K::Text, nullptr, member};
}

// Order matters: the file's record i is matched only against the key in row i, so inserting or
// reordering a row shifts every later match.
const CShowRecord kRecords[] = {
    {"CRC", K::Ignored},
    text("IMAGEINFO", &P::imageSourcePath),
    integer("WRAP", &P::wrap),
    integer("TIMER", &P::timer),
    integer("AUTOEXIT", &P::autoExit),
    integer("FULLSCREEN", &P::fullScreen),
    {"SIZERATIO", K::SizeRatio},
    integer("WIDTH", &P::width),
    integer("HEIGHT", &P::height),
    integer("SHOWBUTTONS", &P::showButtons),
    integer("SHOWERROR", &P::showError),
    integer("IMAGEINFOTYPE", &P::imageSourceType),
    {"BGCOLOR_R", K::ColorRed},
    {"BGCOLOR_G", K::ColorGreen},
    {"BGCOLOR_B", K::ColorBlue},
    integer("BUTTON_POS", &P::buttonPos),
    integer("CONTEXTMENU", &P::contextMenu),
    integer("OPT1", &P::opt1),
    integer("SKIN", &P::skin),
    text("CPR", &P::cpr),
    integer("RECURSIV", &P::recursiv),
    integer("INFOWIDTH", &P::infoWidth),
    integer("INFOHEIGHT", &P::infoHeight),
    integer("INFOAUTOOPEN", &P::infoAutoOpen),
    integer("SHOWPATH", &P::showPath),
    integer("SHOWFILETYPE", &P::showFileType),
    text("TITLE", &P::title),
    integer("INFOTEXTSTOPTIMER", &P::infoTextStopTimer),
    integer("AUTOCLOSE", &P::autoClose),
    integer("BGS_MUTE", &P::bgsMute),
    integer("BGS_REPEAT", &P::bgsRepeat),
    text("BGS_FILE", &P::bgsFile),
    {"OPT2", K::Password, nullptr, &P::imagePassword},
    integer("FADEIN", &P::fadeIn),
    integer("FADEOUT", &P::fadeOut),
    integer("TOOLTIPINFO", &P::toolTipInfo),
};
// The table must keep the 36 rows that read() walks through one record at a time.
static_assert(std::size(kRecords) == 36);

// Skips the seven header lines; a line ends at LF (a CR before it belongs to the line end).
std::size_t skipHeader(std::string_view bytes) {
    std::size_t pos = 0;
    for (int line = 0; line < 7; ++line) {
        const auto lf = bytes.find('\n', pos);
        // A file with fewer than seven line ends has no records, so the reader starts at the end
        // and every record keeps its initial value.
        if (lf == std::string_view::npos) return bytes.size();
        pos = lf + 1;
    }
    return pos;
}

// The value of a record when it is "KEY=value" with the expected key and a non-empty value.
std::optional<std::string> valueOf(const std::string& text, std::string_view key) {
    const auto eq = text.find('=');
    // An "=" in the first place means an empty key, which matches no record.
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    // Keys are compared without regard to case.
    if (!platform::equalsNoCase(std::string_view(text).substr(0, eq), key)) return std::nullopt;
    std::string value = text.substr(eq + 1);
    if (value.empty()) return std::nullopt;
    return value;
}

} // namespace

std::int32_t atoiRule(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    // The sign is consumed, so a lone sign with no digits gives 0.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    long long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
        // The value is held at INT_MAX + 1 so that "-2147483648" still gives INT_MIN while any
        // longer run of digits saturates.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    // So "99999999999" becomes INT_MAX and "-99999999999" becomes INT_MIN.
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<std::int32_t>(value);
}

std::string completeImageSourcePath(std::string_view value, std::string_view importedFilePath) {
    // A drive-letter path such as "C:\pics" stays as it is.
    if (value.size() >= 2 && value[1] == ':') return std::string(value);
    if (!value.empty() && value.front() == '/') return std::string(value); // a POSIX absolute path
    // Only one dot and one separator are removed: the default ".\" becomes empty and yields the
    // folder itself, while "..\pics" keeps ".\pics".
    if (!value.empty() && value.front() == '.') value.remove_prefix(1);
    if (!value.empty() && platform::isPathSeparator(value.front())) value.remove_prefix(1);
    std::string folder = platform::folderPart(importedFilePath);
    // Only a drive-letter folder is lower-cased.
    if (folder.size() >= 2 && folder[1] == ':') {
        for (char& c : folder)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (value.empty()) return folder;
    const std::string joined = platform::joinPath(folder, value);
    // A relative path made on Windows may differ in case from the folder on disk.
    return platform::isWindowsStylePath(joined) ? joined
                                                : platform::resolveCaseInsensitively(joined);
}

std::span<const CShowRecord> cShowRecords() {
    return kRecords;
}

CShowParam CShowParam::read(std::string_view fileBytes, std::string_view filePath) {
    CShowParam param;
    std::array<int, 3> rgb = {0, 0, 0};
    ArchiveStringReader reader(fileBytes, skipHeader(fileBytes));
    for (std::size_t i = 0; i < std::size(kRecords); ++i) {
        // A record that fails to read leaves its member at the initial value. The reader then
        // stands at the end, so every later record fails too.
        const auto string = reader.next();
        if (!string) continue;
        // Only the first record decides the complement: a first stored byte of 0xBC marks every
        // record as complemented.
        if (i == 0) {
            param.firstRecord = true;
            param.complemented =
                !string->bytes.empty() && static_cast<unsigned char>(string->bytes[0]) == 0xBC;
        }
        const CShowRecord& record = kRecords[i];
        const auto value = valueOf(archiveText(*string, param.complemented), record.key);
        param.firstRecord = false;
        // A record without its value leaves the member at its initial value.
        if (!value) continue;
        switch (record.kind) {
        case K::Ignored:
            break;
        case K::Integer:
            param.*record.integer = atoiRule(*value);
            break;
        case K::SizeRatio:
            param.sizeRatio = static_cast<std::uint32_t>(atoiRule(*value));
            break;
        case K::Text:
            param.*record.text = *value;
            break;
        case K::Password:
            param.*record.text = decodeImagePassword(*value);
            break;
        case K::ColorRed:
        case K::ColorGreen:
        case K::ColorBlue:
            // The channel index follows the enum order, so ColorRed gives 0, ColorGreen 1 and
            // ColorBlue 2.
            rgb[static_cast<std::size_t>(record.kind) - static_cast<std::size_t>(K::ColorRed)] =
                atoiRule(*value);
            break;
        }
    }

    // Completion.
    param.bgColor = makeColor(rgb[0], rgb[1], rgb[2]);
    if (param.sizeRatio > 100) param.sizeRatio = 100; // a negative value counts as above 100
    // A ratio below the range is raised, so 30 becomes 50.
    if (param.sizeRatio < 50) param.sizeRatio = 50;
    // The path is completed even when its record was missing, so the default ".\" becomes the
    // file's folder.
    param.imageSourcePath = completeImageSourcePath(param.imageSourcePath, filePath);
    param.firstRecord = false;
    param.complemented = false;
    return param;
}

} // namespace quillet
