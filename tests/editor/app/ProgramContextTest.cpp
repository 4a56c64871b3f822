// The program context: one owner of mode, busy, image folder, selection and folder windows,
// whose listeners hear of every real change once, after it is made.
#include "editor/app/ProgramContext.h"
#include "editor/app/CQuilletApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillet {
namespace {

TEST(ProgramContext, EveryRealChangeIsToldOnceAfterItIsMade) {
    ProgramContext context;
    std::vector<ContextChange> heard;
    bool busyWhenTold = false;
    const std::size_t id = context.listen([&](ContextChange change) {
        heard.push_back(change);
        if (change == ContextChange::Busy) busyWhenTold = context.busy();
    });

    context.setShowMode(true);
    context.setShowMode(true); // no change: nothing told
    context.setBusy(true);
    context.setImageFolder("/photos");
    context.setImageFolder("/photos");
    context.setSelectionCount(2);
    context.setExternalWindows(1);
    EXPECT_TRUE(busyWhenTold);
    EXPECT_EQ(heard, (std::vector<ContextChange>{
                         ContextChange::Mode, ContextChange::Busy, ContextChange::ImageFolder,
                         ContextChange::Selection, ContextChange::ExternalWindows}));

    context.stopListening(id);
    context.setBusy(false);
    EXPECT_EQ(heard.size(), 5u);
    EXPECT_FALSE(context.busy());
}

// The application object keeps its state in the context, so a window that follows the context
// hears what the document and the grid change through the application.
TEST(ProgramContext, TheApplicationsStateIsTheContexts) {
    CQuilletApp app("/opt/quillet/bin/quillet");
    std::vector<ContextChange> heard;
    app.context().listen([&](ContextChange change) { heard.push_back(change); });
    app.setShowMode(true);
    app.setBusy(true);
    app.setImageFolder("/photos/Trips");
    EXPECT_TRUE(app.context().showMode());
    EXPECT_TRUE(app.context().busy());
    EXPECT_EQ(app.context().imageFolder(), "/photos/Trips");
    EXPECT_EQ(heard, (std::vector<ContextChange>{ContextChange::Mode, ContextChange::Busy,
                                                 ContextChange::ImageFolder}));
}

} // namespace
} // namespace quillet
