// The five pages of the settings sheet as thin widgets over the page structs of
// editor/sheet/SheetPages.h: open() runs when a page is first shown, leave() reads the controls
// back and runs the page's checks (false keeps the page).
#pragma once

#include "editor/sheet/SheetPages.h"

#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Launcher;
class Prompter;
} // namespace platform

namespace quillet {

class CQuilletApp;
class ColorSwatch;

// What the pages need from outside.
struct SheetContext {
    CQuilletApp& app;
    platform::Prompter& prompter;
    platform::Launcher& launcher;
    std::function<void(std::string_view page)> openHelp;
    // The image password dialog (masked, 16 characters); nullopt on Cancel.
    std::function<std::optional<std::string>(const std::string& current)> askImagePassword;
    // The font dialog; nullopt on Cancel.
    std::function<std::optional<FontChoice>(const InfoWindowPage& page)> askFont;
    // The face check of a chosen font.
    std::function<FontSavability(const FontChoice& choice)> checkFont;
};

class SheetPageWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void open() = 0;
    virtual bool leave() = 0;

protected:
    // Shows why the page stays and puts the focus into the field.
    bool refuse(const LeaveRefusal& refusal, std::initializer_list<QLineEdit*> fields,
                platform::Prompter& prompter);
};

class PlayerWindowPageWidget : public SheetPageWidget {
    Q_OBJECT
public:
    PlayerWindowPageWidget(PlayerWindowPage& page, SheetContext& context,
                           QWidget* parent = nullptr);
    void open() override;
    bool leave() override;

private:
    void readChoices();
    void updateEnabling();
    void chooseColor(ColorSwatch* swatch);
    void preview();

    PlayerWindowPage& page_;
    SheetContext& context_;
    QButtonGroup* sizeGroup_;
    QLineEdit* width_;
    QLineEdit* height_;
    QCheckBox* copyrightBox_;
    QLineEdit* copyrightText_;
    QButtonGroup* designGroup_;
    QButtonGroup* layoutGroup_;
    QCheckBox* canvasBox_;
    ColorSwatch* bgSwatch_;
    ColorSwatch* canvasSwatch_;
    QPushButton* canvasButton_;
    std::array<QLabel*, 3> layoutPictures_{};
};

class ShowControlPageWidget : public SheetPageWidget {
    Q_OBJECT
public:
    ShowControlPageWidget(ShowControlPage& page, SheetContext& context, QWidget* parent = nullptr);
    void open() override;
    bool leave() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readControls();
    void writeControls();
    void updateEnabling();
    void checkSplash();
    void browseSplash();
    void askPassword();

    ShowControlPage& page_;
    SheetContext& context_;
    bool checking_ = false; // a question's box takes the focus: no second check meanwhile
    QCheckBox* timer_;
    QLineEdit* seconds_;
    QLineEdit* title_;
    QCheckBox* repeat_;
    QCheckBox* autoExit_;
    QCheckBox* autoClose_;
    QCheckBox* showErrors_;
    QCheckBox* showPath_;
    QButtonGroup* nameForm_;
    QCheckBox* printScreen_;
    QLabel* passwordState_;
    QCheckBox* ownSplash_;
    QLineEdit* splash_;
    QPushButton* browse_;
    QCheckBox* contextMenu_;
};

class InfoWindowPageWidget : public SheetPageWidget {
    Q_OBJECT
public:
    InfoWindowPageWidget(InfoWindowPage& page, SheetContext& context, QWidget* parent = nullptr);
    void open() override;
    bool leave() override;

private:
    void readChecks();
    void writeControls();
    void chooseFont();

    InfoWindowPage& page_;
    SheetContext& context_;
    QLineEdit* width_;
    QLineEdit* height_;
    QCheckBox* autoOpen_;
    QCheckBox* pauseTimer_;
    QCheckBox* tooltip_;
    QCheckBox* saveFont_;
    QLabel* fontShown_;
    ColorSwatch* textSwatch_;
};

class SoundPageWidget : public SheetPageWidget {
    Q_OBJECT
public:
    SoundPageWidget(BackgroundSoundPage& page, SheetContext& context, QWidget* parent = nullptr);
    void open() override;
    bool leave() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readControls();
    void checkSound();
    void browse();

    BackgroundSoundPage& page_;
    SheetContext& context_;
    bool checking_ = false;
    QCheckBox* mute_;
    QCheckBox* loop_;
    QLineEdit* file_;
};

class TransitionPageWidget : public SheetPageWidget {
    Q_OBJECT
public:
    TransitionPageWidget(TransitionPage& page, SheetContext& context, QWidget* parent = nullptr);
    void open() override;
    bool leave() override;

private:
    void updateEnabling();

    TransitionPage& page_;
    SheetContext& context_;
    QButtonGroup* mode_;
    QComboBox* fadeIn_;
    QComboBox* fadeOut_;
};

} // namespace quillet
