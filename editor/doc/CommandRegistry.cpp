/*
 * Keeps each command's work keyed by its id and the modes it was registered for. Lookup tries the
 * present mode before Both. A command runs only when the command table's rule passes for a state
 * whose handled list this registry has just built.
 */
#include "editor/doc/CommandRegistry.h"

#include <utility>

namespace quillet {

void CommandRegistry::handle(CommandId id, std::function<void()> work, CommandModes modes) {
    // Plain work is wrapped into a handler that ignores the target.
    handleTarget(
        id, [work = std::move(work)](const CommandTarget&) { work(); }, modes);
}

void CommandRegistry::handleTarget(CommandId id, Handler work, CommandModes modes) {
    // operator[] overwrites an earlier handler for the same id and modes.
    handlers_[{id, modes}] = std::move(work);
}

const CommandRegistry::Handler* CommandRegistry::handlerFor(CommandId id, bool showMode) const {
    // A ShowMode or BrowserMode registration wins over Both for the same id.
    for (const CommandModes modes :
         {showMode ? CommandModes::ShowMode : CommandModes::BrowserMode, CommandModes::Both}) {
        const auto found = handlers_.find({id, modes});
        if (found != handlers_.end()) return &found->second;
    }
    return nullptr;
}

CommandState CommandRegistry::state() const {
    CommandState state = source_ ? source_() : CommandState{};
    // Cleared so that only this registry's handlers count as handled, whatever the source
    // returned.
    state.handled.clear();
    for (const CommandInfo& command : commandTable())
        if (handlerFor(command.id, state.showMode)) state.handled.push_back(command.id);
    return state;
}

bool CommandRegistry::enabled(CommandId id) const {
    return isEnabled(id, state());
}

bool CommandRegistry::run(CommandId id, const CommandTarget& target) {
    const CommandState now = state();
    if (!isEnabled(id, now)) return false;
    // A copy: the work may register or replace handlers (a window made on first use).
    const Handler work = *handlerFor(id, now.showMode);
    work(target);
    // afterRun is told only after the work has returned.
    if (afterRun_) afterRun_(id);
    return true;
}

} // namespace quillet
