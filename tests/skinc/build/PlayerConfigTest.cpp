/*
 * Checks the PlayerConfig.ini text built from a project: its exact sections and CRLF lines in
 * order, that writing it replaces an existing file with the same bytes, and how text is padded
 * with spaces to a resource size.
 */
#include "skinc/build/PlayerConfig.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

// Gives a fixed time, 3 July 2026 at 09:05, which the expected TIME line spells as 03.07.2026 -
// 09:05; tm_mon counts from 0 and tm_year from 1900, so 6 means July and 126 means 2026.
std::tm sampleTime() {
    std::tm t{};
    t.tm_mday = 3;
    t.tm_mon = 6; // July
    t.tm_year = 2026 - 1900;
    t.tm_hour = 9;
    t.tm_min = 5;
    return t;
}

} // namespace

TEST(PlayerConfig, ExactContentInOrder) {
    CSkinProject project;
    // These four values come back as LEFT, TOP, RIGHT and BOTTOM in each of the three CANVAS
    // sections; the red colour comes back as #ff0000, the status flag as ENABLE=0 in each STATUS
    // section, and the logo type as TYPE=1.
    project.canvas = {10, 11, 12, 13};
    project.canvasColor = rgb(255, 0, 0);
    project.statusBarOn = false;
    project.logoType = 1;
    std::string expected =
        "[Orvane]\r\nINTERNET=http://www.orvane.example\r\nTIME=03.07.2026 - 09:05\r\n"
        "[BACKGROUND]\r\nRESOURCE=DESIGN-1\r\nLAYOUT=1\r\n";
    for (int i = 1; i <= 3; ++i)
        expected += "[CANVAS-" + std::to_string(i) +
                    "]\r\nLEFT=10\r\nTOP=11\r\nRIGHT=12\r\nBOTTOM=13\r\nBGCOLOR=#ff0000\r\n";
    for (int i = 1; i <= 3; ++i)
        expected += "[INFO_WND-" + std::to_string(i) +
                    "]\r\nENABLE=1\r\nTYPE=INTERNAL\r\nLEFT=5\r\nTOP=-150\r\nRIGHT=-5\r\nBOTTOM=-"
                    "50\r\nTEXTCOLOR=#000000\r\n";
    for (int i = 1; i <= 3; ++i)
        expected += "[STATUS-" + std::to_string(i) +
                    "]\r\nENABLE=0\r\nLEFT=5\r\nTOP=-25\r\nRIGHT=300\r\nBOTTOM=-10\r\nTEXTCOLOR=#"
                    "000000\r\n";
    for (const CSkinButton& button : project.buttons) // every button, whatever its design
        expected += "[" + button.section +
                    "]\r\nRESOURCE=DESIGN-1\r\nLEFT=" + std::to_string(button.left) +
                    "\r\nTOP=-30\r\n";
    expected += "[SLIDER]\r\nRESOURCE=DESIGN-1\r\nLEFT=-310\r\nTOP=-30\r\n[LOGO]\r\nTYPE=1\r\nLEFT="
                "0\r\nTOP=0\r\nCENTER=0\r\n";
    EXPECT_EQ(playerConfigBytes(project, sampleTime()), expected);
}

TEST(PlayerConfig, WriteReplacesTheOldFile) {
    testing_support::TempDir dir;
    // The stale section must be gone afterwards, so the file is overwritten, not appended to.
    testing_support::writeFile(dir / "PlayerConfig.ini", "[Old]\r\nKEY=1\r\n");
    CSkinProject project;
    project.folder = dir.str();
    ASSERT_TRUE(writePlayerConfig(project, sampleTime()));
    EXPECT_EQ(testing_support::readFile(dir / "PlayerConfig.ini"),
              playerConfigBytes(project, sampleTime()));
}

TEST(PlayerConfig, ResourcePaddingToTheNextSixteen) {
    struct Case {
        std::size_t length;
        std::size_t padded;
    };
    // Padding always adds at least one byte: a length already on a multiple of 16 moves up to the
    // next one, so 1008 becomes 1024 and 0 becomes 16, while 1000 becomes 1008.
    const Case cases[] = {{1000, 1008}, {1008, 1024}, {0, 16}, {1, 16},
                          {15, 16},     {16, 32},     {17, 32}};
    for (const Case& c : cases) {
        const std::string padded = padToResourceSize(std::string(c.length, 'x'));
        EXPECT_EQ(padded.size(), c.padded) << c.length;
        EXPECT_EQ(padded.substr(c.length), std::string(c.padded - c.length, ' ')) << c.length;
    }
}
