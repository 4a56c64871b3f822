#include "editor/gui/common/WorkerProgress.h"

#include "platform/qt/GuiThreadPrompter.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>

#include <thread>

namespace quillet {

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
    platform::GuiThreadPrompter bridge(prompter);
    QEventLoop loop;
    std::jthread worker([&](std::stop_token stop) {
        const auto report = [&progress, &describe, &clock](const platform::Progress& step) {
            QMetaObject::invokeMethod(
                &progress,
                [&progress, &describe, &clock, done = step.done, total = step.total] {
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
