// "Create / Select Project": choosing the project folder when the compiler starts. Ok is
// offered only once a folder was chosen here.
#pragma once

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
    std::string chosenFolder() const { return chosen_; }

private:
    void search();

    std::string remembered_;
    std::string chosen_;
    platform::Prompter& prompter_;
    Hooks hooks_;
    QLineEdit* folder_;
    QPushButton* ok_;
};

} // namespace tessel::gui
