// The two page templates of the web show: built into the program, and kept as editable files
// in the user's web_template folder, where a missing or cut file is restored from the built-in
// text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// The look of the pages: the two page templates above, or the responsive HTML5 show.
enum class WebShowTemplate {
    Classic,
    Modern,
};

// "classic" or "modern" (as the command line names them); nullopt for any other name.
std::optional<WebShowTemplate> webShowTemplateFromName(std::string_view name);

inline constexpr std::string_view kImagePageTemplateFile = "web_template.htm";
inline constexpr std::string_view kIndexPageTemplateFile = "web_tempindex.htm";

// A template file below this size is taken as damaged and written anew.
inline constexpr std::uintmax_t kTemplateRestoreBelow = 750;
// A template text of this length or less is unusable.
inline constexpr std::size_t kTemplateMinimumLength = 100;

// The built-in texts, CR LF line ends.
const std::string& builtInImagePageTemplate();
const std::string& builtInIndexPageTemplate();

// Where the generator finds its templates and buttons: the user's folder, which it may write,
// and the installed read-only copy that seeds it.
struct WebTemplateFolders {
    std::string user;      // $XDG_DATA_HOME/quillet/web_template
    std::string installed; // <share>/quillet/web_template
};

// The template text from the user's folder. A missing file is seeded from the installed copy
// when that is whole, else (and when the user's file is shorter than 750 bytes) the built-in
// text is written. nullopt when no text of more than 100 characters can be had.
std::optional<std::string> loadWebTemplate(const WebTemplateFolders& folders,
                                           std::string_view fileName,
                                           const std::string& builtInText);

} // namespace quillet
