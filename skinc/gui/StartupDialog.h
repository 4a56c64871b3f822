// "Create / Select Project": choosing the project folder when the compiler starts. Ok is
// offered for the remembered folder while it exists, else once a folder was chosen here.
#pragma once

#include "skinc/project/ProjectOpening.h"

#include "platform/ui/Prompter.h"

#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace tessel::gui {

class StartupDialog : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> openTutorial;
        std::function<void()> showAbout;
    };
    StartupDialog(std::string rememberedFolder, platform::Prompter& prompter, Hooks hooks,
                  QWidget* parent);
    // The folder Ok starts with.
    std::string chosenFolder() const { return choice_.candidate(); }

private:
    void search();

    StartupChoice choice_;
    platform::Prompter& prompter_;
    Hooks hooks_;
    QLineEdit* folder_;
    QPushButton* ok_;
};

} // namespace tessel::gui
