// The one path every command takes: each area of the program registers the work behind its own
// commands here (the show's, the folder's, the help's, the explorer's, ...), and every menu
// item, button, key and context menu runs a command through run(). A command is enabled when
// its rule in the command table holds and an area has registered its work for the present mode;
// a command nobody registered stays visible and disabled.
#pragma once

#include "editor/doc/CommandTable.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quillet {

// What a command works on, when its menu names something: the folder the explorer's menu was
// opened on. Empty: the folder the main window shows.
struct CommandTarget {
    std::string folder;
};

// The modes a command's work is registered for: the same id can do different work in show
// mode and in browser mode (131 takes entries out of a show, and deletes files in a folder).
enum class CommandModes { Both, ShowMode, BrowserMode };

class CommandRegistry {
public:
    using Handler = std::function<void(const CommandTarget&)>;
    // The program's state for the rules; its `handled` list is filled in here.
    using StateSource = std::function<CommandState()>;

    explicit CommandRegistry(StateSource source) : source_(std::move(source)) {}

    // The work of a command; a second registration for the same modes replaces the first.
    void handle(CommandId id, std::function<void()> work, CommandModes modes = CommandModes::Both);
    void handleTarget(CommandId id, Handler work, CommandModes modes = CommandModes::Both);

    // The state with the commands registered for its mode.
    CommandState state() const;
    bool enabled(CommandId id) const;
    // Runs the command when it is enabled; false when it is not (nothing is done then).
    bool run(CommandId id, const CommandTarget& target = {});

    // Told after every command that ran, so that the windows show the state it left.
    void setAfterRun(std::function<void(CommandId)> afterRun) { afterRun_ = std::move(afterRun); }

private:
    const Handler* handlerFor(CommandId id, bool showMode) const;

    StateSource source_;
    std::map<std::pair<CommandId, CommandModes>, Handler> handlers_;
    std::function<void(CommandId)> afterRun_;
};

} // namespace quillet
