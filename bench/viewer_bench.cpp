// The image viewer on Qt's offscreen platform (set QT_QPA_PLATFORM to use another), with a
// 24-megapixel JPEG (6,000 x 4,000, photograph-like; QUILLET_BENCH_PHOTO=photo.jpg for your
// own) on a 1920 x 1080 screen:
//
//   open   from the viewer's construction to its first full paint (target: below 150 ms), as
//          the browser's View opens it (the window shown while the picture decodes);
//   next   from Right to the full paint of the next picture, prepared ahead on the worker
//          while the viewer showed the one before (target: below 30 ms).
//
// Each is run several times; the median and the longest are printed, and for "open" also the
// processor time of the whole process (the decode on its worker, the scaling beside it, the
// window and its first paint; the next picture's preparation, which starts once the first is
// there, a little too) and of the window's thread alone: on a loaded machine the wall time
// also holds the waits for a core, the processor time does not.
//   build/release/bin/viewer_bench [runs]
#include "editor/gui/browser/ImageViewer.h"
#include "platform/imaging/JpegWriter.h"
#include "platform/imaging/RgbaImage.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <time.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A photograph's worth of detail: smooth gradients under fine noise, so that the JPEG is of a
// camera's size (some megabytes) rather than a flat colour's.
std::string writePhoto(const fs::path& path, int seed) {
    platform::RgbaImage image(6000, 4000);
    std::minstd_rand noise(static_cast<unsigned>(seed));
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            const int grain = static_cast<int>(noise() % 24);
            row[x * 4 + 0] = static_cast<std::uint8_t>((x * 255 / 6000 + grain + seed * 40) & 255);
            row[x * 4 + 1] = static_cast<std::uint8_t>((y * 255 / 4000 + grain) & 255);
            row[x * 4 + 2] = static_cast<std::uint8_t>(((x + y) * 255 / 10000 + grain) & 255);
            row[x * 4 + 3] = 255;
        }
    }
    std::string error;
    if (!platform::writeJpeg(image, path, 90, &error)) {
        std::fprintf(stderr, "viewer_bench: %s\n", error.c_str());
        std::exit(1);
    }
    return path.string();
}

double cpuMs(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void waitForPaint(const quillet::CImageViewer& viewer) {
    while (!viewer.painted())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void report(const char* name, std::vector<double> times, double target) {
    std::sort(times.begin(), times.end());
    std::printf("%-5s median %7.1f ms   longest %7.1f ms   (target below %.0f ms, %zu runs)\n",
                name, times[times.size() / 2], times.back(), target, times.size());
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const fs::path folder = fs::temp_directory_path() / "quillet-viewer-bench";
    fs::create_directories(folder);
    std::vector<std::string> photos;
    if (const char* given = std::getenv("QUILLET_BENCH_PHOTO")) {
        photos = {given, given};
    } else {
        for (int i = 0; i < 2; ++i) {
            const fs::path path = folder / ("photo" + std::to_string(i) + ".jpg");
            photos.push_back(fs::exists(path) ? path.string() : writePhoto(path, i));
        }
    }
    // Alternating, so that every step has a next picture to prepare.
    std::vector<std::string> sequence;
    for (int i = 0; i <= runs; ++i)
        sequence.push_back(photos[static_cast<std::size_t>(i) % 2]);

    std::vector<double> open;
    std::vector<double> openCpu;
    std::vector<double> openProcessCpu;
    std::vector<double> next;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const double cpuAtStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double processCpuAtStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        quillet::ViewerSetup setup;
        setup.path = sequence.front();
        setup.sequence = {sequence, 0};
        setup.screen = quillet::ViewerScreen{1920, 1080, 0, 0};
        quillet::CImageViewer viewer(setup);
        // As the browser's View opens it: shown as soon as the size is known.
        if (!viewer.prepareShown()) return 1;
        waitForPaint(viewer);
        open.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        openCpu.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuAtStart);
        openProcessCpu.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuAtStart);

        while (!viewer.nextReady())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        clock.restart();
        if (!viewer.step(+1)) return 1;
        waitForPaint(viewer);
        next.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    report("open", open, 150);
    std::sort(openCpu.begin(), openCpu.end());
    std::sort(openProcessCpu.begin(), openProcessCpu.end());
    std::printf("open  processor time, whole process   median %7.1f ms   longest %7.1f ms\n",
                openProcessCpu[openProcessCpu.size() / 2], openProcessCpu.back());
    std::printf("open  processor time, window thread   median %7.1f ms   longest %7.1f ms\n",
                openCpu[openCpu.size() / 2], openCpu.back());
    report("next", next, 30);
    return 0;
}
