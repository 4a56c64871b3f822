// The pictures the player puts on screen, drawn the same way wherever they go: into the
// window, or offscreen into the frames of a video. A picture fitted into the canvas, the
// canvas of one entry with its copyright line and error text, one frame of a change of
// pictures, and the window's backdrop (colours, design frame, canvas, clip frame).
#pragma once

#include "editor/model/ShowSettings.h"
#include "player/DesignLayout.h"
#include "player/PictureSource.h"
#include "player/Playlist.h"
#include "player/Transitions.h"
#include "player/gui/SkinPainter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace orvane {

// A decoded picture scaled to its place in `target` (physical pixels), ready to paint.
QImage fittedPicture(const DisplayPicture& picture, QSize target, PictureFit fit);

// What the player knows of one entry when it draws its canvas.
struct CanvasContent {
    QImage picture;          // fitted; null when there is none (yet)
    QString error;           // why the picture cannot be shown
    bool incomplete = false; // the file ended early
    QString clipError;       // a clip that could not be played
};

// The canvas of an entry at `size` physical pixels: the picture centred on the canvas colour,
// the copyright line on it, and the entry's error text when the show reports errors.
QImage composeCanvas(QSize size, const quillet::ShowSettings& settings, const PlaylistEntry& entry,
                     const CanvasContent& content, const QString& copyright);

// An empty canvas in the show's canvas colour.
QImage emptyCanvas(QSize size, const quillet::ShowSettings& settings);

// One frame of a change: the fade-out phase takes `leaving` to `background`; the fade-in phase
// brings `coming` over `background` (after a fade-out) or over `leaving`. `out` has their size.
void composeChange(const TransitionPlan& plan, bool fadeOutPhase, double progress,
                   const QImage& leaving, const QImage& background, const QImage& coming,
                   QImage& out);

// The window's picture below its design: the background colour (with a skin's background
// when there is one), the canvas, the canvas image (`shown`) and a clip's frame over it,
// filling the canvas as far as its shape allows. The design or skin is painted over it.
void paintBackdrop(QPainter& painter, QSize window, const quillet::ShowSettings& settings,
                   const DesignLayout& layout, const LoadedSkin* skin, const QImage& shown,
                   const QImage& clipFrame);

// The status line of the design: "3 / 12", the file's name when the show shows it, "paused".
QString statusLine(const Playlist& playlist, std::size_t index, bool paused);

// The info window: the show's font for it, its size, and where it opens over the window.
QFont infoFont(const quillet::ShowSettings& settings);
QSize infoWindowSize(const quillet::ShowSettings& settings);
inline constexpr QPoint kInfoWindowOffset{40, 40};
// The info window's picture where a video shows it: the text in the show's font and colour on
// the window's background, wrapped and cut at the window's foot as its scroll area shows it.
void paintInfoPanel(QPainter& painter, QRect area, const quillet::ShowSettings& settings,
                    const QString& text, QColor background);

// The layout of the built-in design at a window size, as the show sets it.
DesignLayout designLayoutFor(const quillet::ShowSettings& settings, int width, int height,
                             bool preview = false);

} // namespace orvane
