// The text rules of the web pages: character references, text colour, colours, page names
// and links.
#include "editor/publish/WebText.h"

#include <gtest/gtest.h>

using namespace quillet;

// One input and the exact text encodeForPage must return for it.
struct TextCase {
    const char* input;
    const char* expected;
};

class EncodeForPage : public ::testing::TestWithParam<TextCase> {};

TEST_P(EncodeForPage, WritesCharactersAbove128AsReferences) {
    EXPECT_EQ(encodeForPage(GetParam().input), GetParam().expected);
}

// Both encodings of a character must give the same reference, existing markup and entities pass
// unchanged, and the cut sits exactly at 128: that value stays a raw byte while 129 becomes a
// reference.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeForPage,
    ::testing::Values(TextCase{"Caf\xC3\xA9", "Caf&#233;"}, // UTF-8 é
                      TextCase{"Caf\xE9", "Caf&#233;"},     // a Windows-1252 byte
                      TextCase{"<b>Tom &amp; Jerry</b>", "<b>Tom &amp; Jerry</b>"},
                      TextCase{"Gr\xC3\xBC\xC3\x9F"
                               "e",
                               "Gr&#252;&#223;e"},
                      TextCase{"\xE2\x82\xAC 5", "&#8364; 5"}, // euro sign
                      TextCase{"\xC2\x80", "\x80"},            // 128 itself stays
                      TextCase{"\xC2\x81", "&#129;"}, TextCase{"plain ~\x7F", "plain ~\x7F"}));

// Only the first digit of each colour pair counts: "#80FF00" sums 8 + 15 + 0 = 23, which is not
// above 24, so its text is white, while "#F0F000" sums 15 + 15 + 0 = 30 and gets black.
TEST(TextColour, DigitSumAbove24GivesBlackText) {
    const std::pair<const char*, const char*> cases[] = {
        {"#808080", "#FFFFFF"},                                                 // 8 + 8 + 8 = 24
        {"#909090", "#000000"},                                                 // 27
        {"#FFFFFF", "#000000"}, {"#000000", "#FFFFFF"}, {"#F0F000", "#000000"}, // 30
        {"#80FF00", "#FFFFFF"},                                                 // 23
        {"#8", "#FFFFFF"}, // too short: the missing digits count 0
    };
    for (const auto& [background, text] : cases)
        EXPECT_EQ(textColourFor(background), text) << background;
}

// The low byte is red: 0x563412 prints its bytes from lowest to highest as "#123456", and parsing
// reverses this, accepting lower-case hex.
TEST(Colours, FormattedRedFirstFromTheLowByte) {
    EXPECT_EQ(colourText(0xFFFFFF), "#FFFFFF");
    EXPECT_EQ(colourText(0x563412), "#123456");
    EXPECT_EQ(colourText(0), "#000000");
    std::uint32_t colour = 0;
    ASSERT_TRUE(parseColourText("#12ab56", colour));
    EXPECT_EQ(colour, 0x56AB12u);
    // Only '#' followed by exactly six hex digits parses.
    for (const char* bad : {"123456", "#12345", "#12345G", "#1234567", ""})
        EXPECT_FALSE(parseColourText(bad, colour)) << bad;
}

// Either slash separates folders, and only the last extension goes, whatever its case.
TEST(PageNames, BaseNameWithoutTheLastExtension) {
    EXPECT_EQ(pageFileName("/shows/beach.jpg"), "beach.htm");
    EXPECT_EQ(pageFileName("C:\\Shows\\a.b.GIF"), "a.b.htm");
    EXPECT_EQ(pageFileName("noext"), "noext.htm");
    EXPECT_EQ(pageBaseName("/x/Strand 1.jpeg"), "Strand 1");
}

// Space, '#', '?', '%', '&' and each UTF-8 byte become %XX, and a Windows-1252 name is first
// turned into UTF-8, so both spellings give one link.
TEST(Links, FileNamesThatABrowserWouldMisreadAreEscaped) {
    EXPECT_EQ(linkForFileName("beach_2007-08.jpg"), "beach_2007-08.jpg");
    EXPECT_EQ(linkForFileName("my pic#1?.jpg"), "my%20pic%231%3F.jpg");
    EXPECT_EQ(linkForFileName("100%.gif"), "100%25.gif");
    EXPECT_EQ(linkForFileName("a&copy.jpg"), "a%26copy.jpg"); // not the entity &copy;
    EXPECT_EQ(escapeMarkup("q\" <b>&amp;"), "q&quot; &lt;b&gt;&amp;amp;");
    EXPECT_EQ(linkForFileName("S\xC3\xBC"
                              "d.jpg"),
              "S%C3%BCd.jpg");
    EXPECT_EQ(linkForFileName("S\xFC"
                              "d.jpg"),
              "S%C3%BCd.jpg"); // a Windows-1252 name
}

// Scanning resumes after each inserted text and matches never overlap, so "aaa" gives "ba".
TEST(Replace, DoesNotRescanWhatItInserted) {
    EXPECT_EQ(replaceAll("%A% and %A%", "%A%", "x%A%y"), "x%A%y and x%A%y");
    EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(lineBreaksAsBr("one\r\ntwo\nthree"), "one<BR>two<BR>three");
}
