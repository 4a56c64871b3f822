/*
 * Checks the player skin: the player config text is parsed into a SkinConfig, which placeSkin
 * turns into rectangles for a window of a given size using the sizes of the skin's pictures.
 * Negative coordinates count back from the right or bottom edge, so one config fits larger
 * windows, and parsed values are held within kSkinCoordinateLimit so later sums stay in range. The
 * folder test builds a resource-only library in memory and reads pictures and config text back
 * from a skin folder.
 */
#include "player/SkinLayout.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

constexpr std::string_view kConfig =
    "[Orvane]\r\nINTERNET=http://www.orvane.example\r\n"
    "[CANVAS-1]\r\nLEFT=20\r\nTOP=30\r\nRIGHT=40\r\nBOTTOM=60\r\nBGCOLOR=#ff8000\r\n"
    "[INFO_WND-1]\r\nENABLE=1\r\nTYPE=INTERNAL\r\nLEFT=5\r\nTOP=-150\r\nRIGHT=-5\r\nBOTTOM=-50\r\n"
    "TEXTCOLOR=#00FF00\r\n"
    "[STATUS-1]\r\nENABLE=0\r\n"
    "[BUTTON_NEXT]\r\nRESOURCE=DESIGN-1\r\nLEFT=-225\r\nTOP=-30\r\n"
    "[BUTTON_FIRST]\r\nLEFT=10\r\nTOP=12\r\n"
    "[SLIDER]\r\nLEFT=-310\r\nTOP=-30\r\n"
    "[LOGO]\r\nTYPE=2\r\nLEFT=7\r\nTOP=8\r\nCENTER=1\r\n";

// A negative v in extent n becomes n + v: -300 in 640 gives 340, -300 in 1280 gives 980, -1 in 480
// gives 479; zero and positives stand.
TEST(SkinLayout, CoordinatesCountFromTheFarEdgeWhenNegative) {
    const std::pair<std::pair<int, int>, int> cases[] = {
        {{0, 640}, 0}, {{25, 640}, 25}, {{-300, 640}, 340}, {{-300, 1280}, 980}, {{-1, 480}, 479},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(skinCoordinate(input.first, input.second), expected);
}

TEST(SkinLayout, ReadsPlayerConfigAndPlacesItInTheBaseWindow) {
    const SkinConfig config = parsePlayerConfig(kConfig);
    EXPECT_EQ(config.canvas.color, quillet::makeColor(255, 128, 0));
    EXPECT_EQ(config.info.color, quillet::makeColor(0, 255, 0));
    EXPECT_FALSE(config.status.enabled);
    const SkinPictureSizes sizes{
        {"BUT_NEXT_1_I", {24, 20}}, {"SLIDER_BG_1", {100, 10}}, {"LOGO", {40, 30}}};
    const SkinPlacement place = placeSkin(config, kSkinBaseWidth, kSkinBaseHeight, sizes);
    // Canvas RIGHT and BOTTOM act as distances from the far edges: width 640 - 20 - 40 = 580,
    // height 480 - 30 - 60 = 390.
    EXPECT_EQ(place.canvas, (LayoutRect{20, 30, 640 - 40 - 20, 480 - 60 - 30}));
    // Info TOP -150 gives 330 and BOTTOM -50 gives 430, so height 100; RIGHT -5 gives 635, so
    // width 635 - 5 = 630.
    EXPECT_EQ(place.info, (LayoutRect{5, 330, 630, 100}));
    EXPECT_TRUE(place.status.empty());
    EXPECT_EQ(place.buttons[0], (LayoutRect{10, 12, 22, 22})); // no picture: a default size
    // buttons[3] is BUTTON_NEXT: LEFT -225 gives 415, TOP -30 gives 450, and its size comes from
    // BUT_NEXT_1_I.
    EXPECT_EQ(place.buttons[3], (LayoutRect{415, 450, 24, 20}));
    // SLIDER LEFT -310 gives 330, sized by SLIDER_BG_1.
    EXPECT_EQ(place.slider, (LayoutRect{330, 450, 100, 10}));
    // x is (640 - 40) / 2 = 300 while TOP 8 stays.
    EXPECT_EQ(place.logo, (LayoutRect{300, 8, 40, 30})); // centred
}

// With no picture sizes given, the canvas grows to 1280 - 60 by 960 - 90 and the Next button keeps
// 225 from the right and 30 from the bottom.
TEST(SkinLayout, ALargerWindowKeepsElementsAtTheirEdges) {
    const SkinConfig config = parsePlayerConfig(kConfig);
    const SkinPlacement place = placeSkin(config, 1280, 960, {});
    EXPECT_EQ(place.canvas, (LayoutRect{20, 30, 1280 - 60, 960 - 90}));
    EXPECT_EQ(place.buttons[3].x, 1280 - 225);
    EXPECT_EQ(place.buttons[3].y, 960 - 30);
}

// "#F00" with three digits and "#zz0000" both read as colour 0; absent keys take defaults, such as
// canvas left 5 and the speaker-on button's section and left -50, a button with no action.
TEST(SkinLayout, DefaultsAndColoursThatDoNotRead) {
    const SkinConfig config =
        parsePlayerConfig("[CANVAS-1]\nBGCOLOR=#F00\n[INFO_WND-1]\nTEXTCOLOR=#zz0000\n");
    EXPECT_EQ(config.canvas.color, 0u);
    EXPECT_EQ(config.info.color, 0u);
    EXPECT_EQ(config.canvas.left, 5);
    EXPECT_EQ(config.buttons[10].section, "BUTTON_SPEAKERON");
    EXPECT_EQ(config.buttons[10].left, -50);
    EXPECT_EQ(skinButtonAction("BUTTON_BACK"), PlayerButton::Previous);
    EXPECT_EQ(skinButtonAction("BUTTON_SPEAKERON"), std::nullopt);
}

TEST(SkinLayout, PositionsFarOutsideAnyWindowAreHeldAtTheLimit) {
    // Numbers a damaged or hand-made file may hold; their sums in the placement once overflowed.
    const SkinConfig config = parsePlayerConfig(
        "[CANVAS-1]\nLEFT=-2147483648\nTOP=0x7fffffff\nRIGHT=2147483647\nBOTTOM=-99999\n"
        "[INFO_WND-1]\nLEFT=-2147483648\nRIGHT=2147483647\nTOP=40000\nBOTTOM=-40000\n"
        "[BUTTON_NEXT]\nLEFT=4294967295\nTOP=-2147483647\n"
        "[SLIDER]\nLEFT=99999\n[LOGO]\nTYPE=2\nLEFT=-2147483648\nTOP=2147483647\n");
    // Each parsed value is held to plus or minus kSkinCoordinateLimit, and 0x7fffffff is read as a
    // hex number.
    constexpr int kLimit = kSkinCoordinateLimit;
    EXPECT_EQ(config.canvas.left, -kLimit);
    EXPECT_EQ(config.canvas.top, kLimit);
    EXPECT_EQ(config.canvas.right, kLimit);
    EXPECT_EQ(config.canvas.bottom, -kLimit);
    EXPECT_EQ(config.info.left, -kLimit);
    EXPECT_EQ(config.info.top, kLimit);
    EXPECT_EQ(config.buttons[3].left, -1); // 4294967295 reads as -1 like every number there
    EXPECT_EQ(config.buttons[3].top, -kLimit);
    EXPECT_EQ(config.sliderLeft, kLimit);
    EXPECT_EQ(config.logoTop, kLimit);
    const SkinPlacement place =
        placeSkin(config, kSkinBaseWidth, kSkinBaseHeight, {{"LOGO", {40, 30}}});
    // Canvas width 640 - kLimit - (-kLimit) = 640 and height 480 - kLimit - (-kLimit) = 480, since
    // the limits cancel.
    EXPECT_EQ(place.canvas, (LayoutRect{-kLimit, kLimit, 640, 480}));
    // Info spans 640 - kLimit to kLimit across and 480 - kLimit to kLimit down, hence widths of 2
    // * kLimit less the window size.
    EXPECT_EQ(place.info,
              (LayoutRect{640 - kLimit, 480 - kLimit, 2 * kLimit - 640, 2 * kLimit - 480}));
    // LEFT read as -1 counts from the right: 640 - 1 = 639.
    EXPECT_EQ(place.buttons[3].x, 639);
    EXPECT_EQ(place.logo.y, kLimit);
}

} // namespace
} // namespace orvane

#include "platform/pe/ResourceOnlyDll.h"
#include "tests/support/TestFiles.h"

namespace orvane {
namespace {

// A resource-only library holds two IMAGE entries and one TEXT config; readSkinFolder reads
// OrvaneRes.dll, keys pictures by name, takes the config text from the library unless
// PlayerConfig.ini lies beside it, and reports an error for an empty folder.
TEST(SkinFolder, ReadsTheLibrarysPicturesAndPrefersTheConfigFile) {
    using platform::pe::ResourceName;
    platform::pe::ResourceTree resources;
    resources.set({ResourceName::fromText("IMAGE"), ResourceName::fromText("BUT_NEXT_1_I"), 0},
                  "next-bytes");
    resources.set({ResourceName::fromText("IMAGE"), ResourceName::fromText("BACKGROUND_1_1"), 0},
                  "back-bytes");
    resources.set({ResourceName::fromText("TEXT"), ResourceName::fromText("PLAYER_CONFIG_1"), 0},
                  "[CANVAS-1]\r\nLEFT=9\r\n        ");
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "OrvaneRes.dll",
                               platform::pe::buildResourceOnlyDll(resources));

    SkinFiles files = readSkinFolder(dir.path());
    ASSERT_EQ(files.error, "");
    EXPECT_EQ(files.images.size(), 2u);
    EXPECT_EQ(files.images.at("BUT_NEXT_1_I"), "next-bytes");
    EXPECT_EQ(parsePlayerConfig(files.configText).canvas.left, 9); // from the library

    testing_support::writeFile(dir / "PlayerConfig.ini", "[CANVAS-1]\r\nLEFT=11\r\n");
    files = readSkinFolder(dir.path());
    EXPECT_EQ(parsePlayerConfig(files.configText).canvas.left, 11); // the file beside it wins

    testing_support::TempDir empty;
    EXPECT_NE(readSkinFolder(empty.path()).error, "");
}

} // namespace
} // namespace orvane
