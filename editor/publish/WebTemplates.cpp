/*
 * Holds the two built-in page templates as tables of lines and joins each one into CR LF text
 * once, on first use. loadWebTemplate keeps an editable copy of a template in the user's folder. A
 * missing copy is seeded from the installed folder, or from the built-in text when the installed
 * file is missing or too short. A user file that is too short is overwritten with the built-in
 * text. What it reads back is returned only when it is longer than the minimum length.
 */
#include "editor/publish/WebTemplates.h"

#include "editor/files/FileRoutines.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Paths.h"

#include <filesystem>

namespace quillet {
namespace {

// Each template is a table of lines that ends with an empty line; the text is every line
// followed by CR LF.
// clang-format off
constexpr std::string_view kImagePageLines[] = {
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/transitional.dtd\">",
    "<html><head>",
    "<title>%TITLE%</title>",
    "<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\">",
    "<meta name=\"generator\" content=\"Maruvo Orvane 1\">",
    "<style type=\"text/css\">",
    "<!--",
    "p {font-family:Verdana,Arial,Helvetica; font-size:9pt; color=%TEXTCOLOR%;}",
    "HR {color=%TEXTCOLOR%;}",
    "div.small {font-family:Verdana,Arial,Helvetica; font-size:7pt; color=%TEXTCOLOR%;}",
    "-->",
    "</style>",
    "</head>",
    "<body text=\"#000000\" bgcolor=\"%BGCOLOR%\" link=\"#FF0000\" alink=\"#FF0000\" vlink=\"#FF0000\" %BACKGROUND%>",
    "<table width=\"%TAB1_WIDTH%\" border=0 cellpadding=\"%FRAME_WIDTH%\" cellspacing=0 bgcolor=\"%FRAME_COLOR%\" align=\"center\">",
    "<tr><td><img src=\"%IMAGE_NNN%\" border=\"0\" alt=\"%ALT_IMAGE%\"></td></tr>",
    "</table>",
    "<BR><div align=\"center\"><table width=\"%TAB2_WIDTH%\" border=\"0\" cellpadding=\"0\" cellspacing=0>",
    "<tr><td><p align=\"CENTER\"> <font color=\"%TEXTCOLOR%\">%INFO_TEXT%</font></p></td></tr></table></div>",
    "<br>",
    "<table border=0 cellpadding=0 cellspacing=0 align=\"center\"><tr>",
    "<td><a href=\"%FIRST_IMAGE%\"><img src=\"image/but_first.gif\" border=\"0\" alt=\"%ALT_FIRST_IMAGE%\"></a></td>",
    "<td><a href=\"%PREV_IMAGE%\"><img src=\"image/but_prev.gif\" border=\"0\" alt=\"%ALT_PREV_IMAGE%\"></a></td>",
    "<td><a href=\"%NEXT_IMAGE%\"><img src=\"image/but_next.gif\" border=\"0\" alt=\"%ALT_NEXT_IMAGE%\"></a></td>",
    "<td><a href=\"%LAST_IMAGE%\"><img src=\"image/but_last.gif\" border=\"0\" alt=\"%ALT_LAST_IMAGE%\"></a></td>",
    "<td>&nbsp;</td>",
    "<td><a href=\"%HOME%\"><img src=\"image/but_home.gif\" border=\"0\" alt=\"%ALT_HOME%\"></a></td>",
    "</tr></table>",
    "<!--ORVANE-->",
    "</body></html>",
    "",
};

constexpr std::string_view kIndexPageLines[] = {
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/transitional.dtd\">",
    "<html><head>",
    "<title>%SHOWTITLE%</title>",
    "<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\">",
    "<meta name=\"generator\" content=\"Maruvo Orvane 2\">",
    "<style type=\"text/css\">",
    "<!--",
    "p {font-family:Verdana,Arial,Helvetica; font-size:9pt; color=%TEXTCOLOR%;}",
    "HR {color=%TEXTCOLOR%;}",
    "div.small {font-family:Verdana,Arial,Helvetica; font-size:7pt; color=%TEXTCOLOR%;}",
    "H3 {font-family:Verdana,Arial,Helvetica; font-size:14pt; color=%TEXTCOLOR%;}",
    "-->",
    "</style>",
    "</head>",
    "<body text=\"#000000\" bgcolor=\"%BGCOLOR%\" link=\"#FF0000\" alink=\"#FF0000\" vlink=\"#FF0000\" %BACKGROUND%>",
    "<table width=600 border=0 cellpadding=0 cellspacing=0 align=\"center\">",
    "<tr><td align=\"center\">",
    "<h3><FONT color=\"%TEXTCOLOR%\">%SHOWTITLE%</FONT></h3>",
    "<P><img src=\"%TITLE_IMAGE%\" border=\"0\" alt=\"\"></p>",
    "<P><FONT color=\"%TEXTCOLOR%\">%SHOW_DESCRIPTION%</FONT></p>",
    "</td></tr>",
    "<tr><td align=\"CENTER\"><br>",
    "<a href=\"%FIRST_IMAGE%\"><img src=\"image/but_next.gif\" border=\"0\" alt=\"%ALT_FIRST_IMAGE%\"></a> &nbsp;",
    "<a href=\"%HOME%\"><img src=\"image/but_home.gif\" border=\"0\" alt=\"%ALT_HOME%\"></a>",
    "<HR SIZE=\"1\">",
    "<div class=\"small\"><FONT color=\"%TEXTCOLOR%\">%COPYRIGHT%</FONT></div>",
    "</td></tr>",
    "<tr><td><!--ORVANE--></td></tr>",
    "</table>",
    "</body></html>",
    "",
};
// clang-format on

template <std::size_t N> std::string joinLines(const std::string_view (&lines)[N]) {
    // The first empty entry ends the text. Every table therefore needs its trailing empty entry,
    // and an empty line placed mid-table would cut off everything after it.
    std::string text;
    for (std::string_view line : lines) {
        if (line.empty()) break;
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

} // namespace

const std::string& builtInImagePageTemplate() {
    // The static is built on the first call only, and every later call returns the same string.
    static const std::string text = joinLines(kImagePageLines);
    return text;
}

const std::string& builtInIndexPageTemplate() {
    static const std::string text = joinLines(kIndexPageLines);
    return text;
}

std::optional<std::string> loadWebTemplate(const WebTemplateFolders& folders,
                                           std::string_view fileName,
                                           const std::string& builtInText) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error is ignored. If the folder cannot be made, the writes and the final read fail, and
    // the function returns nullopt.
    fs::create_directories(platform::toFsPath(folders.user), ec);
    const fs::path file = platform::toFsPath(platform::joinPath(folders.user, fileName));

    // A path that is missing, is not a regular file or cannot be sized gives nullopt. All of these
    // count as a missing file.
    const auto sizeOf = [](const fs::path& path) -> std::optional<std::uintmax_t> {
        std::error_code error;
        if (!fs::is_regular_file(path, error)) return std::nullopt;
        const auto size = fs::file_size(path, error);
        return error ? std::nullopt : std::optional(size);
    };
    const auto size = sizeOf(file);
    if (!size) {
        // A first run takes the installed copy, which may carry the packager's own pages.
        const std::string installed = platform::joinPath(folders.installed, fileName);
        const auto installedSize = sizeOf(platform::toFsPath(installed));
        // The installed copy is used only when it is a regular file of at least 750 bytes and the
        // copy succeeds. In every other case the built-in text is written instead.
        if (!(installedSize && *installedSize >= kTemplateRestoreBelow &&
              blockCopy(installed, file.string(), nullptr)))
            platform::writeFileAtomically(file, builtInText);
    } else if (*size < kTemplateRestoreBelow) {
        platform::writeFileAtomically(file, builtInText);
    }

    auto text = platform::readWholeFile(file);
    // The check uses whatever is on disk after the restore. A file that could not be written or
    // read, or that has 100 characters or fewer, yields nullopt, and the built-in text is not
    // returned as a fallback.
    if (!text || text->size() <= kTemplateMinimumLength) return std::nullopt;
    return text;
}

std::optional<WebShowTemplate> webShowTemplateFromName(std::string_view name) {
    // Names are matched exactly, so "Classic" is not accepted.
    if (name == "classic") return WebShowTemplate::Classic;
    if (name == "modern") return WebShowTemplate::Modern;
    return std::nullopt;
}

} // namespace quillet
