/*
 * Checks the search for a version record in raw bytes. A record is a marker, then "FileVersion"
 * with its NUL, then a NUL-terminated text. Only the first record whose text is short and holds
 * numbers is returned. readProgramFileVersion applies the same search to a file's contents and
 * reports failure through its optional and error text.
 */
#include "platform/pe/NativeVersionRecord.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace platform::pe {
namespace {

// "FileVersion\0" is 12 bytes, so the NUL after the name is part of the record.
std::string record(std::string_view text) {
    return std::string(kVersionRecordMarker) + std::string("FileVersion\0", 12) +
           std::string(text) + '\0';
}

TEST(NativeVersionRecord, FindsTheFirstWellFormedRecord) {
    const std::string marker(kVersionRecordMarker);
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"junk" + record("3, 20, 0, 0") + "tail", "3, 20, 0, 0"},
        {record("3.21.0.0"), "3.21.0.0"},
        // the marker alone, as it stands in a reader's own code, is passed over
        {marker + std::string("\0\0", 2) + record("1, 2, 3, 4"), "1, 2, 3, 4"},
        {marker + "FileVersion", std::nullopt},        // cut off
        {record("three"), std::nullopt},               // no numbers
        {record(std::string(100, '1')), std::nullopt}, // too long
        {"nothing here", std::nullopt},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(findVersionRecord(bytes), expected);
}

TEST(NativeVersionRecord, ReadsAProgramFileAndRefusesOthers) {
    testing_support::TempDir dir;
    // The file starts with the ELF magic bytes before the record is embedded.
    testing_support::writeFile(dir / "program", "\x7F"
                                                "ELF....." +
                                                    record("3, 20, 0, 0") + "...");
    testing_support::writeFile(dir / "plain", "no version");
    EXPECT_EQ(readProgramFileVersion(dir / "program"), "3, 20, 0, 0");
    std::string error;
    EXPECT_EQ(readProgramFileVersion(dir / "plain", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    // A missing file yields nullopt; no error text is asked for here.
    EXPECT_EQ(readProgramFileVersion(dir / "absent"), std::nullopt);
}

} // namespace
} // namespace platform::pe
