// Reading rules of the INI engine, each as the Windows profile functions behave.
#include "platform/ini/IniDocument.h"

#include <gtest/gtest.h>

using platform::IniDocument;
using platform::parseProfileInt;

namespace {

struct ReadCase {
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    std::optional<std::string> expected; // nullopt: the key is not found (the default comes back)
};

// Lets gtest print a case by its description instead of dumping its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class IniRead : public ::testing::TestWithParam<ReadCase> {};

// Checks both forms of lookup: find gives nullopt when nothing matches, and readString gives the
// default only then, so a found empty value stays empty.
TEST_P(IniRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    const auto doc = IniDocument::fromBytes(c.file);
    EXPECT_EQ(doc.find(c.section, c.key), c.expected) << c.what;
    EXPECT_EQ(doc.readString(c.section, c.key, "DEF"), c.expected.value_or("DEF")) << c.what;
}

// Cases are named by index because their descriptions contain spaces, which gtest does not allow
// in test names. Among the rules: UTF-16 files (given an explicit length because they hold zero
// bytes) and Windows-1252 bytes come back as UTF-8, section and key names match regardless of case
// even beyond ASCII, the first of duplicate sections or keys wins, and one matching pair of quotes
// around a value is removed.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniRead,
    ::testing::Values(
        ReadCase{"plain", "[S]\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"LF only", "[S]\nk=v\n", "S", "k", "v"},
        ReadCase{"CR only", "[S]\rk=v\r", "S", "k", "v"},
        ReadCase{"runs of line ends", "[S]\r\n\r\n\n\rk=v", "S", "k", "v"},
        ReadCase{"no final line end", "[S]\r\nk=v", "S", "k", "v"},
        ReadCase{"blanks around the line", "  [S]  \r\n \t k = v \t\r\n", "S", "k", "v"},
        ReadCase{"blanks inside the value stay", "[S]\r\nk= a  b \r\n", "S", "k", "a  b"},
        ReadCase{"header name trimmed", "[  S  ]\r\nk=v\r\n", "S", "k", "v"},
        // A line without "]" is no header: it is a key line of the section before it.
        ReadCase{"header without closing bracket", "[S\r\nk=v\r\n", "S", "k", std::nullopt},
        ReadCase{"unclosed bracket stays in its section", "[S]\r\n[T\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"unclosed bracket with a value is a key", "[S]\r\n[T=1\r\n", "S", "[T", "1"},
        ReadCase{"header runs to the last bracket", "[SET]TINGS]\r\nk=v\r\n", "SET]TINGS", "k",
                 "v"},
        ReadCase{"UTF-16 little-endian", std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xE9\0", 18),
                 "S", "k", "\xC3\xA9"},
        ReadCase{"UTF-16 big-endian", std::string("\xFE\xFF\0[\0S\0]\0\r\0\n\0k\0=\x4E\x2D", 18),
                 "S", "k", "\xE4\xB8\xAD"},
        ReadCase{"text after the bracket ignored", "[S] trailing\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"comment line", "[S]\r\n;k=v\r\n", "S", "k", std::nullopt},
        ReadCase{"indented comment", "[S]\r\n   ;k=v\r\n", "S", ";k", std::nullopt},
        ReadCase{"semicolon inside a value", "[S]\r\nk=a;b\r\n", "S", "k", "a;b"},
        ReadCase{"split at the first =", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        ReadCase{"section case", "[settings]\r\nk=v\r\n", "SETTINGS", "k", "v"},
        ReadCase{"key case", "[S]\r\nWrap=1\r\n", "S", "WRAP", "1"},
        ReadCase{"Latin-1 case", "[S]\r\n\xE4rger=1\r\n", "S", "\xC3\x84RGER", "1"},
        ReadCase{"first section wins", "[S]\r\nk=1\r\n[s]\r\nk=2\r\nonly=3\r\n", "S", "k", "1"},
        ReadCase{"later duplicate section unreachable", "[S]\r\nk=1\r\n[s]\r\nonly=3\r\n", "S",
                 "only", std::nullopt},
        ReadCase{"first key wins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
        ReadCase{"empty value is empty, not default", "[S]\r\nk=\r\n", "S", "k", ""},
        ReadCase{"key without =", "[S]\r\nk\r\n", "S", "k", std::nullopt},
        ReadCase{"double quotes removed", "[S]\r\nk=\"a b\"\r\n", "S", "k", "a b"},
        ReadCase{"single quotes removed", "[S]\r\nk='a b'\r\n", "S", "k", "a b"},
        ReadCase{"one pair only", "[S]\r\nk=\"\"a\"\"\r\n", "S", "k", "\"a\""},
        ReadCase{"mixed quotes stay", "[S]\r\nk=\"a'\r\n", "S", "k", "\"a'"},
        ReadCase{"a lone quote stays", "[S]\r\nk=\"\r\n", "S", "k", "\""},
        ReadCase{"two quotes give empty", "[S]\r\nk=\"\"\r\n", "S", "k", ""},
        ReadCase{"lines before the first header", "k=v\r\n[S]\r\n", "", "k", std::nullopt},
        ReadCase{"missing section", "[S]\r\nk=v\r\n", "T", "k", std::nullopt},
        ReadCase{"Windows-1252 value", "[S]\r\nk=caf\xE9\r\n", "S", "k", "caf\xC3\xA9"},
        ReadCase{"UTF-8 value", "[S]\r\nk=caf\xC3\xA9\r\n", "S", "k", "caf\xC3\xA9"},
        ReadCase{"UTF-8 byte order mark", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", "v"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(IniInteger, ProfileRule) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // Empty text gives the default, but text with no digits gives 0. One sign is allowed, and the
    // lowercase prefixes 0x, 0o and 0b choose the base. Reading stops at the first character that
    // is not a digit in that base, so "0b12" is 1 and "0X10" is 0. A leading zero alone means
    // decimal, and the result wraps to 32 bits, so 4294967295 is -1.
    const Case cases[] = {
        {"", 77}, // empty value: the default
        {"42", 42},
        {"-1", -1},
        {"+5", 5},
        {"  12", 12},
        {"\x01\x1F"
         "7",
         7}, // control characters up to 0x20 are skipped
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"0x10", 16},
        {"0o17", 15},
        {"0b101", 5}, // number prefixes
        {"-0x10", -16},
        {"0x", 0},
        {"0b12", 1},
        {"0X10", 0},
        {"0xfF", 255},
        {"08", 8},
        {"4294967295", -1}, // wraps to 32 bits
        {"4294967296", 0},
        {"2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseProfileInt(c.text, 77), c.expected) << '"' << c.text << '"';

    // readInt goes through the same value lookup: a missing or empty value gives the default, and
    // the quotes around 15 are removed before parsing.
    const auto doc = IniDocument::fromBytes("[S]\r\nempty=\r\nq=\"15\"\r\n");
    EXPECT_EQ(doc.readInt("S", "missing", 9), 9);
    EXPECT_EQ(doc.readInt("S", "empty", 9), 9);
    EXPECT_EQ(doc.readInt("S", "q", 9), 15);
}

TEST(IniEnumeration, SectionsAndKeysAsSpelled) {
    const auto doc =
        IniDocument::fromBytes("pre=1\r\n[One]\r\na=1\r\n; note\r\nB = 2\r\n[Two]\r\n");
    // Names come back as spelled and in file order; the key before the first header belongs to no
    // listed section.
    EXPECT_EQ(doc.sectionNames(), (std::vector<std::string>{"One", "Two"}));
    // The lookup ignores case, the comment line is skipped, and the blanks around B are trimmed.
    EXPECT_EQ(doc.keyNames("one"), (std::vector<std::string>{"a", "B"}));
    EXPECT_TRUE(doc.hasSection("TWO"));
    // pre is a key that comes before any header, not a section.
    EXPECT_FALSE(doc.hasSection("pre"));
}

} // namespace
