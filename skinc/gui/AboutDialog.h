// The About box: what the program is, its version and the maker's web site.
#pragma once

#include <QDialog>

namespace tessel::gui {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);
};

// The file version as six digits ("032000" for 3.20.0).
QString fileVersionText();

} // namespace tessel::gui
