/*
 * Builds the video export form and keeps its parts consistent. The format combo drives three
 * things: the warning about encoder elements missing on this machine, the extension of the output
 * file, and whether OK is enabled. The output edit and Browse also pass through the extension
 * fitting. choice() reads the combos' item data and the edits back into a VideoExportChoice once
 * the dialog has been accepted.
 */
#include "editor/gui/publish/VideoExportDialog.h"

#include "editor/gui/common/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace quillet {
namespace {

using orvane::media::VideoFormat;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// The child widgets are created without a parent. They become the dialog's children when the
// layouts below are installed on it.
VideoExportDialog::VideoExportDialog(
    QWidget* parent, int windowWidth, int windowHeight, std::string output,
    std::function<std::optional<std::string>(const std::string&)> chooseFile)
    : QDialog(parent), format_(new QComboBox), size_(new QComboBox), fps_(new QComboBox),
      output_(new QLineEdit(qs(output))), password_(new QLineEdit), missing_(new QLabel),
      chooseFile_(std::move(chooseFile)) {
    setWindowTitle(qtext(kVideoDialogTitle));
    // Each item's data is the format enum stored as an int; format() casts it back, so the items
    // and their data must stay paired.
    format_->addItem(qtext(kVideoFormatWebm), static_cast<int>(VideoFormat::WebM));
    format_->addItem(qtext(kVideoFormatMp4), static_cast<int>(VideoFormat::Mp4));
    // The item data of each size is a QSize, and choice() reads it back with toSize().
    for (const QSize s : {QSize(1280, 720), QSize(1920, 1080), QSize(3840, 2160)})
        size_->addItem(QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()), s);
    // The show's own size is rounded down to even numbers and is at least 16. For example, 1025 x
    // 769 becomes 1024 x 768, and a width of 7 becomes 6 and then 16.
    const QSize own(std::max(16, windowWidth / 2 * 2), std::max(16, windowHeight / 2 * 2));
    size_->addItem(
        qtextWith(kVideoSizeWindow, {std::to_string(own.width()), std::to_string(own.height())}),
        own);
    for (const int f : {25, 30, 60})
        fps_->addItem(QString::number(f), f);
    // Index 1 of 25, 30 and 60 makes 30 fps the default, which matches VideoExportChoice.
    fps_->setCurrentIndex(1);
    password_->setEchoMode(QLineEdit::Password);
    missing_->setWordWrap(true);
    // The label stays hidden until formatChanged finds elements the chosen format lacks.
    missing_->setVisible(false);

    auto* browseButton = new QPushButton(qtext(kVideoBrowse));
    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(output_, 1);
    outputRow->addWidget(browseButton);
    auto* form = new QFormLayout;
    form->addRow(qtext(kVideoFormatLabel), format_);
    form->addRow(QString(), missing_);
    form->addRow(qtext(kVideoSizeLabel), size_);
    form->addRow(qtext(kVideoFpsLabel), fps_);
    // A row with a layout gets no buddy of its own: without one the label shows its "&".
    auto* outputLabel = new QLabel(qtext(kVideoOutputLabel));
    outputLabel->setBuddy(output_);
    form->addRow(outputLabel, outputRow);
    form->addRow(qtext(kVideoPasswordLabel), password_);
    auto* note = new QLabel(qtext(kVideoScrambledNote));
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // ok_ is kept so that updateOk can enable or disable it.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);

    connect(format_, &QComboBox::currentIndexChanged, this, [this] { formatChanged(); });
    // While the name is typed it stays as typed; the extension is fitted once the edit is left.
    connect(output_, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(output_, &QLineEdit::editingFinished, this, [this] { fitExtension(); });
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This first call runs after all the connections and after ok_ exists. It sets the warning,
    // the extension and OK for the initial format before the dialog is shown.
    formatChanged();
}

orvane::media::VideoFormat VideoExportDialog::format() const {
    return static_cast<VideoFormat>(format_->currentData().toInt());
}

void VideoExportDialog::formatChanged() {
    // Said here, before anything runs, instead of failing when the encoder starts.
    const std::vector<std::string> missing = orvane::media::missingEncoderElements(format());
    // The missing names are joined with commas. For example, {"a", "b"} becomes "a, b".
    std::string names;
    for (const std::string& m : missing)
        names += (names.empty() ? "" : ", ") + m;
    missing_->setText(missing.empty() ? QString() : qtextWith(kVideoMissingElements, names));
    missing_->setVisible(!missing.empty());
    // The flag is kept for updateOk, so that typing a file name cannot enable OK while elements
    // are missing.
    missingElements_ = !missing.empty();
    fitExtension();
    updateOk();
}

void VideoExportDialog::fitExtension() {
    // The file's extension follows the format.
    const QString path = output_->text();
    const QString wanted =
        format() == VideoFormat::Mp4 ? QStringLiteral(".mp4") : QStringLiteral(".webm");
    // A blank name is left blank, and a name that already ends in the wanted extension, in any
    // case such as ".MP4", is kept as it is.
    if (path.trimmed().isEmpty() || path.endsWith(wanted, Qt::CaseInsensitive)) return;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A dot counts only after the last slash. For Mp4, "clip.webm" becomes "clip.mp4", while
    // "dir.v/clip" becomes "dir.v/clip.mp4" because its dot belongs to a folder.
    const QString stem = dot > slash ? path.left(dot) : path;
    output_->setText(stem + wanted);
}

void VideoExportDialog::updateOk() {
    // OK needs both an installed encoder and a file name that is not only spaces.
    ok_->setEnabled(!missingElements_ && !output_->text().trimmed().isEmpty());
}

void VideoExportDialog::browse() {
    const std::string current = output_->text().toStdString();
    std::optional<std::string> chosen;
    if (chooseFile_) {
        // The hook gets the current text and may return nullopt to leave the edit unchanged.
        chosen = chooseFile_(current);
    } else {
        const QString file = QFileDialog::getSaveFileName(this, qtext(kVideoDialogTitle),
                                                          qs(current), qtext(kVideoFileFilter));
        // The save dialog returns an empty string on Cancel, and that leaves chosen empty.
        if (!file.isEmpty()) chosen = file.toStdString();
    }
    if (chosen) {
        output_->setText(qs(*chosen));
        // A file chosen outside the dialog may carry another extension, so it is fitted to the
        // format at once.
        fitExtension();
    }
}

VideoExportChoice VideoExportDialog::choice() const {
    VideoExportChoice c;
    c.format = format();
    const QSize size = size_->currentData().toSize();
    c.width = size.width();
    c.height = size.height();
    c.fps = fps_->currentData().toInt();
    // The file name is trimmed, but the password is taken exactly as typed.
    c.output = output_->text().trimmed().toStdString();
    c.password = password_->text().toStdString();
    return c;
}

} // namespace quillet
