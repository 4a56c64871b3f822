/*
 * Builds one QAction per row of the command table, parented to the window that owns the keys, and
 * sends every trigger through the registry. Each trigger first refreshes the enabled state and
 * text of all actions from the registry's current state. Context menus use separate actions that
 * carry the command id in data() and are enabled by the same isEnabled rule. runChosen later runs
 * the chosen item through the registry on a queued call.
 */
#include "editor/gui/commands/CommandActions.h"

#include "editor/gui/commands/CommandIcons.h"
#include "editor/gui/common/QtText.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace quillet {
CommandActions::CommandActions(CommandRegistry& registry, QWidget* keyOwner)
    : QObject(keyOwner), registry_(registry) {
    const CommandState state = registry_.state();
    for (const CommandInfo& command : commandTable()) {
        auto* action = new QAction(qs(menuLabel(command.id, state)), keyOwner);
        // The enum's integer value names the action; a command whose id converts to 3 gets
        // "command3".
        action->setObjectName(QStringLiteral("command%1").arg(static_cast<int>(command.id)));
        action->setStatusTip(qs(statusText(command.id)));
        action->setToolTip(qs(toolTipText(command.id)));
        if (!command.shortcut.empty()) action->setShortcut(QKeySequence(qs(command.shortcut)));
        if (!command.iconName.empty()) action->setIcon(commandIcon(command));
        keyOwner->addAction(action);
        // update() runs before run() so that every action's enabled state and text match the state
        // in which the command runs.
        connect(action, &QAction::triggered, this, [this, id = command.id] {
            update();
            registry_.run(id);
        });
        // Keyed by id: a later table row with the same id replaces the earlier one here, and
        // action() and update() see only the later one.
        actions_[command.id] = action;
    }
}

QAction* CommandActions::action(CommandId id) const {
    // An id with no action gives nullptr, not an insertion.
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void CommandActions::update() {
    const CommandState state = registry_.state();
    for (const auto& [id, action] : actions_) {
        action->setEnabled(isEnabled(id, state));
        action->setText(qs(menuLabel(id, state)));
    }
}

std::unique_ptr<QMenu> CommandActions::contextMenu(std::span<const ContextMenuItem> items,
                                                   const QString& objectPrefix,
                                                   QWidget* parent) const {
    auto menu = std::make_unique<QMenu>(parent);
    const CommandState state = registry_.state();
    for (const ContextMenuItem& item : items) {
        // A None item is only a separator; its text and separatorBefore are not used.
        if (item.command == CommandId::None) {
            menu->addSeparator();
            continue;
        }
        if (item.separatorBefore) menu->addSeparator();
        // The item's text is what a screen reader reads.
        QAction* action = menu->addAction(item.text);
        action->setObjectName(objectPrefix + QString::number(static_cast<int>(item.command)));
        // runChosen reads this int back and casts it to CommandId.
        action->setData(static_cast<int>(item.command));
        action->setEnabled(isEnabled(item.command, state));
    }
    return menu;
}

void CommandActions::runChosen(const QAction* chosen, CommandTarget target) {
    // A null choice (the menu was dismissed) or a disabled item runs nothing.
    if (!chosen || !chosen->isEnabled()) return;
    QMetaObject::invokeMethod(
        this,
        [this, id = static_cast<CommandId>(chosen->data().toInt()), target = std::move(target)] {
            registry_.run(id, target);
        },
        Qt::QueuedConnection);
}

} // namespace quillet
