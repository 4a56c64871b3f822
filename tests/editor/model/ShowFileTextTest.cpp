// Names and texts survive a save and a load byte for byte, as the player reads them.
#include "editor/app/ProjectFileCheck.h"
#include "editor/model/CShowProject.h"
#include "editor/model/ShowConstants.h"
#include "editor/model/ShowFileCodec.h"
#include "platform/ini/IniDocument.h"
#include "platform/text/CheckRegister.h"
#include "platform/ui/Prompter.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quillet;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Collects each entry's image path in list order, so a reloaded show can be checked with one
// vector comparison.
std::vector<std::string> imagesOf(const CShowProject& project) {
    std::vector<std::string> images;
    for (std::size_t i = 0; i < project.showList().count(); ++i)
        images.push_back(project.showList().at(i)->image);
    return images;
}

// The show as a second reader sees it (a show cannot be copied, so it lives on the heap).
std::unique_ptr<CShowProject> reloaded(const std::string& path) {
    // A fresh show opens and loads the file through a prompter given no answers; the checks are
    // non-fatal, so a failure is reported and the test goes on with whatever was loaded.
    auto project = std::make_unique<CShowProject>();
    platform::ScriptedPrompter prompter;
    EXPECT_TRUE(project->openFile(path, prompter));
    EXPECT_TRUE(project->load());
    return project;
}

TEST(ShowFileText, AFolderSpelledInAnotherCaseIsAnotherFolder) {
    TempDir dir;
    writeFile(dir / "Show/a.jpg", "show's own");
    writeFile(dir / "SHOW/a.jpg", "another folder's");
    CShowProject project;
    project.bindToFile(dir.str("Show/show.ini"));
    ASSERT_TRUE(project.appendEntry(CShowItem(dir.str("SHOW/a.jpg"), "", "", 'A', 0, 0)));
    ASSERT_TRUE(project.appendEntry(CShowItem(dir.str("Show/a.jpg"), "", "", 'A', 0, 0)));
    // The two folders differ only in case, so they hold different files; the entry from the other
    // folder must keep its full path, while the one in the show's own folder is written relative,
    // and a reload restores both full paths in order.
    ASSERT_TRUE(project.save("032000"));
    const auto doc = platform::IniDocument::fromBytes(readFile(dir / "Show/show.ini"));
    EXPECT_EQ(doc.readString("IMG0000", "IMAGE", ""), dir.str("SHOW/a.jpg"));
    EXPECT_EQ(doc.readString("IMG0001", "IMAGE", ""), "a.jpg");
    EXPECT_EQ(imagesOf(*reloaded(dir.str("Show/show.ini"))),
              (std::vector<std::string>{dir.str("SHOW/a.jpg"), dir.str("Show/a.jpg")}));
    // Folder membership is case-sensitive as well, so the upper-cased folder is not inside the
    // show folder.
    EXPECT_FALSE(isInsideProjectFolder(dir.str("SHOW/a.jpg"), dir.str("Show")));
}

TEST(ShowFileText, ANameThatIsNotUtf8IsCarriedThroughUnchanged) {
    TempDir dir;
    const std::string latin1 = dir.str("Show/caf\xE9.png");    // é as one Latin-1 byte
    const std::string utf8 = dir.str("Show/na\xC3\xAFve.png"); // ï in UTF-8
    const std::string sound = dir.str("Show/s\xF6nd.wav");
    writeFile(latin1, "x");
    writeFile(utf8, "x");
    writeFile(sound, "x");
    CShowProject project;
    project.bindToFile(dir.str("Show/show.ini"));
    // The sound path holds a byte that is not valid UTF-8; it is used both as an entry sound and
    // as the background sound, so both places are checked.
    ASSERT_TRUE(project.appendEntry(CShowItem(latin1, "", sound, 'A', 0, 0)));
    ASSERT_TRUE(project.appendEntry(CShowItem(utf8, "", "", 'B', 0, 0)));
    project.editSettings([&](ShowSettings& s) { s.bgsFile = sound; });
    ASSERT_TRUE(project.save("032000"));

    // The file stays Windows-1252: the UTF-8 name is not turned into two characters.
    const std::string file = readFile(dir / "Show/show.ini");
    EXPECT_NE(file.find("IMAGE=caf\xE9.png\r\n"), std::string::npos);
    EXPECT_NE(file.find("IMAGE=na\xEFve.png\r\n"), std::string::npos);

    // On reading back, every path must equal what was added: the lone byte returns unchanged and
    // the UTF-8 name returns as its two-byte form, not as the single byte the file holds.
    const auto reread = reloaded(dir.str("Show/show.ini"));
    const CShowProject& back = *reread;
    ASSERT_EQ(imagesOf(back), (std::vector<std::string>{latin1, utf8}));
    EXPECT_EQ(back.showList().at(0)->sound, sound);
    EXPECT_EQ(back.settings().bgsFile, sound);
}

TEST(ShowFileText, SoundClassIsACharacterNotAByte) {
    TempDir dir;
    writeFile(dir / "a.jpg", "x");
    // The file is written by hand, with a sound class longer than one character whose first
    // character takes two bytes.
    writeFile(dir / "show.ini",
              "[Orvane]\r\nInternet=" + std::string(kSystemWebAddress) +
                  "\r\nFILEVERSION=032000\r\n[IMG0000]\r\nIMAGE=a.jpg\r\nSOUNDCLASS=\xC3\xA9x\r\n");
    const auto reread = reloaded(dir.str("show.ini"));
    CShowProject& project = *reread;
    ASSERT_EQ(project.showList().count(), 1u);
    // Saving keeps only the first character of the class: both of its bytes survive and the
    // trailing x is dropped, where a cut after one byte would leave a lone byte.
    ASSERT_TRUE(project.save("032000"));
    const auto doc = platform::IniDocument::fromBytes(readFile(dir / "show.ini"));
    EXPECT_EQ(doc.readString("IMG0000", "SOUNDCLASS", ""), "\xC3\xA9");
}

TEST(ShowFileText, ValuesTheProfileFunctionsWouldTrimSurvive) {
    TempDir dir;
    const std::string padded = dir.str(" lead.jpg");
    const std::string quotedSound = dir.str("'s.wav'");
    writeFile(padded, "x");
    writeFile(dir / "b.jpg", "x");
    writeFile(quotedSound, "x");
    CShowProject project;
    project.bindToFile(dir.str("show.ini"));
    project.editSettings([&](ShowSettings& s) { s.title = "  padded  "; });
    project.editSettings([&](ShowSettings& s) { s.cpr = "\"quoted\""; });
    ASSERT_TRUE(project.appendEntry(CShowItem(padded, "", "", 'A', 0, 0)));
    ASSERT_TRUE(project.appendEntry(
        CShowItem(dir.str("b.jpg"), std::string("nul\0inside", 10), quotedSound, 'A', 0, 0)));
    ASSERT_TRUE(project.save("032000"));

    const auto reread = reloaded(dir.str("show.ini"));
    const CShowProject& back = *reread;
    EXPECT_EQ(back.settings().title, "  padded  ");
    EXPECT_EQ(back.settings().cpr, "\"quoted\"");
    ASSERT_EQ(imagesOf(back), (std::vector<std::string>{padded, dir.str("b.jpg")}));
    // The NUL inside the info text comes back as a single space, and the text on both sides of it
    // survives.
    EXPECT_EQ(back.showList().at(1)->info, "nul inside");
    EXPECT_EQ(back.showList().at(1)->sound, quotedSound);
}

TEST(ShowFileText, ListStampIsComputedOverTheBytesWritten) {
    TempDir dir;
    CShowProject project;
    project.bindToFile(dir.str("show.ini"));
    // Here one name cannot be written in Windows-1252, so the save writes the file as UTF-8,
    // unlike the previous test, where single bytes were kept.
    ASSERT_TRUE(project.appendEntry(CShowItem(dir.str("\xC3\xA9.jpg"), "", "", 'A', 0, 0))); // é
    ASSERT_TRUE(project.appendEntry(CShowItem(dir.str("\xE4\xB8\xAD.jpg"), "", "", 'A', 0,
                                              0))); // a character outside Windows-1252
    ASSERT_TRUE(project.save("032000"));
    const std::string file = readFile(dir / "show.ini");
    ASSERT_NE(file.find("IMAGE=\xC3\xA9.jpg"), std::string::npos); // the file is UTF-8
    // The register is fed each name without its folder, upper-cased, in list order; the stamp's
    // first six digits must equal its value, so the stamp follows the bytes the file holds.
    platform::CheckRegister reg(kCheckRegisterSeed);
    reg.feed("\xC3\x89.JPG");
    reg.feed("\xE4\xB8\xAD.JPG");
    const auto stamp = platform::IniDocument::fromBytes(file).readString("FILELIST", "OPTION1", "");
    ASSERT_EQ(stamp.size(), 12u);
    EXPECT_EQ(std::stoul(stamp.substr(0, 6)), reg.value());
}

TEST(ShowFileText, EveryKindOfLineBreakInAnInfoTextBecomesAMarker) {
    TempDir dir;
    CShowProject project;
    project.bindToFile(dir.str("show.ini"));
    ASSERT_TRUE(project.appendEntry(
        CShowItem("/x/a.jpg", "one\ntwo\rthree\r\nfour\n\rfive", "", 'A', 0, 0)));
    ASSERT_TRUE(project.save("032000"));
    const auto doc = platform::IniDocument::fromBytes(readFile(dir / "show.ini"));
    EXPECT_EQ(doc.readString("IMG0000", "INFO", ""), "one<BR>two<BR>three<BR>four<BR><BR>five");
}

} // namespace
