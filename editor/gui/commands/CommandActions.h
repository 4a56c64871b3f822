// The Qt face of the command table: one QAction per command, made once, with its text, status
// text, tool tip, key and icon, and every trigger going through the command registry. The menu
// bar and the toolbar take these actions; a context menu (the grid's, the explorer's) takes
// items of its own text that run through the same registry and enable by the same rules.
#pragma once

#include "editor/doc/CommandRegistry.h"

#include <QObject>

#include <map>
#include <memory>
#include <span>

class QAction;
class QMenu;
class QWidget;

namespace quillet {

// One item of a context menu's layout: its command (None: a separator) and its text.
struct ContextMenuItem {
    CommandId command = CommandId::None;
    QString text;
    bool separatorBefore = false;
};

class CommandActions : public QObject {
    Q_OBJECT
public:
    // The actions are added to `keyOwner`, so that their keys work anywhere in that window,
    // with or without a menu bar.
    CommandActions(CommandRegistry& registry, QWidget* keyOwner);

    QAction* action(CommandId id) const;
    CommandRegistry& registry() { return registry_; }

    // Enabled states and the texts that follow the state (mode, help assistant), for all.
    void update();

    // A context menu of the given items, each enabled by its command's rule; objectNames are
    // `<objectPrefix><id>`, data() the command id. The caller runs the chosen item (runChosen).
    std::unique_ptr<QMenu> contextMenu(std::span<const ContextMenuItem> items,
                                       const QString& objectPrefix, QWidget* parent) const;
    // Runs the command of a chosen context menu item once the menu's mouse event is over (the
    // command may open dialogs of its own).
    void runChosen(const QAction* chosen, CommandTarget target = {});

private:
    CommandRegistry& registry_;
    std::map<CommandId, QAction*> actions_;
};

} // namespace quillet
