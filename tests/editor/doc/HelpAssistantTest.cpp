// The help assistant's topics per mode and when it opens by itself.
#include "editor/doc/HelpAssistant.h"

#include "editor/res/Strings.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Browser mode is helpTopics(false) and show mode is helpTopics(true). The pages are checked in
// every build. The titles are checked only when buildLanguage() is 'E', and show[3]'s title must
// keep its trailing space exactly.
TEST(HelpAssistant, TopicsPerModeWithTheirPages) {
    const auto browser = helpTopics(false);
    const auto show = helpTopics(true);
    ASSERT_EQ(browser.size(), 10u);
    ASSERT_EQ(show.size(), 9u);
    EXPECT_EQ(browser.front().page, "help_mode.htm");
    EXPECT_EQ(browser.back().page, "help_bm_slideshow.htm");
    EXPECT_EQ(show.front().page, "help_sm_order.htm");
    EXPECT_EQ(show[3].page, "qu_image-properties.htm");
    if (buildLanguage() == 'E') {
        EXPECT_EQ(browser.front().title, "The Quillet modes");
        EXPECT_EQ(show[3].title, "Adding a sound file to an image ");
    }
}

// Each state is brace-initialized in the order autoStart, dismissed, open, the same order the
// failure message prints. Only the first case offers the assistant; each other case flips exactly
// one condition away from it.
TEST(HelpAssistant, OfferedOnlyWhenAutoStartingNotDismissedNotOpenAndNotAFolderWindow) {
    struct Case {
        HelpAssistantState state;
        bool folderWindow;
        bool offered;
    };
    const Case cases[] = {
        {{true, false, false}, false, true}, {{false, false, false}, false, false},
        {{true, true, false}, false, false}, {{true, false, true}, false, false},
        {{true, false, false}, true, false},
    };
    // The streamed flags print as 0 or 1, so a failure shows which combination went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(shouldOfferHelpAssistant(c.state, c.folderWindow), c.offered)
            << c.state.autoStart << c.state.dismissed << c.state.open << c.folderWindow;
}

} // namespace
} // namespace quillet
