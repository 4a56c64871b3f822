// The image properties dialog (163): a thin window over ImagePropertiesData. The sound check
// runs when the sound edit loses the focus, after browsing and on OK; the preview shows the
// image in a 170 x 170 square on grey.
#pragma once

#include "editor/doc/ImageProperties.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Prompter;
}

namespace quillet {

class CQuilletDoc;

struct ImagePropertiesHooks {
    // The help page; empty: the Help button does nothing.
    std::function<void(std::string_view page)> openHelp;
    // The sound file chooser at the start path ("<folder>/*"); nullopt on Cancel. Empty: Qt's
    // open-file dialog.
    std::function<std::optional<std::string>(const std::string& start)> chooseSound;
};

class ImagePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    ImagePropertiesDialog(ImagePropertiesData data, CShowItem entry, platform::Prompter& prompter,
                          ImagePropertiesHooks hooks, QWidget* parent = nullptr);

    // The entry as OK stored it (the entry as given until then).
    const CShowItem& entry() const { return entry_; }
    const ImagePropertiesData& data() const { return data_; }

    // The controls, for tests and accessibility.
    QLabel* nameLabel() const { return name_; }
    QPlainTextEdit* infoEdit() const { return info_; }
    QLineEdit* soundEdit() const { return sound_; }
    QRadioButton* classA() const { return classA_; }
    QRadioButton* classB() const { return classB_; }
    QCheckBox* breakMarkerBox() const { return breakMarker_; }
    QLabel* preview() const { return preview_; }
    QPushButton* browseButton() const { return browse_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readControls();
    void writeControls();
    void browse();
    void checkSound(SoundCheckTrigger trigger);
    void showPreview();

    ImagePropertiesData data_;
    CShowItem entry_;
    platform::Prompter& prompter_;
    ImagePropertiesHooks hooks_;
    SoundCheck check_;

    QLabel* name_ = nullptr;
    QPlainTextEdit* info_ = nullptr;
    QLineEdit* sound_ = nullptr;
    QRadioButton* classA_ = nullptr;
    QRadioButton* classB_ = nullptr;
    QButtonGroup* classGroup_ = nullptr;
    QCheckBox* breakMarker_ = nullptr;
    QLabel* preview_ = nullptr;
    QPushButton* browse_ = nullptr;
};

// Command 144: the dialog for the show entry at index (the item of the show list at the same
// index); on OK the show takes the entry when it differs. True when the show changed.
bool editImageProperties(QWidget* parent, CQuilletDoc& doc, std::size_t index,
                         platform::Prompter& prompter, const ImagePropertiesHooks& hooks = {});

} // namespace quillet
