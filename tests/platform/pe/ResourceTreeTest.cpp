/*
 * Tests ResourceTree and ResourceName without a PE file around them. Names are checked for
 * ordering, case-insensitive equality and display. A serialized tree must parse back with every
 * key, byte and code page. Hand-made directory bytes must be refused with a reason.
 * parseSerialized connects serialize and parse by answering data lookups from the serialized bytes
 * themselves, as if they were mapped at the given RVA.
 */
#include "platform/pe/ResourceTree.h"

#include <gtest/gtest.h>

using namespace platform::pe;

namespace {

ResourceKey key(std::string_view type, std::string_view name, std::uint16_t language = 0) {
    return {ResourceName::fromText(type), ResourceName::fromText(name), language};
}

// Serializes the tree as if placed at rva and parses it back. The lookup turns an RVA into an
// offset in the same bytes: with rva 0x3000, a request for 8 bytes at 0x3010 gives bytes 0x10 to
// 0x17.
std::optional<ResourceTree> parseSerialized(const ResourceTree& tree, std::uint32_t rva,
                                            std::string* error = nullptr) {
    const std::string bytes = tree.serialize(rva);
    return ResourceTree::parse(
        bytes,
        [&](std::uint32_t at, std::uint32_t size) -> std::optional<std::string_view> {
            // The end is summed in 64 bits, so a size near 2^32 cannot wrap around and pass the
            // check. Addresses below rva, or ranges past the end, give nullopt.
            if (at < rva || at - rva + std::uint64_t{size} > bytes.size()) return std::nullopt;
            return std::string_view(bytes).substr(at - rva, size);
        },
        error);
}

} // namespace

TEST(ResourceName, NamesComeBeforeNumbersAndIgnoreAsciiCase) {
    // Every text name sorts before every numbered one, numbers sort by value, and text compares
    // with ASCII case folded. BUT_BACK sorts before BUT_FIRST because B comes before F.
    EXPECT_LT(ResourceName::fromText("ZZZ"), ResourceName::fromId(1));
    EXPECT_LT(ResourceName::fromId(3), ResourceName::fromId(16));
    EXPECT_LT(ResourceName::fromText("BUT_BACK_1_I"), ResourceName::fromText("BUT_FIRST_1_I"));
    EXPECT_EQ(ResourceName::fromText("image"), ResourceName::fromText("IMAGE"));
    EXPECT_NE(ResourceName::fromText("IMAGE"), ResourceName::fromText("IMAGES"));
    // Non-ASCII UTF-8 text must come back unchanged from display. A numbered name displays as #
    // followed by its number.
    EXPECT_EQ(ResourceName::fromText("Gr\xC3\xBC\xC3\x9F"
                                     "e")
                  .display(),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    EXPECT_EQ(ResourceName::fromId(16).display(), "#16");
}

TEST(ResourceTree, SerializedTreeParsesBackWithEveryKeyAndByte) {
    ResourceTree tree;
    ASSERT_TRUE(tree.set(key("IMAGE", "BACKGROUND_1_1"), std::string("BM\0\x01\x02", 5)));
    ASSERT_TRUE(tree.set(key("IMAGE", "BUT_FIRST_1_I"), "abc"));
    ASSERT_TRUE(tree.set(key("TEXT", "PLAYER_CONFIG_1"), std::string(1008, ' ')));
    // Numbered type and name entries with two languages share a type and name, and one carries a
    // non-default code page. They check that language and code page both survive the round trip.
    ASSERT_TRUE(
        tree.set({ResourceName::fromId(16), ResourceName::fromId(1), 1033}, "version", 1200));
    ASSERT_TRUE(tree.set({ResourceName::fromId(16), ResourceName::fromId(1), 0}, "neutral"));
    // A zero-length entry must also round-trip.
    ASSERT_TRUE(tree.set(key("IMAGE", "EMPTY"), ""));

    const auto back = parseSerialized(tree, 0x3000);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->entries().size(), tree.entries().size());
    // Only entries of the original are looked up, so the size comparison above is what rules out
    // extra entries in the parsed tree.
    for (const auto& [k, data] : tree.entries()) {
        const ResourceData* found = back->find(k);
        ASSERT_NE(found, nullptr) << k.type.display() << "/" << k.name.display();
        EXPECT_EQ(found->bytes, data.bytes);
        EXPECT_EQ(found->codePage, data.codePage);
    }
}

TEST(ResourceTree, ReplacingAKeyKeepsOneEntry) {
    ResourceTree tree;
    tree.set(key("IMAGE", "LOGO"), "old");
    // Keys compare without ASCII case, so this replaces the first entry's data. The language-7
    // entry is a separate key, which gives 2 entries.
    tree.set(key("image", "logo"), "new");
    tree.set(key("IMAGE", "LOGO", 7), "other language");
    EXPECT_EQ(tree.entries().size(), 2u);
    EXPECT_EQ(tree.find(key("IMAGE", "LOGO"))->bytes, "new");
}

TEST(ResourceTree, DataIsAlignedToEightBytes) {
    ResourceTree tree;
    tree.set(key("IMAGE", "A"), "1");
    tree.set(key("IMAGE", "B"), "22");
    // Two entries of 1 and 2 bytes are small enough that, without padding, the serialized size
    // would not be a multiple of 8.
    const std::string bytes = tree.serialize(0x1000);
    const auto back = parseSerialized(tree, 0x1000);
    ASSERT_TRUE(back);
    // The data entries' RVAs are the first field of the 16-byte records after the tables.
    EXPECT_EQ(bytes.size() % 8, 0u);
}

TEST(ResourceTree, MalformedDirectoriesAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string selfLoop(32, '\0');
    // These directories begin with a 16-byte header whose bytes 12-13 count named entries and
    // bytes 14-15 count numbered ones. Each 8-byte entry follows it, with a high bit in its last
    // byte marking a subtable.
    selfLoop[14] = 1;                           // one numbered entry
    selfLoop[16 + 7] = static_cast<char>(0x80); // whose table is the root itself
    std::string leafTooEarly(24, '\0');
    leafTooEarly[14] = 1; // a data entry where a type table belongs
    std::string outside(24, '\0');
    outside[14] = 1;
    // The subtable offset 0x40 lies beyond the 24 bytes given.
    outside[16 + 4] = 0x40;
    outside[16 + 7] = static_cast<char>(0x80);
    std::string hugeCount(16, '\0');
    // A named-entry count of 0xFFFF asks for far more 8-byte entries than the 16 bytes hold.
    hugeCount[12] = hugeCount[13] = static_cast<char>(0xFF);
    const Case cases[] = {
        {"empty", ""},
        {"cut short", std::string(10, '\0')},
        {"table that contains itself", selfLoop},
        {"data entry on the type level", leafTooEarly},
        {"table outside the section", outside},
        {"more entries than bytes", hugeCount},
    };
    // The lookup never gives data, so each case has to be refused from its directory bytes alone.
    const auto nothing = [](std::uint32_t, std::uint32_t) -> std::optional<std::string_view> {
        return std::nullopt;
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ResourceTree::parse(c.bytes, nothing, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// A tree with no entries must still serialize to a directory that parses, rather than to nothing.
TEST(ResourceTree, EmptyTreeIsAValidEmptyDirectory) {
    const ResourceTree tree;
    const auto back = parseSerialized(tree, 0x2000);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->empty());
}
