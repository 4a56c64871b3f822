// The player's window: presents a playlist with the show's design, colours, timer and
// transitions; pictures come decoded ahead from the preload worker.
#pragma once

#include "player/DesignLayout.h"
#include "player/PlaybackEvents.h"
#include "player/Playlist.h"
#include "player/Transitions.h"
#include "player/gui/PreloadWorker.h"
#include "player/gui/SkinPainter.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace orvane {

class InfoWindow;
class ShowMedia;

struct PlayerWindowOptions {
    bool designPreview = false; // show the design alone, no playlist
    QString title;
    QImage splash;                          // shown while the first picture loads; null = none
    QString copyright;                      // drawn on each picture; empty = none
    std::shared_ptr<const LoadedSkin> skin; // a Tessel skin instead of a built-in design
    bool askForPasswords = true; // off where nobody could answer (the offscreen platform)
    bool playMedia = true;       // sounds and clips; off for the previews
    bool ownSize = false;        // pictures at their own size instead of fitted to the canvas
    std::function<void(bool)> rememberOwnSize; // called when the user switches it
};

class PlayerWindow : public QWidget {
public:
    PlayerWindow(Playlist playlist, PlayerWindowOptions options, PlaybackListener* listener);
    ~PlayerWindow() override;

    // Opens the window as the settings say (full screen on the screen under the pointer, a
    // share of that screen, or the window size) and starts the show.
    void start();
    // The exit code of the show: 0 after a normal end.
    int exitCode() const { return exitCode_; }

    void next();
    void previous();
    void first();
    void last();
    void togglePause();
    void toggleInfo();
    void toggleFullScreen();
    void leave(const char* reason);
    void toggleMute();
    // Pictures at their own size, or fitted to the canvas both ways (key O, the context menu).
    void toggleOwnSize();
    void changeVolume(int step);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool event(QEvent*) override;

private:
    enum class Phase { Idle, Out, In };
    struct Slot {
        QImage picture; // fitted, at physical pixels
        QString error;
        bool needsPassword = false;
        bool passwordRefused = false; // no password opened it: shown as such, never passed over
        bool incomplete = false;
        unsigned generation = 0;
    };

    // A picture that cannot be shown, when the show does not report errors: the show moves on
    // past it in the direction of the last move, as past a clip that cannot be played.
    void passOver(std::size_t index);
    // The print-screen lock's keyboard grab is let go while a dialog of the player is open, so
    // that the dialog gets the keys; taken again afterwards when still due.
    void suspendPrintScreenLock(bool suspend);

    void goTo(std::size_t index);
    void requestPicture(std::size_t index);
    void preloadAround(std::size_t index);
    void onDecoded(PreloadResult result);
    void showPending();
    QImage canvasFrame(std::size_t index) const;
    QImage backgroundFrame() const;
    void animate();
    void finishTransition();
    void armTimer();
    void onTimer();
    void relayout();
    QSize canvasPixels() const;
    QString statusText() const;
    void askPassword(std::size_t index);
    void updateTimerForInfo();
    bool infoShown() const;
    void contextMenuAt(QPoint globalPos);
    int buttonAt(QPoint p) const;
    void afterClip(bool failed);
    void updatePrintScreenLock();
    bool volumeFromSlider(QPoint p);

    Playlist playlist_;
    PlayerWindowOptions options_;
    PlaybackListener* listener_;
    DesignLayout layout_;
    std::size_t index_ = 0;
    std::size_t pending_ = 0;
    bool havePending_ = false;
    bool started_ = false; // an entry is on screen
    bool paused_ = false;
    bool finished_ = false;
    bool askingPassword_ = false; // the password dialog is open (its event loop runs)
    int exitCode_ = 0;
    int pressedButton_ = -1;
    int hoveredButton_ = -1;
    std::size_t paintedIndex_ =
        static_cast<std::size_t>(-1); // the entry whose first frame was painted
    bool skinInfoShown_ = false;      // the info text in the skin's own info area
    unsigned generation_ = 0;
    unsigned turn_ = 0;
    std::map<std::size_t, Slot> cache_;
    std::map<std::string, std::string> passwords_; // entered for a show file
    std::set<std::string> declinedPasswords_;      // shows whose password the user did not give
    QImage shown_;                                 // the canvas as it stands
    QImage from_, to_, frame_, background_;
    TransitionPlan plan_;
    Phase phase_ = Phase::Idle;
    QElapsedTimer clock_;
    QTimer animation_;
    QTimer advance_;
    QPointer<InfoWindow> info_;
    std::unique_ptr<ShowMedia> media_; // sounds and clips; null in the previews
    bool timerDue_ = false;            // the timer ran out while a sound held it
    bool steppedBack_ = false;         // the last move went to an earlier entry
    bool printLocked_ = false;
    std::size_t passedOver_ = 0; // pictures passed over in a row (all of them: the show ends)
    bool draggingVolume_ = false;
    int sample_ = 0;    // the previews' sample picture
    QTimer sampleTurn_; // the previews change their sample picture now and then
    int volume_ = 100;  // 0 .. 100; kept here too, so that the skin preview's bar moves
    bool muted_ = false;
    std::map<std::size_t, QString> clipErrors_; // clips that could not be played
    std::unique_ptr<PreloadWorker> worker_;     // last: joined before the rest goes
};

} // namespace orvane
