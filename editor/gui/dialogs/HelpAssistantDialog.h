// Dialog 188 "Help Topics", the help assistant: a bold heading, up to ten links to help pages
// (the topics of the mode), a box that switches off its automatic start, and "Close Window".
// Modeless; the main window decides when it opens and what a link or Close does.
#pragma once

#include "editor/doc/HelpAssistant.h"

#include <QDialog>

#include <vector>

class QCheckBox;

namespace quillet {

class CHelpAssistantDlg : public QDialog {
    Q_OBJECT
public:
    CHelpAssistantDlg(const std::vector<HelpTopic>& topics, QWidget* parent = nullptr);

signals:
    // A link was clicked: the help page to open.
    void topicChosen(const QString& page);
    // The user closed the window: "Close Window", the title bar's close button, Alt+F4 or
    // Escape; deactivate: the box was ticked. A close by the program says nothing.
    void dismissed(bool deactivateAutoStart);

public:
    // Escape and the window manager's close land here.
    void reject() override;

private:
    QCheckBox* deactivate_;
    bool dismissed_ = false;
};

} // namespace quillet
