// The thumbnail grid window on Qt's offscreen platform (set QT_QPA_PLATFORM to use another):
//
//   paint      one full repaint of a 1200 x 900 viewport with 100 and with 10,000 items in the
//              list, and their ratio (only the cells in sight are painted, so about 1);
//   stall      the longest time and the 99th percentile of the times the GUI event loop went
//              without turning while the photographs of a folder were produced
//              (QUILLET_BENCH_PHOTOS, else 1,000 generated JPEGs of 2,000 x 1,500 pixels), once
//              on a quiet machine and once while another process keeps every core busy;
//   memory     resident memory after 10,000 thumbnails at T = 100 were made and applied;
//   first      time from process start to the first painted grid of a folder, before its
//              thumbnails arrive;
//   warm       a folder whose thumbnails are all in the shared cache (filled by a first run
//              into a cache of its own): time from choosing the folder to the first screen of
//              cells painted with their pictures, and to all cells made and painted
//              (QUILLET_BENCH_PHOTOS, else 1,000 generated photographs; QUILLET_BENCH_COUNT=N
//              for N generated ones instead, e.g. 100 for a quick check).
//
//   shot       a look at the grid: show mode with photographs, a corrupt file, a video clip
//              and a sub-show, two cells selected, saved as a PNG (grid_bench shot OUT.png).
//
//   window     the grid of a folder in a window of its own until it is closed, to look at it
//              or read it through the accessibility tree (grid_bench window FOLDER).
//
//   build/release/bin/grid_bench [paint|stall|memory|first|warm]...   (all but warm by default)
#include "bench/CompetingLoad.h"
#include "bench/ProcessFigures.h"
#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/views/CThumbList.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using bench::processAgeSeconds;
using bench::processCpuNanoseconds;
using bench::residentKilobytes;
using bench::threadCpuNanoseconds;

struct Window {
    platform::ScriptedPrompter prompter;
    quillet::CQuilletApp app{"/usr/bin/quillet"};
    quillet::CQuilletDoc doc{app, prompter};
    quillet::CQuilletView view{doc};
    // With the application the view reads its settings as the program's window does: the
    // shared thumbnail cache among them.
    explicit Window(QSize size, bool withApplication = false) {
        if (withApplication) view.setApplication(&app);
        view.setPrompter(&prompter);
        view.resize(size);
        view.show();
    }
};

// A folder of n JPEG photographs: a few distinct pictures, the rest hard links to them (the
// same decoding work per file, without n distinct files on the disk).
std::string makePhotoFolder(const std::string& name, int count, QSize size) {
    const fs::path folder = fs::temp_directory_path() / name;
    if (fs::exists(folder / "done")) return folder.string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    constexpr int kDistinct = 16;
    for (int i = 0; i < count; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "photo%05d.jpg", i);
        const fs::path path = folder / file;
        if (i < kDistinct) {
            QImage image(size, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, size.width(), size.height());
            gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 230));
            gradient.setColorAt(1, QColor::fromHsv((i * 37 + 180) % 360, 160, 90));
            painter.fillRect(image.rect(), gradient);
            for (int k = 0; k < 60; ++k)
                painter.fillRect(QRect((k * 131 + i * 17) % size.width(),
                                       (k * 71 + i * 29) % size.height(), 90 + k, 60 + k),
                                 QColor::fromHsv((k * 23 + i * 11) % 360, 180, 200));
            painter.end();
            image.save(QString::fromStdString(path.string()), "JPG", 88);
        } else {
            char source[32];
            std::snprintf(source, sizeof source, "photo%05d.jpg", i % kDistinct);
            fs::create_hard_link(folder / source, path);
        }
    }
    std::ofstream(folder / "done").put('\n');
    return folder.string();
}

// Every item of the list made, sharing one picture of a T = 100 cell.
void fillList(quillet::CThumbList& list, std::size_t count) {
    quillet::ThumbListChange change;
    change.clear = true;
    quillet::ScanOutcome scan;
    scan.clearFirst = true;
    for (std::size_t i = 0; i < count; ++i)
        scan.appended.push_back("/pictures/photo" + std::to_string(i) + ".jpg");
    change.scan = scan;
    (void)list.apply(change);
    auto picture = std::make_shared<const platform::RgbaImage>(95, 71, platform::Rgba{40, 90, 200});
    for (std::size_t i = 0; i < count; ++i) {
        quillet::ThumbResult result;
        result.index = i;
        result.path = list.item(i)->path;
        result.content.loaded = true;
        result.content.innerWidth = result.content.innerHeight = 95;
        result.content.pictureSize = {95, 71};
        result.content.pictureOffset = {2, 14};
        result.content.picture = picture;
        list.apply(std::move(result));
    }
}

double paintMicroseconds(std::size_t count) {
    Window window({1200, 900});
    fillList(window.doc.folderThumbs(), count);
    window.view.resize(1201, 900); // lays the new list out
    QApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 300; ++i) {
        const auto start = Clock::now();
        window.view.viewport()->repaint();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void benchPaint() {
    const double few = paintMicroseconds(100);
    const double many = paintMicroseconds(10000);
    std::printf("paint: full 1200 x 900 viewport, median of 300: 100 items %.0f us, 10,000 items "
                "%.0f us, ratio %.2f\n",
                few, many, many / few);
}

// Turns of the event loop: a zero timer fires once per turn; the gaps between turns are the
// stalls. The GUI thread's own CPU time over the gap tells the work that held the loop from the
// time the thread waited for a core (on a loaded machine the larger part). The gaps go into a
// histogram of whole microseconds made up front: an idle loop turns millions of times, and a
// growing list of every gap would itself stall the loop while it is copied.
struct StallMeter {
    static constexpr std::size_t kLongestMicroseconds = 10'000'000;
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 lastCpu = threadCpuNanoseconds();
    qint64 longestCpu = 0;
    qint64 longest = 0;
    std::size_t turns = 0;
    std::vector<std::uint32_t> gapsByMicrosecond =
        std::vector<std::uint32_t>(kLongestMicroseconds + 1);
    StallMeter() {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            const qint64 cpu = threadCpuNanoseconds();
            const qint64 gap = now - last;
            ++gapsByMicrosecond[std::min<std::size_t>(static_cast<std::size_t>(gap / 1000),
                                                      kLongestMicroseconds)];
            ++turns;
            longest = std::max(longest, gap);
            longestCpu = std::max(longestCpu, cpu - lastCpu);
            last = now;
            lastCpu = cpu;
        });
        clock.start();
        timer.start();
    }
    double percentileMs(double share) const {
        if (turns == 0) return 0;
        if (share >= 1.0) return longest / 1e6;
        const auto rank = static_cast<std::size_t>(share * static_cast<double>(turns - 1));
        std::size_t seen = 0;
        for (std::size_t us = 0; us < gapsByMicrosecond.size(); ++us) {
            seen += gapsByMicrosecond[us];
            if (seen > rank) return static_cast<double>(us) / 1e3;
        }
        return longest / 1e6;
    }
};

void stallRun(const std::string& folder, const char* what) {
    Window window({1200, 900});
    StallMeter meter;
    QElapsedTimer total;
    total.start();
    window.view.startProduction(folder, true);
    while (window.view.productionRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("stall (%s): %zu photos of %s made in %.1f s; event-loop stall longest %.1f ms, "
                "99th percentile %.3f ms wall; longest GUI-thread work between two turns %.1f ms "
                "CPU\n",
                what, window.doc.folderThumbs().count(), folder.c_str(), total.elapsed() / 1000.0,
                meter.percentileMs(1.0), meter.percentileMs(0.99), meter.longestCpu / 1e6);
}

void benchStall() {
    const char* given = std::getenv("QUILLET_BENCH_PHOTOS");
    const std::string folder =
        given ? std::string(given) : makePhotoFolder("quillet-grid-bench-1000", 1000, {2000, 1500});
    // Each run makes the thumbnails anew, into a shared thumbnail cache of its own (set before
    // the run's threads start).
    const auto freshCache = [](const char* name) {
        const std::filesystem::path cache = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(cache);
        std::filesystem::create_directories(cache);
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.string()));
    };
    freshCache("quillet-grid-bench-cache-quiet");
    stallRun(folder, "quiet machine");
    freshCache("quillet-grid-bench-cache-loaded");
    const bench::CompetingLoad load; // as large as the production, until the run ends
    stallRun(folder, "every core also busy with another process");
}

void benchMemory() {
    const std::string folder = makePhotoFolder("quillet-grid-bench-10000", 10000, {800, 600});
    const long before = residentKilobytes();
    Window window({1200, 900});
    window.view.startProduction(folder, true);
    while (window.view.productionRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::size_t loaded = 0;
    for (std::size_t i = 0; i < window.doc.folderThumbs().count(); ++i)
        loaded += window.doc.folderThumbs().item(i)->loaded();
    std::printf("memory: %zu thumbnails at T = 100 (photos of 800 x 600): resident %.0f MB "
                "(%.0f MB before the window)\n",
                loaded, residentKilobytes() / 1024.0, before / 1024.0);
}

// The first paint that shows the folder's cells (frames while their pictures are made).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const quillet::CThumbList& list) : list_(list) {}
    double age = -1;
    std::size_t cells = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && age < 0 && list_.count() > 0) {
            age = processAgeSeconds();
            cells = list_.count();
        }
        return false;
    }

private:
    const quillet::CThumbList& list_;
};

void benchFirstPaint(const std::string& folder) {
    Window window({1200, 900});
    FirstPaint first(window.doc.folderThumbs());
    window.view.viewport()->installEventFilter(&first);
    window.view.openFolder(folder);
    while (first.age < 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::size_t made = 0;
    for (std::size_t i = 0; i < window.doc.folderThumbs().count(); ++i)
        made += window.doc.folderThumbs().item(i)->loaded();
    std::printf("first: first painted grid of %s (%zu cells, %zu pictures made by then) %.3f s "
                "after the process started\n",
                folder.c_str(), first.cells, made, first.age);
    window.view.stopProduction();
}

// Paints of the viewport while a warm folder fills: when the cells of the first screen all had
// their pictures at a paint, and the last paint.
class WarmPaints : public QObject {
public:
    WarmPaints(const quillet::CThumbList& list, QSize viewport, QElapsedTimer& clock)
        : list_(list), viewport_(viewport), clock_(clock) {}
    double firstScreen = -1;
    std::size_t firstScreenCells = 0;
    double lastPaint = -1;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        lastPaint = clock_.nsecsElapsed() / 1e9;
        if (firstScreen >= 0 || list_.count() == 0) return false;
        std::size_t inSight = 0;
        for (std::size_t i = 0; i < list_.count(); ++i) {
            const quillet::CThumbItem& item = *list_.item(i);
            if (item.cellRect.top >= viewport_.height()) break;
            if (item.cellRect.left >= viewport_.width()) continue;
            if (!item.loaded()) return false;
            ++inSight;
        }
        firstScreen = lastPaint;
        firstScreenCells = inSight;
        return false;
    }

private:
    const quillet::CThumbList& list_;
    QSize viewport_;
    QElapsedTimer& clock_;
};

// Waits in the event loop (sleeping while nothing happens) until the run has ended. A loop of
// processEvents with a time limit would not sleep: it turns without pause and takes a core from
// the run's threads.
void waitForRunEnd(quillet::CQuilletView& view) {
    QEventLoop loop;
    QObject::connect(&view, &quillet::CQuilletView::productionRunningChanged, &loop,
                     [&](bool running) {
                         if (!running) loop.quit();
                     });
    if (view.productionRunning()) loop.exec();
}

void benchWarm() {
    const char* given = std::getenv("QUILLET_BENCH_PHOTOS");
    const char* countText = std::getenv("QUILLET_BENCH_COUNT");
    const int count = countText && std::atoi(countText) > 0 ? std::atoi(countText) : 1000;
    const std::string folder =
        given ? std::string(given)
              : makePhotoFolder("quillet-grid-bench-" + std::to_string(count), count, {2000, 1500});
    const fs::path cache = fs::temp_directory_path() / "quillet-grid-bench-cache-warm";
    fs::remove_all(cache);
    fs::create_directories(cache);
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.string()));
    // Settings of a new user (the cache on), not the ones of whoever runs the benchmark.
    const fs::path config = fs::temp_directory_path() / "quillet-grid-bench-config-warm";
    fs::remove_all(config);
    fs::create_directories(config);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    {
        // The cold run that fills the cache.
        Window window({1200, 900}, true);
        window.view.openFolder(folder);
        waitForRunEnd(window.view);
    }
    Window window({1200, 900}, true);
    QApplication::processEvents();
    QElapsedTimer clock;
    WarmPaints paints(window.doc.folderThumbs(), window.view.viewport()->size(), clock);
    window.view.viewport()->installEventFilter(&paints);
    const qint64 guiCpu = threadCpuNanoseconds();
    const qint64 allCpu = processCpuNanoseconds();
    clock.start();
    window.view.openFolder(folder);
    waitForRunEnd(window.view);
    const double made = clock.nsecsElapsed() / 1e9;
    // The paint that follows the last pictures.
    const double before = paints.lastPaint;
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(2000);
    while (paints.lastPaint == before && limit.isActive())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double guiSeconds = (threadCpuNanoseconds() - guiCpu) / 1e9;
    const double allSeconds = (processCpuNanoseconds() - allCpu) / 1e9;
    std::size_t loaded = 0;
    for (std::size_t i = 0; i < window.doc.folderThumbs().count(); ++i)
        loaded += window.doc.folderThumbs().item(i)->loaded();
    std::size_t cached = 0;
    for (auto it = fs::recursive_directory_iterator(cache);
         it != fs::recursive_directory_iterator(); ++it)
        cached += it->is_regular_file();
    std::printf("warm: %zu photos of %s from the thumbnail cache (%zu with pictures, %zu files in "
                "the cache): first screen (%zu cells) painted %.3f s after the folder was chosen, "
                "all made %.3f s, painted %.3f s (%u cores); CPU: GUI thread %.3f s, all threads "
                "%.3f s\n",
                window.doc.folderThumbs().count(), folder.c_str(), loaded, cached,
                paints.firstScreenCells, paints.firstScreen, made, paints.lastPaint,
                std::thread::hardware_concurrency(), guiSeconds, allSeconds);
}

// Show mode over the generated photographs and the test data: cells of every kind, saved.
void saveShot(const std::string& out) {
    const std::string photos = makePhotoFolder("quillet-grid-bench-1000", 1000, {2000, 1500});
    const fs::path data = fs::path(QUILLET_SOURCE_DIR) / "tests/data/imaging";
    Window window({760, 420});
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i)
        files.push_back((fs::path(photos) / ("photo0000" + std::to_string(i) + ".jpg")).string());
    files.push_back((data / "orientation-6.jpg").string());
    files.push_back((data / "garbage.png").string());
    files.push_back((data / "clip-cinepak.avi").string());
    files.push_back((data / "a-sub-show-with-a-long-name.ini").string());
    files.push_back((data / "quarters-transparent.gif").string());
    for (const std::string& file : files)
        (void)window.doc.show().appendEntry(quillet::CShowItem(file, "", "", 'A', 0, 0));
    window.view.setShowMode(true);
    window.view.startProduction(photos, true);
    while (window.view.productionRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    window.view.selectItem(1, false);
    window.view.selectItem(8, true);
    QApplication::processEvents();
    window.view.grab().save(QString::fromStdString(out));
    std::printf("shot: %zu cells saved to %s\n", window.doc.showThumbs().count(), out.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::string(argv[1]) == "window";
    if (!window && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    std::vector<std::string> chosen(argv + 1, argv + argc);
    if (chosen.empty()) chosen = {"first", "paint", "stall", "memory"};
    for (const std::string& name : chosen) {
        if (name == "first") {
            const char* given = std::getenv("QUILLET_BENCH_PHOTOS");
            benchFirstPaint(given ? given : fs::temp_directory_path().string());
        } else if (name == "shot") {
            saveShot(argc > 2 ? argv[2] : "grid.png");
            break;
        } else if (name == "window") {
            Window window({760, 420});
            window.view.setWindowTitle(QStringLiteral("Quillet grid"));
            window.view.openFolder(argc > 2 ? argv[2] : fs::temp_directory_path().string());
            return QApplication::exec();
        } else if (name == "paint") {
            benchPaint();
        } else if (name == "stall") {
            benchStall();
        } else if (name == "memory") {
            benchMemory();
        } else if (name == "warm") {
            benchWarm();
        } else {
            std::fprintf(stderr, "grid_bench: unknown part %s\n", name.c_str());
            return 2;
        }
    }
    return 0;
}
