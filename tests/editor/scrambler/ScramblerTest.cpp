/*
 * Exercises the image scrambler end to end on real files in a temporary folder: the text checksum
 * and key-check text, the transform key built from a key source and a password, the 64-byte header
 * written ahead of the payload, and single-file and folder runs in both directions. Each fixture
 * test gets a fresh TempDir and a CScrambler built from the default secrets, and keeps its files
 * in a pics subfolder through put and at. A scramble writes a new file beside the original under a
 * free name, and a descramble writes back into the same folder. Most tests therefore scramble
 * first, then remove or rename the originals before restoring. The later tests check folder runs:
 * progress order, cancelling, a process killed mid-run through fork, and write failures, all
 * judged by which names are visible afterwards.
 */
#include "editor/model/ScrambleFormat.h"
#include "editor/model/ShowConstants.h"
#include "editor/res/Strings.h"
#include "editor/scrambler/CScrambler.h"
#include "platform/ini/SettingsStore.h"
#include "tests/support/ProgressRecorder.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillet;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// Bytes that look like nothing in particular and never start with "XG".
std::string imageBytes(std::size_t size, unsigned salt = 1) {
    // Filled byte by byte below, so a size of zero gives an empty string.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + salt * 7 + 0xFF) & 0xFF);
    return bytes;
}

// Built once and shared by every test, so all files here are made and read with the same key
// source, master check and older-format addend unless a test copies and edits it.
const ScramblerSecrets kSecrets = defaultScramblerSecrets();

} // namespace

TEST(TextChecksum, EmptyTextGivesTheSeed) {
    // The checksum of no characters is the register's starting value.
    EXPECT_EQ(secretChecksum(""), kCheckRegisterSeed);
}

TEST(TextChecksum, ASingleChangedCharacterAlwaysChangesIt) {
    const std::string text = "Non-public key 12345";
    const std::uint16_t original = secretChecksum(text);
    // Tries every printable ASCII replacement (32 to 126) at each of the 20 positions, so 20 × 94
    // = 1880 variants must each give a 16-bit checksum different from the original's.
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (int c = 32; c < 127; ++c) {
            if (c == text[i]) continue;
            std::string changed = text;
            changed[i] = static_cast<char>(c);
            ASSERT_NE(secretChecksum(changed), original) << changed;
        }
    }
}

TEST(KeyCheckText, FiveDigitChecksumAndTwoDigitLength) {
    // The check text is the checksum in five digits followed by the length in two, e.g. "secret"
    // has 6 characters and ends in "06"; an empty key gives seven blanks, and a 100-character key
    // needs three length digits and so eight characters.
    const std::string check = keyCheckText("secret");
    ASSERT_EQ(check.size(), 7u);
    EXPECT_EQ(check.substr(5), "06");
    EXPECT_EQ(std::stoi(check.substr(0, 5)), secretChecksum("secret"));
    EXPECT_EQ(keyCheckText(""), "       ");
    EXPECT_EQ(keyCheckText(std::string(100, 'k')).size(), 8u); // cannot be verified later
}

TEST(TransformKey, BuiltFromTheSourceAndThePassword) {
    // builtInKey adds each character's index to it: 'A' + 0, 'B' + 1, 'C' + 2.
    const TransformKey b = builtInKey("ABC");
    EXPECT_EQ(b[0], 'A');
    EXPECT_EQ(b[1], 'B' + 1);
    EXPECT_EQ(b[2], 'C' + 2);

    const TransformKey source = builtInKey(kSecrets.keySource);
    // The password, padded with blanks to 16, is XORed over key bytes 0 to 31 twice in turn, so
    // byte 17 takes 'w' (index 1) and byte 5 a blank; an empty password skips the XOR entirely,
    // whereas "pw" still changes the padded places.
    const TransformKey withPassword = transformKeyFor(source, "pw");
    EXPECT_EQ(withPassword[0], source[0] ^ 'p');
    EXPECT_EQ(withPassword[17], source[17] ^ 'w');
    EXPECT_EQ(withPassword[5], source[5] ^ ' '); // blank padding
    EXPECT_EQ(withPassword[40], source[40]);     // beyond 32 untouched
    EXPECT_EQ(transformKeyFor(source, ""), source);
    // Only the first 16 characters count.
    EXPECT_EQ(transformKeyFor(source, "0123456789abcdefXYZ"),
              transformKeyFor(source, "0123456789abcdef"));
}

// Each test gets its own temporary directory; originals and outputs live in its pics subfolder,
// which put fills and at turns into the string paths the scrambler takes.
class ScramblerFolderTest : public testing::Test {
protected:
    TempDir dir;
    // One scrambler per test, built from the shared default secrets; outputPath and lastError
    // describe its most recent call.
    CScrambler scrambler{kSecrets};
    fs::path folder() const { return dir / "pics"; }
    std::string at(const char* name) const { return (folder() / name).string(); }
    void put(const char* name, const std::string& bytes) { writeFile(folder() / name, bytes); }
};

TEST_F(ScramblerFolderTest, HundredByteFileKeepsItsLastTwelveBytes) {
    const std::string original = imageBytes(100);
    put("photo.jpg", original);
    // No password and the key "nonpublic": the output keeps the original's stem and takes the .XGS
    // extension.
    ASSERT_TRUE(scrambler.scrambleFile(at("photo.jpg"), "", "nonpublic"));
    EXPECT_EQ(scrambler.outputPath(), at("photo.XGS"));

    const std::string scrambled = readFile(folder() / "photo.XGS");
    // 64 header bytes plus the 100-byte payload; 100 = 2 × 44 + 12, so two full 44-byte blocks
    // change and the 12-byte tail is copied as it is.
    ASSERT_EQ(scrambled.size(), 164u);
    const std::string payload = scrambled.substr(64);
    EXPECT_EQ(payload.substr(88), original.substr(88));
    for (std::size_t i = 0; i < 88; ++i)
        EXPECT_NE(payload[i], original[i]) << i;

    // Header fields by offset: tag (0–3), upper-cased extension (4–7), method and password flag
    // (8–15), the " _V2_ " tag with the key check and a NUL (16–29, 6 + 7 + 1 bytes), then zeros
    // up to byte 63.
    EXPECT_EQ(scrambled.substr(0, 4), std::string("XGS\0", 4));
    EXPECT_EQ(scrambled.substr(4, 4), std::string("JPG\0", 4));
    EXPECT_EQ(scrambled.substr(8, 8), std::string("\1\0\0\0\0\0\0\0", 8)); // method 1, no password
    EXPECT_EQ(scrambled.substr(16, 14), " _V2_ " + keyCheckText("nonpublic") + '\0');
    EXPECT_EQ(scrambled.substr(30, 34), std::string(34, '\0'));
    EXPECT_EQ(readFile(folder() / "photo.jpg"), original); // the original stays
}

TEST_F(ScramblerFolderTest, PasswordFileCarriesFlagAndCheck) {
    put("a.jpeg", imageBytes(50));
    // A password turns the output into .XGP; the four-letter extension JPEG fills its four header
    // bytes with no NUL left.
    ASSERT_TRUE(scrambler.scrambleFile(at("a.jpeg"), "Open Sesame", "nonpublic"));
    const std::string scrambled = readFile(folder() / "a.XGP");
    EXPECT_EQ(scrambled.substr(0, 8), std::string("XGP\0JPEG", 8));
    // decodeHeader reads the flag and the password's checksum back, so the password itself is
    // never stored.
    const ScrambledHeader header = decodeHeader(scrambled);
    EXPECT_EQ(header.passwordFlag, 1);
    EXPECT_EQ(header.passwordCheck, secretChecksum("Open Sesame"));
}

TEST_F(ScramblerFolderTest, DescramblingRestoresTheOriginalBytesExactly) {
    struct Case {
        const char* name;
        std::size_t size;
        const char* password;
        const char* restored;
    };
    // Sizes pick the block edge cases: 220 = 5 × 44 has no tail, 1001 = 22 × 44 + 33 leaves a tail
    // of 33, and 7 is below one block; the restored name always carries the upper-cased extension.
    const Case cases[] = {
        {"a.jpg", 44 * 5, "", "a.JPG"}, // a multiple of 44
        {"b.gif", 1001, "", "b.GIF"},   // a tail of 33
        {"c.bmp", 44 * 3, "password1", "c.BMP"},
        {"d.JPG", 7, "Müller-Straße", "d.JPG"}, // shorter than one block, non-ASCII password
        {"e.dib", 4000, "a password longer than sixteen", "e.DIB"},
    };
    for (const Case& c : cases)
        put(c.name, imageBytes(c.size, static_cast<unsigned>(c.size)));
    for (const Case& c : cases) {
        ASSERT_TRUE(scrambler.scrambleFile(at(c.name), c.password, "nonpublic")) << c.name;
        const std::string scrambled = scrambler.outputPath();
        // Descrambling reuses an existing name whatever its case, so the original is moved away
        // first; otherwise a.jpg would be overwritten instead of a.JPG being written, and the
        // comparison would lose its reference.
        fs::rename(at(c.name), at(c.name) + ".orig");
        ASSERT_TRUE(scrambler.descrambleFile(scrambled, c.password, "nonpublic")) << c.name;
        EXPECT_EQ(scrambler.outputPath(), at(c.restored));
        // The restored bytes are compared with the moved original, not with imageBytes, so the
        // check holds whatever put wrote.
        EXPECT_EQ(readFile(at(c.restored)), readFile(at(c.name) + ".orig")) << c.name;
    }
}

TEST_F(ScramblerFolderTest, ScramblingTwiceWritesSuffixedNamesAndSkipsScrambledImages) {
    put("photo.jpg", imageBytes(300));
    put("other.gif", imageBytes(120, 2));
    put("fake.jpg", "XG not an image");
    put("notes.txt", "text");
    put("empty.bmp", "");
    put("README", "no extension");

    // Only photo.jpg and other.gif count: fake.jpg starts with "XG" like a scrambled file,
    // notes.txt and README are no images, and empty.bmp has no bytes.
    EXPECT_EQ(scrambler.scrambleFolder(folder().string(), "", "nonpublic").count, 2);
    const std::string first = readFile(folder() / "photo.XGS");
    // The second run counts only the same two originals, not the first run's outputs; their names
    // are taken, so it adds the suffix 1.
    EXPECT_EQ(scrambler.scrambleFolder(folder().string(), "", "nonpublic").count, 2);

    EXPECT_EQ(readFile(folder() / "photo.XGS"), first);  // untouched
    // Equal bytes, password and key give an equal output, so the second scramble matches the first
    // byte for byte.
    EXPECT_EQ(readFile(folder() / "photo1.XGS"), first); // the same original again
    EXPECT_TRUE(fs::exists(folder() / "other1.XGS"));
    EXPECT_FALSE(fs::exists(folder() / "fake.XGS"));
    EXPECT_FALSE(fs::exists(folder() / "empty.XGS"));
    EXPECT_FALSE(fs::exists(folder() / "notes.XGS"));
}

TEST_F(ScramblerFolderTest, ANameInAnotherCaseCountsAsTaken) {
    put("photo.jpg", imageBytes(90));
    put("photo.xgs", "older copy");
    // photo.xgs differs from photo.XGS only in case, yet the name counts as taken and the
    // scrambler moves on to photo1.XGS, leaving the older copy alone.
    ASSERT_TRUE(scrambler.scrambleFile(at("photo.jpg"), "", "nonpublic"));
    EXPECT_EQ(scrambler.outputPath(), at("photo1.XGS"));
    EXPECT_EQ(readFile(folder() / "photo.xgs"), "older copy");
}

TEST_F(ScramblerFolderTest, WhenEverySuffixIsTakenTheFileFailsInsteadOfOverwriting) {
    put("p.jpg", imageBytes(90));
    put("p.XGS", "kept");
    // Fills every character from '1' through 'Y' in ASCII order, 41 names in all, digits,
    // punctuation and letters A to Y among them.
    for (char c = '1'; c <= 'Y'; ++c)
        put((std::string("p") + c + ".XGS").c_str(), "kept");
    // Every name the scrambler tries is taken, so it returns false rather than write over one.
    EXPECT_FALSE(scrambler.scrambleFile(at("p.jpg"), "", "nonpublic"));
    EXPECT_EQ(readFile(folder() / "pY.XGS"), "kept");
}

TEST_F(ScramblerFolderTest, WrongPasswordAndWrongKeyStopTheRunWithTheirOwnMessages) {
    put("a.jpg", imageBytes(100));
    put("b.jpg", imageBytes(100, 3));
    // The password makes both outputs .XGP; the originals are then removed so the restored names
    // cannot reuse them.
    ASSERT_EQ(scrambler.scrambleFolder(folder().string(), "right pw", "right key").count, 2);
    fs::remove(folder() / "a.jpg");
    fs::remove(folder() / "b.jpg");

    // A folder run stops at its first failure: nothing was restored, and failedPath names a.XGP as
    // the file that failed.
    FolderRunResult run = scrambler.descrambleFolder(folder().string(), "wrong pw", "right key");
    EXPECT_EQ(run.count, 0);
    EXPECT_EQ(run.error, ScrambleError::WrongPassword);
    EXPECT_EQ(run.failedPath, at("a.XGP"));
    // The wrong-password message carries no path, unlike the cannot-open message further on, which
    // textWith builds with the file's path.
    EXPECT_EQ(scrambleErrorMessage(run.error, run.failedPath), text(kDescrambleWrongPassword));
    EXPECT_TRUE(run.outcome().failed());
    EXPECT_EQ(run.outcome().message(), text(kDescrambleWrongPassword));

    // A wrong key is reported as NotAuthorized and restores nothing, even with the right password.
    run = scrambler.descrambleFolder(folder().string(), "right pw", "wrong key");
    EXPECT_EQ(run.error, ScrambleError::NotAuthorized);
    EXPECT_EQ(scrambleErrorMessage(run.error, run.failedPath), text(kDescrambleNotAuthorized));
    EXPECT_FALSE(fs::exists(folder() / "a.JPG"));

    run = scrambler.descrambleFolder(folder().string(), "", "right key");
    EXPECT_EQ(run.error, ScrambleError::WrongPassword); // a password file needs its password

    // The failed runs left the scrambled files as they were, so the right pair still restores
    // both.
    run = scrambler.descrambleFolder(folder().string(), "right pw", "right key");
    EXPECT_EQ(run.count, 2);
    EXPECT_EQ(run.error, ScrambleError::None);
    EXPECT_TRUE(run.outcome().ok());
    EXPECT_EQ(readFile(folder() / "b.JPG"), imageBytes(100, 3));

    // A file that carries the name but not the header stops the run and says which.
    put("fake.XGS", "no header here");
    // The fake file has the scrambled extension but no header, so the run ends with CannotOpen for
    // that path.
    run = scrambler.descrambleFolder(folder().string(), "right pw", "right key");
    EXPECT_EQ(run.error, ScrambleError::CannotOpen);
    EXPECT_EQ(run.outcome().message(), textWith(kDescrambleCannotOpen, at("fake.XGS")));
}

TEST_F(ScramblerFolderTest, DescramblingOverwritesTheRestoredNameWithoutAsking) {
    put("photo.jpg", imageBytes(200));
    ASSERT_TRUE(scrambler.scrambleFile(at("photo.jpg"), "", "nonpublic"));
    // The original is replaced after scrambling, so the byte comparison afterwards passes only if
    // the restore wrote over it.
    put("photo.jpg", "edited since");
    // Given no password, a file made without one ignores the password.
    ASSERT_TRUE(scrambler.descrambleFile(at("photo.XGS"), "ignored", "nonpublic"));
    // The existing name is reused whatever its case, as on the system the files come from.
    EXPECT_EQ(scrambler.outputPath(), at("photo.jpg"));
    EXPECT_EQ(readFile(folder() / "photo.jpg"), imageBytes(200));
}

TEST_F(ScramblerFolderTest, CaseVariantsAreUsedOnlyWhenThereIsExactlyOne) {
    put("PIC1.jpg", imageBytes(120));
    ASSERT_TRUE(scrambler.scrambleFile(at("PIC1.jpg"), "", "nonpublic"));
    fs::remove(folder() / "PIC1.jpg");
    // Two case variants of the restored name now exist; with more than one, neither is reused.
    put("Pic1.jpg", "first other image");
    put("pic1.JPG", "second other image");
    ASSERT_TRUE(scrambler.descrambleFile(at("PIC1.XGS"), "", "nonpublic"));
    EXPECT_EQ(scrambler.outputPath(), at("PIC1.JPG")); // the exact name, neither of the two
    EXPECT_EQ(readFile(folder() / "PIC1.JPG"), imageBytes(120));
    EXPECT_EQ(readFile(folder() / "Pic1.jpg"), "first other image");
    EXPECT_EQ(readFile(folder() / "pic1.JPG"), "second other image");
}

TEST_F(ScramblerFolderTest, OnlyPlainExtensionsFromTheHeaderBecomeNames) {
    // Each refused extension breaks one rule: a path separator, dots, a control character, a
    // blank, a backslash, or nothing at all.
    const char* const refused[] = {"/X", "..", "A\x01", "a b", "J\\", ""};
    // With an empty extension the restored name would be "evil.", so a directory of that name is
    // made to catch any write into it.
    fs::create_directories(folder() / "evil.");
    for (const char* extension : refused) {
        ScrambledHeader header = makeHeader("JPG", "", "nonpublic");
        header.extension = extension;
        std::string payload = imageBytes(100);
        // The payload is transformed with the built-in key as a real file would be, so only the
        // edited extension can cause the refusal.
        transformPayload(payload.data(), payload.size(), builtInKey(kSecrets.keySource));
        put("evil.XGS", encodeHeader(header) + payload);
        EXPECT_FALSE(scrambler.descrambleFile(at("evil.XGS"), "", "nonpublic")) << extension;
        EXPECT_EQ(scrambler.lastError(), ScrambleError::CannotOpen) << extension;
        // readScrambledImage writes nothing, yet applies the same extension check.
        EXPECT_EQ(readScrambledImage(at("evil.XGS"), "", kSecrets).error,
                  ScrambleError::CannotOpen);
    }
    // Nothing landed inside evil., and the folder still holds just that directory and evil.XGS.
    EXPECT_TRUE(fs::is_empty(folder() / "evil."));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 2);

    // Letters and digits, one to four, are restored as they stand.
    for (const char* extension : {"J", "jpeg", "TIF2"}) {
        ScrambledHeader header = makeHeader("JPG", "", "nonpublic");
        header.extension = extension;
        // These payloads are left untransformed since only the output name is checked, and that
        // name keeps the extension's case, such as fine.jpeg.
        put("fine.XGS", encodeHeader(header) + imageBytes(50));
        ASSERT_TRUE(scrambler.descrambleFile(at("fine.XGS"), "", "nonpublic")) << extension;
        EXPECT_EQ(scrambler.outputPath(), at("fine.") + extension);
    }
}

TEST_F(ScramblerFolderTest, MasterCheckOpensEveryFile) {
    ScramblerSecrets secrets = kSecrets;
    // With the master check set to the check text of "master key", that key opens a file made with
    // any key, while other keys still fail.
    secrets.masterCheck = keyCheckText("master key");
    CScrambler withMaster(secrets);
    put("a.jpg", imageBytes(100));
    ASSERT_TRUE(withMaster.scrambleFile(at("a.jpg"), "", "somebody's key"));
    EXPECT_FALSE(withMaster.descrambleFile(at("a.XGS"), "", "another key"));
    EXPECT_TRUE(withMaster.descrambleFile(at("a.XGS"), "", "master key"));
}

TEST_F(ScramblerFolderTest, OlderFormatIsReadWithTheMaskedKey) {
    // Written by hand: no " _V2_ " tag, the key masked byte by byte at offset 16.
    const std::string original = imageBytes(130);
    // Builds the older header by hand: each of the 33 key-field bytes is the key byte (zero past
    // the key's end) XORed with its index plus the older-format addend, e.g. byte 0 is key[0] ^
    // addend.
    auto olderFile = [&](const std::string& key) {
        ScrambledHeader header = makeHeader("GIF", "", "");
        header.keyField.fill(0);
        for (std::size_t i = 0; i < 33; ++i) {
            const auto plain = static_cast<std::uint8_t>(i < key.size() ? key[i] : 0);
            header.keyField[i] = static_cast<std::uint8_t>(
                plain ^ static_cast<std::uint8_t>(i + kSecrets.olderFormatAddend));
        }
        std::string payload = original;
        // The payload uses the built-in key without a password, the same transform as in the newer
        // format.
        transformPayload(payload.data(), payload.size(), builtInKey(kSecrets.keySource));
        return encodeHeader(header) + payload;
    };
    put("old.XGS", olderFile("the old key"));
    // A different key fails as NotAuthorized, the same error as for the newer format.
    EXPECT_FALSE(scrambler.descrambleFile(at("old.XGS"), "", "a new key"));
    EXPECT_EQ(scrambler.lastError(), ScrambleError::NotAuthorized);
    ASSERT_TRUE(scrambler.descrambleFile(at("old.XGS"), "", "the old key"));
    EXPECT_EQ(readFile(folder() / "old.GIF"), original);

    put("open.XGS", olderFile("")); // no key stored: anyone may restore it
    EXPECT_TRUE(scrambler.descrambleFile(at("open.XGS"), "", "whatever"));
}

TEST_F(ScramblerFolderTest, BrokenAndForeignFilesFailClearly) {
    // Shorter than the 64-byte header, so the file cannot be opened.
    put("short.XGS", "XGS\0tiny");
    EXPECT_FALSE(scrambler.descrambleFile(at("short.XGS"), "", "nonpublic"));
    EXPECT_EQ(scrambler.lastError(), ScrambleError::CannotOpen);
    EXPECT_EQ(scrambleErrorMessage(ScrambleError::CannotOpen, at("short.XGS")),
              textWith(kDescrambleCannotOpen, at("short.XGS")));

    // A missing file gives the same CannotOpen as a short one.
    EXPECT_FALSE(scrambler.descrambleFile(at("missing.XGS"), "", "nonpublic"));
    EXPECT_EQ(scrambler.lastError(), ScrambleError::CannotOpen);

    put("plain.jpg", imageBytes(100));
    // A file without the tag is NotScrambled, and that error maps to an empty message.
    EXPECT_FALSE(scrambler.descrambleFile(at("plain.jpg"), "", "nonpublic"));
    EXPECT_EQ(scrambler.lastError(), ScrambleError::NotScrambled);
    EXPECT_EQ(scrambleErrorMessage(ScrambleError::NotScrambled, ""), "");

    // A header-only file restores nothing and is reported, not written.
    put("hollow.XGS", encodeHeader(makeHeader("JPG", "", "nonpublic")));
    // The header is valid but the payload is empty, so descrambling fails and no output name is
    // created.
    EXPECT_FALSE(scrambler.descrambleFile(at("hollow.XGS"), "", "nonpublic"));
    EXPECT_FALSE(fs::exists(folder() / "hollow.JPG"));
}

TEST_F(ScramblerFolderTest, ReadForDisplayNeedsOnlyThePassword) {
    const std::string original = imageBytes(500);
    put("pic.jpg", original);
    ASSERT_TRUE(scrambler.scrambleFile(at("pic.jpg"), "display pw", "nonpublic"));
    fs::remove(folder() / "pic.jpg");

    // readScrambledImage returns the restored bytes and the header's extension in memory; it takes
    // the password and the secrets but no key argument.
    ScrambledImage image = readScrambledImage(at("pic.XGP"), "display pw", kSecrets);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.bytes, original);
    EXPECT_EQ(image.extension, "JPG");
    EXPECT_FALSE(fs::exists(folder() / "pic.JPG")); // nothing written

    image = readScrambledImage(at("pic.XGP"), "", kSecrets);
    // With the wrong password the result holds the error and no bytes.
    EXPECT_EQ(image.error, ScrambleError::WrongPassword);
    EXPECT_TRUE(image.bytes.empty());
}

TEST(ScramblerSecretsTest, SettingsReplaceTheBuiltInValuesWhenWellFormed) {
    TempDir dir;
    platform::SettingsStore settings{"Quillet V3"};
    // With nothing stored the built-in key source is used.
    EXPECT_EQ(loadScramblerSecrets(settings).keySource, kSecrets.keySource);

    const std::string otherSource = "ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfed";
    // The assertion pins the replacement source at 49 characters, a length loadScramblerSecrets
    // accepts, unlike "too short" further on.
    ASSERT_EQ(otherSource.size(), 49u);
    settings.writeString("SCRAMBLER", "KEY_SOURCE", otherSource);
    settings.writeString("SCRAMBLER", "MASTER_CHECK", "1234507");
    settings.writeInt("SCRAMBLER", "OLDER_FORMAT_ADDEND", 17);
    ScramblerSecrets secrets = loadScramblerSecrets(settings);
    EXPECT_EQ(secrets.keySource, otherSource);
    EXPECT_EQ(secrets.masterCheck, "1234507");
    EXPECT_EQ(secrets.olderFormatAddend, 17);

    // A file scrambled with the installation's key source opens only with the same one.
    writeFile(dir / "a.jpg", imageBytes(200));
    // Built without secrets, so it takes them from the settings just written; readScrambledImage
    // without secrets does the same, while the default secrets give other bytes.
    CScrambler installation; // reads the settings store
    ASSERT_TRUE(installation.scrambleFile(dir.str("a.jpg"), "", "nonpublic"));
    EXPECT_EQ(readScrambledImage(dir.str("a.XGS"), "").bytes, imageBytes(200));
    EXPECT_NE(readScrambledImage(dir.str("a.XGS"), "", kSecrets).bytes, imageBytes(200));

    settings.writeString("SCRAMBLER", "KEY_SOURCE", "too short");
    settings.writeString("SCRAMBLER", "MASTER_CHECK", "12");
    settings.writeInt("SCRAMBLER", "OLDER_FORMAT_ADDEND", 300);
    // Every malformed value written here, a short source, a two-digit check and an addend of 300,
    // is replaced by its built-in one.
    secrets = loadScramblerSecrets(settings);
    EXPECT_EQ(secrets.keySource, kSecrets.keySource);
    EXPECT_EQ(secrets.masterCheck, kSecrets.masterCheck);
    EXPECT_EQ(secrets.olderFormatAddend, kSecrets.olderFormatAddend);
}

TEST_F(ScramblerFolderTest, FolderRunsReportEachFileInOrderAndStopBeforeTheNext) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        put(name, imageBytes(100));
    put("notes.txt", "not counted");

    testing_support::ProgressRecorder whole;
    // Each counted file is announced before it is handled as (done, total, path), and a last step
    // has done equal to total and no path; notes.txt is not in the total.
    ASSERT_EQ(scrambler.scrambleFolder(folder().string(), "", "nonpublic", whole.control()).count,
              4);
    const std::vector<testing_support::ProgressRecorder::Step> expected{{0, 4, at("a.jpg")},
                                                                        {1, 4, at("b.jpg")},
                                                                        {2, 4, at("c.jpg")},
                                                                        {3, 4, at("d.jpg")},
                                                                        {4, 4, ""}};
    EXPECT_EQ(whole.steps, expected);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        fs::remove(folder() / name);

    // Cancel after the second file: the third is never touched.
    testing_support::ProgressRecorder cancelled(2);
    // The recorder stops the run once two files are done: dones 0, 1 and 2 are reported, the run
    // is marked stopped with no error, and c and d stay scrambled.
    const FolderRunResult run =
        scrambler.descrambleFolder(folder().string(), "", "nonpublic", cancelled.control());
    EXPECT_TRUE(run.stopped);
    EXPECT_TRUE(run.outcome().wasCancelled());
    EXPECT_EQ(run.count, 2);
    EXPECT_EQ(run.error, ScrambleError::None);
    EXPECT_EQ(cancelled.dones(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(fs::exists(folder() / "a.JPG"));
    EXPECT_TRUE(fs::exists(folder() / "b.JPG"));
    EXPECT_FALSE(fs::exists(folder() / "c.JPG"));
    EXPECT_FALSE(fs::exists(folder() / "d.JPG"));
}

namespace {

// The names of the folder that are no hidden temporary files, sorted.
std::vector<std::string> visibleNames(const fs::path& folder) {
    // Names starting with a dot are skipped, which keeps the temporary outputs out of the
    // comparisons.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.front() != '.') names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Unsorted, since the tests only check that the list is empty.
std::vector<std::string> hiddenNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

// Five originals of three types; each test seeds the bytes from the first letter of the name.
const char* const kFiveImages[] = {"a.jpg", "b.jpg", "c.gif", "d.jpg", "e.bmp"};

} // namespace

// A run ended half-way, by a crash or by a stop, leaves every original as it was and no output
// under its final name that is not complete on disk.
TEST_F(ScramblerFolderTest, ARunThatDiesHalfWayLeavesEveryOriginalAndNoOutput) {
    for (const char* name : kFiveImages)
        put(name, imageBytes(5000, static_cast<unsigned>(name[0])));

    // The process ends abruptly while the fourth file is announced: three outputs were made.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::WorkControl dies;
        dies.progress = [](const platform::Progress& progress) {
            // done is 3 as the fourth file is announced, after a, b and c were handled; _exit ends
            // the child at once, without destructors or any cleanup the run would do.
            if (progress.done == 3) ::_exit(0);
        };
        scrambler.scrambleFolder(folder().string(), "", "nonpublic", dies);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit status 1 would mean the callback never fired and the whole run finished.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // No .XGS shows although three files were scrambled: the dead run's outputs never got their
    // final names.
    EXPECT_EQ(visibleNames(folder()),
              (std::vector<std::string>{"a.jpg", "b.jpg", "c.gif", "d.jpg", "e.bmp"}));
    for (const char* name : kFiveImages)
        EXPECT_EQ(readFile(folder() / name), imageBytes(5000, static_cast<unsigned>(name[0])))
            << name;

    // The temporary files of the dead run are no images and do not hold the names up.
    EXPECT_EQ(scrambler.scrambleFolder(folder().string(), "", "nonpublic").count, 5);
    for (const char* name : {"a.XGS", "b.XGS", "c.XGS", "d.XGS", "e.XGS"})
        EXPECT_TRUE(fs::exists(folder() / name)) << name;
}

TEST_F(ScramblerFolderTest, AStoppedRunKeepsTheFinishedOutputsWholeAndLeavesNothingElse) {
    for (const char* name : kFiveImages)
        put(name, imageBytes(5000, static_cast<unsigned>(name[0])));

    // Stopping after three files is an orderly end: a, b and c keep complete outputs under their
    // final names, d and e get none, and no hidden temporary remains.
    testing_support::ProgressRecorder stopped(3);
    const FolderRunResult run =
        scrambler.scrambleFolder(folder().string(), "", "nonpublic", stopped.control());
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(run.count, 3);
    EXPECT_EQ(visibleNames(folder()),
              (std::vector<std::string>{"a.XGS", "a.jpg", "b.XGS", "b.jpg", "c.XGS", "c.gif",
                                        "d.jpg", "e.bmp"}));
    EXPECT_TRUE(hiddenNames(folder()).empty());
    for (const char* name : kFiveImages)
        EXPECT_EQ(readFile(folder() / name), imageBytes(5000, static_cast<unsigned>(name[0])))
            << name;
    for (const char* name : {"a.XGS", "b.XGS", "c.XGS"}) {
        // readOriginal restores into memory, so each kept output is checked byte for byte without
        // writing.
        const std::optional<std::string> original = scrambler.readOriginal(at(name), "");
        ASSERT_TRUE(original) << name;
        EXPECT_EQ(*original, imageBytes(5000, static_cast<unsigned>(name[0]))) << name;
    }
}

// The outputs of one run take their names before any of them is on disk: two originals of the
// same stem still get names of their own.
TEST_F(ScramblerFolderTest, OriginalsOfTheSameStemGetNamesOfTheirOwnInOneRun) {
    put("photo.gif", imageBytes(100, 1));
    put("photo.jpg", imageBytes(100, 2));
    put("photo.JPEG", imageBytes(100, 3));
    // All three originals share the stem photo, so the run hands out photo.XGS, photo1.XGS and
    // photo2.XGS; which original gets which name is not fixed, hence the sorted comparison.
    ASSERT_EQ(scrambler.scrambleFolder(folder().string(), "", "nonpublic").count, 3);
    EXPECT_EQ(visibleNames(folder()),
              (std::vector<std::string>{"photo.JPEG", "photo.XGS", "photo.gif", "photo.jpg",
                                        "photo1.XGS", "photo2.XGS"}));
    std::vector<std::string> restored;
    for (const char* name : {"photo.XGS", "photo1.XGS", "photo2.XGS"})
        restored.push_back(scrambler.readOriginal(at(name), "").value_or(""));
    std::sort(restored.begin(), restored.end());
    std::vector<std::string> originals{imageBytes(100, 1), imageBytes(100, 2), imageBytes(100, 3)};
    std::sort(originals.begin(), originals.end());
    EXPECT_EQ(restored, originals);
}

// A restored file that cannot take its name fails the run with that file; the others of the
// run are restored whole.
TEST_F(ScramblerFolderTest, ARestoreThatCannotBeWrittenIsReportedWithItsFile) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        put(name, imageBytes(400, static_cast<unsigned>(name[0])));
    ASSERT_EQ(scrambler.scrambleFolder(folder().string(), "", "nonpublic").count, 3);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        fs::remove(folder() / name);
    fs::create_directories(folder() / "b.JPG" / "inside"); // no file can be renamed over it

    // The run reports CannotWrite for b.XGS while a and c are still restored, and no hidden
    // temporary is left behind.
    const FolderRunResult run = scrambler.descrambleFolder(folder().string(), "", "nonpublic");
    EXPECT_EQ(run.error, ScrambleError::CannotWrite);
    EXPECT_EQ(run.failedPath, at("b.XGS"));
    EXPECT_TRUE(run.outcome().failed());
    // The salt 'a' is the same number the loop above took from the name's first letter.
    EXPECT_EQ(readFile(folder() / "a.JPG"), imageBytes(400, 'a'));
    EXPECT_EQ(readFile(folder() / "c.JPG"), imageBytes(400, 'c'));
    EXPECT_TRUE(fs::is_directory(folder() / "b.JPG"));
    EXPECT_TRUE(hiddenNames(folder()).empty());
}
