// "Export as Video": the format (with the GStreamer elements a format lacks on this machine),
// the size, the frames per second, the video file, and the password of scrambled pictures.
#pragma once

#include "player/media/VideoEncoding.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillet {

struct VideoExportChoice {
    orvane::media::VideoFormat format = orvane::media::VideoFormat::WebM;
    int width = 1280;
    int height = 720;
    int fps = 30;
    std::string output;
    std::string password;
};

class VideoExportDialog : public QDialog {
public:
    // `windowSize`: the show's own window size, offered beside the fixed sizes; `output`: the
    // file offered first. `chooseFile` replaces the save dialog (tests); it gets the current
    // path and returns the chosen one.
    VideoExportDialog(
        QWidget* parent, int windowWidth, int windowHeight, std::string output,
        std::function<std::optional<std::string>(const std::string&)> chooseFile = {});

    VideoExportChoice choice() const;

    QComboBox* formatBox() const { return format_; }
    QComboBox* sizeBox() const { return size_; }
    QComboBox* fpsBox() const { return fps_; }
    QLineEdit* outputEdit() const { return output_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLabel* missingLabel() const { return missing_; }
    QPushButton* okButton() const { return ok_; }

private:
    orvane::media::VideoFormat format() const;
    void formatChanged();
    void fitExtension();
    void updateOk();
    void browse();

    QComboBox* format_;
    QComboBox* size_;
    QComboBox* fps_;
    QLineEdit* output_;
    QLineEdit* password_;
    QLabel* missing_;
    QPushButton* ok_;
    bool missingElements_ = false;
    std::function<std::optional<std::string>(const std::string&)> chooseFile_;
};

} // namespace quillet
