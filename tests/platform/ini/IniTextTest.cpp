// Values written by the INI engine read back as they were, here and under the profile functions.
#include "platform/ini/IniDocument.h"
#include "platform/text/Text.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::IniDocument;

namespace {

// Writes the value under S/k in a fresh document, turns it into bytes, parses those bytes again
// and reads the key back. The "<missing>" default tells a lost key apart from an empty value.
std::string roundTrip(const std::string& value) {
    IniDocument doc;
    doc.writeString("S", "k", value);
    return IniDocument::fromBytes(doc.toBytes()).readString("S", "k", "<missing>");
}

TEST(IniText, ValuesThatReadBackDifferentlyAreWrittenSoTheyDoNot) {
    struct Case {
        const char* what;
        std::string value;
        std::string readBack;
    };
    // Each case pairs a value with what it reads back as. Blanks and quotes at either end survive,
    // so the writer must quote or escape them itself. NUL and other bytes below 0x20 come back as
    // single blanks, while 0x7F is kept. For example, "a\x01b\x1Fc\x7F" reads back as "a b c\x7F".
    const Case cases[] = {
        {"Windows-1252 bytes that are valid UTF-8", "\xC3\x83\xC2\xA9.bmp", "\xC3\x83\xC2\xA9.bmp"},
        {"blanks at both ends", "  padded  ", "  padded  "},
        {"leading blank", " lead.jpg", " lead.jpg"},
        {"trailing tab", "trail.jpg\t", "trail.jpg\t"},
        {"wrapped in double quotes", "\"quoted\"", "\"quoted\""},
        {"wrapped in single quotes", "'q'", "'q'"},
        {"a quote at one end only", "\"half", "\"half"},
        {"NUL inside", std::string("a\0b", 3), "a b"},
        {"other control characters",
         "a\x01"
         "b\x1F"
         "c\x7F",
         "a b c\x7F"},
        {"a control character at the end", "end\x02", "end "},
        {"plain", "plain", "plain"},
    };
    // c.what is streamed into the failure message, so a failing row names its case.
    for (const Case& c : cases)
        EXPECT_EQ(roundTrip(c.value), c.readBack) << c.what;
}

// Only the value with blanks at its ends gets double quotes. The encoding is chosen for the whole
// file each time toBytes runs: Windows-1252 when every value fits, otherwise UTF-8.
TEST(IniText, OnlyWhatNeedsItIsQuotedAndAnsiStaysAnsi) {
    IniDocument doc;
    doc.writeString("S", "a", " x ");
    doc.writeString("S", "b", "caf\xC3\xA9");
    doc.writeString("S", "c", "\xC3\x83\xC2\xA9");
    EXPECT_EQ(doc.toBytes(),
              "[S]\r\na=\" x \"\r\nb=caf\xC3\xA9\r\nc=\xC3\x83\xC2\xA9\r\n"); // UTF-8: "Ã©" would
                                                                              // not survive ANSI
    doc.writeString("S", "c", "x");
    // Overwriting c removes the only value that kept the file in UTF-8. On the next toBytes the
    // whole file drops to one byte per character, so b's "\xC3\xA9" becomes "\xE9".
    EXPECT_EQ(doc.toBytes(), "[S]\r\na=\" x \"\r\nb=caf\xE9\r\nc=x\r\n");
    // encodeFileText hands back the value that does not fit one-byte form unchanged, and shortens
    // the one that fits.
    EXPECT_EQ(platform::encodeFileText("\xC3\x83\xC2\xA9"), "\xC3\x83\xC2\xA9");
    EXPECT_EQ(platform::encodeFileText("caf\xC3\xA9"), "caf\xE9");
}

// "caf\xE9" is not valid UTF-8, so it is stored as raw bytes. It does not force UTF-8 on the file,
// and it is not converted. The UTF-8 name, in contrast, is stored as one byte per character.
TEST(IniText, ANameThatIsNotUtf8NeitherSwitchesTheFileNorChanges) {
    IniDocument doc;
    doc.writeString("S", "raw", "/x/caf\xE9.png");       // a Latin-1 name on disk
    doc.writeString("S", "utf8", "/x/na\xC3\xAFve.png"); // a UTF-8 name
    const std::string bytes = doc.toBytes();
    EXPECT_EQ(bytes,
              "[S]\r\nraw=/x/caf\xE9.png\r\nutf8=/x/na\xEFve.png\r\n"); // Windows-1252 throughout
    const auto back = IniDocument::fromBytes(bytes);
    EXPECT_EQ(back.readString("S", "utf8", ""), "/x/na\xC3\xAFve.png");
    // findStoredBytes returns the bytes in the file without decoding, while readString returns
    // UTF-8.
    EXPECT_EQ(back.findStoredBytes("S", "raw"), "/x/caf\xE9.png"); // the bytes as they stand
    EXPECT_EQ(back.findStoredBytes("S", "utf8"), "/x/na\xEFve.png");

    // With a character outside Windows-1252 the file is UTF-8; the raw name still stays raw.
    doc.writeString("S", "far", "\xE4\xB8\xAD");
    const auto utf8 = IniDocument::fromBytes(doc.toBytes());
    EXPECT_EQ(utf8.findStoredBytes("S", "raw"), "/x/caf\xE9.png");
    EXPECT_EQ(utf8.readString("S", "utf8", ""), "/x/na\xC3\xAFve.png");
    // Once the document is UTF-8, bytesAsWritten returns UTF-8 input as it stands.
    EXPECT_EQ(doc.bytesAsWritten("na\xC3\xAFve"), "na\xC3\xAFve");
}

// Each refused source yields an empty optional and a non-empty error: a FIFO, an endless device,
// and a file of 3ull << 30 = 3221225472 bytes.
TEST(IniFileLimits, OnlyRegularFilesOfASaneSizeAreRead) {
    testing_support::TempDir dir;
    const auto fifo = dir / "x.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Hold both ends open so a blocking read would wait for ever.
    const int holder = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    std::string error;
    EXPECT_FALSE(IniDocument::loadFile(fifo, &error).has_value());
    EXPECT_FALSE(error.empty());
    ::close(holder);

    error.clear();
    // /dev/zero is a character device with no end, so a reader that does not check the file kind
    // would never stop.
    EXPECT_FALSE(IniDocument::loadFile("/dev/zero", &error).has_value());
    EXPECT_FALSE(error.empty());

    const auto huge = dir / "huge.ini";
    testing_support::writeFile(huge, "[S]\r\nk=v\r\n");
    std::filesystem::resize_file(huge, 3ull << 30); // sparse: takes no space
    error.clear();
    EXPECT_FALSE(IniDocument::loadFile(huge, &error).has_value());
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

} // namespace

namespace {

// The input is 12 bytes: the FF FE mark plus "[S]\r\n" as five two-byte units. Adding "k=", the
// UTF-8 "\xC3\xA9" as the single unit E9 00, and CR LF brings it to 22 bytes, still UTF-16LE.
TEST(IniText, AUtf16FileStaysUtf16WhenWritten) {
    const std::string file("\xFF\xFE[\0S\0]\0\r\0\n\0", 12);
    auto doc = IniDocument::fromBytes(file);
    doc.writeString("S", "k", "\xC3\xA9");
    EXPECT_EQ(doc.toBytes(), std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xE9\0\r\0\n\0", 22));
}

} // namespace
