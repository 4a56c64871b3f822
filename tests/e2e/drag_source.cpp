// A drag source for end-to-end tests of drops: a small window that, when the left button is
// pressed in it and the mouse moves, drags the files of its command line as text/uri-list, the
// way a file manager does. It prints the action the drop target accepted ("copy", "move",
// "ignore") and ends a few seconds after one drag unless --stay is given: on X11 the target
// fetches the dropped data from the source after the drop, so the source must still be there.
//
//   quillet_drag_source [--stay] FILE...
#include "platform/text/UriList.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextStream>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// How long the source stays after its drag for the target to fetch the data.
constexpr int kLingerMs = 5000;

class DragSource : public QLabel {
public:
    DragSource(std::vector<std::string> paths, bool stay) : paths_(std::move(paths)), stay_(stay) {
        setWindowTitle(QStringLiteral("Drag source"));
        setAccessibleName(QStringLiteral("Drag source"));
        QString names;
        for (const std::string& path : paths_)
            names += QString::fromStdString(path) + "\n";
        setText(names);
        setMinimumSize(240, 120);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) pressed_ = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) return;
        if ((event->position().toPoint() - pressed_).manhattanLength() < 10) return;
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/uri-list"),
                      QByteArray::fromStdString(platform::encodeUriList(paths_)));
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        QTextStream out(stdout);
        out << (action == Qt::CopyAction   ? "copy"
                : action == Qt::MoveAction ? "move"
                                           : "ignore")
            << Qt::endl;
        if (!stay_) QTimer::singleShot(kLingerMs, qApp, &QApplication::quit);
    }

private:
    std::vector<std::string> paths_;
    bool stay_;
    QPoint pressed_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::string> paths;
    bool stay = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--stay") {
            stay = true;
            continue;
        }
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(argument, ec);
        paths.push_back(ec ? argument : absolute.lexically_normal().string());
    }
    if (paths.empty()) {
        QTextStream(stderr) << "usage: quillet_drag_source [--stay] FILE...\n";
        return 2;
    }
    DragSource window(std::move(paths), stay);
    window.show();
    return app.exec();
}
