// The grid view's production of thumbnails: runs started, their reports taken on the GUI
// thread in small batches, stopped and awaited; the busy guard, refresh and the idle check,
// opening a folder (with its password) and the thumbnail settings.
#include "editor/gui/grid/CQuilletView.h"

#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/grid/ThumbSettingsDialog.h"
#include "editor/res/Strings.h"
#include "editor/views/CThumbList.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace quillet {
namespace {

// How long one batch of reports may hold the GUI thread before it yields to other events.
constexpr qint64 kApplyBudgetMs = 8;

// The event that asks the GUI thread to take the reports waiting in the queue.
QEvent::Type reportsWaitingEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool folderExists(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Whether the folder holds a file scrambled with a password (".XGP" in any case). The answer
// for a folder is kept while the folder's own time stays as it was (a file added, removed or
// renamed changes it), so that opening, refreshing and the idle check of a folder of tens of
// thousands of files do not each read it again on the window's thread. A folder changed within
// a second of the look is read again, as its time may not have moved on meanwhile.
bool holdsPasswordFiles(const std::string& folder) {
    struct Known {
        std::string folder;
        std::int64_t modified = 0;
        std::int64_t lookedAt = 0;
        bool holds = false;
    };
    // The last few folders: browsing back and forth finds them here.
    static std::deque<Known> known;
    struct stat facts {};
    if (stat(folder.c_str(), &facts) != 0) return false;
    const std::int64_t modified = nanoseconds(facts.st_mtim);
    const auto same = std::find_if(known.begin(), known.end(),
                                   [&](const Known& entry) { return entry.folder == folder; });
    if (same != known.end()) {
        if (same->modified == modified && same->lookedAt - modified > 1'000'000'000)
            return same->holds;
        known.erase(same);
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    bool holds = false;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* found = readdir(dir)) {
            if (platform::endsWithNoCase(found->d_name, ".XGP")) {
                holds = true;
                break;
            }
        }
        closedir(dir);
    }
    known.push_front({folder, modified, nanoseconds(now), holds});
    if (known.size() > 16) known.pop_back();
    return holds;
}

} // namespace

bool CQuilletView::askPasswordIfNeeded(const std::string& folder) {
    CThumbList& thumbs = list();
    const bool known = !thumbs.passwordFolder().empty() &&
                       thumbs.passwordFolder() == platform::toUpperForCompare(folder);
    if (askingPassword_ || known || !holdsPasswordFiles(folder)) return false;
    std::optional<std::string> password;
    if (askPassword_) {
        // The question runs an event loop of its own; the idle check and a refresh wait for
        // the answer instead of asking again.
        askingPassword_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{askingPassword_};
        password = askPassword_();
    }
    // Cancel stores an empty password for the folder: it is not asked again, and its scrambled
    // files stay grey frames.
    thumbs.setPassword(password.value_or(std::string{}), folder);
    return true;
}

bool CQuilletView::startProduction(const std::string& folder, bool rebuild, bool fillFromFolder) {
    if (running_ || askingPassword_ || production_.running()) return false;
    if (!folderExists(folder)) return false;
    askPasswordIfNeeded(folder);
    folder_ = folder;
    if (rebuild) {
        // The marks start again for the folder (or show) shown anew.
        traced_ = {};
        if (trace_) trace_->mark("folder-chosen");
    }
    ThumbJob job = ThumbJob::forList(list(), folder, rebuild, showMode_, fillFromFolder);
    // Every core and the desktops' shared thumbnail cache, as the settings allow.
    if (app_) applyThumbSettings(job, app_->settings().snapshot());
    job.load.pixelRatio = std::max(devicePixelRatioF(), 1.0);
    rereadLoad_ = job.load; // pictures let go are read again the same way
    job.viewWidth = viewport()->width();
    job.scrollTop = verticalScrollBar()->value();
    const std::uint64_t run = ++run_;
    pending_.clear();
    // The worker only fills the queue; `this` outlives it (the destructor waits for the run).
    auto queue = queue_;
    auto send = [this, queue, run](auto body) {
        if (queue->push(ThumbReport{run, std::move(body)})) postDrain();
    };
    ThumbCallbacks callbacks;
    callbacks.listChanged = [send](ThumbListChange change) { send(std::move(change)); };
    callbacks.itemDone = [send](ThumbResult result) { send(std::move(result)); };
    callbacks.progress = [send](const platform::Progress& progress) {
        send(ThumbProgress{progress.done, progress.total});
    };
    callbacks.finished = [send](ThumbRunEnd end) { send(end); };
    if (!production_.start(std::move(job), std::move(callbacks))) return false;
    setRunning(true);
    return true;
}

void CQuilletView::setRunning(bool running) {
    if (running_ == running) return;
    running_ = running;
    if (!running) idleRefresh_ = false;
    if (app_) app_->setBusy(running);
    emit productionRunningChanged(running);
    // What waited for the end of the run goes on once the end's own work is done.
    if (!running && deferred_)
        QMetaObject::invokeMethod(this, &CQuilletView::retryDeferred, Qt::QueuedConnection);
}

void CQuilletView::cancelProduction() {
    if (running_) production_.requestStop();
}

void CQuilletView::stopProduction() {
    if (!running_) return;
    production_.requestStop();
    production_.wait();
    // Everything the run sent is in the queue now: what it made is taken, then the run is over
    // and nothing of it can arrive later.
    const std::uint64_t run = run_;
    for (ThumbReport& report : queue_->takeAll())
        pending_.push_back(std::move(report));
    while (!pending_.empty()) {
        ThumbReport report = std::move(pending_.front());
        pending_.pop_front();
        if (report.run == run) apply(report);
    }
    if (running_) finishRun(ThumbRunEnd{true, false, list().count()});
    ++run_;
}

void CQuilletView::drainReports() {
    for (ThumbReport& report : queue_->takeAll())
        pending_.push_back(std::move(report));
    QElapsedTimer clock;
    clock.start();
    while (!pending_.empty()) {
        ThumbReport report = std::move(pending_.front());
        pending_.pop_front();
        // A report of a run the view has left behind never touches the list.
        if (report.run == run_) apply(report);
        if (clock.elapsed() >= kApplyBudgetMs) break;
    }
    if (!pending_.empty()) postDrain();
}

void CQuilletView::postDrain() {
    // Posted at the priority of the window's paints (which Qt posts at low priority), so that
    // a paint asked for before goes first: at normal priority a steady stream of reports kept
    // the grid from painting until the run had ended.
    QCoreApplication::postEvent(this, new QEvent(reportsWaitingEvent()), Qt::LowEventPriority);
}

void CQuilletView::customEvent(QEvent* event) {
    if (event->type() == reportsWaitingEvent()) {
        drainReports();
        return;
    }
    QAbstractScrollArea::customEvent(event);
}

void CQuilletView::apply(ThumbReport& report) {
    CThumbList& thumbs = list();
    if (auto* change = std::get_if<ThumbListChange>(&report.body)) {
        // The list announces the change as a refill: the cells are laid out anew.
        const platform::Result applied = thumbs.apply(*change);
        if (!applied && !applied.message().empty())
            prompter().showMessage(applied.message(), platform::MessageKind::Warning);
        emit productionProgress(0, static_cast<int>(thumbs.count()));
        if (!traced_.listed && trace_ && trace_->on()) {
            traced_.listed = true;
            trace_->mark("folder-listed");
        }
    } else if (auto* result = std::get_if<ThumbResult>(&report.body)) {
        // The item that takes it announces its thumbnail: its cell is painted again.
        (void)thumbs.apply(std::move(*result));
    } else if (auto* progress = std::get_if<ThumbProgress>(&report.body)) {
        // Only the count: the cells were laid out when the list changed, and a result repaints
        // its own cell. Laying every cell out again here repainted the whole viewport every
        // tenth item.
        emit productionProgress(static_cast<int>(progress->done),
                                static_cast<int>(progress->total));
    } else if (auto* end = std::get_if<ThumbRunEnd>(&report.body)) {
        finishRun(*end);
    }
}

void CQuilletView::finishRun(const ThumbRunEnd& end) {
    list().apply(end);
    relayout();
    viewport()->update();
    // The run has listed its folder: a file named at start that is not among its items (no
    // picture the grid shows) is not waited for any longer, so no later list selects it.
    selectPendingFile();
    selectWhenListed_.clear();
    const int total = static_cast<int>(list().count());
    if (!end.stopped) emit productionProgress(total, total);
    if (!end.stopped && !traced_.allMade && trace_ && trace_->on()) {
        traced_.allMade = true;
        trace_->mark("all-thumbnails");
    }
    emit statusMessage(QString());
    setRunning(false);
}

// The busy guard ------------------------------------------------------------------------------

bool CQuilletView::guard(const std::function<void()>& command, bool mayCancel, bool ask) {
    if (!running_) return true;
    if (!idleRefresh_) {
        if (!mayCancel) return false;
        if (ask && prompter().askYesNo(text(kAbortThumbnailsQuestion)) != platform::Answer::Yes)
            return false;
    }
    deferred_ = command;
    production_.requestStop();
    return false;
}

void CQuilletView::retryDeferred() {
    // A run started meanwhile is stopped too; its end brings the command back here.
    if (running_) {
        production_.requestStop();
        return;
    }
    auto command = std::exchange(deferred_, nullptr);
    if (command) command();
}

void CQuilletView::refresh() {
    if (!guard([this] { refresh(); }, true, false)) return;
    if (!folderExists(folder_)) return;
    if (app_ && !showMode_) app_->setImageFolder(folder_);
    startProduction(folder_, false);
    viewport()->update();
}

void CQuilletView::idleCheck() {
    if (showMode_ || running_ || settingsOpen_ || reordering_ || !folderExists(folder_)) return;
    // Nor while a modal window waits for the user: a command's progress or question. The
    // command refreshes what it changed when it ends; a question of the idle run (the password
    // of a folder just scrambled) would open over it.
    if (QApplication::activeModalWidget()) return;
    if (startProduction(folder_, false)) idleRefresh_ = true;
}

void CQuilletView::leaveRun() {
    production_.abandon();
    ++run_; // nothing the run still sends lands anywhere
    pending_.clear();
    // A command the guard deferred is replaced by this one, as the guard itself would.
    deferred_ = nullptr;
    setRunning(false);
}

void CQuilletView::openFolder(const std::string& folder) {
    // Browsing on through a large folder must not wait for its pictures being decoded.
    if (running_ && !showMode_ && folderExists(folder)) leaveRun();
    if (!guard([this, folder] { openFolder(folder); }, true, false)) return;
    if (!folderExists(folder)) return;
    askPasswordIfNeeded(folder);
    if (!showMode_) {
        ++run_; // nothing of an earlier run belongs to the emptied list
        list().clear();
    }
    folder_ = folder;
    if (app_ && !showMode_) app_->setImageFolder(folder);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    startProduction(folder, true);
}

void CQuilletView::editThumbnailSettings(CQuilletApp& app) {
    if (!guard([this, &app] { editThumbnailSettings(app); }, true, false)) return;
    settingsOpen_ = true;
    const bool changed = editThumbSettings(this, app);
    settingsOpen_ = false;
    if (!changed) return;
    doc_.applyThumbSize(ThumbSettings::load(app.settings()).cellSize());
    relayout();
    startProduction(folder_, true);
}

} // namespace quillet
