// Parts the element dialogs share: what they get from the main window, number fields read on
// OK, the Help button, the position picker, the image file dialog and picture previews.
#pragma once

#include "skinc/dialogs/FieldInput.h"
#include "skinc/dialogs/ImageChecks.h"
#include "skinc/dialogs/PositionPicker.h"
#include "skinc/res/Strings.h"

#include "platform/qt/QtStrings.h"
#include "platform/ui/Prompter.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QDialog;
class QFileDialog;
class QGroupBox;
class QPushButton;

namespace tessel::gui {

struct DialogContext {
    platform::Prompter& prompter;
    std::string backgroundFile; // full path; the position picker shows it
    std::function<void(std::string_view page)> openHelp;
};

using platform::qs;
using platform::ss;

// A text of the table in the build language.
inline QString uiText(StringId id) {
    return qs(text(id));
}
// The text with its placeholder filled.
QString uiTextWith(StringId id, const QString& argument);
// A window's title inside a sentence: English writes it in small letters; German nouns keep
// their capitals.
QString titleInSentence(const QString& title);

QLineEdit* numberEdit(int value, QWidget* parent);
// A label that names the control for screen readers (its buddy).
QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent);
QLabel* wrappedText(const QString& text, QWidget* parent);
// A picture that screen readers can name and describe.
QLabel* pictureLabel(const QImage& image, const QString& name, const QString& description,
                     QWidget* parent);

struct NumberField {
    QLineEdit* edit;
    IntRange range;
    int* target;
};
// Reads every field in order; the first that does not hold a number of its range gets the
// message and the focus, and false is returned.
bool readNumberFields(std::initializer_list<NumberField> fields, platform::Prompter& prompter);

// OK, Cancel and Help (opening the page).
QDialogButtonBox* okCancelHelp(QDialog* dialog, std::string_view helpPage,
                               const DialogContext& context);

// Runs the position picker over the project's background; the chosen point, if any.
std::optional<SkinPoint> runPositionPicker(QWidget* parent, const DialogContext& context);

// An element's position: the group with its X and Y number fields and the button (pickLabel)
// that runs the position picker and fills both fields with the chosen point. The context must
// outlive the dialog.
struct PositionFields {
    QGroupBox* group;
    QLineEdit* x;
    QLineEdit* y;
};
PositionFields positionWithPicker(QDialog* dialog, const QString& title, const QString& pickLabel,
                                  int x, int y, const DialogContext& context);

// The file dialog for an element's images, opening in the current file's folder; its filter
// matches the extensions in any case.
std::unique_ptr<QFileDialog> makeImageFileDialog(QWidget* parent, ImageRole role,
                                                 const std::string& current);
// Runs that dialog; empty when cancelled.
std::string chooseImageFile(QWidget* parent, ImageRole role, const std::string& current);

// Shows the picture of the file scaled into the box, or the placeholder when it cannot.
void showPreview(QLabel* preview, const std::string& path, int boxWidth, int boxHeight);

} // namespace tessel::gui
