// Writing rules of the INI engine: only the line concerned changes, everything else stays
// byte for byte.
#include "platform/file/AtomicFile.h"
#include "platform/ini/IniDocument.h"

#include "tests/support/TestFiles.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using platform::IniDocument;

namespace {

// One row of the table: a document before, one write (or a delete when value is nullopt), and the
// exact bytes expected after.
struct WriteCase {
    const char* what;
    std::string before;
    std::string section;
    std::string key;
    std::optional<std::string> value; // nullopt deletes the key
    std::string after;
};

// GoogleTest calls this to print a parameter, so a failure shows the row's description instead of
// a byte dump of the struct.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.what;
}

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

// The whole serialized document is compared, so a change to any line other than the one written
// makes the row fail.
TEST_P(IniWrite, ChangesOnlyWhatItMust) {
    const WriteCase& c = GetParam();
    auto doc = IniDocument::fromBytes(c.before);
    if (c.value)
        doc.writeString(c.section, c.key, *c.value);
    else
        doc.deleteKey(c.section, c.key);
    EXPECT_EQ(doc.toBytes(), c.after) << c.what;
}

// The rows show these rules. Section and key names match without regard to case, so "SEC"/"WRAP"
// finds "[Sec]" and "  Wrap = 0 ". The stored key spelling is kept, but the line is rewritten as
// "Wrap=1". The first of two matching sections gets the write. A new key goes after the section's
// last key line, ahead of trailing comments and blank lines. Lines ending in LF alone stay that
// way. Each CR and LF in a value turns into a blank, so "a\r\nINJECTED=1" cannot start a line of
// its own. Rows are named by index because the descriptions contain blanks.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniWrite,
    ::testing::Values(WriteCase{"new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
                      WriteCase{"new section goes to the end", "[A]\r\na=1\r\n", "B", "b", "2",
                                "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
                      WriteCase{"no final line end gets CR LF first", "[A]\r\na=1", "A", "b", "2",
                                "[A]\r\na=1\r\nb=2\r\n"},
                      WriteCase{"no final line end, new section", "; first", "S", "k", "v",
                                "; first\r\n[S]\r\nk=v\r\n"},
                      WriteCase{"new key after the last key line",
                                "[A]\r\na=1\r\n; tail\r\n\r\n[B]\r\n", "A", "b", "2",
                                "[A]\r\na=1\r\nb=2\r\n; tail\r\n\r\n[B]\r\n"},
                      WriteCase{"new key in a section without keys", "[A]\r\n; c\r\n[B]\r\n", "a",
                                "k", "v", "[A]\r\nk=v\r\n; c\r\n[B]\r\n"},
                      WriteCase{"existing key keeps its spelling", "[Sec]\r\n  Wrap = 0 \r\n",
                                "SEC", "WRAP", "1", "[Sec]\r\nWrap=1\r\n"},
                      WriteCase{"first matching section gets the write",
                                "[A]\r\nx=1\r\n[a]\r\nk=1\r\n", "A", "k", "2",
                                "[A]\r\nx=1\r\nk=2\r\n[a]\r\nk=1\r\n"},
                      WriteCase{"other lines byte for byte", "junk\n[A]   \n;c\n k=1\n\n\nz = 9 \n",
                                "A", "k", "2", "junk\n[A]   \n;c\nk=2\n\n\nz = 9 \n"},
                      WriteCase{"CR and LF in a value become blanks", "", "S", "k",
                                "a\r\nINJECTED=1", "[S]\r\nk=a  INJECTED=1\r\n"},
                      WriteCase{"delete a key", "[A]\r\na=1\r\nb=2\r\n", "A", "A", std::nullopt,
                                "[A]\r\nb=2\r\n"},
                      WriteCase{"delete a missing key", "[A]\r\na=1\r\n", "A", "zz", std::nullopt,
                                "[A]\r\na=1\r\n"},
                      WriteCase{"Windows-1252 when it fits", "", "S", "k",
                                "caf\xC3\xA9 \xE2\x82\xAC", "[S]\r\nk=caf\xE9 \x80\r\n"},
                      WriteCase{"UTF-8 when it does not fit", "[S]\r\na=caf\xE9\r\n", "S", "k",
                                "\xE4\xB8\xAD", "[S]\r\na=caf\xC3\xA9\r\nk=\xE4\xB8\xAD\r\n"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Every section matching "A" without regard to case is removed, both [A] and [a], with its comment
// lines. A second call finds nothing and returns false. Writing to A afterwards creates a new
// section at the end.
TEST(IniWrite, DeleteSectionRemovesAllItsLines) {
    auto doc = IniDocument::fromBytes("[A]\r\na=1\r\n; about A\r\n[B]\r\nb=2\r\n[a]\r\nx=1\r\n");
    EXPECT_TRUE(doc.deleteSection("A"));
    EXPECT_EQ(doc.toBytes(), "[B]\r\nb=2\r\n");
    EXPECT_FALSE(doc.deleteSection("A"));
    doc.writeString("A", "n", "1");
    EXPECT_EQ(doc.toBytes(), "[B]\r\nb=2\r\n[A]\r\nn=1\r\n");
}

// An empty string is stored as a present key, so find returns an empty value rather than nothing.
TEST(IniWrite, ValuesReadBackAsWritten) {
    auto doc = IniDocument::fromBytes("");
    doc.writeInt("S", "neg", -42);
    doc.writeString("S", "empty", "");
    doc.writeString("S", "text", "Summer \xC3\xA0 la plage");
    const auto again = IniDocument::fromBytes(doc.toBytes());
    EXPECT_EQ(again.readInt("S", "neg", 0), -42);
    // find returns the stored text, and a present empty key compares equal to "".
    EXPECT_EQ(again.find("S", "empty"), "");
    EXPECT_EQ(again.readString("S", "text", ""), "Summer \xC3\xA0 la plage");
}

// Saving keeps the file's mode, owner read/write plus group read. Loading a file that does not
// exist yields an empty document rather than a failure.
TEST(IniFile, SavesAtomicallyAndKeepsPermissions) {
    testing_support::TempDir dir;
    const auto path = dir / "show.ini";
    testing_support::writeFile(path, "[S]\r\nk=1\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    auto doc = IniDocument::loadFile(path);
    ASSERT_TRUE(doc);
    doc->writeInt("S", "k", 2);
    ASSERT_TRUE(doc->saveFile(path));
    EXPECT_EQ(testing_support::readFile(path), "[S]\r\nk=2\r\n");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              3); // + .config, .local-share

    const auto missing = IniDocument::loadFile(dir / "none.ini");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->sectionNames().empty());
}

// A 4096-byte value cannot be written under a 100-byte file size limit. The save must fail, name
// the file in its error, leave the old contents in place and leave no temporary file behind.
TEST(IniFile, FailedSaveLeavesTheOldFile) {
    testing_support::TempDir dir;
    const auto path = dir / "a.ini";
    testing_support::writeFile(path, "[S]\r\nk=1\r\n");
    auto doc = IniDocument::loadFile(path);
    doc->writeString("S", "k", std::string(4096, 'x'));

    // A file size limit makes the write fail part-way, even for root.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, going past the limit makes the write return an error instead of ending
    // the process with the signal.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    const bool saved = doc->saveFile(path, &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("a.ini"), std::string::npos);
    EXPECT_EQ(testing_support::readFile(path), "[S]\r\nk=1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              3); // no temporary left
}

// Runs the action with the file size limited, so that a write fails part-way even for root.
template <typename Action> auto withFileSizeLimit(rlim_t limit, Action action) {
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The action runs while the limit is active. Its result is kept so it can be returned after
    // the limit and handler are restored.
    const auto result = action();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

// Copying 200000 bytes under a 100000-byte limit fails. The target keeps its old contents, and the
// folder still holds only its 4 entries: big, target and the two set up with the directory.
TEST(CopyFileAtomically, AnInterruptedCopyLeavesTheTargetAsItWas) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "big", std::string(200000, 'b'));
    testing_support::writeFile(dir / "target", "the earlier file");
    std::string error;
    EXPECT_FALSE(withFileSizeLimit(
        100000, [&] { return platform::copyFileAtomically(dir / "big", dir / "target", &error); }));
    EXPECT_NE(error.find("target"), std::string::npos) << error;
    EXPECT_EQ(testing_support::readFile(dir / "target"), "the earlier file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              4); // no temporary left

    // A complete copy replaces it; a new file takes the source's permissions (a program stays one).
    std::filesystem::permissions(dir / "big", std::filesystem::perms::owner_all);
    // "program" does not exist yet, so it is created with the source's owner_all mode.
    ASSERT_TRUE(platform::copyFileAtomically(dir / "big", dir / "program"));
    EXPECT_EQ(testing_support::readFile(dir / "program"), std::string(200000, 'b'));
    EXPECT_EQ(std::filesystem::status(dir / "program").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // Without the limit the copy completes and replaces the existing target.
    ASSERT_TRUE(platform::copyFileAtomically(dir / "big", dir / "target"));
    EXPECT_EQ(testing_support::readFile(dir / "target"), std::string(200000, 'b'));

    std::filesystem::create_directory(dir / "folder");
    // A folder or a missing file as the source makes the copy fail.
    EXPECT_FALSE(platform::copyFileAtomically(dir / "folder", dir / "target"));
    EXPECT_FALSE(platform::copyFileAtomically(dir / "missing", dir / "target"));
}

} // namespace
