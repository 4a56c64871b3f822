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
    // "Close Window" was pressed; deactivate: the box was ticked.
    void closedByButton(bool deactivateAutoStart);

private:
    QCheckBox* deactivate_;
};

} // namespace quillet
