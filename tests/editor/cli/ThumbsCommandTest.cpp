/*
 * Runs quillet-cli thumbs on a fixture folder of four copies of one progressive JPEG and checks
 * the summary counts and whether thumbnails reach the shared cache. The fixture points
 * XDG_CACHE_HOME at its own empty folder, so cachedCount sees only files these runs wrote under
 * thumbnails/large. Each test gets a fresh TempDir, and run always passes the folder and --size 2
 * before any options the test adds.
 */
#include "editor/res/Strings.h"
#include "tests/TestPaths.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The start of the line the run ends with: the counts, without the times.
std::string countsLine(const std::string& images, const std::string& thumbnails) {
    const std::string line = quillet::textWith(quillet::kCliThumbsTimed, {images, thumbnails});
    // Cut at the first '%' so the varying timing part is dropped and the prefix can be found with
    // find; with no '%', npos keeps the whole line.
    return line.substr(0, line.find('%'));
}

// A folder of four pictures and an empty cache folder beside it.
struct ThumbsCommandCache : testing::Test {
    testing_support::TempDir dir;
    std::filesystem::path photos = dir / "photos";
    std::filesystem::path cache = dir / "cache";
    void SetUp() override {
        const std::string jpeg = testing_support::readFile(std::string(QUILLET_TEST_DATA_DIR) +
                                                           "/imaging/photo-progressive.jpg");
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
            testing_support::writeFile(photos / name, jpeg);
    }
    testing_support::ProgramResult run(std::vector<std::string> options) const {
        std::vector<std::string> args{"thumbs", photos.string(), "--size", "2"};
        args.insert(args.end(), options.begin(), options.end());
        return testing_support::runProgram("quillet-cli", args,
                                           {{"XDG_CACHE_HOME", cache.string()}});
    }
    std::size_t cachedCount() const {
        const auto large = cache / "thumbnails" / "large";
        // The folder appears only once something is cached, so its absence counts as zero.
        if (!std::filesystem::exists(large)) return 0;
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(large),
                                                      std::filesystem::directory_iterator()));
    }
};

} // namespace

TEST_F(ThumbsCommandCache, FillsTheSharedCacheUnlessToldNotTo) {
    // The order matters: the --no-cache run must leave the cache empty, then the default run fills
    // it with one entry per picture, four in all.
    auto result = run({"--jobs", "2", "--no-cache"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(countsLine("4", "4")), std::string::npos) << result.out;
    EXPECT_EQ(cachedCount(), 0u);

    result = run({});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(countsLine("4", "4")), std::string::npos) << result.out;
    EXPECT_EQ(cachedCount(), 4u);
}

TEST_F(ThumbsCommandCache, RefusesAJobCountThatIsNoPositiveNumber) {
    // Zero, a negative number, a word and a number with trailing text are all usage errors (exit
    // 2) whose message names the option.
    for (const char* jobs : {"0", "-1", "two", "2x"}) {
        const auto result = run({"--jobs", jobs});
        EXPECT_EQ(result.exitCode, 2) << jobs;
        EXPECT_NE(result.err.find("--jobs"), std::string::npos) << jobs;
    }
}
