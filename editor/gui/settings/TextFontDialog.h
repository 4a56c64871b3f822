// "Text Font": the font of the player's info window, with only what the show stores: family,
// weight, italic and size. A stored family that is not installed opens on the family the desktop
// shows in its place (a Windows family on its metric-compatible substitute) and stays the show's
// family unless the user picks another; families are listed and stored by their plain name.
#pragma once

#include "editor/sheet/SheetPages.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace quillet {

class TextFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit TextFontDialog(const InfoWindowPage& page, QWidget* parent = nullptr);

    // The family the dialog opened on (the stored one, or what stands in for it).
    QString openedOnFamily() const { return openedOn_; }
    // What OK hands back: the family to store, the size in tenths of a point, weight, italic.
    FontChoice choice() const;

    QComboBox* familyBox() const { return family_; }
    QComboBox* weightBox() const { return weight_; }
    QCheckBox* italicBox() const { return italic_; }
    QDoubleSpinBox* sizeBox() const { return size_; }

private:
    void fillWeights(int wanted);
    void updateSample();
    QString qtFamily() const; // the family as the font database names it

    std::string stored_;
    QString openedOn_;
    QComboBox* family_;
    QComboBox* weight_;
    QCheckBox* italic_;
    QDoubleSpinBox* size_;
    QLabel* sample_;
};

} // namespace quillet
