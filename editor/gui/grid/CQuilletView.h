// STUB of the thumbnail grid's view, written by the main window's branch so that the main
// window builds and runs on its own. It keeps the grid's interface and replaces the grid with a
// plain list of file names; the grid's own CQuilletView takes its place.
#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <optional>
#include <string>

namespace quillet {

class CQuilletDoc;

class CQuilletView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CQuilletView(CQuilletDoc& doc, QWidget* parent = nullptr);
    ~CQuilletView() override;        // stops and waits for a run
    void setShowMode(bool showMode); // which of doc.folderThumbs()/showThumbs() is shown
    bool showMode() const;
    // A production run over the shown list; false (nothing started) while one is running.
    bool startProduction(const std::string& folder, bool rebuild, bool fillFromFolder = false);
    void stopProduction(); // stop and wait; cells made so far stay
    bool productionRunning() const;
    void refresh(); // F5 (busy guard: message 228)
    int selectedCount() const;
    // Asked when a folder holds .XGP files and no password is known; nullopt on Cancel.
    void setPasswordAsker(std::function<std::optional<std::string>()> ask);
signals:
    void selectionChanged();
    void productionRunningChanged(bool running);
    void productionProgress(int done, int total);
    void statusMessage(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void finishRun();

    CQuilletDoc& doc_;
    bool showMode_ = false;
    bool running_ = false;
    std::string folder_;
    std::function<std::optional<std::string>()> askPassword_;
};

} // namespace quillet
