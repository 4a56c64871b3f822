#include "platform/text/Text.h"
#include "platform/text/CheckRegister.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1252ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    const auto back = utf8ToCp1252(utf8);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Cp1252, KnownCharacters) {
    struct Case {
        std::string cp1252;
        std::string utf8;
    };
    const Case cases[] = {
        {"\xE9", "\xC3\xA9"},     // é
        {"\x80", "\xE2\x82\xAC"}, // €
        {"\x9F", "\xC5\xB8"},     // Ÿ
        {"\x81", "\xC2\x81"},     // undefined byte keeps its value
        {"abc", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252);
    }
    EXPECT_FALSE(utf8ToCp1252("\xE2\x88\x9E").has_value()); // ∞ has no byte
    EXPECT_FALSE(fitsCp1252("Stra\xC3\x9F"
                            "e \xE4\xB8\xAD"));
    EXPECT_TRUE(fitsCp1252("Stra\xC3\x9F"
                           "e"));
}

TEST(Utf8, ValidityAndFileRules) {
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("\xC3\xA9"));
    EXPECT_FALSE(isValidUtf8("\xE9"));             // Windows-1252 é
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));         // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80")); // above U+10FFFF
    EXPECT_FALSE(isValidUtf8("\xC3"));             // cut short

    EXPECT_EQ(decodeFileText("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(decodeFileText("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(encodeFileText("caf\xC3\xA9"), "caf\xE9");
    EXPECT_EQ(encodeFileText("\xE4\xB8\xAD"), "\xE4\xB8\xAD"); // stays UTF-8
}

TEST(UpperCase, AsciiAndLatin1Letters) {
    EXPECT_EQ(toUpperForCompare("c:\\shows\\summer"), "C:\\SHOWS\\SUMMER");
    EXPECT_EQ(toUpperForCompare("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA9"),
              "\xC3\x84\xC3\x96\xC3\x9C\xC3\x89");
    EXPECT_EQ(toUpperForCompare("\xC3\xB7"), "\xC3\xB7"); // the division sign is no letter
    EXPECT_EQ(toUpperForCompare("\xC3\x9F"), "\xC3\x9F"); // ß has no one-letter capital
    EXPECT_TRUE(equalsNoCase("Image.JPG", "image.jpg"));
    EXPECT_FALSE(equalsNoCase("image.jpg", "image.jpeg"));
    EXPECT_TRUE(endsWithNoCase("a.xgp", ".XGP"));
}

TEST(CheckRegister, SeedAndSensitivity) {
    EXPECT_EQ(textChecksum("", 0x1D0F), 0x1D0F);
    EXPECT_EQ(textChecksum("", 0), 0);
    // Differences in one character always change the result.
    EXPECT_NE(textChecksum("password", 0x1D0F), textChecksum("passwore", 0x1D0F));
    // Bits go in least significant first: one byte 0x01 from a zero register feeds a single 1 bit
    // first, which sets the polynomial, then seven 0 bits shift it on.
    std::uint16_t expected = 0x1021;
    for (int i = 0; i < 7; ++i)
        expected = static_cast<std::uint16_t>((expected << 1) ^ ((expected & 0x8000) ? 0x1021 : 0));
    EXPECT_EQ(textChecksum(std::string(1, '\x01'), 0), expected);
    CheckRegister reg(0x1D0F);
    reg.feed("pass");
    reg.feed("word");
    EXPECT_EQ(reg.value(), textChecksum("password", 0x1D0F));
}
