// A folder of tens of thousands of photographs in the thumbnail grid, next to one of 50, on Qt's
// offscreen platform (set QT_QPA_PLATFORM to use another). Every comparison alternates between
// the two folders in one run; the figures are printed with the load average of the machine.
//
//   open     from choosing the folder in a running window to the first painted screen of its
//            cells (rounds alternate large, small);
//   start    from the process start to the first painted grid of the folder (a child process
//            per round, alternating);
//   scroll   the mouse wheel at 60 Hz over both grids at once, one frame each in turn, while the
//            large folder's thumbnails are being made (into a thumbnail cache of its own): the
//            time from a wheel turn to its painted frame, median, 99th percentile and longest,
//            wall and the GUI thread's CPU;
//   memory   resident memory the whole time (sampled every frame) while the grid is paged
//            through from the top to the end and back as its thumbnails are made, and after
//            every cell of the large folder was made (simulated: one distinct 195-pixel picture
//            handed to each cell, as the production hands them over) and paged through again;
//   stop     from choosing the small folder while the large one's pictures are being made to
//            the moment the GUI is free again, to the small folder's cells painted, and to the
//            old run's threads gone (they finish the picture they are decoding);
//   explorer the explorer's file list on the large folder: its own model next to the toolkit's
//            file system model (sorted by name, as the list was before), alternating: time
//            until every row is listed and the longest time the event loop did not turn.
//
//   QUILLET_BENCH_PHOTOS=DIR   the large folder (else /tmp/huge-50000, made by
//                              bench/link-photos.sh /work/photos/real /tmp/huge-50000 50000)
//   QUILLET_BENCH_SMALL=DIR    the small one (else the first 50 photographs of the large one,
//                              hard-linked into a temporary folder)
//   QUILLET_BENCH_CELL=T       the cell size (200 by default: 195-pixel pictures)
//   QUILLET_BENCH_FRAMES=N     wheel frames per folder in scroll (400)
//
//   build/bench/bin/huge_folder_bench [open|start|scroll|memory|stop|explorer]...
//   (all by default)
#include "bench/CompetingLoad.h"
#include "bench/ProcessFigures.h"
#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/explorer/ExplorerFileListModel.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/views/CThumbList.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::loadAverage;
using bench::percentile;
using bench::processAgeSeconds;
using bench::residentKilobytes;
using bench::threadCpuNanoseconds;

// The CPU time of the whole process (every thread), milliseconds.
double processCpuMs() {
    return static_cast<double>(bench::processCpuNanoseconds()) / 1e6;
}

constexpr QSize kWindow{1200, 900};

int cellSize() {
    const char* given = std::getenv("QUILLET_BENCH_CELL");
    return given && std::atoi(given) >= 100 ? std::atoi(given) : 200;
}

std::string largeFolder() {
    const char* given = std::getenv("QUILLET_BENCH_PHOTOS");
    return given ? given : "/tmp/huge-50000";
}

// The first 50 photographs of the large folder (in name order), hard-linked.
std::string smallFolder(const std::string& large) {
    if (const char* given = std::getenv("QUILLET_BENCH_SMALL")) return given;
    const fs::path folder = fs::temp_directory_path() / "quillet-huge-bench-50";
    if (fs::exists(folder / "photo_00050.jpg") || fs::exists(folder / "done")) return folder;
    fs::create_directories(folder);
    std::vector<fs::path> photos;
    for (const auto& entry : fs::directory_iterator(large))
        if (entry.path().extension() == ".jpg") photos.push_back(entry.path());
    std::sort(photos.begin(), photos.end());
    photos.resize(std::min<std::size_t>(photos.size(), 50));
    for (const fs::path& photo : photos) {
        std::error_code error;
        fs::create_hard_link(photo, folder / photo.filename(), error);
        if (error) fs::copy_file(photo, folder / photo.filename());
    }
    std::ofstream(folder / "done").put('\n');
    return folder;
}

// A thumbnail cache of its own, emptied: every picture is made from its photograph.
void freshCache(const std::string& name) {
    const fs::path cache = fs::temp_directory_path() / name;
    fs::remove_all(cache);
    fs::create_directories(cache);
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.string()));
}

struct Window {
    platform::ScriptedPrompter prompter;
    quillet::CQuilletApp app{"/usr/bin/quillet"};
    quillet::CQuilletDoc doc{app, prompter};
    quillet::CQuilletView view{doc};
    Window() {
        doc.applyThumbSize(cellSize());
        view.setApplication(&app); // the thumbnail cache as the settings say
        view.setPrompter(&prompter);
        view.resize(kWindow);
        view.show();
        QApplication::processEvents();
    }
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Turns the event loop until the condition holds; a timer keeps it waking up.
template <typename Condition> void runUntil(Condition done) {
    QTimer wake;
    wake.start(5);
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Turns the event loop for the time given, sleeping while nothing happens.
void runFor(std::chrono::nanoseconds time) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(1);
    while (clock.nsecsElapsed() < time.count())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int threadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

struct OpenCost {
    double processCpuMs = 0; // every thread: listing, hand-over, layout, paint
    double guiCpuMs = 0;     // the window's thread alone
};

// Opens the folder and turns the loop until a paint came after its cells were listed.
void openAndWaitForItsCells(Window& window, PaintCounter& counter, const std::string& folder) {
    window.view.openFolder(folder);
    int seen = counter.paints;
    runUntil([&] {
        if (counter.paints != seen && window.doc.folderThumbs().count() > 0) return true;
        seen = counter.paints;
        return false;
    });
}

// Opens the folder and turns the loop until a paint showed its cells; seconds.
double openToFirstScreen(Window& window, const std::string& folder, OpenCost* cost = nullptr) {
    PaintCounter counter(window.view.viewport());
    const double processCpu = processCpuMs();
    const qint64 guiCpu = threadCpuNanoseconds();
    QElapsedTimer clock;
    clock.start();
    openAndWaitForItsCells(window, counter, folder);
    if (cost) {
        cost->processCpuMs = processCpuMs() - processCpu;
        cost->guiCpuMs = (threadCpuNanoseconds() - guiCpu) / 1e6;
    }
    return clock.nsecsElapsed() / 1e9;
}

void benchOpen(const std::string& large, const std::string& small) {
    std::vector<double> big, few, bigCpu, bigGui;
    std::size_t bigCount = 0, fewCount = 0;
    for (int round = 0; round < 5; ++round) {
        for (const bool isLarge : {true, false}) {
            Window window;
            OpenCost cost;
            const double seconds = openToFirstScreen(window, isLarge ? large : small, &cost);
            (isLarge ? big : few).push_back(seconds);
            if (isLarge) {
                bigCpu.push_back(cost.processCpuMs);
                bigGui.push_back(cost.guiCpuMs);
            }
            (isLarge ? bigCount : fewCount) = window.doc.folderThumbs().count();
            window.view.stopProduction();
        }
    }
    std::printf("open: folder chosen to its first painted screen, median (longest) of 5: %zu "
                "photos %.3f s (%.3f s), %zu photos %.3f s (%.3f s); CPU of the large one's "
                "open, median: %.0f ms in all threads, %.0f ms on the window's thread; load %s\n",
                bigCount, percentile(big, 0.5), percentile(big, 1), fewCount, percentile(few, 0.5),
                percentile(few, 1), percentile(bigCpu, 0.5), percentile(bigGui, 0.5),
                loadAverage().c_str());
}

// The child of `start`: prints the process's age at the first painted grid of the folder.
int startChild(const std::string& folder) {
    Window window;
    PaintCounter counter(window.view.viewport());
    openAndWaitForItsCells(window, counter, folder);
    std::printf("%.3f %zu\n", processAgeSeconds(), window.doc.folderThumbs().count());
    std::fflush(stdout);
    _exit(0); // the run's threads are not waited for
}

void benchStart(const char* self, const std::string& large, const std::string& small) {
    std::vector<double> big, few;
    for (int round = 0; round < 3; ++round) {
        for (const bool isLarge : {true, false}) {
            const std::string command =
                std::string(self) + " start-child '" + (isLarge ? large : small) + "' 2>/dev/null";
            FILE* child = popen(command.c_str(), "r");
            double age = -1;
            if (child) {
                if (std::fscanf(child, "%lf", &age) != 1) age = -1;
                pclose(child);
            }
            (isLarge ? big : few).push_back(age);
        }
    }
    std::printf("start: process start to the first painted grid, median (longest) of 3: large "
                "%.3f s (%.3f s), small %.3f s (%.3f s); load %s\n",
                percentile(big, 0.5), percentile(big, 1), percentile(few, 0.5), percentile(few, 1),
                loadAverage().c_str());
}

// One wheel turn down (or up) over the viewport; turns the loop until its frame was painted.
// Returns the wall and GUI-thread CPU milliseconds from the turn to the painted frame.
std::pair<double, double> wheelFrame(Window& window, PaintCounter& counter, int notches) {
    QWidget* viewport = window.view.viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QElapsedTimer clock;
    clock.start();
    const qint64 cpu = threadCpuNanoseconds();
    const int before = counter.paints;
    QWheelEvent* wheel =
        new QWheelEvent(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::postEvent(viewport, wheel);
    runUntil([&] { return counter.paints != before; });
    return {clock.nsecsElapsed() / 1e6, (threadCpuNanoseconds() - cpu) / 1e6};
}

void benchScroll(const std::string& large, const std::string& small) {
    const char* framesText = std::getenv("QUILLET_BENCH_FRAMES");
    const int frames = framesText && std::atoi(framesText) > 0 ? std::atoi(framesText) : 400;
    freshCache("quillet-huge-bench-cache-scroll");
    Window big;
    Window few;
    openToFirstScreen(big, large);
    openToFirstScreen(few, small);
    PaintCounter bigPaints(big.view.viewport());
    PaintCounter fewPaints(few.view.viewport());
    std::vector<double> bigWall, bigCpu, fewWall, fewCpu;
    int direction[2] = {1, 1};
    const auto frameTime = std::chrono::nanoseconds(1'000'000'000 / 60);
    for (int frame = 0; frame < 2 * frames; ++frame) {
        const bool isLarge = frame % 2 == 0;
        Window& window = isLarge ? big : few;
        QScrollBar* bar = window.view.verticalScrollBar();
        int& way = direction[isLarge ? 0 : 1];
        if (bar->value() >= bar->maximum()) way = -1;
        if (bar->value() <= bar->minimum()) way = 1;
        const auto start = std::chrono::steady_clock::now();
        // Three notches a frame: a brisk turn of the wheel.
        const auto [wall, cpu] = wheelFrame(window, isLarge ? bigPaints : fewPaints, 3 * way);
        (isLarge ? bigWall : fewWall).push_back(wall);
        (isLarge ? bigCpu : fewCpu).push_back(cpu);
        // The rest of the 60 Hz frame: the loop takes the pictures that arrive meanwhile.
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent < frameTime / 2) runFor(frameTime / 2 - spent);
    }
    std::size_t made = 0;
    for (std::size_t i = 0; i < big.doc.folderThumbs().count(); ++i)
        made += big.doc.folderThumbs().item(i)->loaded();
    std::printf("scroll: %d wheel frames each, turn to painted frame, wall ms median / 99th "
                "percentile / longest (GUI thread CPU ms 99th percentile): %zu photos %.2f / "
                "%.2f / %.2f (%.2f) while its thumbnails were made (%zu made by the end, run "
                "still going: %s); %zu photos %.2f / %.2f / %.2f (%.2f); load %s\n",
                frames, big.doc.folderThumbs().count(), percentile(bigWall, 0.5),
                percentile(bigWall, 0.99), percentile(bigWall, 1), percentile(bigCpu, 0.99), made,
                big.view.productionRunning() ? "yes" : "no", few.doc.folderThumbs().count(),
                percentile(fewWall, 0.5), percentile(fewWall, 0.99), percentile(fewWall, 1),
                percentile(fewCpu, 0.99), loadAverage().c_str());
}

// Pages the grid from its top to its end and back, a page a frame; the highest resident memory
// seen meanwhile (kB).
long pageThrough(Window& window) {
    QScrollBar* bar = window.view.verticalScrollBar();
    long peak = residentKilobytes();
    for (const int way : {1, -1}) {
        for (;;) {
            const int before = bar->value();
            bar->setValue(before + way * bar->pageStep());
            runFor(std::chrono::milliseconds(2));
            peak = std::max(peak, residentKilobytes());
            if (bar->value() == before) break;
        }
    }
    // The re-read pictures of the last screen arrive.
    runFor(std::chrono::milliseconds(200));
    return std::max(peak, residentKilobytes());
}

// Every cell made, each with a picture of its own of the cell's picture size.
void makeEveryCell(quillet::CThumbList& list, int cell) {
    const int inner = cell - 5;
    const int height = inner * 3 / 4;
    for (std::size_t i = 0; i < list.count(); ++i) {
        quillet::ThumbResult result;
        result.index = i;
        result.path = list.item(i)->path;
        result.content.loaded = true;
        result.content.innerWidth = result.content.innerHeight = inner;
        result.content.pictureSize = {inner, height};
        result.content.pictureOffset = {2, (inner - height) / 2 + 2};
        result.content.picture = std::make_shared<const platform::RgbaImage>(
            inner, height, platform::Rgba{static_cast<std::uint8_t>(i), 90, 200});
        list.apply(std::move(result));
    }
}

void benchMemory(const std::string& large) {
    freshCache("quillet-huge-bench-cache-memory");
    const long before = residentKilobytes();
    Window window;
    openToFirstScreen(window, large);
    // While the thumbnails are made: paged through to the end and back.
    const long duringRun = pageThrough(window);
    std::size_t made = 0;
    for (std::size_t i = 0; i < window.doc.folderThumbs().count(); ++i)
        made += window.doc.folderThumbs().item(i)->loaded();
    window.view.stopProduction();
    // Every cell made: the pictures handed over as a run hands them over, then paged through
    // again (the cells come back into sight and read their pictures again from the cache,
    // where the run put them; the simulated ones are decoded from their photographs).
    long peak = residentKilobytes();
    makeEveryCell(window.doc.folderThumbs(), cellSize());
    peak = std::max(peak, residentKilobytes());
    peak = std::max(peak, pageThrough(window));
    std::size_t withPicture = 0;
    for (std::size_t i = 0; i < window.doc.folderThumbs().count(); ++i)
        withPicture += window.doc.folderThumbs().item(i)->content.picture != nullptr;
    std::printf("memory: %zu photos at T = %d: resident before the window %.0f MB; highest while "
                "paged through during the run %.0f MB (%zu made); every cell made (a %d-pixel "
                "picture each) and paged through again: highest %.0f MB, now %.0f MB, %zu "
                "pictures in memory; load %s\n",
                window.doc.folderThumbs().count(), cellSize(), before / 1024.0, duringRun / 1024.0,
                made, cellSize() - 5, peak / 1024.0, residentKilobytes() / 1024.0, withPicture,
                loadAverage().c_str());
}

void benchStop(const std::string& large, const std::string& small) {
    freshCache("quillet-huge-bench-cache-stop");
    std::vector<double> free, shown, gone;
    for (int round = 0; round < 5; ++round) {
        Window window;
        const int baseline = threadCount(); // before any run of this window
        openToFirstScreen(window, large);
        // The run is well into its pictures.
        runUntil([&] { return window.doc.folderThumbs().item(0)->loaded(); });
        runFor(std::chrono::milliseconds(500));
        const int busy = threadCount();
        PaintCounter counter(window.view.viewport());
        QElapsedTimer clock;
        clock.start();
        window.view.openFolder(small);
        free.push_back(clock.nsecsElapsed() / 1e6);
        int seen = counter.paints;
        runUntil([&] {
            if (counter.paints != seen && window.doc.folderThumbs().count() > 0 &&
                window.doc.folderThumbs().count() < 1000)
                return true;
            seen = counter.paints;
            return false;
        });
        shown.push_back(clock.nsecsElapsed() / 1e6);
        // The old run's threads end once they finished the picture each was decoding (the
        // small folder's own run may still be going: wait for it first, then count).
        runUntil([&] { return !window.view.productionRunning(); });
        const double madeSmall = clock.nsecsElapsed() / 1e6;
        QElapsedTimer limit;
        limit.start();
        runUntil([&] { return threadCount() <= baseline || limit.elapsed() > 20000; });
        gone.push_back(threadCount() <= baseline ? clock.nsecsElapsed() / 1e6 : -1);
        std::printf("stop round %d: %d threads while busy; GUI free after %.2f ms, small folder "
                    "painted %.1f ms, its run done %.1f ms, old threads gone %.1f ms\n",
                    round + 1, busy, free.back(), shown.back(), madeSmall, gone.back());
    }
    std::printf("stop: choosing another folder while 50,000 pictures are made, median (longest) "
                "of 5: GUI free %.2f ms (%.2f), new folder painted %.1f ms (%.1f), old run's "
                "threads gone %.1f ms (%.1f); load %s\n",
                percentile(free, 0.5), percentile(free, 1), percentile(shown, 0.5),
                percentile(shown, 1), percentile(gone, 0.5), percentile(gone, 1),
                loadAverage().c_str());
}

// One listing of the folder in a file list: seconds until every row is there, and the longest
// gap between two turns of the event loop meanwhile (ms).
std::pair<double, double> listInFileList(const std::string& folder, bool ownModel, int rows) {
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.resize(300, 600);
    view.show();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    turns.start();
    const QString path = QString::fromStdString(folder);
    std::function<int()> listed;
    std::unique_ptr<QAbstractItemModel> model;
    if (ownModel) {
        auto* own = new quillet::ExplorerFileListModel;
        model.reset(own);
        view.setModel(own);
        view.setSortingEnabled(true);
        view.sortByColumn(0, Qt::AscendingOrder);
        own->setFolder(path);
        listed = [own] { return own->rowCount(); };
    } else {
        auto* system = new QFileSystemModel;
        model.reset(system);
        system->setReadOnly(true);
        system->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Files);
        view.setModel(system);
        view.setSortingEnabled(true);
        view.sortByColumn(0, Qt::AscendingOrder);
        view.setRootIndex(system->setRootPath(path));
        listed = [system, path] { return system->rowCount(system->index(path)); };
    }
    while (listed() < rows && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = clock.nsecsElapsed() / 1e9;
    // The sort that follows the last rows.
    runFor(std::chrono::milliseconds(300));
    return {seconds, std::max(longest, clock.nsecsElapsed() - last) / 1e6};
}

void benchExplorer(const std::string& large) {
    int rows = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(large))
        ++rows;
    std::vector<double> ownTime, ownStall, systemTime, systemStall;
    for (int round = 0; round < 2; ++round) {
        for (const bool own : {true, false}) {
            const auto [seconds, stall] = listInFileList(large, own, rows);
            (own ? ownTime : systemTime).push_back(seconds);
            (own ? ownStall : systemStall).push_back(stall);
        }
    }
    std::printf("explorer: file list of %d entries, listed in / longest event-loop stall, "
                "median of 2: own model %.2f s / %.0f ms, file system model %.2f s / %.0f ms; "
                "load %s\n",
                rows, percentile(ownTime, 0.5), percentile(ownStall, 0.5),
                percentile(systemTime, 0.5), percentile(systemStall, 0.5), loadAverage().c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    std::vector<std::string> chosen(argv + 1, argv + argc);
    if (!chosen.empty() && chosen[0] == "start-child")
        return startChild(chosen.size() > 1 ? chosen[1] : largeFolder());
    if (chosen.empty()) chosen = {"open", "start", "scroll", "memory", "stop", "explorer"};
    const std::string large = largeFolder();
    if (!fs::is_directory(large)) {
        std::fprintf(stderr,
                     "huge_folder_bench: no folder %s (bench/link-photos.sh /work/photos/real %s "
                     "50000, or QUILLET_BENCH_PHOTOS=DIR)\n",
                     large.c_str(), large.c_str());
        return 2;
    }
    const std::string small = smallFolder(large);
    for (const std::string& name : chosen) {
        if (name == "open") {
            benchOpen(large, small);
        } else if (name == "start") {
            benchStart(argv[0], large, small);
        } else if (name == "scroll") {
            benchScroll(large, small);
        } else if (name == "memory") {
            benchMemory(large);
        } else if (name == "stop") {
            benchStop(large, small);
        } else if (name == "explorer") {
            benchExplorer(large);
        } else {
            std::fprintf(stderr, "huge_folder_bench: unknown part %s\n", name.c_str());
            return 2;
        }
    }
    return 0;
}
