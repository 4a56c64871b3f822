// "Resize copies to the optimal size" on the picture size page: which copies are written again,
// at which size and in which format, and what stays as it was.
#include "editor/publish/WebImageResize.h"

#include "editor/publish/WebAssistantRules.h"
#include "editor/res/Strings.h"

#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/JpegWriter.h"
#include "platform/imaging/PngWriter.h"

#include "tests/editor/publish/WebShowFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <stop_token>

using namespace quillet;
using testing_support::readFile;

namespace {

// Red rises with x and green with y while blue and alpha stay fixed, so every written picture has
// varying content. Channel values stay below 255 because x and y stop one short of the size.
platform::RgbaImage gradient(int width, int height) {
    platform::RgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y, {std::uint8_t(x * 255 / width), std::uint8_t(y * 255 / height), 90, 255});
    return image;
}

// How each case's file is made: encoded by the platform writers, a generated GIF, plain text, or a
// JPEG cut to its first half.
enum class Kind { Jpeg, Png, Gif, Broken, Truncated };

// One file of the run: the size it is written at, the outcome expected, and the size and format
// the file must have afterwards.
struct Case {
    const char* name;
    Kind kind;
    WebImageSize size;
    WebResizeOutcome outcome;
    WebImageSize after;
    platform::ImageFormat formatAfter;
};

} // namespace

// Copies above the optimal size are rewritten in place at that size, and those within it are
// SmallEnough. A large GIF is Kept unchanged, and unreadable files are Failed. The height does not
// drop to zero: 6400x2 scales by 640/6400 to a height of 0.2, 7000x3 to about 0.27, and both are
// written 1 high.
TEST(WebImageResize, ResizesTheCopiesAboveTheOptimalSizeUnderTheirOwnNames) {
    using enum WebResizeOutcome;
    using platform::ImageFormat;
    const Case cases[] = {
        {"wide.jpg", Kind::Jpeg, {1280, 640}, Resized, {640, 320}, ImageFormat::Jpeg},
        {"strand_sd_1.jpg", Kind::Jpeg, {1000, 1000}, Resized, {389, 389}, ImageFormat::Jpeg},
        {"tall.png", Kind::Png, {390, 780}, Resized, {195, 390}, ImageFormat::Png},
        // The bytes decide the format written, not the extension the pages name.
        {"png_named.jpg", Kind::Png, {800, 400}, Resized, {640, 320}, ImageFormat::Png},
        {"line.png", Kind::Png, {6400, 2}, Resized, {640, 1}, ImageFormat::Png},
        {"hair.png", Kind::Png, {7000, 3}, Resized, {640, 1}, ImageFormat::Png},
        {"small.jpg", Kind::Jpeg, {600, 300}, SmallEnough, {600, 300}, ImageFormat::Jpeg},
        {"exact.jpg", Kind::Jpeg, {640, 390}, SmallEnough, {640, 390}, ImageFormat::Jpeg},
        {"large.gif", Kind::Gif, {900, 300}, Kept, {900, 300}, ImageFormat::Gif},
        {"small.gif", Kind::Gif, {90, 60}, SmallEnough, {90, 60}, ImageFormat::Gif},
        {"broken.jpg", Kind::Broken, {0, 0}, Failed, {0, 0}, ImageFormat::Unknown},
        // Cut short: written again, the grey the decoder fills in would stay in the copy.
        {"cut.jpg", Kind::Truncated, {1280, 640}, Failed, {1280, 640}, ImageFormat::Jpeg},
    };
    testing_support::TempDir dir;
    const std::filesystem::path image = dir / "image"; // the web show's image folder
    std::filesystem::create_directories(image);
    std::vector<std::string> paths;
    std::vector<std::string> before;
    // Each file is written according to its kind. Its path and exact bytes are then kept so the
    // untouched cases can be compared afterwards.
    for (const Case& c : cases) {
        const auto path = image / c.name;
        switch (c.kind) {
        case Kind::Jpeg:
            ASSERT_TRUE(platform::writeJpeg(gradient(c.size.width, c.size.height), path));
            break;
        case Kind::Png:
            ASSERT_TRUE(platform::writePng(gradient(c.size.width, c.size.height), path));
            break;
        case Kind::Gif:
            publish_test::writeGif(path, c.size.width, c.size.height);
            break;
        case Kind::Broken:
            testing_support::writeFile(path, "not a picture");
            break;
        // The first half still carries the header, so the run reports 1280x640 before and after,
        // while the picture data ends halfway through.
        case Kind::Truncated: {
            ASSERT_TRUE(platform::writeJpeg(gradient(c.size.width, c.size.height), path));
            const std::string whole = readFile(path);
            testing_support::writeFile(path, whole.substr(0, whole.size() / 2));
            break;
        }
        }
        paths.push_back((image / c.name).string());
        before.push_back(readFile(path));
    }

    // The loop below relies on one result per path, in the order of the paths.
    const std::vector<WebResizeResult> results = resizeWebCopies(paths);
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const WebResizeResult& result = results[i];
        EXPECT_EQ(result.path, paths[i]);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.before, c.size);
        EXPECT_EQ(result.after, c.after);
        // An error text is present exactly for the Failed cases.
        EXPECT_EQ(result.error.empty(), c.outcome != Failed);
        if (c.outcome != Resized) {
            // Small enough, not writable, or broken: the file is as it was, byte for byte.
            EXPECT_EQ(readFile(image / c.name), before[i]);
            continue;
        }
        // The copy is decoded again so its size and format are checked from the written bytes, not
        // from the result.
        const platform::DecodeResult decoded = platform::decodeImageFile(image / c.name);
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(decoded.decoded->sourceSize,
                  (platform::PixelSize{c.after.width, c.after.height}));
        EXPECT_EQ(decoded.decoded->format, c.formatAfter);
        // A resized copy measures as fitting: a second run leaves it alone.
        EXPECT_EQ(resizeWebCopies({paths[i]}).front().outcome, SmallEnough);
    }
    // Nothing else is left in the folder (no temporary files), and every name is still there.
    EXPECT_EQ(std::size_t(std::distance(std::filesystem::directory_iterator(image),
                                        std::filesystem::directory_iterator())),
              std::size(cases));
}

TEST(WebImageResize, AStopEndsTheRunBeforeTheNextFileAndProgressCountsTheFiles) {
    testing_support::TempDir dir;
    std::vector<std::string> paths;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        ASSERT_TRUE(platform::writeJpeg(gradient(1280, 640), dir / name));
        paths.push_back(dir.str(name));
    }
    std::stop_source stop;
    std::vector<std::pair<std::size_t, std::string>> reports;
    // Bundles the stop token the run checks with the progress callback; the callback records every
    // report and asks for a stop at the second one.
    const platform::WorkControl work{stop.get_token(), [&](const platform::Progress& progress) {
                                         reports.emplace_back(progress.done,
                                                              std::string(progress.current));
                                         if (progress.done == 1) stop.request_stop();
                                     }};
    const std::vector<WebResizeResult> results = resizeWebCopies(paths, work);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, WebResizeOutcome::Resized);
    EXPECT_EQ(reports,
              (std::vector<std::pair<std::size_t, std::string>>{{0, paths[0]}, {1, paths[1]}}));
    EXPECT_EQ(platform::decodeImageFile(dir / "b.jpg").decoded->sourceSize,
              (platform::PixelSize{1280, 640}));

    reports.clear();
    // A default stop token never asks for a stop, so the same callback now sees all three files
    // and a final report of 3 with no current path.
    EXPECT_EQ(resizeWebCopies(paths, {{}, work.progress}).size(), 3u);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::pair<std::size_t, std::string>{3, ""}));
}

// Resized copies are counted, Kept copies are named, and Failed ones are named with their error,
// one line each in that order. SmallEnough copies are not mentioned. The flag tells whether any
// copy Failed, and names are matched to results by position.
TEST(WebImageResize, TheReportCountsTheResizedCopiesAndNamesTheOthers) {
    using enum WebResizeOutcome;
    const std::vector<std::string> names = {"image/a.jpg", "image/b.gif", "image/c.jpg",
                                            "image/d.jpg", "image/e.png"};
    std::vector<WebResizeResult> results(5);
    results[0].outcome = Resized;
    results[1].outcome = Kept;
    results[2].outcome = Failed;
    results[2].error = "cut short";
    results[3].outcome = SmallEnough;
    results[4].outcome = Resized;
    bool failed = false;
    EXPECT_EQ(webResizeReport(names, results, &failed),
              textWith(kWebAsstResizedCount, "2") + "\n" +
                  textWith(kWebAsstResizeKept, "image/b.gif") + "\n" +
                  textWith(kWebAsstResizeFailed, {"image/c.jpg", "cut short"}));
    EXPECT_TRUE(failed);
    results.resize(2); // a stopped run reports what it did
    EXPECT_EQ(webResizeReport(names, results, &failed),
              textWith(kWebAsstResizedCount, "1") + "\n" +
                  textWith(kWebAsstResizeKept, "image/b.gif"));
    // The flag is written on every call, so it returns to false once the failed result is cut off.
    EXPECT_FALSE(failed);
}

// Only the copies: when the image folder is the show's own folder and the pictures were found
// there, they are the show's files and stay as they are.
TEST(WebImageResize, TheShowsOwnPicturesAreNeverTargets) {
    // beach.jpg already lies in the image folder, so its copy is itself and it is left out. Only
    // hill.jpg's copy becomes a target, named by its path below the web folder and given with its
    // full path.
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "web" / "image" / "beach.jpg", "x");
    testing_support::writeFile(dir / "web" / "image" / "copy.jpg", "x");
    testing_support::writeFile(dir / "show" / "hill.jpg", "x");
    WebAssistantState state;
    state.settings.folder = dir.str("web");
    state.webImageList = {{dir.str("web/image/beach.jpg"), ""}, {dir.str("show/hill.jpg"), ""}};
    state.copies = {{dir.str("web/image/beach.jpg"), dir.str("web/image/beach.jpg")},
                    {dir.str("show/hill.jpg"), dir.str("web/image/copy.jpg")}};
    using Targets = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(webResizeTargets(state),
              (Targets{{"image/copy.jpg", dir.str("web/image/copy.jpg")}}));
}
