/*
 * Gives each command the desktop theme's icon by its icon name, with a drawn tile at five sizes as
 * the fallback. Qt picks the nearest size for each place the icon is used. drawFallback paints a
 * rounded tile in a colour chosen per command, with a bold white sign on it. Commands without a
 * case of their own get the default colour and a generic sign.
 */
#include "editor/gui/commands/CommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quillet {
namespace {

// A simple picture of our own for a desktop without an icon theme: a coloured tile with a sign
// that tells the buttons apart.
QPixmap drawFallback(CommandId id, int size) {
    QPixmap pixmap(size, size);
    // The transparent fill keeps the corners outside the rounded tile see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1.5 inset keeps the pen's stroke inside the pixmap; at size 16 the tile is 13 by 13.
    const QRectF tile(1.5, 1.5, size - 3.0, size - 3.0);
    QColor colour(0x40, 0x80, 0xC0);
    QString sign;
    switch (id) {
    case CommandId::NewShow:
        sign = QStringLiteral("+");
        break;
    case CommandId::OpenShow:
        sign = QStringLiteral("\u2191");
        colour = QColor(0xC0, 0x90, 0x30);
        break;
    case CommandId::SaveShow:
        sign = QStringLiteral("\u2193");
        break;
    case CommandId::UpdateMainWindow:
        sign = QStringLiteral("\u21BB");
        colour = QColor(0x30, 0x90, 0x50);
        break;
    case CommandId::ToggleMode:
        sign = QStringLiteral("\u21C4");
        colour = QColor(0x70, 0x50, 0xA0);
        break;
    case CommandId::ShowSettings:
        sign = QStringLiteral("\u2699");
        colour = QColor(0x70, 0x50, 0xA0);
        break;
    case CommandId::Present:
        sign = QStringLiteral("\u25B6");
        colour = QColor(0x30, 0x90, 0x50);
        break;
    case CommandId::OpenFileManager:
        sign = QStringLiteral("\u25A4");
        colour = QColor(0xC0, 0x90, 0x30);
        break;
    case CommandId::ToggleHelpAssistant:
        sign = QStringLiteral("?");
        colour = QColor(0xC0, 0x50, 0x40);
        break;
    case CommandId::About:
        sign = QStringLiteral("i");
        colour = QColor(0xC0, 0x50, 0x40);
        break;
    default:
        sign = QStringLiteral("\u2022");
        break;
    }
    painter.setPen(colour.darker(130));
    painter.setBrush(colour);
    // The corner radius is a sixth of the size: about 2.7 at 16 and 8 at 48.
    painter.drawRoundedRect(tile, size / 6.0, size / 6.0);
    QFont font = painter.font();
    // Integer arithmetic: 16 gives 10, 22 gives 13, 24 gives 15, 32 gives 20 and 48 gives 30
    // pixels.
    font.setPixelSize(size * 5 / 8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(tile, Qt::AlignCenter, sign);
    return pixmap;
}

} // namespace

QIcon commandIcon(const CommandInfo& command) {
    QIcon fallback;
    for (int size : {16, 22, 24, 32, 48})
        fallback.addPixmap(drawFallback(command.id, size));
    // With no icon name, the theme is not asked at all.
    if (command.iconName.empty()) return fallback;
    // fromTheme returns the fallback when the theme has no icon of that name.
    return QIcon::fromTheme(QString::fromLatin1(command.iconName.data(),
                                                static_cast<qsizetype>(command.iconName.size())),
                            fallback);
}

} // namespace quillet
