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

constexpr std::array<std::string_view, 36> kRecordKeys = {
    "CRC",         "IMAGEINFO",    "WRAP",       "TIMER",
    "AUTOEXIT",    "FULLSCREEN",   "SIZERATIO",  "WIDTH",
    "HEIGHT",      "SHOWBUTTONS",  "SHOWERROR",  "IMAGEINFOTYPE",
    "BGCOLOR_R",   "BGCOLOR_G",    "BGCOLOR_B",  "BUTTON_POS",
    "CONTEXTMENU", "OPT1",         "SKIN",       "CPR",
    "RECURSIV",    "INFOWIDTH",    "INFOHEIGHT", "INFOAUTOOPEN",
    "SHOWPATH",    "SHOWFILETYPE", "TITLE",      "INFOTEXTSTOPTIMER",
    "AUTOCLOSE",   "BGS_MUTE",     "BGS_REPEAT", "BGS_FILE",
    "OPT2",        "FADEIN",       "FADEOUT",    "TOOLTIPINFO"};

// Skips the seven header lines; a line ends at LF (a CR before it belongs to the line end).
std::size_t skipHeader(std::string_view bytes) {
    std::size_t pos = 0;
    for (int line = 0; line < 7; ++line) {
        const auto lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) return bytes.size();
        pos = lf + 1;
    }
    return pos;
}

// The value of a record when it is "KEY=value" with the expected key and a non-empty value.
std::optional<std::string> valueOf(const std::string& text, std::string_view key) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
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
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    long long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<std::int32_t>(value);
}

std::string completeImageSourcePath(std::string_view value, std::string_view importedFilePath) {
    if (value.size() >= 2 && value[1] == ':') return std::string(value);
    if (!value.empty() && value.front() == '/') return std::string(value); // a POSIX absolute path
    if (!value.empty() && value.front() == '.') value.remove_prefix(1);
    if (!value.empty() && platform::isPathSeparator(value.front())) value.remove_prefix(1);
    std::string folder = platform::folderPart(importedFilePath);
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

CShowParam CShowParam::read(std::string_view fileBytes, std::string_view filePath) {
    CShowParam param;
    std::array<std::optional<std::string>, kRecordKeys.size()> values;
    ArchiveStringReader reader(fileBytes, skipHeader(fileBytes));
    for (std::size_t i = 0; i < kRecordKeys.size(); ++i) {
        const auto string = reader.next();
        if (!string) continue;
        if (i == 0) {
            param.firstRecord = true;
            param.complemented =
                !string->bytes.empty() && static_cast<unsigned char>(string->bytes[0]) == 0xBC;
        }
        values[i] = valueOf(archiveText(*string, param.complemented), kRecordKeys[i]);
        param.firstRecord = false;
    }

    const auto integer = [&](std::size_t i, std::int32_t fallback) {
        return values[i] ? atoiRule(*values[i]) : fallback;
    };
    const auto text = [&](std::size_t i, std::string_view fallback) {
        return values[i] ? *values[i] : std::string(fallback);
    };
    param.imageSourcePath = text(1, ".\\");
    param.wrap = integer(2, 1);
    param.timer = integer(3, 5);
    param.autoExit = integer(4, 0);
    param.fullScreen = integer(5, 1);
    param.sizeRatio = static_cast<std::uint32_t>(integer(6, 90));
    param.width = integer(7, 620);
    param.height = integer(8, 440);
    param.showButtons = integer(9, 1);
    param.showError = integer(10, 1);
    param.imageSourceType = integer(11, 1);
    const int red = integer(12, 0), green = integer(13, 0), blue = integer(14, 0);
    param.buttonPos = integer(15, 0);
    param.contextMenu = integer(16, 0);
    param.opt1 = integer(17, 0);
    param.skin = integer(18, 0);
    param.cpr = text(19, "");
    param.recursiv = integer(20, 0);
    param.infoWidth = integer(21, 340);
    param.infoHeight = integer(22, 100);
    param.infoAutoOpen = integer(23, 0);
    param.showPath = integer(24, 1);
    param.showFileType = integer(25, 2);
    param.title = text(26, "");
    param.infoTextStopTimer = integer(27, 0);
    param.autoClose = integer(28, 0);
    param.bgsMute = integer(29, 0);
    param.bgsRepeat = integer(30, 1);
    param.bgsFile = text(31, "");
    param.imagePassword = decodeImagePassword(text(32, ""));
    param.fadeIn = integer(33, 0);
    param.fadeOut = integer(34, 0);
    param.toolTipInfo = integer(35, 1);

    // Completion.
    param.bgColor = makeColor(red, green, blue);
    if (param.sizeRatio > 100) param.sizeRatio = 100; // a negative value counts as above 100
    if (param.sizeRatio < 50) param.sizeRatio = 50;
    param.imageSourcePath = completeImageSourcePath(param.imageSourcePath, filePath);
    param.firstRecord = false;
    param.complemented = false;
    return param;
}

} // namespace quillet
