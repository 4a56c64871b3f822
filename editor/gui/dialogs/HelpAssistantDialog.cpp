/*
 * Builds the help assistant from a list of topics. The constructor lays out, in one column on a
 * white background, a bold heading, one flat link button for each of at most the first ten topics,
 * the deactivate box and a close button. Each link emits topicChosen with the page captured when
 * it was made. Close goes through reject, which reports dismissed once and then closes.
 */
#include "editor/gui/dialogs/HelpAssistantDialog.h"

#include "editor/gui/common/QtText.h"
#include "editor/res/Strings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {
namespace {

// A topic drawn as a link: underlined blue text on the white page, a pointing hand.
QPushButton* makeLink(const HelpTopic& topic, QWidget* parent) {
    // The bullet goes only into the shown text; the accessible name on the next line keeps the
    // bare trimmed title.
    auto* link = new QPushButton(QStringLiteral("\u2022 ") + qs(topic.title).trimmed(), parent);
    link->setAccessibleName(qs(topic.title).trimmed());
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral(
        "QPushButton { color: #0000FF; text-decoration: underline; text-align: left; border: none;"
        " background: transparent; padding: 2px; }"));
    return link;
}

} // namespace

CHelpAssistantDlg::CHelpAssistantDlg(const std::vector<HelpTopic>& topics, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(qtext(kHelpTopicsCaption));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* heading = new QLabel(qtext(kHelpTopicsHeading), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    // Topics past the tenth are dropped: with 14 topics, shown is 10 and links are made for
    // indices 0 to 9.
    const std::size_t shown = std::min<std::size_t>(topics.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) {
        QPushButton* link = makeLink(topics[i], this);
        connect(link, &QPushButton::clicked, this,
                [this, page = qs(topics[i].page)] { emit topicChosen(page); });
        layout->addWidget(link);
    }
    deactivate_ = new QCheckBox(qtext(kHelpAssistantDeactivate), this);
    layout->addSpacing(8);
    layout->addWidget(deactivate_);
    auto* close = new QPushButton(qtext(kHelpAssistantCloseButton), this);
    connect(close, &QPushButton::clicked, this, &CHelpAssistantDlg::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void CHelpAssistantDlg::reject() {
    // Told once: the receiver's own close of the window comes back through here.
    if (!dismissed_) {
        dismissed_ = true;
        // The box's state is read at the moment of closing, not when it was ticked.
        emit dismissed(deactivate_->isChecked());
    }
    QDialog::reject();
}

} // namespace quillet
