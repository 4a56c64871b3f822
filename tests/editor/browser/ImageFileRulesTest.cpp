/*
 * Checks the rules behind the browser's file commands without touching any file: how a rename or a
 * prefix forms the new name, which names count as plain, how the delete question is worded, how a
 * recycle folder picks a free name and is checked, and when each file command is enabled. The
 * names and folders are plain strings, and the checks on the file system are stood in for by
 * lambdas. The texts are compared with the strings table's entries.
 */
#include "editor/browser/ImageFileRules.h"
#include "editor/doc/CommandTable.h"
#include "editor/res/Strings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quillet {
namespace {

TEST(ImageFileRules, RenameKeepsTheFolderAndTheExtension) {
    struct Case {
        const char* path;
        const char* bare;
        std::optional<std::string> renamed;
    };
    const Case cases[] = {
        {"/pics/IMG_1.JPG", "Beach", "/pics/Beach.JPG"},
        {"/pics/a.b.jpg", "c", "/pics/c.jpg"},
        {"/pics/noext", "other", "/pics/other"},
        {"/pics/IMG_1.JPG", "IMG_1", std::nullopt}, // unchanged: nothing to do
    };
    for (const Case& c : cases)
        EXPECT_EQ(renamedPath(c.path, c.bare), c.renamed) << c.path << " -> " << c.bare;

    // The empty name, the dot names, and both kinds of path separator are rejected.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    // Built with its length so that the embedded null byte is kept; a name containing it is
    // rejected.
    EXPECT_FALSE(isPlainFileName(std::string("a\0b", 3)));
    // A leading dot, spaces and letters outside ASCII are all accepted.
    for (const char* good : {"Beach.JPG", ".hidden", "a b", "Mär.jpg"})
        EXPECT_TRUE(isPlainFileName(good)) << good;
}

TEST(ImageFileRules, PrefixNames) {
    EXPECT_EQ(currentPrefix("/pics/Paris_001.jpg"), "Paris");
    EXPECT_EQ(currentPrefix("/pics/Holiday.jpg"), "Holiday")
        << "no underscore: the whole bare name";
    // The prefix ends at the first underscore, so "a_b_c" gives "a".
    EXPECT_EQ(currentPrefix("/pics/a_b_c.jpg"), "a");
    struct Case {
        const char* name;
        const char* current;
        bool replace;
        const char* prefix;
        const char* result;
    };
    const Case cases[] = {
        {"Paris_001.jpg", "Paris", true, "Rome", "Rome_001.jpg"},
        {"Paris_001.jpg", "Paris", false, "Rome", "Rome_Paris_001.jpg"},
        {"PARIS_002.jpg", "Paris", true, "Rome", "Rome_002.jpg"}, // compared in upper case
        {"Lyon_003.jpg", "Paris", true, "Rome", "Rome_Lyon_003.jpg"},
        {"Paris_004.jpg", "Paris", true, "", "004.jpg"}, // the prefix only goes
        {"Paris.jpg", "Paris", true, "Rome", "Rome_.jpg"},
        {"x.jpg", "Paris", false, "", "x.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prefixedName(c.name, c.current, c.replace, c.prefix), c.result) << c.name;
}

TEST(ImageFileRules, TheDeleteQuestionListsUpTo25Files) {
    std::vector<std::string> paths;
    for (int i = 0; i < 25; ++i)
        paths.push_back("/pics/" + std::to_string(i) + ".jpg");
    const std::string listed = deleteQuestion(paths);
    std::string expected(text(kDeleteFilesQuestionStart));
    for (const std::string& path : paths)
        expected += path + "     \n";
    expected += text(kDeleteFilesQuestionEnd);
    EXPECT_EQ(listed, expected);
    // At the 26th path the list gives way to a question that names no file.
    paths.push_back("/pics/25.jpg");
    EXPECT_EQ(deleteQuestion(paths), text(kDeleteAllSelectedQuestion));
}

TEST(ImageFileRules, TheRecycleFolderNeverReplacesAnEarlierDeletedFile) {
    std::set<std::string> taken{"a.jpg", "a (2).jpg", "b", ".hidden"};
    const auto isTaken = [&](const std::string& name) { return taken.contains(name); };
    EXPECT_EQ(freeNameFor("new.jpg", isTaken), "new.jpg");
    // Both "a.jpg" and "a (2).jpg" are taken, so the count goes on to 3, inserted before the
    // extension.
    EXPECT_EQ(freeNameFor("a.jpg", isTaken), "a (3).jpg");
    // A name without an extension gets its number at the end.
    EXPECT_EQ(freeNameFor("b", isTaken), "b (2)");
    // A leading dot does not start an extension, so the number follows the whole name.
    EXPECT_EQ(freeNameFor(".hidden", isTaken), ".hidden (2)");

    // Only this one folder is reported writable, so any longer path other than it fails the
    // writability check.
    const auto writable = [](const std::string& folder) { return folder == "/home/ann/bin"; };
    // Paths of three characters, like these two, are too short.
    EXPECT_EQ(checkRecycleFolder("C:\\", writable), RecycleFolderCheck::TooShort);
    EXPECT_EQ(checkRecycleFolder("/tm", writable), RecycleFolderCheck::TooShort);
    EXPECT_EQ(checkRecycleFolder("/home/ann/nope", writable), RecycleFolderCheck::NotWritable);
    EXPECT_EQ(checkRecycleFolder("/home/ann/bin", writable), RecycleFolderCheck::Accepted);
}

// The browser's file commands: enabled in browser mode once registered, by their selection rule.
TEST(ImageFileRules, TheFileCommandsAreEnabledByTheirSelection) {
    using enum CommandId;
    struct Case {
        CommandId id;
        // A command is enabled exactly for the counts listed here, and disabled for the other
        // counts from 0 to 3.
        std::vector<int> enabledFor; // selection counts 0..3 that enable it
    };
    const Case cases[] = {
        {EditImage, {1}},           {RenameImage, {1}},        {UpdateImage, {1}},
        {ImageInformation, {1}},    {CopyImage, {1, 2, 3}},    {MoveImage, {1, 2, 3}},
        {DeleteImage, {1, 2, 3}},   {PrefixImages, {1, 2, 3}}, {GraphicEditor, {0, 1, 2, 3}},
        {RecycleBin, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        CommandState state;
        // Only this command's work is registered, so nothing else can affect the result.
        state.handled = {c.id};
        for (int count = 0; count <= 3; ++count) {
            state.selectionCount = count;
            const bool expected =
                std::find(c.enabledFor.begin(), c.enabledFor.end(), count) != c.enabledFor.end();
            EXPECT_EQ(isEnabled(c.id, state), expected)
                << static_cast<int>(c.id) << " with " << count << " selected";
        }
        state.handled.clear();
        state.selectionCount = 1;
        // With its work unregistered, even a selection of one leaves the command disabled.
        EXPECT_FALSE(isEnabled(c.id, state)) << "unregistered " << static_cast<int>(c.id);
    }
}

// The English texts say what they mean; the German column keeps its words.
TEST(ImageFileRules, TheDialogTextsAreSpelledRight) {
    // Only the English column is compared.
    EXPECT_EQ(textIn(kImageInfoCaption, 'E'), "Image File Information");
    EXPECT_EQ(textIn(kPrefixReplace, 'E'), "Replace current prefix");
    EXPECT_EQ(textIn(kPrefixIntro, 'E'), "Assign a prefix name to all selected image files");
}

} // namespace
} // namespace quillet
