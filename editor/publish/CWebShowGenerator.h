// The web show generator: one HTML page per image with first / previous / next / last / home
// buttons, and the index page "show-index.htm" with the show's title, title image and
// description, made from the two page templates by substituting their placeholders.
#pragma once

#include "editor/publish/WebImageList.h"
#include "editor/publish/WebTemplates.h"
#include "platform/ui/Progress.h"
#include "platform/ui/Result.h"

#include <array>
#include <string>
#include <vector>

namespace quillet {

// The alternative texts of the five buttons.
struct WebButtonTexts {
    std::string first;
    std::string previous;
    std::string next;
    std::string last;
    std::string home;
};

// The program's own button texts (strings 262 to 266).
WebButtonTexts programButtonTexts();

struct WebShowInputs {
    WebTemplateFolders templates;
    std::string projectFolder; // the web project folder
    std::string showTitle;
    std::string titleImage;  // full path, or empty
    std::string description; // lines separated by CR LF (or LF)
    std::string copyright;
    std::string backgroundImage;  // full path, or empty
    std::string backgroundColour; // "#RRGGBB"
    std::string frameWidth;       // decimal text; what is not a number counts as 0
    std::string frameColour;      // "#RRGGBB"
    std::string backLink;         // relative or absolute address, as typed
    WebButtonTexts buttons = programButtonTexts();
    WebShowTemplate pageTemplate = WebShowTemplate::Classic; // the look of the pages
};

inline constexpr std::string_view kIndexPageName = "show-index.htm";
inline constexpr std::string_view kWebImageFolder = "image";
inline constexpr std::size_t kWebShowMinimumImages = 3;

// Why a web show of count images (fewer than three) is not made (strings 252 to 254).
std::string tooFewWebImagesMessage(std::size_t count);

class CWebShowGenerator {
public:
    CWebShowGenerator() = default;

    // Writes the pages for the web image list (image path and info text). A missing project
    // folder, fewer than three images, a template that cannot be had and a page that cannot be
    // written fail with the text to show. Existing files are replaced. Progress counts the
    // image pages; a stop ends the run before the next page (cancelled).
    platform::Result generate(const std::vector<WebImageEntry>& webImageList,
                              const WebShowInputs& inputs, const platform::WorkControl& work = {});

    // The index page once it has been written; empty until then.
    const std::string& indexPagePath() const { return indexPagePath_; }

    // The placeholders in the order in which they are substituted.
    enum Placeholder {
        BgColor,
        Background,
        FrameWidth,
        FrameColor,
        Tab1Width,
        Tab2Width,
        ImageNnn,
        InfoText,
        FirstImage,
        PrevImage,
        NextImage,
        LastImage,
        Home,
        AltFirstImage,
        AltPrevImage,
        AltNextImage,
        AltLastImage,
        AltHome,
        Title,
        AltImage,
        ShowTitle,
        TextColor,
        ShowDescription,
        Copyright,
        TitleImage,
        PlaceholderCount
    };
    static std::string_view placeholderName(Placeholder placeholder);

    // A page text from a template and the current values: every placeholder in the fixed order,
    // then " (c) " and " (C) " as " &copy; ".
    std::string substitute(std::string_view templateText) const;

private:
    using Entry = WebImageEntry;

    platform::Result setUp(const std::vector<Entry>& entries, const WebShowInputs& inputs);
    platform::Result writeImagePage(const Entry& entry, const Entry& previous, const Entry& next);
    platform::Result writeIndexPage();
    static platform::Result writePage(const std::string& path, const std::string& text);
    std::string& value(Placeholder placeholder) { return values_[placeholder]; }

    std::string projectFolder_;
    std::string imageFolder_;
    std::string imagePageTemplate_;
    std::string indexPageTemplate_;
    std::array<std::string, PlaceholderCount> values_;
    long long frameWidth_ = 0;
    std::string indexPagePath_;
};

} // namespace quillet
