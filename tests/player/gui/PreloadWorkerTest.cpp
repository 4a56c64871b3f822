// The player's preloader: pictures decoded on its worker reach the window's thread through the
// queued hand-over, each request once and fitted to its target, a picture that cannot be read
// with its reason; a worker dropped with requests still queued stops and joins cleanly; the
// decoding runs below the window thread's priority. Run under ThreadSanitizer as part of
// threaded_tests.
#include "player/gui/PreloadWorker.h"

#include "platform/system/ThreadPriority.h"
#include "tests/TestPaths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orvane::PreloadRequest;
using orvane::PreloadResult;
using orvane::PreloadWorker;

// Stands in for the player window: takes the wake-up event on its own thread and collects what
// the worker delivers.
class Receiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != PreloadWorker::kPicturesReady) return QObject::event(event);
        worker->deliverDone();
        return true;
    }
    PreloadWorker* worker = nullptr;
};

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "threaded_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

std::string imagePath(const char* name) {
    return std::string(QUILLET_TEST_DATA_DIR) + "/imaging/" + name;
}

PreloadRequest requestFor(std::size_t index, std::string path) {
    PreloadRequest request;
    request.index = index;
    request.path = std::move(path);
    request.target = QSize(40, 30);
    request.generation = 7;
    return request;
}

// The nice values of this process's threads that carry the name.
std::vector<int> nicenessOfThreadsNamed(const std::string& name) {
    std::vector<int> found;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name) continue;
        const auto tid = static_cast<id_t>(std::stoul(task.path().filename().string()));
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, tid);
        if (errno == 0) found.push_back(nice);
    }
    return found;
}

// The CPU time (clock ticks) of this process's threads at the given nice value, the calling
// thread left out, by thread id.
std::map<std::string, long> cpuOfThreadsAtNiceness(int nice) {
    std::map<std::string, long> found;
    const std::string self = std::to_string(gettid());
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const std::string tid = task.path().filename().string();
        if (tid == self) continue;
        errno = 0;
        if (getpriority(PRIO_PROCESS, static_cast<id_t>(std::stoul(tid))) != nice || errno != 0)
            continue;
        std::string stat;
        std::getline(std::ifstream(task.path() / "stat"), stat);
        // After the name in parentheses: state, then fields 4.. ; utime and stime are 14 and 15.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
        if (values.size() > 12) found[tid] = std::stol(values[11]) + std::stol(values[12]);
    }
    return found;
}

} // namespace

TEST(PreloadWorker, DeliversEachRequestOnTheReceiversThread) {
    application();
    Receiver receiver;
    std::map<std::size_t, PreloadResult> delivered;
    int deliveries = 0;
    PreloadWorker worker(&receiver, [&](PreloadResult result) {
        ++deliveries;
        delivered[result.index] = std::move(result);
    });
    receiver.worker = &worker;

    worker.request(requestFor(0, imagePath("quarters.jpg")));
    worker.request(requestFor(1, imagePath("quarters.png")));
    worker.request(requestFor(2, imagePath("no-such-picture.jpg")));
    while (delivered.size() < 3)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    EXPECT_EQ(deliveries, 3);
    for (std::size_t index : {0u, 1u}) {
        const PreloadResult& result = delivered[index];
        EXPECT_TRUE(result.error.isEmpty()) << index << ": " << result.error.toStdString();
        EXPECT_FALSE(result.picture.isNull()) << index;
        EXPECT_LE(result.picture.width(), 40) << index;
        EXPECT_LE(result.picture.height(), 30) << index;
        EXPECT_EQ(result.generation, 7u);
    }
    EXPECT_FALSE(delivered[2].error.isEmpty());
    EXPECT_TRUE(delivered[2].picture.isNull());
}

TEST(PreloadWorker, StopsAndJoinsWithRequestsStillQueued) {
    application();
    Receiver receiver;
    int deliveries = 0;
    {
        auto worker =
            std::make_unique<PreloadWorker>(&receiver, [&](PreloadResult) { ++deliveries; });
        receiver.worker = worker.get();
        for (std::size_t i = 0; i < 20; ++i)
            worker->request(requestFor(i, imagePath("large.jpg")));
        worker->clear();
        worker->request(requestFor(99, imagePath("large.jpg")));
        receiver.worker = nullptr;
    } // the destructor stops the decode loop and joins the thread
    // Wake-ups posted before the end reach a receiver without a worker and are dropped.
    QCoreApplication::removePostedEvents(&receiver);
    EXPECT_EQ(deliveries, 0);
}

// Decoding ahead yields to the window: while the worker lives, its thread runs the set number of
// nice steps below the thread that owns the window, which keeps its own priority.
TEST(PreloadWorker, DecodesBelowTheWindowThreadsPriority) {
    application();
    const int window = platform::thisThreadNiceness();
    if (window >= 19) GTEST_SKIP() << "already at the lowest priority";
    Receiver receiver;
    bool delivered = false;
    PreloadWorker worker(&receiver, [&](PreloadResult) { delivered = true; });
    receiver.worker = &worker;
    worker.request(requestFor(0, imagePath("large.jpg")));
    // After a delivery the worker has long been past the point where it lowers itself.
    while (!delivered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    const std::vector<int> workers = nicenessOfThreadsNamed(PreloadWorker::kThreadName);
    ASSERT_EQ(workers.size(), 1u);
    EXPECT_EQ(workers[0], std::min(19, window + platform::kBackgroundNiceSteps));
    EXPECT_EQ(platform::thisThreadNiceness(), window);
}

// Scaling a picture ahead is the worker's own work: none of it lands on threads at the window's
// priority, such as those of Qt's shared image thread pool once the window's thread started them.
TEST(PreloadWorker, ScalesOnItsOwnThreadNotOnThreadsAtTheWindowsPriority) {
    application();
    const int window = platform::thisThreadNiceness();
    if (window >= 19) GTEST_SKIP() << "already at the lowest priority";
    // The window's thread scales a large image: Qt's pool threads start at its priority.
    QImage big(1600, 1200, QImage::Format_ARGB32);
    big.fill(Qt::darkCyan);
    ASSERT_FALSE(big.scaled(1500, 1100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).isNull());
    const std::map<std::string, long> before = cpuOfThreadsAtNiceness(window);

    Receiver receiver;
    int delivered = 0;
    PreloadWorker worker(&receiver, [&](PreloadResult result) {
        ++delivered;
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(result.picture.size(), QSize(1467, 1100));
    });
    receiver.worker = &worker;
    constexpr int kPictures = 12;
    for (std::size_t i = 0; i < kPictures; ++i) {
        PreloadRequest request = requestFor(i, imagePath("large.jpg"));
        request.target = QSize(1500, 1100); // a reduction without a smaller DCT scale
        worker.request(std::move(request));
    }
    while (delivered < kPictures)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    for (const auto& [tid, ticks] : cpuOfThreadsAtNiceness(window)) {
        const auto earlier = before.find(tid);
        EXPECT_EQ(ticks, earlier == before.end() ? 0 : earlier->second) << "thread " << tid;
    }
}
