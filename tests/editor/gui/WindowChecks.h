// Checks every window test shares: controls without an accessible name, the keyboard focus
// order, modal windows answered from a timer, and pictures of the windows on request.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quillet::gui_tests {

// The controls of the window a screen reader could not name.
inline QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QAbstractSlider*>(w) ||
                             qobject_cast<QAbstractItemView*>(w);
        // Scroll bars, headers and Qt's own inner parts ("qt_" names) belong to the widgets that
        // own them; hidden widgets are not there for anyone.
        if (!control || qobject_cast<QScrollBar*>(w) || qobject_cast<QHeaderView*>(w) ||
            w->objectName().startsWith("qt_") || w->isHidden())
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }
    return unnamed;
}

// The widgets Tab reaches from the first, in order, among those given.
inline QList<QWidget*> tabOrder(QWidget* first, const QList<QWidget*>& among) {
    QList<QWidget*> order;
    QWidget* w = first;
    for (int steps = 0; w && steps < 1000 && order.size() < among.size(); ++steps) {
        if (among.contains(w) && !order.contains(w)) order << w;
        w = w->nextInFocusChain();
    }
    return order;
}

// Runs the answer on the next modal window as soon as it is open.
inline void whenModalOpens(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) modal = QApplication::activePopupWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// With QUILLET_GUI_PICTURES set to a folder, the window is saved there as <name>.png.
inline void savePictureWhenAsked(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("QUILLET_GUI_PICTURES");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace quillet::gui_tests
