// The font check under a private fontconfig configuration that knows only three fixture faces:
// a TrueType face, a CFF face, and a TrueType face whose embedding flags forbid embedding (a
// copy of a Debian font with its OS/2 fsType patched).
#include "platform/font/FontCheck.h"

#include "tests/support/PrivateFontConfig.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// The three installed fonts the fixture copies from. SetUp skips every test of the fixture when
// any one of them is absent, rather than failing it.
const fs::path kTrueTypeFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const fs::path kRestrictableFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const fs::path kCffFont = "/usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf";

// Reads count bytes starting at offset at as one big-endian unsigned number, as sfnt headers store
// them; for example, bytes 0x01 0x02 give 258. at + count must lie within bytes.
unsigned readBig(const std::string& bytes, std::size_t at, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The font with fsType (offset 8 of the OS/2 table) set to "restricted licence embedding".
std::string withRestrictedEmbedding(std::string font) {
    // The table count is the 16-bit field at offset 4 of the sfnt header. The table directory
    // follows the 12-byte header.
    const unsigned tables = readBig(font, 4, 2);
    for (unsigned i = 0; i < tables; ++i) {
        // Each directory record is 16 bytes: the tag, a checksum, the table offset at byte 8 and
        // the length. Record i therefore starts at 12 + 16 * i, so the third record (i = 2) starts
        // at 44.
        const std::size_t record = 12 + 16 * i;
        if (font.compare(record, 4, "OS/2") != 0) continue;
        // The OS/2 table's offset from the start of the file.
        const std::size_t table = readBig(font, record + 8, 4);
        // fsType is big-endian, so writing 0x00 then 0x02 leaves only the restricted-licence bit
        // set. The family name is untouched, so the copy still reports itself as DejaVu Sans Mono.
        font[table + 8] = 0;
        font[table + 9] = 2;
        return font;
    }
    // Reached only when no directory record carries the OS/2 tag. The test is marked failed, but
    // the font is returned unchanged so SetUp can go on.
    ADD_FAILURE() << "no OS/2 table";
    return font;
}

class FontCheck : public ::testing::Test {
protected:
    // The fonts are copied and fonts.conf is written before FONTCONFIG_FILE is switched.
    // Fontconfig then sees only the private fonts folder and keeps its cache in the private
    // folder.
    void SetUp() override {
        for (const fs::path& font : {kTrueTypeFont, kRestrictableFont, kCffFont})
            if (!fs::exists(font))
                GTEST_SKIP() << font << " is missing (fonts-dejavu-core, fonts-urw-base35)";
        fs::create_directories(dir_ / "fonts");
        fs::copy_file(kTrueTypeFont, dir_ / "fonts/DejaVuSans.ttf");
        fs::copy_file(kCffFont, dir_ / "fonts/StandardSymbolsPS.otf");
        writeFile(dir_ / "fonts/Restricted.ttf",
                  withRestrictedEmbedding(readFile(kRestrictableFont)));
        writeFile(dir_ / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" +
                                           dir_.str("fonts") + "</dir>\n<cachedir>" +
                                           dir_.str("cache") + "</cachedir>\n</fontconfig>\n");
        // The previous value is saved before it is overwritten. saved_ stays empty when the
        // variable was unset, and TearDown then unsets it instead of setting it to an empty
        // string.
        if (const char* old = std::getenv("FONTCONFIG_FILE")) saved_ = old;
        setenv("FONTCONFIG_FILE", dir_.str("fonts.conf").c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            setenv("FONTCONFIG_FILE", saved_->c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }

    // Holds the private fonts, cache and configuration. `/` joins paths inside it, and str gives
    // such a path as a string.
    TempDir dir_;
    std::optional<std::string> saved_;
};

TEST_F(FontCheck, TellsTrueTypeCffRestrictedAndSubstitutedFacesApart) {
    struct Case {
        const char* family;
        bool available;
        bool trueType;
        bool restricted;
    };
    const Case cases[] = {
        {"DejaVu Sans", true, true, false},
        {"dejavu sans", true, true, false}, // families compare without regard to case
        {"Standard Symbols PS", true, false, false},
        {"DejaVu Sans Mono", true, true, true},
        {"Arial", false, true, false}, // fontconfig offers another face in its place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        const platform::FontFaceCheck face = platform::checkFontFace(c.family);
        EXPECT_EQ(face.available, c.available);
        // For a missing family, trueType and restricted are not checked. The only requirement is
        // that the face fontconfig matched bears another family name.
        if (c.available) {
            EXPECT_EQ(face.trueType, c.trueType);
            EXPECT_EQ(face.embeddingRestricted, c.restricted);
        } else {
            EXPECT_NE(face.matchedFamily, c.family);
        }
    }
}

// The expected file is a 64-byte header holding the NUL-padded family name, followed by the font
// file verbatim. For "DejaVu Sans", bytes 0 to 10 are the name, byte 11 is a NUL and bytes 12 to
// 63 are zeros.
TEST_F(FontCheck, WritesTheInfoFontFileOnlyForTheRequestedFamily) {
    fs::create_directories(dir_ / "show");
    ASSERT_TRUE(platform::writeInfoFontFile("DejaVu Sans", dir_.str("show")));
    const std::string written = readFile(dir_ / "show/DejaVu_Sans.NFNT");
    const std::string font = readFile(kTrueTypeFont);
    ASSERT_EQ(written.size(), 64 + font.size());
    EXPECT_EQ(written.substr(0, 12), std::string("DejaVu Sans\0", 12));
    EXPECT_EQ(written.substr(12, 52), std::string(52, '\0'));
    EXPECT_EQ(written.substr(64), font);

    // A family that is only substituted writes no file and returns false.
    EXPECT_FALSE(platform::writeInfoFontFile("Arial", dir_.str("show")));
    EXPECT_FALSE(fs::exists(dir_ / "show/Arial.NFNT"));
}

// The file name replaces spaces with underscores. A name longer than 63 characters is cut to 63,
// so byte 63 is always the terminating NUL: 80 x characters give 63 x characters, then '\0', then
// the data.
TEST(InfoFontFile, NameAndHeaderKeepTheFaceName) {
    EXPECT_EQ(platform::infoFontFileName("Comic Sans MS"), "Comic_Sans_MS.NFNT");
    const std::string longName(80, 'x');
    const std::string bytes = platform::infoFontFileBytes(longName, "DATA");
    EXPECT_EQ(bytes.substr(0, 63), std::string(63, 'x'));
    EXPECT_EQ(bytes[63], '\0');
    EXPECT_EQ(bytes.substr(64), "DATA");
}

} // namespace

namespace {

// Surrounding spaces are trimmed, and a trailing bracketed suffix is dropped only when a name
// precedes it.
TEST(FontFamilyNames, TheFoundrySuffixIsNotPartOfTheFamily) {
    const std::pair<const char*, const char*> cases[] = {
        {"Nimbus Sans [urw]", "Nimbus Sans"},
        {"Nimbus Sans [UKWN]", "Nimbus Sans"},
        {" DejaVu Sans ", "DejaVu Sans"},
        {"Arial", "Arial"},
        {"[urw]", "[urw]"},               // nothing before it: a name of its own
        {"Odd [x] Name", "Odd [x] Name"}, // brackets inside the name stay
        {"", ""},
    };
    for (const auto& [listed, plain] : cases)
        EXPECT_EQ(platform::plainFamilyName(listed), plain) << listed;
}

TEST(FontFamilyNames, AMissingWindowsFamilyShowsAsItsMetricCompatibleSubstitute) {
    testing_support::PrivateFontConfig fonts({testing_support::kLiberationSans,
                                              testing_support::kDejaVuSans,
                                              testing_support::kNimbusSansCff},
                                             true);
    if (!fonts.ready()) GTEST_SKIP() << fonts.missing() << " is missing";
    // A missing family is shown as its metric-compatible installed substitute.
    EXPECT_EQ(platform::shownFamilyFor("Arial"), "Liberation Sans");
    EXPECT_EQ(platform::shownFamilyFor("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(platform::shownFamilyFor("Nimbus Sans [urw]"), "Nimbus Sans");
    // The decorated name is the family itself: a CFF face, not a missing one.
    const platform::FontFaceCheck nimbus = platform::checkFontFace("Nimbus Sans [urw]");
    EXPECT_TRUE(nimbus.available);
    EXPECT_FALSE(nimbus.trueType);
    // Showing Arial as Liberation Sans does not make Arial itself count as available.
    EXPECT_FALSE(platform::checkFontFace("Arial").available);
}

} // namespace
