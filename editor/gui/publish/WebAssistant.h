// The web show assistant: a wizard of seven pages over the rules of
// editor/publish/WebAssistantRules.h (project folder, copying the images, their sizes, back
// link, title, page background, picture frame). It holds the assistant's state; the caller
// stores the values and runs the export after Finish.
#pragma once

#include "editor/gui/common/WorkerProgress.h"

#include "editor/publish/WebAssistantRules.h"

#include <QWizard>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Launcher;
class Prompter;
class SettingsStore;
} // namespace platform

namespace quillet {

// What the assistant asks of the program; empty members take the desktop's dialogs.
struct WebAssistantHooks {
    // The folder chooser at the start folder; nullopt on Cancel.
    std::function<std::optional<std::string>(const std::string& start)> chooseFolder;
    // The image file dialog in the folder; nullopt on Cancel.
    std::function<std::optional<std::string>(const std::string& folder)> chooseImageFile;
    // The colour dialog started with the colour (COLORREF layout); nullopt on Cancel.
    std::function<std::optional<std::uint32_t>(std::uint32_t colour)> chooseColour;
    // Opens a help page by name.
    std::function<void(std::string_view page)> openHelp;
    // Opens the graphics editor setting ("Graphic Editor...").
    std::function<void()> openGraphicEditorSetting;
};

class WebAssistant : public QWizard {
    Q_OBJECT
public:
    // `settings` is read for the graphics editor only; the prompter shows the messages and the
    // copy's questions; the launcher starts the graphics editor.
    WebAssistant(WebAssistantState state, const platform::SettingsStore& settings,
                 platform::Prompter& prompter, platform::Launcher& launcher,
                 WebAssistantHooks hooks = {}, QWidget* parent = nullptr);

    const WebAssistantState& state() const { return state_; }
    WebAssistantPage currentPage() const;

    // The page's checks on Next and Finish.
    bool validateCurrentPage() override;

    // The controls, for their tests.
    QLineEdit* folderEdit() const { return folder_; }
    QRadioButton* copyModeButton() const { return copyMode_; }
    QRadioButton* alreadyLocatedButton() const { return alreadyLocated_; }
    QCheckBox* correctNamesBox() const { return correctNames_; }
    QPushButton* copyButton() const { return copyNow_; }
    QListWidget* imageList() const { return images_; }
    QLineEdit* currentWidthEdit() const { return currentWidth_; }
    QLineEdit* currentHeightEdit() const { return currentHeight_; }
    QLineEdit* optimalWidthEdit() const { return optimalWidth_; }
    QLineEdit* optimalHeightEdit() const { return optimalHeight_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* resizeButton() const { return resize_; }
    QLineEdit* homeEdit() const { return home_; }
    QLineEdit* titleEdit() const { return title_; }
    QPlainTextEdit* prologEdit() const { return prolog_; }
    QLineEdit* copyrightEdit() const { return copyright_; }
    QLineEdit* titleImageEdit() const { return titleImage_; }
    QPushButton* titleImageBrowse() const { return titleBrowse_; }
    QCheckBox* useBackgroundBox() const { return useBackground_; }
    QLineEdit* backgroundImageEdit() const { return backgroundImage_; }
    QPushButton* backgroundBrowse() const { return backgroundBrowse_; }
    QPushButton* backgroundColourButton() const { return backgroundColourButton_; }
    QLineEdit* frameWidthEdit() const { return frameWidth_; }
    QPushButton* frameColourButton() const { return frameColourButton_; }

private:
    QWizardPage* makeFolderPage();
    QWizardPage* makeCopyPage();
    QWizardPage* makeResizePage();
    QWizardPage* makeHomePage();
    QWizardPage* makeTitlePage();
    QWizardPage* makeBackgroundPage();
    QWizardPage* makeFramePage();
    QWizardPage* newPage(WebAssistantPage page);

    void pageEntered(int id);
    void browseFolder();
    void chooseMode(WebCopyMode mode);
    void copyNow();
    void measureSelected();
    void editSelected();
    void resizeCopies();
    std::optional<std::string> chooseImage();
    void chooseBackgroundColour();
    void chooseFrameColour();
    void applyUseBackground();
    void readTextPages();
    bool refuse(const std::optional<std::string>& message, QWidget* field);

    WebAssistantState state_;
    const platform::SettingsStore& settings_;
    platform::Prompter& prompter_;
    platform::Launcher& launcher_;
    WebAssistantHooks hooks_;

    QLineEdit* folder_ = nullptr;
    QLineEdit* source_ = nullptr;
    QLineEdit* destination_ = nullptr;
    QRadioButton* copyMode_ = nullptr;
    QRadioButton* alreadyLocated_ = nullptr;
    QCheckBox* correctNames_ = nullptr;
    QPushButton* copyNow_ = nullptr;
    QListWidget* images_ = nullptr;
    QLineEdit* currentWidth_ = nullptr;
    QLineEdit* currentHeight_ = nullptr;
    QLineEdit* optimalWidth_ = nullptr;
    QLineEdit* optimalHeight_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* resize_ = nullptr;
    QLineEdit* home_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPlainTextEdit* prolog_ = nullptr;
    QLineEdit* copyright_ = nullptr;
    QLineEdit* titleImage_ = nullptr;
    QComboBox* layout_ = nullptr; // the page layout: classic or modern
    QPushButton* titleBrowse_ = nullptr;
    QLabel* backgroundSwatch_ = nullptr;
    QPushButton* backgroundColourButton_ = nullptr;
    QCheckBox* useBackground_ = nullptr;
    QLineEdit* backgroundImage_ = nullptr;
    QPushButton* backgroundBrowse_ = nullptr;
    QLineEdit* frameWidth_ = nullptr;
    QLabel* frameSwatch_ = nullptr;
    QPushButton* frameColourButton_ = nullptr;
};

} // namespace quillet
