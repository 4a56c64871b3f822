/*
 * Parses a PE executable held in memory, checks its headers, section table and resource directory
 * against the file's bounds, and turns the resources into a ResourceTree. It can also write the
 * file back with the resource tree serialized anew. The write builds a Layout copy of the section
 * table and data directories and rejects files whose sections are out of address order or overlap
 * in the file. It then places the resource bytes in one of three ways: moving the sections behind
 * the resource section, rewriting that section in place, or appending a new section. Finally it
 * assembles headers, section data and the trailing bytes and updates the header fields and
 * checksum. bytes_ stays the original file, and all changes go into the plan and the new buffer.
 */
#include "platform/pe/PeImage.h"

#include "platform/file/AtomicFile.h"
#include "platform/pe/ByteIo.h"

#include <algorithm>

namespace platform::pe {
namespace {

// Each section table entry takes 40 bytes.
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kMaxSections = 96;
// A PE optional header has room for 16 data directory entries.
constexpr std::size_t kMaxDirectories = 16;
// Far above any resource library, far below what would let a hostile header make us allocate
// gigabytes.
constexpr std::uint64_t kMaxImageBytes = 1ull << 30;

// value & (value - 1) clears the lowest set bit, so the result is zero only when a single bit was
// set; for example 0x200 & 0x1FF is 0. Zero is excluded explicitly because 0 & (0 - 1) is also 0.
bool isPowerOfTwo(std::uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// Always returns false, so bool functions can write return setError(...). A null error pointer is
// allowed.
bool setError(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Reads one 40-byte table entry at its fixed field offsets. parse checks the whole table with
// has() before calling this, so these reads stay in range.
SectionHeader readSection(ByteReader& r, std::size_t at) {
    SectionHeader s;
    const std::string_view name = r.slice(at, 8);
    std::copy(name.begin(), name.end(), s.name.begin());
    s.virtualSize = r.u32(at + 8);
    s.virtualAddress = r.u32(at + 12);
    s.sizeOfRawData = r.u32(at + 16);
    s.pointerToRawData = r.u32(at + 20);
    s.pointerToRelocations = r.u32(at + 24);
    s.pointerToLinenumbers = r.u32(at + 28);
    s.numberOfRelocations = r.u16(at + 32);
    s.numberOfLinenumbers = r.u16(at + 34);
    s.characteristics = r.u32(at + 36);
    return s;
}

// Mirrors readSection's offsets. The caller must have sized out to hold at + 40 bytes.
void writeSection(std::string& out, std::size_t at, const SectionHeader& s) {
    std::copy(s.name.begin(), s.name.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    put32(out, at + 8, s.virtualSize);
    put32(out, at + 12, s.virtualAddress);
    put32(out, at + 16, s.sizeOfRawData);
    put32(out, at + 20, s.pointerToRawData);
    put32(out, at + 24, s.pointerToRelocations);
    put32(out, at + 28, s.pointerToLinenumbers);
    put16(out, at + 32, s.numberOfRelocations);
    put16(out, at + 34, s.numberOfLinenumbers);
    put32(out, at + 36, s.characteristics);
}

// The rva is compared with the start first so the subtraction cannot wrap. For example, a section
// at 0x1000 with memorySize 0x200 holds 0x1000 through 0x11FF.
bool holds(const SectionHeader& s, std::uint32_t rva) {
    return rva >= s.virtualAddress && rva - s.virtualAddress < s.memorySize();
}

} // namespace

// Section names are padded with NULs. A full 8-character name has none, so find returns end and
// all 8 bytes are used.
std::string SectionHeader::nameText() const {
    const auto end = std::find(name.begin(), name.end(), '\0');
    return std::string(name.begin(), end);
}

// The bytes are moved into the image first, so the reader and every view taken during parsing
// point into image.bytes_.
std::optional<PeImage> PeImage::parse(std::string bytes, std::string* error) {
    PeImage image;
    image.bytes_ = std::move(bytes);
    ByteReader r(image.bytes_);
    if (r.size() < 64 || r.u16(0) != 0x5A4D) {
        setError(error, "not a Windows executable (no MZ header)");
        return std::nullopt;
    }
    // The DOS header keeps the offset of the PE signature at 0x3C. An offset beyond the file reads
    // as 0, and the check below then fails.
    const std::uint32_t peOffset = r.u32(0x3C);
    if (r.u32(peOffset) != 0x00004550 || r.failed()) {
        setError(error, "not a PE file (no PE signature)");
        return std::nullopt;
    }
    // The COFF header follows the 4-byte signature. The section count is at +2, the optional
    // header size at +16, and the optional header begins after the 20-byte COFF header.
    image.coffHeader_ = std::size_t{peOffset} + 4;
    image.machine_ = r.u16(image.coffHeader_);
    const std::uint16_t sectionCount = r.u16(image.coffHeader_ + 2);
    const std::uint16_t optionalSize = r.u16(image.coffHeader_ + 16);
    image.optionalHeader_ = image.coffHeader_ + 20;
    const std::uint16_t magic = r.u16(image.optionalHeader_);
    if (r.failed() || (magic != 0x10B && magic != 0x20B)) {
        setError(error, "the optional header is neither PE32 nor PE32+");
        return std::nullopt;
    }
    image.is64_ = magic == 0x20B;
    // The fixed part of the optional header is 96 bytes for PE32 and 112 for PE32+. Its last 4
    // bytes hold the declared directory count, which comes right before the directory entries.
    const std::size_t fixedPart = image.is64_ ? 112 : 96;
    const std::uint32_t declaredDirectories = r.u32(image.optionalHeader_ + fixedPart - 4);
    if (optionalSize < fixedPart || r.failed()) {
        setError(error, "the optional header is cut short");
        return std::nullopt;
    }
    // The count used is the smallest of the declared count, 16, and the number of 8-byte entries
    // that the optional header size leaves room for. For example, a PE32 header of size 224 with
    // 16 declared gives min(16, 16, (224 - 96) / 8) = 16.
    image.directoryCount_ = std::min<std::size_t>(
        {declaredDirectories, kMaxDirectories, (optionalSize - fixedPart) / 8});
    // Offsets 32, 36 and 60 of the optional header are SectionAlignment, FileAlignment and
    // SizeOfHeaders, at the same place in both formats.
    image.sectionAlignment_ = r.u32(image.optionalHeader_ + 32);
    image.fileAlignment_ = r.u32(image.optionalHeader_ + 36);
    image.sizeOfHeaders_ = r.u32(image.optionalHeader_ + 60);
    // The upper bounds keep the values that alignUp computes from these fields small.
    if (!isPowerOfTwo(image.sectionAlignment_) || !isPowerOfTwo(image.fileAlignment_) ||
        image.fileAlignment_ > 0x10000 || image.sectionAlignment_ > 0x10000000) {
        setError(error, "the section or file alignment is not a power of two");
        return std::nullopt;
    }
    // The table follows the optional header at its declared size, not its fixed part.
    image.sectionTable_ = image.optionalHeader_ + optionalSize;
    // With at most 96 sections, sectionCount * 40 cannot overflow.
    if (sectionCount > kMaxSections ||
        !r.has(image.sectionTable_, sectionCount * kSectionHeaderSize)) {
        setError(error, "the section table lies outside the file");
        return std::nullopt;
    }
    // SizeOfHeaders must cover the whole table and stay within the file. The writer later copies
    // the first sizeOfHeaders_ bytes unchanged, and this check keeps that copy in range.
    if (image.sizeOfHeaders_ > r.size() ||
        image.sizeOfHeaders_ < image.sectionTable_ + sectionCount * kSectionHeaderSize) {
        setError(error, "the size of the headers does not match the section table");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < sectionCount; ++i) {
        SectionHeader s = readSection(r, image.sectionTable_ + i * kSectionHeaderSize);
        // Sections without file data skip the file bounds check.
        if (s.sizeOfRawData > 0 && !r.has(s.pointerToRawData, s.sizeOfRawData)) {
            setError(error, "section " + s.nameText() + " lies outside the file");
            return std::nullopt;
        }
        // The sum is taken in 64 bits so it cannot wrap. The bound keeps every address and image
        // size derived later under kMaxImageBytes.
        if (std::uint64_t{s.virtualAddress} + s.memorySize() > kMaxImageBytes) {
            setError(error, "section " + s.nameText() + " lies beyond any sensible address");
            return std::nullopt;
        }
        image.sections_.push_back(s);
    }

    // A file without resources is valid and keeps an empty tree.
    const DataDirectory resources = image.directory(kResourceDirectory);
    if (resources.rva != 0 && resources.size != 0) {
        const auto index = image.sectionHolding(resources.rva);
        if (!index) {
            setError(error, "the resource directory lies outside every section");
            return std::nullopt;
        }
        const SectionHeader& s = image.sections_[*index];
        // within is the directory's offset in its section. available is the part of the section
        // backed by file data: the smaller of its raw size and its memory size.
        const std::uint32_t within = resources.rva - s.virtualAddress;
        const std::uint32_t available = std::min(s.sizeOfRawData, s.memorySize());
        if (within >= available) {
            setError(error, "the resource directory has no data in the file");
            return std::nullopt;
        }
        // The view runs from the directory to the end of the section's file data. The callback
        // lets the tree read data entries by RVA through read(), which may reach into other
        // sections.
        const std::string_view directory =
            std::string_view(image.bytes_).substr(s.pointerToRawData + within, available - within);
        std::string why;
        auto tree = ResourceTree::parse(
            directory,
            [&image](std::uint32_t rva, std::uint32_t size) { return image.read(rva, size); },
            &why);
        if (!tree) {
            setError(error, "the resources are malformed: " + why);
            return std::nullopt;
        }
        image.resources_ = std::move(*tree);
    }
    return image;
}

// readRegularFile reads at most kMaxImageBytes. A parse failure is reported with the path
// prefixed.
std::optional<PeImage> PeImage::load(const std::filesystem::path& path, std::string* error) {
    // Only a regular file (a pipe or device could block or never end), of a program's size.
    auto bytes = readRegularFile(path, kMaxImageBytes, error);
    if (!bytes) return std::nullopt;
    std::string why;
    auto image = parse(std::move(*bytes), &why);
    if (!image) setError(error, path.string() + ": " + why);
    return image;
}

// Each directory entry holds an 8-byte pair of RVA and size after the fixed part. For example,
// PE32+ with the optional header at 0x98 puts entry 2 at 0x98 + 112 + 16 = 0x118.
std::size_t PeImage::directoryOffset(std::size_t index) const {
    return optionalHeader_ + (is64_ ? 112 : 96) + index * 8;
}

// Indices at or past directoryCount_ read as {0, 0}, the same as an absent directory.
DataDirectory PeImage::directory(std::size_t index) const {
    if (index >= directoryCount_) return {};
    ByteReader r(bytes_);
    return {r.u32(directoryOffset(index)), r.u32(directoryOffset(index) + 4)};
}

std::uint32_t PeImage::storedChecksum() const {
    ByteReader r(bytes_);
    return r.u32(checksumOffset());
}

// Returns the first section, in table order, that holds the rva, or nullopt when none does.
std::optional<std::size_t> PeImage::sectionHolding(std::uint32_t rva) const {
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (holds(sections_[i], rva)) return i;
    return std::nullopt;
}

// A zero size gives an empty view even for an unmapped rva.
std::optional<std::string_view> PeImage::read(std::uint32_t rva, std::uint32_t size) const {
    if (size == 0) return std::string_view();
    const auto index = sectionHolding(rva);
    if (!index) return std::nullopt;
    const SectionHeader& s = sections_[*index];
    const std::uint64_t within = rva - s.virtualAddress;
    // within + size is computed in 64 bits. Bytes beyond the section's file data, such as
    // zero-filled memory, cannot be read. For example, with raw size 0x200, a 0x20-byte read at
    // offset 0x1F0 ends at 0x210 and yields nullopt.
    const std::uint64_t available = std::min(s.sizeOfRawData, s.memorySize());
    if (within + size > available) return std::nullopt;
    return std::string_view(bytes_).substr(s.pointerToRawData + within, size);
}

// Adds the file as 16-bit little-endian words, skipping the 4 checksum bytes. After each addition
// it folds the carry back into the low 16 bits: 0x10003 becomes 0x3 + 0x1 = 0x4. An odd last byte
// counts as a low byte alone. The file length is added at the end.
std::uint32_t PeImage::computeChecksum(std::string_view file, std::size_t checksumOffset) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < file.size(); i += 2) {
        if (i >= checksumOffset && i < checksumOffset + 4) continue;
        std::uint32_t word = static_cast<unsigned char>(file[i]);
        if (i + 1 < file.size())
            word |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[i + 1])) << 8;
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + file.size());
}

// The section table being planned for the written file, with each section's file data.
struct PeImage::Layout {
    struct Entry {
        SectionHeader header;
        std::string data; // exactly sizeOfRawData bytes
    };
    std::vector<Entry> sections;
    // Only the first directoryCount_ entries are filled and written back.
    std::array<DataDirectory, kMaxDirectories> directories{};
};

namespace {

// Every caller passes a size at least as large as the data, so this only pads with zeros.
std::string paddedTo(std::string data, std::uint64_t size) {
    data.resize(static_cast<std::size_t>(size), '\0');
    return data;
}

} // namespace

// oldRawEnd comes from the original sections and marks where the trailing bytes carried into the
// new file begin. Placement changes only the plan.
std::optional<std::string> PeImage::write(std::string* error) const {
    Layout plan = currentLayout();
    if (!checkWritable(error)) return std::nullopt;
    const std::uint64_t oldRawEnd = rawDataEnd();
    if (!placeResources(plan, error)) return std::nullopt;
    return assemble(plan, oldRawEnd, error);
}

// Each entry gets a copy of its section's file data, and the directories are read from the
// original header.
PeImage::Layout PeImage::currentLayout() const {
    Layout plan;
    for (const SectionHeader& s : sections_)
        plan.sections.push_back(
            {s, s.sizeOfRawData ? bytes_.substr(s.pointerToRawData, s.sizeOfRawData) : ""});
    for (std::size_t i = 0; i < directoryCount_; ++i)
        plan.directories[i] = directory(i);
    return plan;
}

// The layout code depends on the sections being in ascending address order and on each section's
// file data being separate from the headers and from every other section. It also needs a resource
// directory slot.
bool PeImage::checkWritable(std::string* error) const {
    if (directoryCount_ <= kResourceDirectory)
        return setError(error, "the file has no entry for a resource directory");
    for (std::size_t i = 1; i < sections_.size(); ++i)
        if (sections_[i].virtualAddress <
            std::uint64_t{sections_[i - 1].virtualAddress} + sections_[i - 1].memorySize())
            return setError(error, "the sections are not in address order");

    // Rewriting one section's data must not touch the headers or another section's data.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> extents{{0, sizeOfHeaders_}};
    for (const SectionHeader& s : sections_)
        if (s.sizeOfRawData)
            extents.emplace_back(s.pointerToRawData,
                                 std::uint64_t{s.pointerToRawData} + s.sizeOfRawData);
    // After sorting by start, each extent only has to begin at or after the end of the one before
    // it. For example, headers [0, 0x400), .text [0x400, 0x1400) and data starting at 0x1200 are
    // rejected.
    std::sort(extents.begin(), extents.end());
    for (std::size_t i = 1; i < extents.size(); ++i)
        if (extents[i].first < extents[i - 1].second)
            return setError(error, "the sections overlap each other or the headers in the file");
    return true;
}

// The highest end of any section's file data, and never less than sizeOfHeaders_.
std::uint64_t PeImage::rawDataEnd() const {
    std::uint64_t end = sizeOfHeaders_;
    for (const SectionHeader& s : sections_)
        if (s.sizeOfRawData)
            end = std::max<std::uint64_t>(end, std::uint64_t{s.pointerToRawData} + s.sizeOfRawData);
    return end;
}

// The security directory is skipped because its rva is a file offset, not an address. Entries with
// rva 0 are skipped as absent.
std::vector<std::size_t> PeImage::directoriesInto(const Layout& plan,
                                                  const SectionHeader& s) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < directoryCount_; ++i)
        if (i != kSecurityDirectory && plan.directories[i].rva != 0 &&
            holds(s, plan.directories[i].rva))
            found.push_back(i);
    return found;
}

std::optional<std::size_t> PeImage::rewritableResourceSection(const Layout& plan) const {
    // The resource section we may rewrite: it starts with the directory and holds nothing else
    // that a directory points to.
    const DataDirectory resources = plan.directories[kResourceDirectory];
    if (resources.rva == 0) return std::nullopt;
    const auto index = sectionHolding(resources.rva);
    // The directory must start exactly at the section, be the only directory pointing into it, and
    // have file data. Otherwise nullopt, and placeResources may append a new section.
    if (index && sections_[*index].virtualAddress == resources.rva &&
        directoriesInto(plan, sections_[*index]) == std::vector<std::size_t>{kResourceDirectory} &&
        sections_[*index].sizeOfRawData > 0)
        return index;
    return std::nullopt;
}

bool PeImage::tailCanMove(const Layout& plan, std::size_t rsrc) const {
    // The sections behind the resource section lie behind it in the file as well...
    const SectionHeader& r = sections_[rsrc];
    bool movable = true;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const SectionHeader& s = sections_[i];
        if (s.sizeOfRawData == 0) continue;
        const std::uint64_t rawEnd = std::uint64_t{s.pointerToRawData} + s.sizeOfRawData;
        // Around the resource section, file order must match table order: no earlier section's
        // data may reach past its start, and no later one may begin before its end.
        if (i < rsrc && rawEnd > r.pointerToRawData) movable = false;
        if (i > rsrc && s.pointerToRawData < std::uint64_t{r.pointerToRawData} + r.sizeOfRawData)
            movable = false;
    }
    // ...and nothing but the relocation directory points into them, or they are discardable.
    for (std::size_t i = rsrc + 1; i < sections_.size(); ++i) {
        const auto into = directoriesInto(plan, sections_[i]);
        const bool relocations = into == std::vector<std::size_t>{kBaseRelocationDirectory};
        const bool discardable =
            into.empty() && (sections_[i].characteristics & kSectionDiscardable);
        if (!relocations && !discardable) movable = false;
    }
    return movable;
}

void PeImage::moveTailBehindResources(Layout& plan, std::size_t rsrc,
                                      const std::string& directoryBytes) const {
    const SectionHeader& r = sections_[rsrc];
    auto& entry = plan.sections[rsrc];
    // The resource section shrinks or grows to the new directory, padded to the file alignment.
    // Its address and file position stay the same.
    entry.header.virtualSize = static_cast<std::uint32_t>(directoryBytes.size());
    entry.header.sizeOfRawData =
        static_cast<std::uint32_t>(alignUp(directoryBytes.size(), fileAlignment_));
    entry.data = paddedTo(directoryBytes, entry.header.sizeOfRawData);
    std::uint64_t nextAddress =
        alignUp(std::uint64_t{r.virtualAddress} + entry.header.virtualSize, sectionAlignment_);
    std::uint64_t nextRaw = std::uint64_t{r.pointerToRawData} + entry.header.sizeOfRawData;
    // Later sections are repacked in table order. Addresses begin at the section alignment after
    // the new resource end, and file data is packed right behind it. For example, a 0x1234-byte
    // directory at 0x5000 with alignment 0x1000 puts the next section at 0x7000.
    for (std::size_t i = rsrc + 1; i < plan.sections.size(); ++i) {
        SectionHeader& s = plan.sections[i].header;
        const std::int64_t shift = static_cast<std::int64_t>(nextAddress) - s.virtualAddress;
        // directoriesInto runs before s.virtualAddress changes, so it matches on the old address.
        // Each matching rva moves by the same shift as its section.
        for (std::size_t d : directoriesInto(plan, s))
            plan.directories[d].rva = static_cast<std::uint32_t>(plan.directories[d].rva + shift);
        s.virtualAddress = static_cast<std::uint32_t>(nextAddress);
        if (s.sizeOfRawData) {
            s.pointerToRawData = static_cast<std::uint32_t>(nextRaw);
            nextRaw += s.sizeOfRawData;
        }
        nextAddress = alignUp(nextAddress + s.memorySize(), sectionAlignment_);
    }
    // The directory size covers the serialized bytes, not the padding.
    plan.directories[kResourceDirectory] = {r.virtualAddress,
                                            static_cast<std::uint32_t>(directoryBytes.size())};
}

bool PeImage::rewriteInPlace(Layout& plan, std::size_t rsrc,
                             const std::string& directoryBytes) const {
    const SectionHeader& r = sections_[rsrc];
    // There is room up to the next section's address, or, for the last section, up to its raw
    // size. The directory must also fit in the existing file data, because neither the raw size
    // nor the position changes. For example, 0x900 bytes against 0x800 of raw data returns false.
    const std::uint64_t room = rsrc + 1 < sections_.size()
                                   ? sections_[rsrc + 1].virtualAddress - r.virtualAddress
                                   : std::uint64_t{r.sizeOfRawData};
    if (directoryBytes.size() > std::min<std::uint64_t>(room, r.sizeOfRawData)) return false;
    auto& entry = plan.sections[rsrc];
    // The virtual size only grows, so addresses that were mapped before stay mapped.
    entry.header.virtualSize =
        std::max<std::uint32_t>(r.virtualSize, static_cast<std::uint32_t>(directoryBytes.size()));
    entry.data = paddedTo(directoryBytes, r.sizeOfRawData);
    plan.directories[kResourceDirectory] = {r.virtualAddress,
                                            static_cast<std::uint32_t>(directoryBytes.size())};
    return true;
}

bool PeImage::appendResourceSection(Layout& plan, std::string* error) const {
    std::uint64_t firstRaw = sizeOfHeaders_;
    bool anyRaw = false;
    // The new section goes after the highest memory end and the highest file-data end.
    std::uint64_t endAddress = alignUp(sizeOfHeaders_, sectionAlignment_), endRaw = sizeOfHeaders_;
    for (const auto& entry : plan.sections) {
        const SectionHeader& s = entry.header;
        endAddress =
            std::max<std::uint64_t>(endAddress, std::uint64_t{s.virtualAddress} + s.memorySize());
        if (s.sizeOfRawData) {
            firstRaw =
                anyRaw ? std::min<std::uint64_t>(firstRaw, s.pointerToRawData) : s.pointerToRawData;
            anyRaw = true;
            endRaw = std::max<std::uint64_t>(endRaw,
                                             std::uint64_t{s.pointerToRawData} + s.sizeOfRawData);
        }
    }
    const std::uint64_t tableEnd = sectionTable_ + (plan.sections.size() + 1) * kSectionHeaderSize;
    // The table needs room for one more 40-byte entry inside SizeOfHeaders and before the first
    // section's file data.
    if (tableEnd > sizeOfHeaders_ || (anyRaw && tableEnd > firstRaw) ||
        plan.sections.size() + 1 > kMaxSections)
        return setError(error, "there is no room in the headers for a new resource section");
    Layout::Entry entry;
    const std::string name = ".rsrc";
    std::copy(name.begin(), name.end(), entry.header.name.begin());
    entry.header.virtualAddress =
        static_cast<std::uint32_t>(alignUp(endAddress, sectionAlignment_));
    // The tree is serialized for the address the new section will have, which is why the address
    // is set first.
    const std::string directoryBytes = resources_.serialize(entry.header.virtualAddress);
    entry.header.virtualSize = static_cast<std::uint32_t>(directoryBytes.size());
    entry.header.sizeOfRawData =
        static_cast<std::uint32_t>(alignUp(directoryBytes.size(), fileAlignment_));
    // For example, file data ending at 0x6A00 with file alignment 0x200 places the new section at
    // 0x6A00. A last section ending at 0x8400 with section alignment 0x1000 gives the new address
    // 0x9000.
    entry.header.pointerToRawData = static_cast<std::uint32_t>(alignUp(endRaw, fileAlignment_));
    entry.header.characteristics = kSectionInitializedData | kSectionRead;
    entry.data = paddedTo(directoryBytes, entry.header.sizeOfRawData);
    plan.directories[kResourceDirectory] = {entry.header.virtualAddress, entry.header.virtualSize};
    plan.sections.push_back(std::move(entry));
    return true;
}

bool PeImage::placeResources(Layout& plan, std::string* error) const {
    const DataDirectory oldResources = plan.directories[kResourceDirectory];
    // The options are tried in order of preference: repack the sections behind the resource
    // section, then rewrite in place, then append a new section.
    if (const auto rsrc = rewritableResourceSection(plan)) {
        const std::string directoryBytes = resources_.serialize(sections_[*rsrc].virtualAddress);
        if (tailCanMove(plan, *rsrc)) {
            moveTailBehindResources(plan, *rsrc, directoryBytes);
            return true;
        }
        if (rewriteInPlace(plan, *rsrc, directoryBytes)) return true;
    }
    // Nothing to store and nothing stored: the file stays as it is.
    if (resources_.empty() && oldResources.rva == 0) return true;
    return appendResourceSection(plan, error);
}

// The trailing bytes are everything in the original file after its last section data.
std::string PeImage::overlayWithoutSignature(Layout& plan, std::uint64_t oldRawEnd) const {
    std::string overlay =
        bytes_.substr(static_cast<std::size_t>(std::min<std::uint64_t>(oldRawEnd, bytes_.size())));
    // A signature cannot survive a change of the signed bytes; keeping it would only make the
    // file look tampered with. It is dropped when it is the last thing in the file.
    DataDirectory& certificate = plan.directories[kSecurityDirectory];
    // A certificate at or past the old data end always loses its directory entry. Its bytes are
    // cut off only when they run to the end of the trailing bytes.
    if (certificate.size != 0 && certificate.rva >= oldRawEnd) {
        const std::uint64_t start = certificate.rva - oldRawEnd;
        if (start + certificate.size >= overlay.size() && start <= overlay.size())
            overlay.resize(static_cast<std::size_t>(start));
        certificate = {};
    }
    return overlay;
}

// The buffer is sized to the new end of the section data, and gaps stay zero. rawEnd is never less
// than sizeOfHeaders_, so the copy of the headers fits.
std::string PeImage::headersAndSections(const Layout& plan, std::uint64_t rawEnd) const {
    std::string out(static_cast<std::size_t>(rawEnd), '\0');
    std::copy(bytes_.begin(), bytes_.begin() + sizeOfHeaders_, out.begin());
    // Clear the old section table before writing the new one, which may be one entry longer.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(sectionTable_),
              out.begin() + static_cast<std::ptrdiff_t>(sectionTable_ +
                                                        sections_.size() * kSectionHeaderSize),
              '\0');
    for (std::size_t i = 0; i < plan.sections.size(); ++i) {
        const auto& entry = plan.sections[i];
        writeSection(out, sectionTable_ + i * kSectionHeaderSize, entry.header);
        // Each entry's data is exactly sizeOfRawData bytes, so replace overwrites in place without
        // growing the buffer.
        if (entry.header.sizeOfRawData)
            out.replace(entry.header.pointerToRawData, entry.data.size(), entry.data);
    }
    return out;
}

void PeImage::updateHeaders(std::string& out, const Layout& plan, std::uint64_t oldRawEnd,
                            std::uint64_t newRawEnd, std::uint64_t imageEnd) const {
    // SizeOfInitializedData changes by the growth of each initialized-data section, and an
    // appended section counts in full. For example, a resource section going from 0x800 to 0xA00
    // adds 0x200.
    std::int64_t initializedDelta = 0;
    for (std::size_t i = 0; i < plan.sections.size(); ++i) {
        const SectionHeader& s = plan.sections[i].header;
        if (s.characteristics & kSectionInitializedData) {
            initializedDelta += s.sizeOfRawData;
            if (i < sections_.size()) initializedDelta -= sections_[i].sizeOfRawData;
        }
    }

    // put16 and put32 write through indexes without resizing out, so this reader's view stays
    // valid.
    ByteReader r(out);
    put16(out, coffHeader_ + 2, static_cast<std::uint16_t>(plan.sections.size()));
    // PointerToSymbolTable at COFF +8 is a file offset. If it pointed into the trailing bytes, it
    // moves with them.
    const std::uint32_t symbols = r.u32(coffHeader_ + 8);
    if (symbols != 0 && symbols >= oldRawEnd)
        put32(out, coffHeader_ + 8, static_cast<std::uint32_t>(symbols - oldRawEnd + newRawEnd));
    const std::int64_t initialized = std::int64_t{r.u32(optionalHeader_ + 8)} + initializedDelta;
    put32(out, optionalHeader_ + 8,
          static_cast<std::uint32_t>(std::max<std::int64_t>(initialized, 0)));
    // SizeOfImage at optional header +56 takes the new aligned end of the image.
    put32(out, optionalHeader_ + 56, static_cast<std::uint32_t>(imageEnd));
    for (std::size_t i = 0; i < directoryCount_; ++i) {
        DataDirectory d = plan.directories[i];
        // The security entry is a file offset, so it moves by the shift of the trailing bytes
        // rather than by a section shift.
        if (i == kSecurityDirectory && d.size != 0 && d.rva >= oldRawEnd)
            d.rva = static_cast<std::uint32_t>(d.rva - oldRawEnd + newRawEnd);
        put32(out, directoryOffset(i), d.rva);
        put32(out, directoryOffset(i) + 4, d.size);
    }
    // The checksum goes in last because it covers every other byte of the final file.
    put32(out, checksumOffset(), computeChecksum(out, checksumOffset()));
}

std::optional<std::string> PeImage::assemble(Layout& plan, std::uint64_t oldRawEnd,
                                             std::string* error) const {
    // The file: headers, section data, then whatever followed the sections.
    std::uint64_t newRawEnd = sizeOfHeaders_;
    // The image end is the highest section memory end, aligned. For example, a section at 0x9000
    // with memorySize 0x1234 and alignment 0x1000 gives 0xB000.
    std::uint64_t imageEnd = alignUp(sizeOfHeaders_, sectionAlignment_);
    for (const auto& entry : plan.sections) {
        const SectionHeader& s = entry.header;
        if (s.sizeOfRawData)
            newRawEnd = std::max<std::uint64_t>(newRawEnd, std::uint64_t{s.pointerToRawData} +
                                                               s.sizeOfRawData);
        imageEnd = std::max<std::uint64_t>(
            imageEnd, alignUp(std::uint64_t{s.virtualAddress} + s.memorySize(), sectionAlignment_));
    }
    // This step must run before updateHeaders, because it can clear the certificate entry in the
    // plan.
    const std::string overlay = overlayWithoutSignature(plan, oldRawEnd);
    if (newRawEnd + overlay.size() > kMaxImageBytes || imageEnd > kMaxImageBytes) {
        setError(error, "the written file would be too large");
        return std::nullopt;
    }
    std::string out = headersAndSections(plan, newRawEnd);
    out += overlay;
    updateHeaders(out, plan, oldRawEnd, newRawEnd, imageEnd);
    return out;
}

// The file is written only when write produced bytes. error carries the reason from whichever step
// failed.
bool PeImage::save(const std::filesystem::path& path, std::string* error) const {
    const auto bytes = write(error);
    return bytes && writeFileAtomically(path, *bytes, error);
}

} // namespace platform::pe
