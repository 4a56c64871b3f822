// What a save writes: order, formats, relative forms and stamps.
#include "editor/model/CShowProject.h"
#include "editor/model/ShowConstants.h"
#include "editor/model/ShowFileCodec.h"
#include "editor/res/Strings.h"
#include "platform/ini/IniDocument.h"
#include "platform/text/CheckRegister.h"

#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace quillet;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Splits the text at each CR LF; the loop stops once pos reaches the end, so "a\r\nb\r\n" and
// "a\r\nb" both give {"a", "b"}, which is why the final line ending is checked on its own.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        if (end == std::string::npos) break;
        pos = end + 2;
    }
    return lines;
}

TEST(ShowFileWrite, NewShowWritesTheNewShowValuesInOrder) {
    TempDir dir;
    CShowProject project;
    project.bindToFile(dir.str("a.ini"));
    // The fixed time makes OPT3 predictable: it must equal saveStamp of the same value.
    ASSERT_TRUE(project.save("032000", 1'700'000'000));

    const std::string file = readFile(dir / "a.ini");
    // A new show with no entries writes the warning comment, the header section with the web
    // address and the given version, and then every setting with its new-show value in exactly
    // this order, with no list sections after them.
    const std::vector<std::string> expected = {"; IMPORTANT: Do not manually edit this file !",
                                               "[Orvane]",
                                               "Internet=" + std::string(kSystemWebAddress),
                                               "FILEVERSION=032000",
                                               "[SETTINGS]",
                                               "WRAP=0",
                                               "TIMER=5",
                                               "AUTOEXIT=1",
                                               "FULLSCREEN=1",
                                               "SIZERATIO=100",
                                               "WIDTH=620",
                                               "HEIGHT=440",
                                               "SHOWBUTTONS=1",
                                               "SHOWERROR=0",
                                               "BGCOLOR_R=160",
                                               "BGCOLOR_G=160",
                                               "BGCOLOR_B=160",
                                               "BUTTON_POS=0",
                                               "CONTEXTMENU=1",
                                               "OPT1=0",
                                               "OPT2=",
                                               "OPT3=" + saveStamp(1'700'000'000),
                                               "SKIN=4",
                                               "CPR=",
                                               "RECURSIV=0",
                                               "INFOWIDTH=340",
                                               "INFOHEIGHT=100",
                                               "INFOAUTOOPEN=0",
                                               "SHOWPATH=1",
                                               "SHOWFILETYPE=2",
                                               "TITLE=",
                                               "INFOTEXTSTOPTIMER=0",
                                               "AUTOCLOSE=0",
                                               "BGS_MUTE=1",
                                               "BGS_REPEAT=1",
                                               "BGS_FILE=",
                                               "FADEIN=0",
                                               "FADEOUT=0",
                                               "TOOLTIPINFO=1",
                                               "USERSPLASH=0",
                                               "USERSPLASHIMAGE=",
                                               "USECANVASCOLOR=0",
                                               "CANVASCOLOR_R=0",
                                               "CANVASCOLOR_G=0",
                                               "CANVASCOLOR_B=0",
                                               "INFOTEXTCOLOR_R=0",
                                               "INFOTEXTCOLOR_G=0",
                                               "INFOTEXTCOLOR_B=0",
                                               "INFO_FONT_NAME=Arial",
                                               "INFO_FONT_SIZE=21",
                                               "INFO_FONT_STYLE=400",
                                               "INFO_FONT_ITALIC=0",
                                               "INFO_FONT_USE=1"};
    EXPECT_EQ(linesOf(file), expected);
    EXPECT_TRUE(file.ends_with("INFO_FONT_USE=1\r\n"));
    // A successful save clears the modified flag and records the version it wrote.
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(project.versionText(), "032000");
}

TEST(ShowFileWrite, EntriesWithRelativeFormsBreaksAndStamp) {
    TempDir dir;
    // The show folder's name is a prefix of the sibling folder Summer2, so the second entry checks
    // that a match goes by whole folder and not by leading characters.
    const std::string show = dir.str("Summer");
    std::filesystem::create_directories(show);
    CShowProject project;
    project.bindToFile(show + "/show.ini");
    ASSERT_TRUE(
        project.appendEntries({CShowItem(show + "/img/a.jpg", "first line\r\nsecond line\r\nthird",
                                         show + "/snd/a.wav", 'B', 3, 4),
                               CShowItem(dir.str("Summer2/b.jpg"), "", "", 'A', 0, 0),
                               CShowItem("D:\\x.jpg", "", "", 'A', 0, 0)}));
    project.editSettings([&](ShowSettings& s) { s.bgsFile = show + "/music/bg.mp3"; });
    project.editSettings([&](ShowSettings& s) { s.userSplashImage = show + "/splash.jpg"; });
    ASSERT_TRUE(project.save("032000"));

    const auto doc = platform::IniDocument::fromBytes(readFile(show + "/show.ini"));
    EXPECT_EQ(doc.readString("SHOWLIST", "NOTE", ""), std::string(40, '#'));
    // Paths under the show folder are written relative, with backslash separators; the
    // sibling-folder and drive paths keep their full form.
    EXPECT_EQ(doc.readString("IMG0000", "IMAGE", ""), "img\\a.jpg");
    EXPECT_EQ(doc.readString("IMG0000", "SOUND", ""), "snd\\a.wav");
    EXPECT_EQ(doc.readString("IMG0000", "SOUNDCLASS", ""), "B");
    EXPECT_EQ(doc.readString("IMG0000", "INFO", ""), "first line<BR>second line<BR>third");
    EXPECT_EQ(doc.readInt("IMG0000", "FADEIN", 0), 3);
    EXPECT_EQ(doc.readInt("IMG0000", "FADEOUT", 0), 4);
    EXPECT_EQ(doc.readString("IMG0001", "IMAGE", ""), dir.str("Summer2/b.jpg"));
    EXPECT_EQ(doc.readString("IMG0002", "IMAGE", ""), "D:\\x.jpg");
    // Every entry writes all six keys in this order, even when its sound and info are empty and
    // its fades are zero.
    EXPECT_EQ(doc.keyNames("IMG0001"), (std::vector<std::string>{"IMAGE", "SOUND", "SOUNDCLASS",
                                                                 "INFO", "FADEIN", "FADEOUT"}));
    // The background sound is made relative like the entry paths, but the splash image keeps its
    // full path.
    EXPECT_EQ(doc.readString("SETTINGS", "BGS_FILE", ""), "music\\bg.mp3");
    EXPECT_EQ(doc.readString("SETTINGS", "USERSPLASHIMAGE", ""), show + "/splash.jpg"); // kept full
    // The list stamp section comes after all entry sections.
    EXPECT_EQ(doc.sectionNames().back(), "FILELIST");

    // The list stamp: the check number of the upper-cased names, then its complement XOR n.
    const std::string stamp = doc.readString("FILELIST", "OPTION1", "");
    ASSERT_EQ(stamp.size(), 12u);
    const unsigned first = std::stoul(stamp.substr(0, 6));
    const unsigned second = std::stoul(stamp.substr(6));
    // With 3 entries, the second half holds the low 16 bits of the complement of the first, XOR 3,
    // so XOR-ing 3 back must give that masked complement.
    EXPECT_EQ(second ^ 3u, (~first) & 0xFFFFu);
    platform::CheckRegister reg(kCheckRegisterSeed);
    // Only the name after the folder is fed, upper-cased and in list order, so the entry stored as
    // img\a.jpg contributes A.JPG.
    reg.feed("A.JPG");
    reg.feed("B.JPG");
    reg.feed("X.JPG"); // the name after the last backslash of D:\x.jpg
    EXPECT_EQ(first, reg.value());
}

TEST(ShowFileWrite, StampsAndPasswordCodes) {
    const std::string stamp = saveStamp(1'700'000'000);
    // The stamp is the time zero-padded to 12 digits, followed by a 5-digit checksum of those
    // digits, which makes 17 characters.
    ASSERT_EQ(stamp.size(), 17u);
    EXPECT_EQ(stamp.substr(0, 12), "001700000000");
    EXPECT_EQ(std::stoi(stamp.substr(12)),
              platform::textChecksum("001700000000", kCheckRegisterSeed));

    // Each password character becomes four digits, so "abc" gives 12, and an empty password
    // encodes to empty text.
    EXPECT_EQ(encodeImagePassword(""), "");
    const std::string encoded = encodeImagePassword("abc");
    ASSERT_EQ(encoded.size(), 12u);
    // 'a' at position 0: v = ~(97 + 0 + K) in 8 bits, written as v/16 and v%16.
    const unsigned v = ~(97u + kPasswordAddend) & 0xFFu;
    char expected[8];
    std::snprintf(expected, sizeof expected, "%02u%02u", v / 16, v % 16);
    EXPECT_EQ(encoded.substr(0, 4), expected);
    EXPECT_EQ(decodeImagePassword(encoded), "abc");
    // A length that is not a multiple of four decodes to empty text rather than to a partial
    // password.
    EXPECT_EQ(decodeImagePassword("123456"), ""); // not a multiple of four
    // A password with multi-byte UTF-8 characters and punctuation must survive encoding and
    // decoding unchanged.
    EXPECT_EQ(decodeImagePassword(encodeImagePassword("Gr\xC3\xBC\xC3\x9F"
                                                      "e!")),
              "Gr\xC3\xBC\xC3\x9F"
              "e!");
}

// More entries than a show holds are refused where they are added, with a message; the show
// keeps the first 10,000 and writes every one of them (never a silently empty list).
TEST(ShowFileWrite, TheLimitKeepsTheFirstEntriesAndWritesThemAll) {
    TempDir dir;
    CShowProject project;
    project.bindToFile(dir.str("big.ini"));
    std::vector<CShowItem> entries;
    // The loop runs up to kMaxShowEntries inclusive, making one entry more than the limit, and the
    // message counts that one refused entry.
    for (int i = 0; i <= kMaxShowEntries; ++i)
        entries.emplace_back("/x/" + std::to_string(i) + ".jpg", "", "", 'A', 0, 0);
    const platform::Result added = project.appendEntries(std::move(entries));
    EXPECT_FALSE(added);
    EXPECT_EQ(added.message(), textWith(kEntriesNotAdded, "1"));
    ASSERT_TRUE(project.save("032000"));
    const auto doc = platform::IniDocument::fromBytes(readFile(dir / "big.ini"));
    EXPECT_TRUE(doc.hasSection("SHOWLIST"));
    // Section names use four digits, so IMG9999 is the last entry written and there is no
    // IMG10000.
    EXPECT_EQ(doc.readString("IMG0000", "IMAGE", ""), "/x/0.jpg");
    EXPECT_EQ(doc.readString("IMG9999", "IMAGE", ""), "/x/9999.jpg");
    EXPECT_FALSE(doc.hasSection("IMG10000"));
    EXPECT_TRUE(doc.hasSection("FILELIST"));
}

TEST(ShowFileWrite, AFailedSaveIsReportedAndKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.str("show.ini");
    // This file is never bound to either show; it must keep its content after both failed saves.
    writeFile(path, "old content");
    CShowProject project;
    project.bindToFile(dir.str("missing-folder/show.ini"));
    // The bound folder does not exist, so writing fails; the result's message names the path, and
    // the show stays modified because nothing was saved.
    const platform::Result saved = project.save("032000");
    EXPECT_FALSE(saved);
    EXPECT_TRUE(project.isModified());
    EXPECT_THAT(saved.message(), ::testing::HasSubstr("missing-folder"));

    CShowProject unbound;
    // A show that was never bound to a file refuses to save.
    EXPECT_FALSE(unbound.save("032000"));
    EXPECT_EQ(readFile(path), "old content");
}

TEST(ShowFileWrite, ASaveRemovesKeysTheEditorDoesNotWrite) {
    TempDir dir;
    const std::string path = dir.str("show.ini");
    writeFile(path, "[Orvane]\r\nInternet=x\r\n[Extra]\r\nstray=1\r\n[SETTINGS]\r\nWRAP=1\r\n");
    CShowProject project;
    // Binding does not read the file, so the model still holds its default settings.
    project.bindToFile(path);
    // The save replaces the whole file from the model: the unknown section disappears, and WRAP
    // takes the model's 0 instead of the file's 1.
    ASSERT_TRUE(project.save("032000"));
    const auto doc = platform::IniDocument::fromBytes(readFile(path));
    EXPECT_FALSE(doc.hasSection("Extra"));
    EXPECT_EQ(doc.readInt("SETTINGS", "WRAP", -1), 0);
}

} // namespace

// SKINNAME (a skin installed for the player) is written after the other settings only when a
// show names one, so every other show file keeps its lines; it reads back as written, and a
// later save without it drops the line.
TEST(ShowFileWrite, SkinNameIsWrittenOnlyWhenSetAndReadsBack) {
    TempDir dir;
    CShowProject project;
    project.bindToFile(dir.str("a.ini"));
    project.editSettings([](ShowSettings& s) { s.skinName = "Sea Breeze"; });
    ASSERT_TRUE(project.save("032000", 1'700'000'000));
    const std::vector<std::string> lines = linesOf(readFile(dir / "a.ini"));
    const auto at = std::find(lines.begin(), lines.end(), "SKINNAME=Sea Breeze");
    ASSERT_NE(at, lines.end());
    // The line must come right after INFO_FONT_USE, the last of the fixed settings.
    EXPECT_EQ(*std::prev(at), "INFO_FONT_USE=1");

    CShowProject again;
    // A second show bound to the same file and loaded without openFile reads the name back.
    again.bindToFile(dir.str("a.ini"));
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.settings().skinName, "Sea Breeze");

    // After the name is cleared, the next save leaves the key out entirely rather than writing it
    // empty.
    again.editSettings([](ShowSettings& s) { s.skinName.clear(); });
    ASSERT_TRUE(again.save("032000", 1'700'000'000));
    EXPECT_THAT(readFile(dir / "a.ini"), ::testing::Not(::testing::HasSubstr("SKINNAME")));
}
