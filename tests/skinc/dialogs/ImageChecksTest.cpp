// The checks of a chosen image file, on real files measured by the decoders.
#include "skinc/dialogs/ImageChecks.h"
#include "skinc/dialogs/ElementDialogs.h"
#include "skinc/res/Strings.h"
#include "skinc/tools/TemplateArtwork.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessel;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Writes a real BMP of the given size under the given name, whatever its extension. The format
// must therefore be judged by the name and the size by the decoder.
std::string bmp(const TempDir& dir, const std::string& name, int width, int height) {
    const auto path = dir / name;
    writeFile(path, artwork::toBmp(artwork::Picture(width, height, 0x336699)));
    return path.string();
}

// One image check: the role, the file's name and size, and whether it must pass with which
// message.
struct Case {
    ImageRole role;
    const char* name;
    int width;
    int height;
    bool accepted;
    std::string message;
};

// The messages with the rule's sizes, in the build language.
std::string withSizes(StringId id, std::initializer_list<int> sizes) {
    // Placeholders are filled in order, so the list order is the message's order.
    std::vector<std::string> numbers;
    for (int size : sizes)
        numbers.push_back(std::to_string(size));
    return platform::fillPlaceholders(text(id), numbers);
}
std::string exactSize(std::initializer_list<int> sizes) {
    return withSizes(kImageSizeNotExact, sizes);
}
std::string sizeRange(std::initializer_list<int> sizes) {
    return withSizes(kImageSizeOutOfRange, sizes);
}
std::string wrongFormat() {
    return std::string(text(kOnlyBmpOrGifImages));
}

// Size messages list the rule's bounds first, then the file's size. Exact checks give expected
// width and height, then actual. Range checks give the minimum, the maximum, then actual. For
// example, a 9 × 10 button state gives 10, 10, 50, 50, 9, 10. Extensions match in any case. A
// .png, or a .gif for a role that takes only BMP, is refused before it is measured.
const Case kCases[] = {
    {ImageRole::Background, "back.bmp", 640, 480, true, {}},
    {ImageRole::Background, "BACK.BMP", 640, 480, true, {}},
    {ImageRole::Background, "tall.bmp", 640, 481, false, exactSize({640, 480, 640, 481})},
    {ImageRole::Background, "back.png", 640, 480, false, wrongFormat()},
    {ImageRole::ButtonState, "b.Bmp", 10, 10, true, {}},
    {ImageRole::ButtonState, "b.bmp", 50, 50, true, {}},
    {ImageRole::ButtonState, "small.bmp", 9, 10, false, sizeRange({10, 10, 50, 50, 9, 10})},
    {ImageRole::ButtonState, "wide.bmp", 51, 20, false, sizeRange({10, 10, 50, 50, 51, 20})},
    {ImageRole::ButtonState, "b.gif", 20, 20, false, wrongFormat()},
    {ImageRole::VolumeBarBackground, "bar.bmp", 150, 50, true, {}},
    {ImageRole::VolumeBarBackground, "bar.bmp", 49, 10, false,
     sizeRange({50, 10, 150, 50, 49, 10})},
    {ImageRole::VolumeBarSlide, "knob.bmp", 5, 10, true, {}},
    {ImageRole::VolumeBarSlide, "knob.bmp", 5, 9, false, sizeRange({5, 10, 50, 50, 5, 9})},
    {ImageRole::Logo, "logo.bmp", 300, 100, true, {}},
    {ImageRole::Logo, "logo.bmp", 301, 100, false, sizeRange({16, 16, 300, 100, 301, 100})},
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

// A name the role accepts, but content no decoder reads: refused, with an empty message.
TEST(ImageChecks, AFileTheDecodersCannotReadIsRefusedWithoutAMessage) {
    TempDir dir;
    writeFile(dir / "broken.bmp", "BM not really a picture");
    const auto check = checkImageFile(ImageRole::Background, (dir / "broken.bmp").string());
    EXPECT_FALSE(check.accepted);
    EXPECT_EQ(check.message, "");
}

// An injected measure function replaces the decoders, so a GIF path needs no real file and is
// sized like a BMP.
TEST(ImageChecks, GifIsMeasuredLikeBmpWhereTheElementTakesIt) {
    const ImageMeasure fake = [](const std::string&) { return platform::PixelSize{640, 480}; };
    EXPECT_TRUE(checkImageFile(ImageRole::Background, "/x/back.GIF", fake).accepted);
    EXPECT_TRUE(checkImageFile(ImageRole::Logo, "/x/logo.gif", [](const std::string&) {
                    return platform::PixelSize{16, 16};
                }).accepted);
}

// The filter text before the patterns depends on the language. Roles taking the same formats share
// one resource text.
TEST(ImageChecks, FiltersNameTheFormatsTheElementTakes) {
    // The patterns that choose the files are the same in both languages.
    EXPECT_TRUE(imageFileFilter(ImageRole::Background).ends_with(" (*.bmp *.gif)"));
    EXPECT_TRUE(imageFileFilter(ImageRole::ButtonState).ends_with(" (*.bmp)"));
    EXPECT_EQ(imageFileFilter(ImageRole::Logo), text(kFilterBmpOrGif));
    EXPECT_EQ(imageFileFilter(ImageRole::VolumeBarSlide), text(kFilterBmp));
}

// A refused file leaves the field as it was and gives one message. An accepted file replaces the
// field without adding a message.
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
