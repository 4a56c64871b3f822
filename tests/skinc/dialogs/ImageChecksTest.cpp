// The checks of a chosen image file, on real files measured by the decoders.
#include "skinc/dialogs/ImageChecks.h"
#include "skinc/dialogs/ElementDialogs.h"
#include "skinc/tools/TemplateArtwork.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessel;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

std::string bmp(const TempDir& dir, const std::string& name, int width, int height) {
    const auto path = dir / name;
    writeFile(path, artwork::toBmp(artwork::Picture(width, height, 0x336699)));
    return path.string();
}

struct Case {
    ImageRole role;
    const char* name;
    int width;
    int height;
    bool accepted;
    const char* message;
};

const Case kCases[] = {
    {ImageRole::Background, "back.bmp", 640, 480, true, ""},
    {ImageRole::Background, "BACK.BMP", 640, 480, true, ""},
    {ImageRole::Background, "tall.bmp", 640, 481, false,
     "Error\nRequired image size: 640 x 480 pixels\nExisting image size: 640 x 481 pixels\n"},
    {ImageRole::Background, "back.png", 640, 480, false,
     "Only files in Bmp or Gif format are permitted"},
    {ImageRole::ButtonState, "b.Bmp", 10, 10, true, ""},
    {ImageRole::ButtonState, "b.bmp", 50, 50, true, ""},
    {ImageRole::ButtonState, "small.bmp", 9, 10, false,
     "Error\n\nRequired image size: 10 x 10 pixels ... 50 x 50 pixels\nExisting image size: 9 x 10 "
     "pixels\n"},
    {ImageRole::ButtonState, "wide.bmp", 51, 20, false,
     "Error\n\nRequired image size: 10 x 10 pixels ... 50 x 50 pixels\nExisting image size: 51 x "
     "20 pixels\n"},
    {ImageRole::ButtonState, "b.gif", 20, 20, false,
     "Only files in Bmp or Gif format are permitted"},
    {ImageRole::VolumeBarBackground, "bar.bmp", 150, 50, true, ""},
    {ImageRole::VolumeBarBackground, "bar.bmp", 49, 10, false,
     "Error\n\nRequired image size: 50 x 10 pixels ... 150 x 50 pixels\nExisting image size: 49 x "
     "10 pixels\n"},
    {ImageRole::VolumeBarSlide, "knob.bmp", 5, 10, true, ""},
    {ImageRole::VolumeBarSlide, "knob.bmp", 5, 9, false,
     "Error\n\nRequired image size: 5 x 10 pixels ... 50 x 50 pixels\nExisting image size: 5 x 9 "
     "pixels\n"},
    {ImageRole::Logo, "logo.bmp", 300, 100, true, ""},
    {ImageRole::Logo, "logo.bmp", 301, 100, false,
     "Error\n\nRequired image size: 16 x 16 pixels ... 300 x 100 pixels\nExisting image size: 301 "
     "x 100 pixels\n"},
};

} // namespace

TEST(ImageChecks, EachElementHasItsFormatsAndSizes) {
    for (const Case& c : kCases) {
        TempDir dir;
        const auto check = checkImageFile(c.role, bmp(dir, c.name, c.width, c.height));
        EXPECT_EQ(check.accepted, c.accepted) << c.name << " " << c.width << "x" << c.height;
        EXPECT_EQ(check.message, c.message) << c.name << " " << c.width << "x" << c.height;
    }
}

TEST(ImageChecks, AFileTheDecodersCannotReadIsRefusedWithoutAMessage) {
    TempDir dir;
    writeFile(dir / "broken.bmp", "BM not really a picture");
    const auto check = checkImageFile(ImageRole::Background, (dir / "broken.bmp").string());
    EXPECT_FALSE(check.accepted);
    EXPECT_EQ(check.message, "");
}

TEST(ImageChecks, GifIsMeasuredLikeBmpWhereTheElementTakesIt) {
    const ImageMeasure fake = [](const std::string&) { return platform::PixelSize{640, 480}; };
    EXPECT_TRUE(checkImageFile(ImageRole::Background, "/x/back.GIF", fake).accepted);
    EXPECT_TRUE(checkImageFile(ImageRole::Logo, "/x/logo.gif", [](const std::string&) {
                    return platform::PixelSize{16, 16};
                }).accepted);
}

TEST(ImageChecks, FiltersNameTheFormatsTheElementTakes) {
    EXPECT_EQ(imageFileFilter(ImageRole::Background), "Image Files (bmp, gif) (*.bmp *.gif)");
    EXPECT_EQ(imageFileFilter(ImageRole::ButtonState), "Image Files (bmp) (*.bmp)");
}

TEST(ImageChecks, ARefusedChoiceLeavesTheFieldAndSaysWhy) {
    TempDir dir;
    std::string field = "/old/back.bmp";
    platform::ScriptedPrompter prompter;
    EXPECT_FALSE(chooseImage(ImageRole::Background, field, bmp(dir, "x.bmp", 640, 481), prompter));
    EXPECT_EQ(field, "/old/back.bmp");
    ASSERT_EQ(prompter.messageCount(), 1u);
    EXPECT_TRUE(chooseImage(ImageRole::Background, field, bmp(dir, "y.bmp", 640, 480), prompter));
    EXPECT_EQ(field, (dir / "y.bmp").string());
    EXPECT_EQ(prompter.messageCount(), 1u);
}
