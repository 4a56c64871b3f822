#include "editor/gui/common/WorkerProgress.h"

#include "platform/qt/GuiThreadPrompter.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>

#include <mutex>
#include <thread>

namespace quillet {

namespace {

// The worker's questions and messages go before the progress dialog: it steps aside while one
// is open. A message box belongs to its own parent window (often the main window), and a
// window manager keeps the progress dialog, the child of a dialog above it, on top; the
// question would open out of sight and out of reach, behind a dialog that waits for it.
class StepAsidePrompter : public platform::Prompter {
public:
    StepAsidePrompter(platform::Prompter& inner, QProgressDialog& progress)
        : inner_(inner), progress_(progress) {}

    platform::Answer askYesNo(std::string_view text, std::string_view caption) override {
        const Aside aside(progress_);
        return inner_.askYesNo(text, caption);
    }
    platform::Answer askYesNoCancel(std::string_view text, std::string_view caption) override {
        const Aside aside(progress_);
        return inner_.askYesNoCancel(text, caption);
    }
    platform::Answer askYesAllNoCancel(std::string_view text, std::string_view caption) override {
        const Aside aside(progress_);
        return inner_.askYesAllNoCancel(text, caption);
    }
    platform::Answer askOkCancel(std::string_view text, std::string_view caption) override {
        const Aside aside(progress_);
        return inner_.askOkCancel(text, caption);
    }
    void showMessage(std::string_view text, platform::MessageKind kind,
                     std::string_view caption) override {
        const Aside aside(progress_);
        inner_.showMessage(text, kind, caption);
    }

private:
    // Off the screen and blocking no window while the prompt is open, also when its minimum
    // duration runs out meanwhile and it shows itself; back afterwards when it was there
    // before or asked to show itself.
    class Aside {
    public:
        explicit Aside(QProgressDialog& progress)
            : progress_(progress), wasVisible_(progress.isVisible()) {
            progress_.hide();
            progress_.setWindowModality(Qt::NonModal);
            progress_.setAttribute(Qt::WA_DontShowOnScreen, true);
        }
        ~Aside() {
            const bool show = wasVisible_ || progress_.isVisible();
            progress_.hide();
            progress_.setAttribute(Qt::WA_DontShowOnScreen, false);
            progress_.setWindowModality(Qt::WindowModal);
            if (show) progress_.show();
        }
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;

    private:
        QProgressDialog& progress_;
        bool wasVisible_;
    };

    platform::Prompter& inner_;
    QProgressDialog& progress_;
};

} // namespace

void runWithProgress(QWidget* parent, const QString& label, platform::Prompter& prompter,
                     const std::function<void(platform::Prompter& prompter,
                                              const platform::WorkControl& work)>& work) {
    runWithProgress(parent, label, prompter, work, {});
}

void runWithProgress(QWidget* parent, const QString& label, platform::Prompter& prompter,
                     const std::function<void(platform::Prompter& prompter,
                                              const platform::WorkControl& work)>& work,
                     const ProgressLabel& describe) {
    QElapsedTimer clock;
    clock.start();
    // The worker's latest report; at most one call that shows it waits on this thread at a
    // time, so a run of many small files (thousands of reports a second) neither floods the
    // event queue nor makes the dialog take every step.
    struct Latest {
        std::mutex mutex;
        std::size_t done = 0;
        std::size_t total = 0;
        bool queued = false;
    } latest;
    QProgressDialog progress(parent);
    progress.setLabelText(label);
    // The window under it takes no input while the work runs.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, 0);

    // The worker asks through the bridge; its progress reaches the dialog as queued calls,
    // which Qt drops once the dialog is gone.
    StepAsidePrompter aside(prompter, progress);
    platform::GuiThreadPrompter bridge(aside);
    QEventLoop loop;
    std::jthread worker([&](std::stop_token stop) {
        const auto report = [&progress, &describe, &clock,
                             &latest](const platform::Progress& step) {
            {
                const std::lock_guard lock(latest.mutex);
                latest.done = step.done;
                latest.total = step.total;
                if (latest.queued) return; // the waiting call shows this report
                latest.queued = true;
            }
            QMetaObject::invokeMethod(
                &progress,
                [&progress, &describe, &clock, &latest] {
                    std::size_t done = 0;
                    std::size_t total = 0;
                    {
                        const std::lock_guard lock(latest.mutex);
                        done = latest.done;
                        total = latest.total;
                        latest.queued = false;
                    }
                    if (progress.maximum() != static_cast<int>(total))
                        progress.setRange(0, static_cast<int>(total));
                    progress.setValue(static_cast<int>(done));
                    if (describe)
                        progress.setLabelText(
                            describe(done, total, static_cast<double>(clock.elapsed()) / 1000.0));
                },
                Qt::QueuedConnection);
        };
        const platform::WorkControl control{stop, report};
        work(bridge, control);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &progress,
                     [&worker] { worker.request_stop(); });
    loop.exec();
    worker.join();
}

} // namespace quillet
