// Import of the first major version's show files, built byte by byte here.
#include "editor/model/EarlierShowFile.h"
#include "editor/model/ArchiveStringReader.h"
#include "editor/model/CShowParam.h"
#include "editor/model/CShowProject.h"
#include "editor/model/ShowConstants.h"
#include "editor/model/ShowFileCodec.h"
#include "editor/model/ShowFileLayout.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"

#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace quillet;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// The four ways a record's length is written. Short uses one byte, and Word a 0xFF mark with 16
// bits. Long uses a 0xFF mark, then 0xFFFF, then 32 bits, and Utf16 a 0xFF mark, then 0xFFFE, then
// a count of 16-bit units.
enum class Form { Short, Word, Long, Utf16 };

// Writes the lowest byte first and keeps only as many bytes as asked, dropping any higher bits.
// For example, littleEndian(0xFFFE, 2) gives the bytes FE FF.
std::string littleEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// One record in archive string form; complemented text bytes when asked.
std::string record(const std::string& text, Form form = Form::Short, bool complement = false) {
    std::string body = text;
    if (form == Form::Utf16) {
        // Text given as UTF-8 with code points below U+10000.
        body.clear();
        std::size_t units = 0;
        // Decodes UTF-8 sequences of one to three bytes by hand. For "é" (C3 A9), cp starts as C3
        // & 1F = 3 with len 2, then becomes (3 << 6) | (A9 & 3F) = 0xE9, which is written as E9
        // 00.
        for (std::size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            char32_t cp = c;
            int len = 1;
            if (c >= 0xE0)
                cp = c & 0x0F, len = 3;
            else if (c >= 0xC0)
                cp = c & 0x1F, len = 2;
            for (int k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += len;
            body += littleEndian(cp, 2);
            ++units;
        }
        // Only the 16-bit text units are inverted; the prefix added below stays as written.
        if (complement)
            for (char& ch : body)
                ch = static_cast<char>(~static_cast<unsigned char>(ch));
        // The unit count is a single byte, so a UTF-16 record built here holds at most 255 units.
        return "\xFF" + littleEndian(0xFFFE, 2) + static_cast<char>(units) + body;
    }
    // The text is inverted byte by byte before its length prefix is added, so the prefix stays
    // readable.
    if (complement)
        for (char& ch : body)
            ch = static_cast<char>(~static_cast<unsigned char>(ch));
    switch (form) {
    case Form::Short:
        // One length byte fits bodies up to 255 bytes. The 400-character title further down uses
        // the Word form instead.
        return static_cast<char>(body.size()) + body;
    case Form::Word:
        return "\xFF" + littleEndian(body.size(), 2) + body;
    case Form::Long:
        return "\xFF" + littleEndian(0xFFFF, 2) + littleEndian(body.size(), 4) + body;
    case Form::Utf16:
        break;
    }
    // Not reached for any Form value.
    return {};
}

// Seven CRLF lines: two separator lines around a version line, the program's web address line and
// three e-mail lines. Versions from 012000 to 019999 are recognised, as the first test checks.
std::string header(const std::string& version = "015000") {
    return "=======\r\nFileversion=" + version + "\r\nInternet=" + std::string(kSystemWebAddress) +
           "\r\nEMail=info@orvane.example\r\nEMail=sales@orvane.example\r\nEMail=x\r\n=======\r\n";
}

// The 36 records with the given replacements (record number -> text), others left at
// "KEY=" so they take their defaults.
std::string records(const std::map<int, std::string>& replace, bool complement = false) {
    // Keys in the order the file holds its 36 records; record i uses keys[i - 1].
    static const char* keys[] = {"CRC",         "IMAGEINFO",    "WRAP",       "TIMER",
                                 "AUTOEXIT",    "FULLSCREEN",   "SIZERATIO",  "WIDTH",
                                 "HEIGHT",      "SHOWBUTTONS",  "SHOWERROR",  "IMAGEINFOTYPE",
                                 "BGCOLOR_R",   "BGCOLOR_G",    "BGCOLOR_B",  "BUTTON_POS",
                                 "CONTEXTMENU", "OPT1",         "SKIN",       "CPR",
                                 "RECURSIV",    "INFOWIDTH",    "INFOHEIGHT", "INFOAUTOOPEN",
                                 "SHOWPATH",    "SHOWFILETYPE", "TITLE",      "INFOTEXTSTOPTIMER",
                                 "AUTOCLOSE",   "BGS_MUTE",     "BGS_REPEAT", "BGS_FILE",
                                 "OPT2",        "FADEIN",       "FADEOUT",    "TOOLTIPINFO"};
    std::string out;
    for (int i = 1; i <= 36; ++i) {
        const auto it = replace.find(i);
        // A replacement is the whole record text, key included, so a test can put a wrong key into
        // a record's slot.
        out += record(it != replace.end() ? it->second : std::string(keys[i - 1]) + "=",
                      Form::Short, complement);
    }
    return out;
}

// The default path's folder, /shows/old, is what relative image sources are completed against.
CShowParam readParam(const std::string& bytes, const std::string& path = "/shows/old/show.ini") {
    return CShowParam::read(bytes, path);
}

// A text counts as an earlier show only with at least seven non-empty lines, a line of '=' signs,
// a version line in range and the program's address line, in any order. When there are several
// version lines, the later one decides.
TEST(EarlierShowFile, RecognitionNeedsSevenLinesAndTheThreeMarkers) {
    struct Case {
        const char* what;
        std::string text;
        bool expected;
    };
    const std::string address = "Internet=" + std::string(kSystemWebAddress);
    const Case cases[] = {
        {"written header", header(), true},
        {"first and last accepted versions", header("012000"), true},
        {"", header("019999"), true},
        {"below", header("011999"), false},
        {"above", header("020000"), false},
        {"six lines, all markers",
         "===\r\nFileversion=015000\r\n" + address + "\r\na\r\nb\r\nc\r\n", false},
        {"empty lines do not count",
         "===\r\n\r\n\r\nFileversion=015000\n\n" + address + "\r\na\r\n\r\nb\r\nc\r\n", false},
        {"markers in any order",
         "a\r\n" + address + "\r\nb\r\nFileversion=015000\r\nc\r\n=======\r\nd\r\n", true},
        {"address without its top-level domain is enough",
         "===\r\nInternet=http://www.orvane.other\r\nFileversion=015000\r\n1\r\n2\r\n3\r\n4\r\n",
         true},
        {"foreign address",
         "===\r\nInternet=http://elsewhere.example\r\nFileversion=015000\r\n1\r\n2\r\n3\r\n4\r\n",
         false},
        {"no separator line", "x\r\n" + address + "\r\nFileversion=015000\r\n1\r\n2\r\n3\r\n4\r\n",
         false},
        {"the latest version line counts",
         "Fileversion=099999\r\n===\r\nFileversion=013000\r\n" + address + "\r\n1\r\n2\r\n3\r\n",
         true},
        {"a current show file",
         "; IMPORTANT\r\n[Orvane]\r\nInternet=" + std::string(kSystemWebAddress) +
             "\r\nFILEVERSION=032000\r\n[SETTINGS]\r\nWRAP=1\r\nTIMER=5\r\n",
         false},
    };
    // Each failure prints the case's label and its text.
    for (const Case& c : cases)
        EXPECT_EQ(isEarlierShowText(c.text), c.expected) << c.what << ' ' << c.text;
    // A path that does not exist is not an earlier show file.
    EXPECT_FALSE(isEarlierShowFile("/no/such/file.ini"));
}

// A file holding only the header has no records, so every setting takes its default. The show
// lists the image files of the show's folder, leaving out notes.txt and the sub folder.
TEST(EarlierShowFile, AFileEndingAfterItsHeaderImportsAsAFolderShow) {
    TempDir dir;
    const std::string folder = dir.str("Old");
    writeFile(folder + "/b.jpg", "x");
    writeFile(folder + "/A.png", "x");
    writeFile(folder + "/notes.txt", "x");
    writeFile(folder + "/sub/c.jpg", "x");
    const std::string path = folder + "/show.ini";
    writeFile(path, header());

    CShowProject project;
    // Shows that the import replaces every setting of the project, not only those the file names.
    project.editSettings([&](ShowSettings& s) {
        s.infoTextColor = makeColor(1, 2, 3);
    }); // must come back as the new-show value
    project.bindToFile(path);
    ASSERT_TRUE(importEarlierShowFile(path, project));
    const ShowSettings& s = project.settings();
    EXPECT_EQ(s.wrap, 1);
    EXPECT_EQ(s.showError, 1);
    EXPECT_EQ(s.sizeRatio, 90);
    EXPECT_EQ(s.autoExit, 0);
    EXPECT_EQ(s.contextMenu, 0);
    EXPECT_EQ(s.bgsMute, 0);
    EXPECT_EQ(s.skin, 0);
    EXPECT_EQ(s.bgColor, makeColor(0, 0, 0));
    EXPECT_EQ(s.infoTextColor, ShowSettings{}.infoTextColor);
    EXPECT_EQ(s.canvasColor, ShowSettings{}.canvasColor);
    EXPECT_EQ(s.infoFontName, "Arial");
    // The import marks the project modified but leaves the old file as it was, and writes a
    // byte-for-byte copy beside it as show_ini.bak.
    EXPECT_TRUE(project.isModified());
    ASSERT_EQ(project.showList().count(), 2u); // no subfolders without RECURSIV
    EXPECT_EQ(project.showList().at(0)->image, folder + "/A.png");
    EXPECT_EQ(project.showList().at(1)->image, folder + "/b.jpg");
    EXPECT_EQ(project.showList().at(0)->soundClass, 'A');

    EXPECT_EQ(readFile(path), header()); // the old file is untouched
    EXPECT_EQ(readFile(folder + "/show_ini.bak"), header());
}

// Records are read by position, not by key. A record whose key does not match its slot leaves that
// field at its default.
TEST(EarlierShowFile, RecordsDecideTheirFieldsInOrder) {
    // Misplaced record: TIMER=9 where WRAP stands gives WRAP its default; the next record is
    // read as TIMER.
    auto param = readParam(header() + records({{3, "TIMER=9"}, {4, "TIMER=7"}}));
    EXPECT_EQ(param.wrap, 1);
    EXPECT_EQ(param.timer, 7);

    // Keys match regardless of case (width). The colour channels behave as if only the low byte
    // counted: 257 gives 1 and -1 gives 255. The Latin-1 title byte E9 is stored as the UTF-8 "é".
    param = readParam(header() + records({{7, "SIZERATIO=-5"},
                                          {8, "width=100"},
                                          {19, "SKIN=2005"},
                                          {13, "BGCOLOR_R=257"},
                                          {15, "BGCOLOR_B=-1"},
                                          {27, "TITLE=Caf\xE9"},
                                          {33, "OPT2=" + std::string("123")},
                                          {2, "=pics"}}));
    EXPECT_EQ(param.sizeRatio, 100u); // negative counts as above 100
    EXPECT_EQ(param.width, 100);
    EXPECT_EQ(param.skin, 2005);
    EXPECT_EQ(param.bgColor, makeColor(1, 0, 255));
    EXPECT_EQ(param.title, "Caf\xC3\xA9");
    EXPECT_EQ(param.imagePassword, "");
    EXPECT_EQ(param.imageSourcePath, "/shows/old"); // "=pics" has "=" first: default ".\"

    // A size ratio of 30 reads as 50, " 0x" reads as 0 and a non-number reads as 0. Only an empty
    // value takes the default 5.
    EXPECT_EQ(readParam(header() + records({{7, "SIZERATIO=30"}})).sizeRatio, 50u);
    EXPECT_EQ(readParam(header() + records({{6, "FULLSCREEN= 0x"}})).fullScreen, 0);
    EXPECT_EQ(readParam(header() + records({{4, "TIMER=abc"}})).timer, 0);
    EXPECT_EQ(readParam(header() + records({{4, "TIMER="}})).timer, 5); // empty value: default
}

// Record 1 decides whether the whole file is complemented. The byte after its length byte is ~'C'
// = 0xBC, the complemented first letter of "CRC=".
TEST(EarlierShowFile, ComplementedFormIsDecidedByRecordOne) {
    const std::string complemented = header() + records({{3, "WRAP=0"}, {4, "TIMER=8"}}, true);
    EXPECT_EQ(static_cast<unsigned char>(complemented[header().size() + 1]), 0xBC);
    const auto param = readParam(complemented);
    EXPECT_EQ(param.wrap, 0);
    EXPECT_EQ(param.timer, 8);
    EXPECT_FALSE(param.complemented); // cleared when reading ends

    // The same complemented bytes after a plain record 1 hold no "=": defaults.
    std::string mixed = header() + record("CRC=1");
    // rest's first byte is the length of its complemented CRC record. Skipping that many bytes
    // plus one drops the record, leaving 35 complemented records after the plain record 1.
    const std::string rest = records({{3, "WRAP=0"}}, true);
    mixed += rest.substr(static_cast<unsigned char>(rest[0]) + 1);
    EXPECT_EQ(readParam(mixed).wrap, 1);
}

// Records in all four length forms read alike. The file ends after record 5, so FULLSCREEN and
// every later field take their defaults.
TEST(EarlierShowFile, LengthFormsAndBrokenData) {
    std::string file = header();
    file += record("CRC=1") + record("IMAGEINFO=pics", Form::Word) + record("WRAP=0", Form::Long);
    file += record("TIMER=12", Form::Utf16) + record("AUTOEXIT=1");
    auto param = readParam(file);
    // The relative "pics" is completed against the show file's folder.
    EXPECT_EQ(param.imageSourcePath, "/shows/old/pics");
    EXPECT_EQ(param.wrap, 0);
    EXPECT_EQ(param.timer, 12);
    EXPECT_EQ(param.autoExit, 1);
    EXPECT_EQ(param.fullScreen, 1); // the file ends: defaults from here on

    // A long title in the 16-bit form and a UTF-16 title with characters beyond Latin-1.
    std::map<int, std::string> replace;
    const std::string longTitle = "TITLE=" + std::string(400, 'x');
    std::string withTitles = header();
    // Record 27 carries a 400-character title in the 16-bit form, too long for one length byte.
    // Record 20 carries a UTF-16 CPR with two-byte and three-byte UTF-8 characters. Every other
    // record is "X=", whose key never matches, so those fields keep their defaults.
    for (int i = 1; i <= 36; ++i) {
        if (i == 27)
            withTitles += record(longTitle, Form::Word);
        else if (i == 20)
            withTitles += record("CPR=\xC3\x89t\xC3\xA9 \xE4\xB8\xAD", Form::Utf16);
        else
            withTitles += record("X=");
    }
    param = readParam(withTitles);
    EXPECT_EQ(param.title, std::string(400, 'x'));
    // The UTF-16 text comes back as the same UTF-8 bytes it was built from.
    EXPECT_EQ(param.cpr, "\xC3\x89t\xC3\xA9 \xE4\xB8\xAD");

    // A length beyond the end of the file: that record and all after it take their defaults.
    std::string broken = header() + record("CRC=1") + record("IMAGEINFO=x") +
                         "\xFF\xFF\xFF\x00\x00\x00\x70" + "WRAP=0";
    param = readParam(broken);
    EXPECT_EQ(param.wrap, 1);
    EXPECT_EQ(param.timer, 5);

    // Bytes that end in the middle of a length prefix.
    EXPECT_EQ(readParam(header() + record("CRC=1") + "\xFF\x01").imageSourcePath, "/shows/old");
}

// Windows show paths are lowercased and joined with backslashes, and a value with a drive letter
// is kept as written. A leading ".\" or "\" means the show's folder. POSIX paths keep their case,
// and backslashes in the value become '/'.
TEST(EarlierShowFile, ImageSourcePathCompletion) {
    struct Case {
        std::string value, file, expected;
    };
    const Case cases[] = {
        {".\\", "C:\\Old\\show.ini", "c:\\old"},
        {"pics", "C:\\Old\\show.ini", "c:\\old\\pics"},
        {".\\pics", "C:\\Old\\show.ini", "c:\\old\\pics"},
        {"\\pics", "C:\\Old\\show.ini", "c:\\old\\pics"},
        {"D:\\pics", "C:\\Old\\show.ini", "D:\\pics"},
        {".\\", "/home/Ann/Old/show.ini", "/home/Ann/Old"}, // POSIX folders keep their case
        {"Pics\\Summer", "/home/Ann/Old/show.ini", "/home/Ann/Old/Pics/Summer"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(completeImageSourcePath(c.value, c.file), c.expected) << c.value;
    // The backup name replaces ".ini" with "_ini.bak" in the same folder.
    EXPECT_EQ(earlierShowBackupPath("C:\\Shows\\old.ini"), "C:\\Shows\\old_ini.bak");
}

// With IMAGEINFOTYPE 0 the source names one image file, which becomes the only entry. A missing
// image still imports, with an empty list. A missing show file fails without touching the project
// or writing a backup.
TEST(EarlierShowFile, ImportOfAnImageFileAndAnUnreadableFile) {
    TempDir dir;
    writeFile(dir / "Old/one.jpg", "x");
    writeFile(dir / "Old/show.ini",
              header() + records({{2, "IMAGEINFO=one.jpg"}, {12, "IMAGEINFOTYPE=0"}}));
    CShowProject project;
    ASSERT_TRUE(importEarlierShowFile(dir.str("Old/show.ini"), project));
    ASSERT_EQ(project.showList().count(), 1u);
    EXPECT_EQ(project.showList().at(0)->image, dir.str("Old/one.jpg"));

    writeFile(dir / "Old/gone.ini",
              header() + records({{2, "IMAGEINFO=gone.jpg"}, {12, "IMAGEINFOTYPE=0"}}));
    ASSERT_TRUE(importEarlierShowFile(dir.str("Old/gone.ini"), project));
    // The second import into the same project replaces its list rather than adding to it.
    EXPECT_EQ(project.showList().count(), 0u);

    CShowProject untouched;
    EXPECT_FALSE(importEarlierShowFile(dir.str("Old/missing.ini"), untouched));
    EXPECT_FALSE(untouched.isModified());
    EXPECT_FALSE(std::filesystem::exists(dir / "Old/missing_ini.bak"));
}

// Any real extension is replaced by "_ini.bak", and a name without one gets "_ini.bak" appended. A
// dot in a folder name is not an extension, and no fixed number of characters is cut.
TEST(EarlierShowFile, BackupNameDropsOnlyARealExtension) {
    struct Case {
        const char* path;
        const char* backup;
    };
    const Case cases[] = {
        {"C:\\Shows\\old.ini", "C:\\Shows\\old_ini.bak"},
        {"/x/Shows/old.INI", "/x/Shows/old_ini.bak"},
        {"/x/short/ab", "/x/short/ab_ini.bak"}, // not "/x/shor_ini.bak"
        {"/x/a.b/show", "/x/a.b/show_ini.bak"},
        {"/x/show.config", "/x/show_ini.bak"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(earlierShowBackupPath(c.path), c.backup) << c.path;
}

// Checks the same rule on disk. A file in the parent folder, named as cutting four characters
// would give, stays untouched, and the backup lands next to the show file.
TEST(EarlierShowFile, ImportWithoutAnExtensionLeavesTheParentFolderAlone) {
    TempDir dir;
    writeFile(dir / "shor_ini.bak", "someone else's file");
    const std::string old = header() + records({{27, "TITLE=Short"}});
    writeFile(dir / "short/ab", old);
    CShowProject project;
    ASSERT_TRUE(importEarlierShowFile(dir.str("short/ab"), project));
    EXPECT_EQ(readFile(dir / "shor_ini.bak"), "someone else's file");
    EXPECT_EQ(readFile(dir / "short/ab_ini.bak"), old);
}

// A folder occupying the backup name makes the import fail before any change. The message names
// the backup, the project stays unmodified and the folder remains. The command-line import reports
// the same text with both paths, exits with 1 and prints nothing to standard output.
TEST(EarlierShowFile, NoImportAndNoSaveWithoutAVerifiedBackup) {
    TempDir dir;
    const std::string old = header() + records({{27, "TITLE=Kept"}});
    writeFile(dir / "Old/show.ini", old);
    std::filesystem::create_directories(dir / "Old/show_ini.bak"); // the backup name is taken

    CShowProject project;
    const platform::Result imported = importEarlierShowFile(dir.str("Old/show.ini"), project);
    EXPECT_TRUE(imported.failed());
    EXPECT_NE(imported.message().find("show_ini.bak"), std::string::npos) << imported.message();
    EXPECT_FALSE(project.isModified());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Old/show_ini.bak"));

    const auto result =
        testing_support::runProgram("quillet-cli", {"import", dir.str("Old/show.ini")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(textWith(kImportBackupFailed,
                                       {dir.str("Old/show_ini.bak"), dir.str("Old/show.ini")})),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readFile(dir / "Old/show.ini"), old) << "the original must stay as it was";
}

// A stop requested before the call makes the import fail. Neither the project nor the disk
// changes, so no backup is written either.
TEST(EarlierShowFile, AStopDuringTheFolderScanChangesNothing) {
    TempDir dir;
    writeFile(dir / "Old/a.jpg", "x");
    writeFile(dir / "Old/show.ini", header());
    std::stop_source stop;
    stop.request_stop();
    CShowProject untouched;
    EXPECT_FALSE(
        importEarlierShowFile(dir.str("Old/show.ini"), untouched, nullptr, {stop.get_token(), {}}));
    EXPECT_FALSE(untouched.isModified());
    EXPECT_EQ(untouched.showList().count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "Old/show_ini.bak"));
}

// The command-line import prints the entry count, keeps the original bytes in show_ini.bak and
// rewrites show.ini in the current format, version 032000, with the imported timer and title. A
// second import then refuses the file because it is no longer an earlier show.
TEST(EarlierShowFile, CommandLineImportSavesTheCurrentFormat) {
    TempDir dir;
    writeFile(dir / "Old/a.jpg", "x");
    writeFile(dir / "Old/b.jpg", "x");
    const std::string old = header() + records({{4, "TIMER=9"}, {27, "TITLE=Holiday"}});
    writeFile(dir / "Old/show.ini", old);

    const auto result =
        testing_support::runProgram("quillet-cli", {"import", dir.str("Old/show.ini")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, textWith(kCliEntriesImported, "2") + "\n");
    EXPECT_EQ(readFile(dir / "Old/show_ini.bak"), old);

    CShowProject project;
    platform::ScriptedPrompter prompter;
    ASSERT_TRUE(project.openFile(dir.str("Old/show.ini"), prompter));
    ASSERT_TRUE(project.load());
    EXPECT_EQ(project.settings().timer, 9);
    EXPECT_EQ(project.settings().title, "Holiday");
    EXPECT_EQ(project.showList().count(), 2u);
    EXPECT_EQ(project.versionText(), "032000");

    const auto again =
        testing_support::runProgram("quillet-cli", {"import", dir.str("Old/show.ini")});
    EXPECT_EQ(again.exitCode, 1); // now a current show file
    EXPECT_NE(again.err.find(textWith(kCliNotAnEarlierShow, dir.str("Old/show.ini"))),
              std::string::npos)
        << again.err;
}

// A first-version show whose folder holds more images than a show takes: the import says so
// and does not write over the original, which still names the whole folder.
TEST(EarlierShowFile, CommandLineImportOverTheLimitKeepsTheOriginal) {
    // The loop runs from 0 to kMaxShowEntries inclusive, writing one image more than a show takes.
    // The message therefore reports 1 entry not added, and the command exits with 1.
    TempDir dir;
    for (int i = 0; i <= kMaxShowEntries; ++i)
        writeFile(dir / "Old" / ("img" + std::to_string(i) + ".jpg"), "x");
    const std::string old = header();
    writeFile(dir / "Old/show.ini", old);

    const auto result =
        testing_support::runProgram("quillet-cli", {"import", dir.str("Old/show.ini")});
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(textWith(kEntriesNotAdded, "1")), std::string::npos) << result.err;
    EXPECT_EQ(readFile(dir / "Old/show.ini"), old);
}

// Cross-checks the record table. Its keys must match the file order used by records(), and a file
// giving each record a distinct value must show every value in its own field, both in the read
// parameters and in the imported settings.
TEST(EarlierShowFile, EveryRecordReachesItsFieldAndTheSettingOfItsKey) {
    const auto table = cShowRecords();
    // The table's keys in the order the file holds them.
    const std::string plain = records({});
    ArchiveStringReader keys(plain, 0);
    for (const CShowRecord& row : table) {
        const auto string = keys.next();
        ASSERT_TRUE(string) << row.key;
        EXPECT_EQ(string->bytes, std::string(row.key) + "=");
    }
    // After the 36 keys the reader finds nothing more, so the table has exactly as many rows as
    // records() writes.
    EXPECT_FALSE(keys.next());

    // Every record gets a value of its own, so that a record read into the wrong field shows.
    std::map<std::string_view, std::string> values;
    std::string file = header();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CShowRecord& row = table[i];
        // Row i gets 10 + i, so BGCOLOR_R, G and B at rows 12 to 14 get 22, 23 and 24.
        std::string value = std::to_string(10 + i);
        // A size ratio of 30 reads back as 50, so this row's counter of 16 might not come back as
        // written; 77 is used instead.
        if (row.kind == CShowRecordKind::SizeRatio) value = "77";
        if (row.kind == CShowRecordKind::Text) value = "text" + std::to_string(i);
        if (row.key == "IMAGEINFOTYPE") value = "9"; // no image source to list
        // The password is written encoded into the file and must come back decoded as "secret".
        if (row.kind == CShowRecordKind::Password) value = encodeImagePassword("secret");
        values[row.key] = value;
        file += record(std::string(row.key) + "=" + value);
    }
    // Parses the stored text of a record. It is called only for integer keys.
    const auto integerOf = [&](std::string_view key) { return std::stoi(values.at(key)); };

    TempDir dir;
    const std::string path = dir.str("show.ini");
    writeFile(path, file);
    const CShowParam param = readParam(file, path);
    for (const CShowRecord& row : table) {
        switch (row.kind) {
        case CShowRecordKind::Integer:
            // Integer and text rows name their field through a member pointer, which is read here
            // with .*.
            EXPECT_EQ(param.*row.integer, integerOf(row.key)) << row.key;
            break;
        case CShowRecordKind::Text:
            EXPECT_EQ(param.*row.text,
                      row.key == "IMAGEINFO" ? dir.str(values.at(row.key)) : values.at(row.key))
                << row.key;
            break;
        case CShowRecordKind::Password:
            EXPECT_EQ(param.*row.text, "secret");
            break;
        case CShowRecordKind::SizeRatio:
            EXPECT_EQ(param.sizeRatio, 77u);
            break;
        case CShowRecordKind::Ignored:
        // The three colour channels are checked together through bgColor below.
        case CShowRecordKind::ColorRed:
        case CShowRecordKind::ColorGreen:
        case CShowRecordKind::ColorBlue:
            break;
        }
    }
    const ColorRef color =
        makeColor(integerOf("BGCOLOR_R"), integerOf("BGCOLOR_G"), integerOf("BGCOLOR_B"));
    EXPECT_EQ(param.bgColor, color);

    // The import hands each value to the current setting of the same key.
    CShowProject project;
    ASSERT_TRUE(importEarlierShowFile(path, project));
    const ShowSettings& s = project.settings();
    EXPECT_EQ(s.bgColor, color);
    std::size_t taken = 1; // the colour
    for (const SettingsKey& key : settingsKeys()) {
        const auto value = values.find(key.key);
        if (value == values.end()) continue;
        ++taken;
        if (key.integer)
            EXPECT_EQ(s.*key.integer, key.key == "SIZERATIO" ? 77 : integerOf(key.key)) << key.key;
        else if (key.kind == SettingsKeyKind::Password)
            EXPECT_EQ(s.imagePassword, "secret");
        else
            EXPECT_EQ(s.*key.text, value->second) << key.key;
    }
    // 36 records less CRC, IMAGEINFO and IMAGEINFOTYPE leave 33. The three colour records, counted
    // once as one setting, give 31.
    EXPECT_EQ(taken, 31u); // all but CRC, the image source and its type
}

} // namespace
