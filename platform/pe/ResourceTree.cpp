/*
 * Reads a resource directory into a ResourceTree and writes a tree back out in the same layout.
 * DirectoryParser walks the three levels (type, name and language) recursively over the directory
 * bytes. It fills one shared key as it descends, fetches each leaf's data through the RVA callback
 * and stops at the first error. The number of entries visited and the bytes copied are both
 * capped. serialize groups the map's entries by type and name and lays out every offset in a first
 * pass. A second pass writes the tables, data entries, strings and data at those offsets, using
 * the same field encodings that the parser decodes.
 */
#include "platform/pe/ResourceTree.h"

#include "platform/pe/ByteIo.h"

namespace platform::pe {
namespace {

constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kDirectoryHeader = 16;
constexpr std::size_t kDirectoryEntry = 8;
constexpr std::size_t kDataEntry = 16;
// Bounds on the work a hostile directory can cause: entries visited and bytes copied.
constexpr std::size_t kMaxEntriesVisited = 200000;
// The data budget is at least this many bytes (64 MiB), even for a small directory.
constexpr std::uint64_t kMinDataBudget = 64u << 20;

class DirectoryParser {
public:
    // Example: a 1 MiB directory gets the 64 MiB minimum, while a 32 MiB directory gets 4 × 32 =
    // 128 MiB.
    DirectoryParser(std::string_view directory, const ResourceTree::RvaReader& dataAt)
        : reader_(directory), dataAt_(dataAt),
          dataBudget_(std::max<std::uint64_t>(kMinDataBudget, 4ull * directory.size())) {}

    bool parse(ResourceTree& tree) {
        ResourceKey key;
        return parseTable(0, 0, key, tree);
    }
    const std::string& error() const { return error_; }

private:
    bool fail(std::string why) {
        // Only the first reason is kept. Callers further up simply return false, so the reason
        // reported is where the walk failed.
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    std::optional<ResourceName> readName(std::uint32_t field) {
        // With the high bit clear, the field is a numeric ID held in its low 16 bits.
        if (!(field & kHighBit))
            return ResourceName::fromId(static_cast<std::uint16_t>(field & 0xFFFF));
        // With the high bit set, the rest is an offset from the start of the directory to a 16-bit
        // unit count followed by that many UTF-16 units.
        const std::uint32_t offset = field & ~kHighBit;
        const std::uint16_t length = reader_.u16(offset);
        const std::string_view chars = reader_.slice(offset + 2ull, 2ull * length);
        // The u16 and slice reads are checked together here. A count that runs past the directory
        // fails before any unit is copied.
        if (reader_.failed()) return std::nullopt;
        std::u16string text(length, u'\0');
        // Each unit is assembled low byte first, so the bytes 0x41 0x00 give u'A'.
        for (std::size_t i = 0; i < length; ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(chars[2 * i]) |
                                            (static_cast<unsigned char>(chars[2 * i + 1]) << 8));
        return ResourceName::fromUtf16(std::move(text));
    }

    bool parseTable(std::uint32_t offset, int level, ResourceKey& key, ResourceTree& tree) {
        // The named and numeric counts are summed in 32 bits, so two counts of 0xFFFF give 131070
        // instead of wrapping.
        const std::uint32_t count =
            std::uint32_t{reader_.u16(offset + 12ull)} + reader_.u16(offset + 14ull);
        // The whole entry array is bounds-checked before the loop. This is why the per-entry u32
        // reads below need no check of their own.
        if (reader_.failed() || !reader_.has(offset + kDirectoryHeader, count * kDirectoryEntry))
            return fail("a resource directory table lies outside the resource section");
        for (std::uint32_t i = 0; i < count; ++i) {
            // The count covers the whole walk, not one table. Tables that many entries point to
            // therefore cannot multiply the work without limit. Depth is bounded separately,
            // because level 2 accepts only leaves.
            if (++visited_ > kMaxEntriesVisited)
                return fail("the resource directory has too many entries");
            const std::uint64_t entry =
                offset + kDirectoryHeader + std::uint64_t{i} * kDirectoryEntry;
            const std::uint32_t nameField = reader_.u32(entry);
            const std::uint32_t dataField = reader_.u32(entry + 4);
            const auto name = readName(nameField);
            if (!name) return fail("a resource name lies outside the resource section");
            const bool isTable = (dataField & kHighBit) != 0;
            // Level 0 holds types, level 1 names and level 2 languages. The two upper levels must
            // point to sub-tables.
            if (level < 2) {
                if (!isTable) return fail("a resource directory entry lacks its sub-directory");
                if (level == 0)
                    key.type = *name;
                else
                    key.name = *name;
                // The key is shared and overwritten as the walk moves on, so each leaf sees the
                // type and name of the path that leads to it.
                if (!parseTable(dataField & ~kHighBit, level + 1, key, tree)) return false;
                continue;
            }
            // A language entry must be a numeric leaf. A name string or a further table at this
            // level is refused.
            if (isTable || !name->isId()) return fail("a resource language entry is malformed");
            key.language = name->id();
            if (!parseData(dataField, key, tree)) return false;
        }
        return true;
    }

    bool parseData(std::uint32_t offset, const ResourceKey& key, ResourceTree& tree) {
        // The leaf's field has its high bit clear, so it is used directly as the offset of the
        // RVA, size and code page.
        const std::uint32_t rva = reader_.u32(offset);
        const std::uint32_t size = reader_.u32(offset + 4ull);
        const std::uint32_t codePage = reader_.u32(offset + 8ull);
        if (reader_.failed())
            return fail("a resource data entry lies outside the resource section");
        // Every leaf uses up budget, including a duplicate that is not stored, so the limit bounds
        // the bytes read rather than the bytes kept.
        if (size > dataBudget_) return fail("the resources are larger than the file can hold");
        dataBudget_ -= size;
        const auto bytes = dataAt_(rva, size);
        if (!bytes)
            return fail("the data of resource " + key.type.display() + "/" + key.name.display() +
                        " lies outside the file");
        // Keys that are equal under the ResourceName order, such as names that differ only in
        // ASCII case, keep the earlier entry's data.
        if (!tree.find(key)) tree.set(key, std::string(*bytes), codePage); // the first one wins
        return true;
    }

    ByteReader reader_;
    // Held by reference. The parser exists only inside ResourceTree::parse, so the callback
    // outlives it.
    const ResourceTree::RvaReader& dataAt_;
    std::uint64_t dataBudget_;
    std::size_t visited_ = 0;
    std::string error_;
};

// Groups of the tree in directory order: type -> name -> languages.
struct NameGroup {
    // These point into the tree's map. They stay valid for serialize, which does not modify the
    // map.
    const ResourceName* name;
    std::vector<const std::pair<const ResourceKey, ResourceData>*> languages;
};
struct TypeGroup {
    const ResourceName* type;
    std::vector<NameGroup> names;
};

// A new group starts whenever the type or name differs from the previous entry. Entries of one
// type must be adjacent in map order to share one group.
std::vector<TypeGroup> groupTree(const std::map<ResourceKey, ResourceData>& entries) {
    std::vector<TypeGroup> types;
    for (const auto& entry : entries) {
        if (types.empty() || !(*types.back().type == entry.first.type))
            types.push_back({&entry.first.type, {}});
        // After a new type group is pushed, this list is empty, so its first name always opens a
        // new name group.
        auto& names = types.back().names;
        if (names.empty() || !(*names.back().name == entry.first.name))
            names.push_back({&entry.first.name, {}});
        names.back().languages.push_back(&entry);
    }
    return types;
}

// Only the two counts are written. Characteristics, time stamp and version stay zero from the
// zero-filled buffer.
void putTableHeader(std::string& out, std::size_t offset, std::size_t named, std::size_t ids) {
    put16(out, offset + 12, static_cast<std::uint16_t>(named));
    put16(out, offset + 14, static_cast<std::uint16_t>(ids));
}

} // namespace

std::optional<ResourceTree> ResourceTree::parse(std::string_view directory, const RvaReader& dataAt,
                                                std::string* error) {
    ResourceTree tree;
    DirectoryParser parser(directory, dataAt);
    if (!parser.parse(tree)) {
        if (error) *error = parser.error();
        return std::nullopt;
    }
    return tree;
}

bool ResourceTree::set(const ResourceKey& key, std::string bytes, std::uint32_t codePage) {
    for (const ResourceName* part : {&key.type, &key.name})
        if (!part->isId() && part->utf16().size() > 0xFFFF) return false;
    if (bytes.size() >= 0x80000000u) return false;
    // insert_or_assign replaces the data and code page of an existing equal key.
    entries_.insert_or_assign(key, ResourceData{std::move(bytes), codePage});
    return true;
}

bool ResourceTree::remove(const ResourceKey& key) {
    return entries_.erase(key) > 0;
}

const ResourceData* ResourceTree::find(const ResourceKey& key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

const std::pair<const ResourceKey, ResourceData>*
ResourceTree::first(const ResourceName& type, const ResourceName* name) const {
    // Returns the first match in map order. A null name matches any name of the type.
    for (const auto& entry : entries_)
        if (entry.first.type == type && (!name || entry.first.name == *name)) return &entry;
    return nullptr;
}

std::string ResourceTree::serialize(std::uint32_t sectionRva) const {
    const auto types = groupTree(entries_);

    // Pass 1: the offsets of every table, then the data entries, strings and data.
    std::size_t offset = kDirectoryHeader + types.size() * kDirectoryEntry;
    // Offsets are relative to the start of the section. sectionRva is added only to data RVAs.
    // Example: with two types, where the first has three names of one language each and the second
    // has one name with two languages, the root takes 32 bytes and the type tables sit at 32 and
    // 72. The name tables then sit at 96, 120, 144 and 168, and the five data entries start at
    // 200.
    std::vector<std::size_t> typeTables;
    std::vector<std::vector<std::size_t>> nameTables(types.size());
    for (const auto& type : types) {
        typeTables.push_back(offset);
        offset += kDirectoryHeader + type.names.size() * kDirectoryEntry;
    }
    for (std::size_t t = 0; t < types.size(); ++t)
        for (const auto& name : types[t].names) {
            nameTables[t].push_back(offset);
            offset += kDirectoryHeader + name.languages.size() * kDirectoryEntry;
        }
    const std::size_t dataEntries = offset;
    offset += entries_.size() * kDataEntry;

    // Strings are shared by exact UTF-16 text, so a type and a name with the same text are stored
    // once. Each takes 2 + 2 × length bytes, for example 12 bytes for "IMAGE".
    std::map<std::u16string, std::size_t> stringOffsets;
    for (const auto& type : types) {
        std::vector<const ResourceName*> names{type.type};
        for (const auto& name : type.names)
            names.push_back(name.name);
        for (const ResourceName* name : names)
            if (!name->isId() && stringOffsets.emplace(name->utf16(), offset).second)
                offset += 2 + 2 * name->utf16().size();
    }
    // Each data block starts on an 8-byte boundary. Example: 13 bytes placed at 296 move the next
    // block to 312.
    offset = alignUp(offset, 8);
    std::vector<std::size_t> dataOffsets;
    for (const auto& entry : entries_) {
        dataOffsets.push_back(offset);
        offset = alignUp(offset + entry.second.bytes.size(), 8);
    }

    // Pass 2: write.
    std::string out(offset, '\0');
    auto nameField = [&](const ResourceName& name) -> std::uint32_t {
        return name.isId() ? name.id()
                           : kHighBit | static_cast<std::uint32_t>(stringOffsets.at(name.utf16()));
    };
    auto countNamed = [](auto begin, auto end, auto nameOf) {
        std::size_t named = 0;
        for (auto it = begin; it != end; ++it)
            named += nameOf(*it)->isId() ? 0 : 1;
        return named;
    };

    const std::size_t namedTypes =
        countNamed(types.begin(), types.end(), [](const TypeGroup& g) { return g.type; });
    putTableHeader(out, 0, namedTypes, types.size() - namedTypes);
    // leaf counts the languages in map order, the same order in which dataOffsets was filled. This
    // keeps each data entry paired with its own bytes.
    std::size_t leaf = 0;
    for (std::size_t t = 0; t < types.size(); ++t) {
        const auto& type = types[t];
        put32(out, kDirectoryHeader + t * kDirectoryEntry, nameField(*type.type));
        put32(out, kDirectoryHeader + t * kDirectoryEntry + 4,
              kHighBit | static_cast<std::uint32_t>(typeTables[t]));
        const std::size_t namedNames = countNamed(type.names.begin(), type.names.end(),
                                                  [](const NameGroup& g) { return g.name; });
        putTableHeader(out, typeTables[t], namedNames, type.names.size() - namedNames);
        for (std::size_t n = 0; n < type.names.size(); ++n) {
            const auto& name = type.names[n];
            const std::size_t entry = typeTables[t] + kDirectoryHeader + n * kDirectoryEntry;
            put32(out, entry, nameField(*name.name));
            put32(out, entry + 4, kHighBit | static_cast<std::uint32_t>(nameTables[t][n]));
            // Language tables are written with no named entries, because every language key is a
            // number.
            putTableHeader(out, nameTables[t][n], 0, name.languages.size());
            for (std::size_t l = 0; l < name.languages.size(); ++l, ++leaf) {
                const auto& [key, data] = *name.languages[l];
                const std::size_t langEntry =
                    nameTables[t][n] + kDirectoryHeader + l * kDirectoryEntry;
                const std::size_t dataEntry = dataEntries + leaf * kDataEntry;
                put32(out, langEntry, key.language);
                // The high bit is left clear, which marks the entry as a leaf, as the parser
                // requires at level 2.
                put32(out, langEntry + 4, static_cast<std::uint32_t>(dataEntry));
                put32(out, dataEntry, sectionRva + static_cast<std::uint32_t>(dataOffsets[leaf]));
                put32(out, dataEntry + 4, static_cast<std::uint32_t>(data.bytes.size()));
                put32(out, dataEntry + 8, data.codePage);
                out.replace(dataOffsets[leaf], data.bytes.size(), data.bytes);
            }
        }
    }
    // Strings are written last, at the offsets reserved in pass 1: the unit count first, then two
    // bytes per unit.
    for (const auto& [text, at] : stringOffsets) {
        put16(out, at, static_cast<std::uint16_t>(text.size()));
        for (std::size_t i = 0; i < text.size(); ++i)
            put16(out, at + 2 + 2 * i, text[i]);
    }
    return out;
}

} // namespace platform::pe
