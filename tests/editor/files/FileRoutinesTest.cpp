/*
 * Tests the file helpers that the editor builds on: splitting paths into name, folder and bare
 * name, `blockCopy` with its overwrite question, `copyIntoFolder`, `createFolderIn`, the prefix
 * test for lying inside a project folder, and `checkProjectFile`, which ties these together.
 * `checkProjectFile` takes a path by reference and does one of three things: leaves it, clears it,
 * or replaces it with a copy inside the show folder. To decide, it first asks whether to copy;
 * `blockCopy` may then ask whether to overwrite. Each `ScriptedPrompter` hands out its answers in
 * order and records every question or message in `events()`, so the tests check both what was
 * asked and what ended up on disk.
 */
#include "editor/files/FileRoutines.h"
#include "editor/app/ProjectFileCheck.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using platform::Answer;
using platform::ScriptedPrompter;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// Content whose byte values depend on position, so a dropped, repeated or shifted block would not
// compare equal. For example, i = 1 gives 7, and i = 251 gives 1757 + 1 = 1758, stored as 1758 mod
// 256 = 222. The i / 251 term moves the pattern along once every 251 bytes.
std::string bytesOf(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// Files in the folder other than the named ones: leftovers of a failed copy would show here.
std::vector<std::string> namesIn(const fs::path& folder) {
    // `directory_iterator` gives no particular order, so the names are sorted before they are
    // compared with an expected list.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(FileNameParts, WindowsAndPosixForms) {
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
        const char* bare;
    };
    // Windows and POSIX forms must split the same way. The bare name drops only the last extension
    // ("a.b.jpg" gives "a.b"). A dot in the folder name is not an extension: "my.pics/photo" stays
    // "photo".
    const Case cases[] = {
        {"C:\\Pics\\a.b.jpg", "a.b.jpg", "C:\\Pics", "a.b"},
        {"/home/u/pics/a.b.jpg", "a.b.jpg", "/home/u/pics", "a.b"},
        {"/home/u/pics/README", "README", "/home/u/pics", "README"},
        {"/home/u/my.pics/photo", "photo", "/home/u/my.pics", "photo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::fileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(platform::folderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(platform::bareName(c.path), c.bare) << c.path;
    }
}

class BlockCopyTest : public testing::Test {
protected:
    // Each test gets its own temporary folder; `at` turns a relative name into a full path inside
    // it.
    TempDir dir;
    std::string at(const char* name) const { return dir.str(name); }
};

TEST_F(BlockCopyTest, EveryByteArrivesAndAnEmptyFileCopiesToo) {
    // Sizes run from an empty file and a single byte up to more than 300,000 bytes. On every pass
    // after the first, "dst" already exists, and with a null prompter it is replaced without
    // asking.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4048}, std::size_t{300'001}}) {
        writeFile(dir / "src", bytesOf(size));
        ASSERT_TRUE(blockCopy(at("src"), at("dst"), nullptr)) << size;
        EXPECT_EQ(readFile(dir / "dst"), bytesOf(size)) << size;
    }
}

TEST_F(BlockCopyTest, AsksBeforeReplacingAndKeepsTheTargetOnNo) {
    writeFile(dir / "src", "new");
    writeFile(dir / "dst", "old");
    ScriptedPrompter no({Answer::No});
    // Answering No gives a cancelled result, not a failure, and the old content of the target
    // stays.
    EXPECT_TRUE(blockCopy(at("src"), at("dst"), &no).wasCancelled());
    EXPECT_EQ(readFile(dir / "dst"), "old");
    ASSERT_EQ(no.events().size(), 1u);
    // Exactly one question is asked, and its text names the target, not the source.
    EXPECT_EQ(no.events()[0].text, textWith(kBlockCopyOverwriteQuestion, at("dst")));

    ScriptedPrompter yes({Answer::Yes});
    EXPECT_TRUE(blockCopy(at("src"), at("dst"), &yes));
    EXPECT_EQ(readFile(dir / "dst"), "new");

    ScriptedPrompter unused;
    writeFile(dir / "fresh-src", "x");
    // The prompter has no answers scripted; any question here would show up as an event.
    EXPECT_TRUE(blockCopy(at("fresh-src"), at("fresh"), &unused)); // nothing to ask
    EXPECT_EQ(unused.events().size(), 0u);
}

TEST_F(BlockCopyTest, OverwriteQuestionInBothBuildLanguages) {
    // 'E' and 'G' pick the language. The expected texts are exact, including the space before "!"
    // and "?".
    EXPECT_EQ(overwriteQuestion("/a/b.jpg", 'E'),
              "File: \"/a/b.jpg\" already exist !\nOverwrite file ?");
    EXPECT_EQ(overwriteQuestion("C:\\a\\b.jpg", 'G'),
              "Die Datei: \"C:\\a\\b.jpg\" existiert bereits !\nDatei überschreiben ?");
}

TEST_F(BlockCopyTest, AFailedCopyLeavesTheTargetAsItWas) {
    fs::create_directories(dir / "work");
    writeFile(dir / "work/dst", "old target");
    // A source that cannot be opened fails, with a message naming the source and then the target.
    const platform::Result missing = blockCopy(at("missing"), at("work/dst"), nullptr);
    EXPECT_TRUE(missing.failed());
    EXPECT_EQ(missing.message(), textWith(kFileCannotBeCopied, {at("missing"), at("work/dst")}));
    // A folder opens but fails at the first read: a copy that breaks off part-way.
    fs::create_directories(dir / "a-folder");
    EXPECT_FALSE(blockCopy(at("a-folder"), at("work/dst"), nullptr));
    // The target keeps its old content even though the copy started and broke off.
    EXPECT_EQ(readFile(dir / "work/dst"), "old target");
    EXPECT_EQ(namesIn(dir / "work"), std::vector<std::string>{"dst"}); // no temporary left behind

    writeFile(dir / "src", "x");
    // A target whose folder does not exist also fails.
    EXPECT_FALSE(blockCopy(at("src"), at("no-such-folder/dst"), nullptr));
}

TEST_F(BlockCopyTest, ReplacingKeepsTheTargetsPermissions) {
    writeFile(dir / "src", "new");
    writeFile(dir / "dst", "old");
    // The target is set to owner read/write plus group read before it is replaced. Masking with
    // `perms::all` after the copy shows the replacement took the target's mode, not the mode the
    // source was written with.
    fs::permissions(dir / "dst",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(blockCopy(at("src"), at("dst"), nullptr));
    EXPECT_EQ(fs::status(dir / "dst").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(BlockCopyTest, CopyIntoFolderKeepsTheName) {
    writeFile(dir / "from/a.jpg", "image");
    fs::create_directories(dir / "to");
    writeFile(dir / "to/b.jpg", "old");
    // The arguments are the file name, the source folder and the target folder. to/a.jpg does not
    // exist yet, so nothing is asked.
    EXPECT_TRUE(copyIntoFolder("a.jpg", at("from"), at("to")));
    EXPECT_EQ(readFile(dir / "to/a.jpg"), "image");
    // from/b.jpg does not exist. The call fails even though to/b.jpg exists, and to/b.jpg keeps
    // "old".
    EXPECT_FALSE(copyIntoFolder("b.jpg", at("from"), at("to"))); // the source must exist
    EXPECT_EQ(readFile(dir / "to/b.jpg"), "old");
}

TEST_F(BlockCopyTest, CreateFolderReportsWhatCannotBeCreated) {
    ScriptedPrompter prompter;
    // A trailing separator on the parent still gives dir/Trip as the new folder's path, and
    // creating it reports nothing.
    EXPECT_EQ(createFolderIn(at("") + "/", "Trip", &prompter), at("Trip"));
    EXPECT_TRUE(fs::is_directory(dir / "Trip"));
    EXPECT_EQ(prompter.events().size(), 0u);

    // Four refusals: "Trip" now exists, an empty name, a name with a separator, and "..". Each one
    // adds one message, which makes the four events asserted next.
    for (const char* name : {"Trip", "", "a/b", ".."}) {
        EXPECT_FALSE(createFolderIn(at(""), name, &prompter).has_value()) << name;
    }
    ASSERT_EQ(prompter.events().size(), 4u);
    // The first refusal names the full path of the folder that could not be made.
    EXPECT_EQ(prompter.events()[0].text, textWith(kFolderCannotBeCreated, at("Trip")));
    // With a null prompter, a missing parent yields no value and there is nobody to tell.
    EXPECT_FALSE(createFolderIn(at("missing"), "x", nullptr).has_value());
}

TEST(ProjectFolder, InsideMeansBelowTheFolderAndItsSeparator) {
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    // Windows paths compare without regard to case; POSIX paths compare exactly. The folder itself
    // is not inside it. A trailing separator on the folder makes no difference. An empty folder or
    // "/" contains every path.
    const Case cases[] = {
        {"C:\\SHOW\\a.jpg", "C:\\SHOW", true},
        {"c:\\show\\sub\\a.jpg", "C:\\Show", true},
        {"C:\\SHOWS\\a.jpg", "C:\\SHOW", false}, // a sibling that merely starts alike
        {"C:\\SHOW", "C:\\SHOW", false},
        {"C:\\SHOW\\a.jpg", "C:\\SHOW\\", true},
        {"/home/u/show/a.jpg", "/home/u/show", true},
        {"/home/u/Show/a.jpg", "/home/u/show",
         false}, // two folders on a case-sensitive file system
        {"/home/u/shows/a.jpg", "/home/u/show", false},
        {"/home/u/show/a.jpg", "/home/u/show/", true},
        {"/anything/a.jpg", "", true},
        {"/anything/a.jpg", "/", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isInsideProjectFolder(c.path, c.folder), c.inside)
            << c.path << " in " << c.folder;
}

class ProjectFileCheckTest : public testing::Test {
protected:
    TempDir dir;
    std::string show() const { return dir.str("show"); }
    // Three places: a file inside show/, one in shows/ (whose name starts with "show" but is a
    // sibling), and one in a folder that is plainly elsewhere.
    void SetUp() override {
        writeFile(dir / "show/inside.jpg", "inside");
        writeFile(dir / "shows/sibling.jpg", "sibling");
        writeFile(dir / "elsewhere/photo.jpg", "photo");
    }
};

TEST_F(ProjectFileCheckTest, EmptyAndInsidePathsStayAsTheyAre) {
    ScriptedPrompter prompter;
    std::string path;
    // An empty path stays empty. An empty show folder at 417 accepts any path. None of these cases
    // asks or reports anything.
    checkProjectFile(show(), path, prompter);
    EXPECT_EQ(path, "");
    path = dir.str("show/inside.jpg");
    checkProjectFile(show(), path, prompter);
    EXPECT_EQ(path, dir.str("show/inside.jpg"));
    path = dir.str("elsewhere/photo.jpg");
    checkProjectFile("", path, prompter); // no show folder yet
    EXPECT_EQ(path, dir.str("elsewhere/photo.jpg"));
    EXPECT_EQ(prompter.events().size(), 0u);
}

TEST_F(ProjectFileCheckTest, AMissingFileIsReportedAndDropped) {
    ScriptedPrompter prompter;
    std::string path = dir.str("show/gone.jpg");
    // A missing file inside the show is reported once, and the path is cleared so it is not used.
    checkProjectFile(show(), path, prompter);
    EXPECT_EQ(path, "");
    ASSERT_EQ(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, textWith(kFileDoesNotExist, dir.str("show/gone.jpg")));
}

TEST_F(ProjectFileCheckTest, AFileFromElsewhereIsCopiedInOrDropped) {
    ScriptedPrompter no({Answer::No});
    std::string path = dir.str("elsewhere/photo.jpg");
    // No to copying clears the path. Yes copies the file into the show folder under its own name
    // and rewrites the path to point at the copy.
    checkProjectFile(show(), path, no);
    EXPECT_EQ(path, "");
    ASSERT_EQ(no.events().size(), 1u);
    EXPECT_EQ(no.events()[0].text,
              textWith(kImageNotInProjectFolder, dir.str("elsewhere/photo.jpg")));

    ScriptedPrompter yes({Answer::Yes});
    path = dir.str("elsewhere/photo.jpg");
    checkProjectFile(show(), path, yes);
    EXPECT_EQ(path, dir.str("show/photo.jpg"));
    EXPECT_EQ(readFile(dir / "show/photo.jpg"), "photo");
}

TEST_F(ProjectFileCheckTest, ASiblingFolderWithTheSamePrefixIsOutside) {
    ScriptedPrompter yes({Answer::Yes});
    std::string path = dir.str("shows/sibling.jpg");
    // shows/ is outside show/ despite the shared prefix, so this goes through the same copy
    // question as a far-off folder.
    checkProjectFile(show(), path, yes);
    EXPECT_EQ(path, dir.str("show/sibling.jpg"));
    EXPECT_EQ(readFile(dir / "show/sibling.jpg"), "sibling");
}

TEST_F(ProjectFileCheckTest, DecliningToOverwriteUsesTheFileAlreadyThere) {
    writeFile(dir / "show/photo.jpg", "the show's own");
    ScriptedPrompter prompter({Answer::Yes, Answer::No});
    std::string path = dir.str("elsewhere/photo.jpg");
    // Yes to copying, then No to blockCopy's overwrite question. The path then points at the file
    // already in the show folder, and that file is untouched.
    checkProjectFile(show(), path, prompter);
    EXPECT_EQ(path, dir.str("show/photo.jpg"));
    EXPECT_EQ(readFile(dir / "show/photo.jpg"), "the show's own");
    ASSERT_EQ(prompter.events().size(), 2u);
    EXPECT_EQ(prompter.events()[1].text,
              textWith(kBlockCopyOverwriteQuestion, dir.str("show/photo.jpg")));
}

TEST_F(ProjectFileCheckTest, ACopyThatFailsDropsThePathWithAMessage) {
    ScriptedPrompter yes({Answer::Yes});
    std::string path = dir.str("elsewhere/photo.jpg");
    // The show folder does not exist, so the copy fails after Yes. The path is cleared, and the
    // second event is a message, not a question.
    checkProjectFile(dir.str("no-such-show"), path, yes);
    EXPECT_EQ(path, "");
    ASSERT_EQ(yes.events().size(), 2u);
    EXPECT_EQ(yes.events()[1].kind, ScriptedPrompter::Kind::Message);
}
