// The grid's use of the desktops' shared thumbnail cache.
#include "editor/views/ThumbContent.h"
#include "editor/views/ThumbProduction.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/scrambler/CScrambler.h"
#include "editor/views/FileFacts.h"
#include "tests/editor/views/ViewsFixtures.h"
#include "tests/support/TestFiles.h"

#include "platform/system/ThreadPriority.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using namespace quillet;
using platform::ThumbnailCache;
using views_test::fixture;

namespace {

constexpr platform::Rgba kMagenta{255, 0, 255, 255};

struct CacheUse : testing::Test {
    testing_support::TempDir dir;
    std::filesystem::path root = dir / "cache" / "thumbnails";
    ThumbLoadOptions options{std::make_shared<const ThumbnailCache>(root, "quillet")};
    std::string photo = dir.str("photo.jpg");

    void SetUp() override {
        testing_support::writeFile(photo, testing_support::readFile(fixture("large.jpg")));
    }
    platform::FileStamp stampOf(const std::string& path) const {
        const FileFacts facts = readFileFacts(path);
        return {facts.modifiedNs / 1'000'000'000, facts.size};
    }
    // A valid thumbnail of the file in one colour, as another program could have made it.
    void plantThumbnail(const std::string& path, platform::PixelSize source) const {
        ASSERT_TRUE(options.cache->store(path, stampOf(path),
                                         platform::RgbaImage(256, 192, kMagenta), source, 256));
    }
    bool cacheUntouched() const { return !std::filesystem::exists(root); }
};

platform::Rgba middleOf(const ThumbContent& content) {
    return content.picture->pixel(content.pictureSize.width / 2, content.pictureSize.height / 2);
}

} // namespace

TEST_F(CacheUse, ADecodedPictureIsStoredAndTheNextLoadTakesItFromTheCache) {
    const ThumbContent first = loadThumbContent(photo, {200, 200}, "", options);
    ASSERT_TRUE(first.loaded);
    const auto stored = options.cache->pathFor(ThumbnailCache::fileUri(photo), 256);
    ASSERT_TRUE(std::filesystem::exists(stored));
    const auto found = options.cache->find(photo, stampOf(photo), 195);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->image.size(), (platform::PixelSize{256, 192}));
    EXPECT_EQ(found->sourceSize, (platform::PixelSize{1600, 1200}));

    // The cache's picture is taken, not the file's: a planted one shows.
    plantThumbnail(photo, {1600, 1200});
    const ThumbContent second = loadThumbContent(photo, {200, 200}, "", options);
    ASSERT_TRUE(second.loaded);
    EXPECT_EQ(middleOf(second), kMagenta);
    EXPECT_EQ(second.sourceSize, first.sourceSize); // the label's pixel size stays right
    EXPECT_EQ(second.pictureSize, first.pictureSize);
    EXPECT_EQ(second.pictureOffset, first.pictureOffset);
    EXPECT_EQ(second.label, first.label);

    // Once the file changes, the thumbnail is no longer valid and the file is decoded again.
    std::filesystem::last_write_time(photo, std::filesystem::last_write_time(photo) +
                                                std::chrono::seconds(5));
    const ThumbContent third = loadThumbContent(photo, {200, 200}, "", options);
    ASSERT_TRUE(third.loaded);
    EXPECT_NE(middleOf(third), kMagenta);
}

TEST_F(CacheUse, AThumbnailWithoutThePictureSizeIsMadeAgain) {
    plantThumbnail(photo, {}); // as a program that leaves the size out writes it
    const ThumbContent content = loadThumbContent(photo, {200, 200}, "", options);
    ASSERT_TRUE(content.loaded);
    EXPECT_NE(middleOf(content), kMagenta);
    EXPECT_EQ(content.sourceSize, (Size{1600, 1200}));
    EXPECT_EQ(options.cache->find(photo, stampOf(photo), 195)->sourceSize,
              (platform::PixelSize{1600, 1200}));
}

TEST_F(CacheUse, ScrambledImagesNeverMeetTheCache) {
    CScrambler scrambler{defaultScramblerSecrets()};
    ASSERT_TRUE(scrambler.scrambleFile(photo, "", "key"));
    const std::string open = scrambler.outputPath();
    testing_support::writeFile(photo, testing_support::readFile(fixture("large.jpg")));
    ASSERT_TRUE(scrambler.scrambleFile(photo, "pw", "key"));
    const std::string withPassword = scrambler.outputPath();
    std::filesystem::remove(photo);
    ASSERT_TRUE(open.ends_with(".XGS") && withPassword.ends_with(".XGP"));

    // A whole run over the folder: every picture made, nothing written to the cache.
    ThumbJob job;
    job.folder = dir.str();
    job.rebuild = true;
    job.cellSize = {200, 200};
    job.password = "pw";
    job.load = options;
    int loaded = 0;
    ThumbCallbacks callbacks;
    callbacks.itemDone = [&](ThumbResult result) { loaded += result.content.loaded ? 1 : 0; };
    runThumbJob(job, callbacks, {});
    EXPECT_EQ(loaded, 2);
    EXPECT_TRUE(cacheUntouched());

    // Nor is a thumbnail that claims to be theirs ever read.
    plantThumbnail(open, {1600, 1200});
    const ThumbContent content = loadThumbContent(open, {200, 200}, "", options);
    ASSERT_TRUE(content.loaded);
    EXPECT_NE(middleOf(content), kMagenta);
}

TEST_F(CacheUse, ABrokenFileIsRememberedAsAFailure) {
    const std::string broken = dir.str("broken.jpg");
    testing_support::writeFile(broken, "not a picture at all");
    EXPECT_FALSE(loadThumbContent(broken, {100, 100}, "", options).loaded);
    EXPECT_TRUE(options.cache->knownFailure(broken, stampOf(broken)));
    EXPECT_FALSE(loadThumbContent(broken, {100, 100}, "", options).loaded);
}

TEST_F(CacheUse, WithoutTheCacheNothingIsWrittenAndASettingSwitchesItOff) {
    EXPECT_TRUE(loadThumbContent(photo, {200, 200}, "", {}).loaded);
    EXPECT_TRUE(cacheUntouched());

    platform::IniDocument settings;
    ThumbJob job;
    applyThumbSettings(job, platform::SettingsSnapshot(settings));
    EXPECT_TRUE(job.load.cache); // on unless switched off
    EXPECT_EQ(job.jobs, 0);      // every core
    EXPECT_EQ(job.load.cache->root(), dir / ".cache" / "thumbnails");
    settings.writeInt(kSettingsSection, kThumbCacheValue, 0);
    settings.writeInt(kSettingsSection, kThumbJobsValue, 1);
    applyThumbSettings(job, platform::SettingsSnapshot(settings));
    EXPECT_FALSE(job.load.cache);
    EXPECT_EQ(job.jobs, 1);
}

// Decoding is the heavy work: the hook before it runs for a picture made from its file, never
// for one the cache serves.
TEST_F(CacheUse, OnlyAPictureDecodedFromItsFileCallsTheHookBeforeDecoding) {
    const std::string broken = dir.str("broken.jpg");
    testing_support::writeFile(broken, "not a picture at all");
    struct Case {
        const char* what;
        const std::string& path;
        bool withCache;
        int calls;
    };
    const Case cases[] = {
        {"without the cache", photo, false, 1},
        {"not in the cache yet", photo, true, 1},
        {"in the cache now", photo, true, 0},
        {"a broken file the first time", broken, true, 1},
        {"a broken file remembered as a failure", broken, true, 0},
        {"a broken file without the cache", broken, false, 1},
    };
    for (const Case& c : cases) {
        int calls = 0;
        ThumbLoadOptions load = c.withCache ? options : ThumbLoadOptions{};
        load.beforeDecode = [&calls] { ++calls; };
        (void)loadThumbContent(c.path, {200, 200}, "", load);
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

// A run served by the cache keeps the priority of the thread that started it (the window's:
// the user waits for these cells and they cost little); a run that decodes goes below it,
// both the threads that decode and the one that reports.
TEST_F(CacheUse, AWarmRunKeepsTheStartersPriorityAndAColdRunGoesBelowIt) {
    const int starter = platform::thisThreadNiceness();
    if (starter >= 19) GTEST_SKIP() << "already at the lowest priority";
    for (int i = 0; i < 3; ++i)
        testing_support::writeFile(dir.str("more" + std::to_string(i) + ".jpg"),
                                   testing_support::readFile(fixture("large.jpg")));
    struct Seen {
        std::mutex mutex;
        std::vector<int> decoding;
        std::vector<int> reporting;
    };
    const auto run = [&](Seen& seen) {
        ThumbJob job;
        job.folder = dir.str();
        job.rebuild = true;
        job.cellSize = {200, 200};
        job.load = options;
        job.load.beforeDecode = [&seen] {
            std::lock_guard lock(seen.mutex);
            seen.decoding.push_back(platform::thisThreadNiceness());
        };
        ThumbCallbacks callbacks;
        callbacks.itemDone = [&seen](ThumbResult result) {
            EXPECT_TRUE(result.content.loaded) << result.path;
            seen.reporting.push_back(platform::thisThreadNiceness());
        };
        ThumbProduction production;
        ASSERT_TRUE(production.start(std::move(job), callbacks));
        production.wait();
    };
    Seen cold;
    run(cold);
    ASSERT_EQ(cold.decoding.size(), 4u);
    ASSERT_EQ(cold.reporting.size(), 4u);
    for (const int nice : cold.decoding)
        EXPECT_GT(nice, starter);
    for (const int nice : cold.reporting)
        EXPECT_GT(nice, starter);

    Seen warm;
    run(warm);
    EXPECT_TRUE(warm.decoding.empty());
    ASSERT_EQ(warm.reporting.size(), 4u);
    for (const int nice : warm.reporting)
        EXPECT_EQ(nice, starter);
    EXPECT_EQ(platform::thisThreadNiceness(), starter);
}
