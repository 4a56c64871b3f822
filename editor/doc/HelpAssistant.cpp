/*
 * Builds the help assistant's link list for the current mode from two fixed tables of topic
 * strings, and decides whether the assistant should open by itself; both are plain functions of
 * their arguments.
 */
#include "editor/doc/HelpAssistant.h"

#include "editor/res/Strings.h"

#include <array>

namespace quillet {
namespace {

// The topic order here is the order of the links; each entry's text has the form "title|page".
constexpr std::array kBrowserTopics = {
    kHelpTopicBrowserModes,        kHelpTopicBrowserExplorer,      kHelpTopicBrowserContextMenu,
    kHelpTopicBrowserAddImages,    kHelpTopicBrowserMoveImages,    kHelpTopicBrowserDeleteImages,
    kHelpTopicBrowserSelectImages, kHelpTopicBrowserCompareImages, kHelpTopicBrowserPrefix,
    kHelpTopicBrowserNewShow,
};

constexpr std::array kShowTopics = {
    kHelpTopicShowOrder,        kHelpTopicShowAddImages,  kHelpTopicShowRemoveImages,
    kHelpTopicShowImageSound,   kHelpTopicShowAddSubShow, kHelpTopicShowSettings,
    kHelpTopicShowUserSettings, kHelpTopicShowAutoplayCd, kHelpTopicShowWebShow,
};

// "title|page": the part before the bar is the link text, the part after it the page.
HelpTopic splitTopic(std::string_view entry) {
    // Without a bar, the whole entry is the title and the page is empty. Only the first bar
    // splits, so "A|b|c" gives title "A" and page "b|c".
    const auto bar = entry.find('|');
    if (bar == std::string_view::npos) return {std::string(entry), {}};
    return {std::string(entry.substr(0, bar)), std::string(entry.substr(bar + 1))};
}

} // namespace

std::vector<HelpTopic> helpTopics(bool showMode) {
    std::vector<HelpTopic> topics;
    if (showMode)
        for (StringId id : kShowTopics)
            topics.push_back(splitTopic(text(id)));
    else
        for (StringId id : kBrowserTopics)
            topics.push_back(splitTopic(text(id)));
    return topics;
}

// All four conditions must hold, so a folder window never offers the assistant.
bool shouldOfferHelpAssistant(const HelpAssistantState& state, bool folderWindowMode) {
    return !folderWindowMode && !state.open && state.autoStart && !state.dismissed;
}

} // namespace quillet
