// The one path of every command: work registered by area, per mode, with a target, run only
// when the command's rule holds.
#include "editor/doc/CommandRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

struct Program {
    CommandState state;
    CommandRegistry registry{[this] { return state; }};
    std::vector<std::string> done;
};

TEST(CommandRegistry, RunsOnlyWhatIsRegisteredAndEnabled) {
    Program program;
    program.state.selectionCount = 1;
    EXPECT_FALSE(program.registry.enabled(CommandId::NewShow));
    EXPECT_FALSE(program.registry.run(CommandId::NewShow));

    program.registry.handle(CommandId::NewShow, [&] { program.done.push_back("new"); });
    program.registry.handle(CommandId::CompareImages, [&] { program.done.push_back("compare"); });
    EXPECT_TRUE(program.registry.run(CommandId::NewShow));
    // Compare needs two selected cells: its work is there, its rule does not hold.
    EXPECT_FALSE(program.registry.enabled(CommandId::CompareImages));
    EXPECT_FALSE(program.registry.run(CommandId::CompareImages));
    program.state.selectionCount = 2;
    EXPECT_TRUE(program.registry.run(CommandId::CompareImages));
    EXPECT_EQ(program.done, (std::vector<std::string>{"new", "compare"}));

    const CommandState state = program.registry.state();
    EXPECT_EQ(state.handled,
              (std::vector<CommandId>{CommandId::NewShow, CommandId::CompareImages}));
}

// One id, different work per mode: Delete takes entries out of a show in show mode and deletes
// files in browser mode; a mode without its work leaves the command disabled there.
TEST(CommandRegistry, WorkRegisteredForAModeRunsOnlyInThatMode) {
    Program program;
    program.state.selectionCount = 1;
    program.registry.handle(
        CommandId::DeleteImage, [&] { program.done.push_back("remove"); }, CommandModes::ShowMode);
    EXPECT_FALSE(program.registry.run(CommandId::DeleteImage));
    program.state.showMode = true;
    EXPECT_TRUE(program.registry.run(CommandId::DeleteImage));

    program.registry.handle(
        CommandId::DeleteImage, [&] { program.done.push_back("delete"); },
        CommandModes::BrowserMode);
    program.state.showMode = false;
    EXPECT_TRUE(program.registry.run(CommandId::DeleteImage));
    EXPECT_EQ(program.done, (std::vector<std::string>{"remove", "delete"}));
}

TEST(CommandRegistry, TheTargetReachesTheWorkAndEachRunIsAnnounced) {
    Program program;
    std::vector<CommandId> announced;
    program.registry.setAfterRun([&](CommandId id) { announced.push_back(id); });
    program.registry.handleTarget(CommandId::StartAsPresentation, [&](const CommandTarget& target) {
        program.done.push_back(target.folder.empty() ? "<current>" : target.folder);
    });
    EXPECT_TRUE(program.registry.run(CommandId::StartAsPresentation, {"/photos/Trips"}));
    EXPECT_TRUE(program.registry.run(CommandId::StartAsPresentation));
    EXPECT_FALSE(program.registry.run(CommandId::About)); // not registered: not announced
    EXPECT_EQ(program.done, (std::vector<std::string>{"/photos/Trips", "<current>"}));
    EXPECT_EQ(announced, (std::vector<CommandId>{CommandId::StartAsPresentation,
                                                 CommandId::StartAsPresentation}));
}

// Work may register further work while it runs (a window made on first use).
TEST(CommandRegistry, WorkMayReplaceItsOwnRegistration) {
    Program program;
    program.registry.handle(CommandId::About, [&] {
        program.done.push_back("first");
        program.registry.handle(CommandId::About, [&] { program.done.push_back("second"); });
    });
    EXPECT_TRUE(program.registry.run(CommandId::About));
    EXPECT_TRUE(program.registry.run(CommandId::About));
    EXPECT_EQ(program.done, (std::vector<std::string>{"first", "second"}));
}

} // namespace
} // namespace quillet
