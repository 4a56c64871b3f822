/*
 * Tests the PE reading and writing layer on a small 32-bit DLL that sampleDll builds from a
 * two-entry resource tree. Most tests parse that DLL with PeImage::parse and check what it
 * exposes: machine, sections, checksum and resources. Others change the resources, rewrite with
 * write and parse the result again, or damage single fields and expect parse to refuse with a
 * message. ResourceUpdate is run on a real file in a temporary folder, where nothing may change
 * before commit. readVersionInfo must give nothing for a DLL without a version resource.
 */
#include "platform/pe/PeImage.h"
#include "platform/pe/ResourceOnlyDll.h"
#include "platform/pe/ResourceUpdate.h"
#include "platform/pe/VersionInfo.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace platform::pe;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
using namespace std::literals;

namespace {

// Both names are text and the language is 0, the same form sampleDll uses, so lookups in the tests
// match the stored keys exactly.
ResourceKey key(std::string_view type, std::string_view name) {
    return {ResourceName::fromText(type), ResourceName::fromText(name), 0};
}

// The entries are one 5000-byte block and one short string. Tests call this again and compare
// bytes, which relies on each build of the same tree giving the same file.
std::string sampleDll() {
    ResourceTree tree;
    tree.set(key("IMAGE", "BACKGROUND_1_1"), std::string(5000, 'b'));
    tree.set(key("IMAGE", "BUT_FIRST_1_I"), "first");
    return buildResourceOnlyDll(tree);
}

} // namespace

TEST(ResourceOnlyDll, IsAConsistentPe32Dll) {
    const std::string bytes = sampleDll();
    std::string error;
    const auto image = PeImage::parse(bytes, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_FALSE(image->is64());
    EXPECT_EQ(image->machine(), kMachineI386);
    ASSERT_EQ(image->sections().size(), 2u);
    EXPECT_EQ(image->sections()[1].nameText(), ".rsrc");
    // The checksum is recomputed over the whole file, with the stored field's offset passed in. A
    // build that left the field stale or zero would fail here.
    EXPECT_EQ(image->storedChecksum(), PeImage::computeChecksum(bytes, image->checksumOffset()));
    EXPECT_EQ(image->resources().find(key("IMAGE", "BUT_FIRST_1_I"))->bytes, "first");
    // Two builds must be byte-identical, so nothing that varies between runs may be written into
    // the file.
    EXPECT_EQ(sampleDll(), bytes) << "the same resources give the same file";
}

TEST(PeImage, WritingUnchangedResourcesKeepsTheFileReadable) {
    const auto image = PeImage::parse(sampleDll());
    ASSERT_TRUE(image);
    // No resource has changed, so this checks that a plain rewrite still gives a file that parses
    // with both entries.
    const auto written = image->write();
    ASSERT_TRUE(written);
    const auto again = PeImage::parse(*written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->resources().entries().size(), 2u);
}

TEST(PeImage, GrowingAndShrinkingTheResourceSectionKeepsSizesConsistent) {
    auto image = PeImage::parse(sampleDll());
    ASSERT_TRUE(image);
    // A 300000-byte entry makes the resource section far larger than the sample's, so write has to
    // grow the section and move the file's end.
    image->resources().set(key("IMAGE", "BIG"), std::string(300000, 'x'));
    auto grown = PeImage::parse(*image->write());
    ASSERT_TRUE(grown);
    const SectionHeader rsrc = grown->sections()[1];
    EXPECT_GE(rsrc.virtualSize, 300000u);
    // The raw size is kept to multiples of 0x200, and the file ends exactly where .rsrc's raw data
    // ends. The resource data directory must also follow the section's new address and virtual
    // size.
    EXPECT_EQ(rsrc.sizeOfRawData % 0x200, 0u);
    EXPECT_EQ(grown->bytes().size(), std::size_t{rsrc.pointerToRawData} + rsrc.sizeOfRawData);
    EXPECT_EQ(grown->directory(kResourceDirectory).rva, rsrc.virtualAddress);
    EXPECT_EQ(grown->directory(kResourceDirectory).size, rsrc.virtualSize);
    EXPECT_EQ(grown->storedChecksum(),
              PeImage::computeChecksum(grown->bytes(), grown->checksumOffset()));

    grown->resources().remove(key("IMAGE", "BIG"));
    const auto shrunk = PeImage::parse(*grown->write());
    ASSERT_TRUE(shrunk);
    // Once the big entry is removed, the file must drop back below 20000 bytes. This shows write
    // sizes the section from the current tree rather than keeping the grown size, and the
    // 5000-byte entry must come through intact.
    EXPECT_LT(shrunk->bytes().size(), 20000u);
    EXPECT_EQ(shrunk->resources().find(key("IMAGE", "BACKGROUND_1_1"))->bytes,
              std::string(5000, 'b'));
}

TEST(PeImage, MalformedFilesAreRefusedWithAReason) {
    const std::string good = sampleDll();
    // Each call copies the good file and overwrites bytes.size() bytes at offset, so every case
    // damages one field and leaves the rest valid.
    auto patched = [&](std::size_t offset, std::string_view bytes) {
        std::string copy = good;
        copy.replace(offset, bytes.size(), bytes);
        return copy;
    };
    // The offsets assume the sample's PE headers start at 0x80. The optional header follows the
    // 4-byte signature and the 20-byte file header, and the section table follows a 224-byte PE32
    // optional header. The field each case hits is given by its name.
    const auto optional = std::size_t{0x80 + 24};
    const auto table = optional + 224;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"text file", std::string(200, 'a')},
        {"cut after the DOS header", good.substr(0, 0x60)},
        {"cut in the section table", good.substr(0, table + 50)},
        {"cut in the resource section", good.substr(0, good.size() - 3000)},
        {"PE offset beyond the end", patched(0x3C, "\xFF\xFF\xFF\x7F"sv)},
        {"unknown optional header magic", patched(optional, "\x07\x01"sv)},
        {"file alignment not a power of two", patched(optional + 36, "\x01\x03\x00\x00"sv)},
        {"section data beyond the end", patched(table + 40 + 20, "\x00\x00\x00\x01"sv)},
        {"resource directory beyond every section",
         patched(optional + 96 + 16, "\x00\x00\x10\x00"sv)},
        {"resource data beyond its section", patched(0x400 + 104, "\x00\x00\xFF\xFF"sv)},
    };
    // Each case must both fail and leave a non-empty reason, so no refusal is silent.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PeImage::parse(c.bytes, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(ResourceUpdate, CommitWritesTheFileAndAFailedBeginLeavesItAlone) {
    TempDir dir;
    const auto path = dir / "OrvaneRes.dll";
    writeFile(path, sampleDll());
    auto update = ResourceUpdate::begin(path);
    ASSERT_TRUE(update);
    ASSERT_TRUE(update->add("TEXT", "PLAYER_CONFIG_1", 0, "[Orvane]"));
    // add only stages the change, and the file must still equal a fresh sampleDll build, a
    // comparison the deterministic build allows.
    EXPECT_EQ(readFile(path), sampleDll()) << "nothing is written before the commit";
    std::string error;
    ASSERT_TRUE(update->commit(&error)) << error;
    const auto image = PeImage::load(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->resources().find(key("TEXT", "PLAYER_CONFIG_1"))->bytes, "[Orvane]");
    // The commit keeps the existing entries alongside the new one.
    EXPECT_EQ(image->resources().find(key("IMAGE", "BUT_FIRST_1_I"))->bytes, "first");

    writeFile(dir / "broken.dll", "MZ broken");
    // begin must fail on a file that does not parse, name that file in its error and leave its
    // bytes untouched. A path that does not exist must fail as well.
    EXPECT_FALSE(ResourceUpdate::begin(dir / "broken.dll", &error));
    EXPECT_NE(error.find("broken.dll"), std::string::npos);
    EXPECT_EQ(readFile(dir / "broken.dll"), "MZ broken");
    EXPECT_FALSE(ResourceUpdate::begin(dir / "missing.dll"));
}

TEST(VersionInfo, MissingOrBrokenVersionResourcesGiveNothing) {
    // Both an empty blob and 40 bytes of 0xFF are refused. The sample DLL has no version resource
    // at all, so readVersionInfo gives nothing.
    EXPECT_FALSE(parseVersionResource(""));
    EXPECT_FALSE(parseVersionResource(std::string(40, '\xFF')));
    const auto image = PeImage::parse(sampleDll());
    ASSERT_TRUE(image);
    EXPECT_FALSE(readVersionInfo(*image));
}

TEST(PeImage, SectionsThatOverlapInTheFileAreNotRewritten) {
    std::string bytes = sampleDll();
    // This offset is the first section header, the .text section, just after the 224-byte optional
    // header.
    const std::size_t textHeader = 0x80 + 24 + 224;
    bytes.replace(textHeader + 16, 4, "\x00\x04\x00\x00"sv); // .text now runs into .rsrc
    const auto image = PeImage::parse(bytes);
    ASSERT_TRUE(image) << "readable as it stands";
    std::string error;
    // parse accepts overlapping sections as they stand, but write must refuse to lay them out
    // again and say why.
    EXPECT_FALSE(image->write(&error));
    EXPECT_NE(error.find("overlap"), std::string::npos) << error;
}
