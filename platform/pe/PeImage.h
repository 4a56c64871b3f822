// A PE32 or PE32+ file (Windows executable or DLL) held in memory: its headers, its section
// table and its resources. Writing produces the same file with the resource section rebuilt
// from the resource tree, the section table, the sizes, the data directory and the checksum
// made consistent with it. Every read is bounds-checked: a malformed file is refused with a
// reason, never read past its end.
#pragma once

#include "platform/pe/ResourceTree.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pe {

struct SectionHeader {
    std::array<char, 8> name{};
    std::uint32_t virtualSize = 0;
    std::uint32_t virtualAddress = 0;
    std::uint32_t sizeOfRawData = 0;
    std::uint32_t pointerToRawData = 0;
    std::uint32_t pointerToRelocations = 0;
    std::uint32_t pointerToLinenumbers = 0;
    std::uint16_t numberOfRelocations = 0;
    std::uint16_t numberOfLinenumbers = 0;
    std::uint32_t characteristics = 0;

    std::string nameText() const;
    // The extent of the section in memory: its virtual size, or its raw size when that is 0.
    std::uint32_t memorySize() const { return virtualSize ? virtualSize : sizeOfRawData; }
};

struct DataDirectory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
};

enum DirectoryIndex : std::size_t {
    kExportDirectory = 0,
    kImportDirectory = 1,
    kResourceDirectory = 2,
    kExceptionDirectory = 3,
    kSecurityDirectory = 4, // a file offset, not an RVA
    kBaseRelocationDirectory = 5,
    kDebugDirectory = 6,
};

inline constexpr std::uint16_t kMachineI386 = 0x014C;
inline constexpr std::uint16_t kMachineAmd64 = 0x8664;

inline constexpr std::uint32_t kSectionCode = 0x00000020;
inline constexpr std::uint32_t kSectionInitializedData = 0x00000040;
inline constexpr std::uint32_t kSectionDiscardable = 0x02000000;
inline constexpr std::uint32_t kSectionExecute = 0x20000000;
inline constexpr std::uint32_t kSectionRead = 0x40000000;

class PeImage {
public:
    static std::optional<PeImage> parse(std::string bytes, std::string* error = nullptr);
    static std::optional<PeImage> load(const std::filesystem::path& path,
                                       std::string* error = nullptr);

    bool is64() const { return is64_; }
    std::uint16_t machine() const { return machine_; }
    const std::vector<SectionHeader>& sections() const { return sections_; }
    DataDirectory directory(std::size_t index) const;
    std::uint32_t storedChecksum() const;
    const std::string& bytes() const { return bytes_; }

    // The bytes at an RVA, when all of them lie in one section's data in the file.
    std::optional<std::string_view> read(std::uint32_t rva, std::uint32_t size) const;

    const ResourceTree& resources() const { return resources_; }
    ResourceTree& resources() { return resources_; }

    // The file with the resource section rebuilt from resources(). The resource section is
    // written in place when it is the last one, or when only sections that nothing but the
    // relocation directory points into follow it (those move behind it); otherwise the new
    // directory goes into a new section at the end of the image.
    std::optional<std::string> write(std::string* error = nullptr) const;
    bool save(const std::filesystem::path& path, std::string* error = nullptr) const;

    // The PE checksum of a file whose checksum field lies at checksumOffset.
    static std::uint32_t computeChecksum(std::string_view file, std::size_t checksumOffset);
    std::size_t checksumOffset() const { return optionalHeader_ + 64; }

private:
    // The steps of write(): the current layout, the checks that it can be rewritten, the
    // placement of the new resource directory and the assembly of the file.
    struct Layout;
    Layout currentLayout() const;
    bool checkWritable(std::string* error) const;
    std::uint64_t rawDataEnd() const;
    std::vector<std::size_t> directoriesInto(const Layout& plan, const SectionHeader& s) const;
    std::optional<std::size_t> rewritableResourceSection(const Layout& plan) const;
    bool tailCanMove(const Layout& plan, std::size_t rsrc) const;
    void moveTailBehindResources(Layout& plan, std::size_t rsrc,
                                 const std::string& directoryBytes) const;
    bool rewriteInPlace(Layout& plan, std::size_t rsrc, const std::string& directoryBytes) const;
    bool appendResourceSection(Layout& plan, std::string* error) const;
    bool placeResources(Layout& plan, std::string* error) const;
    std::string overlayWithoutSignature(Layout& plan, std::uint64_t oldRawEnd) const;
    std::string headersAndSections(const Layout& plan, std::uint64_t rawEnd) const;
    void updateHeaders(std::string& out, const Layout& plan, std::uint64_t oldRawEnd,
                       std::uint64_t newRawEnd, std::uint64_t imageEnd) const;
    std::optional<std::string> assemble(Layout& plan, std::uint64_t oldRawEnd,
                                        std::string* error) const;
    std::size_t directoryOffset(std::size_t index) const;
    std::size_t directoryCount() const { return directoryCount_; }
    std::optional<std::size_t> sectionHolding(std::uint32_t rva) const;

    std::string bytes_;
    bool is64_ = false;
    std::uint16_t machine_ = 0;
    std::size_t coffHeader_ = 0;
    std::size_t optionalHeader_ = 0;
    std::size_t sectionTable_ = 0;
    std::size_t directoryCount_ = 0;
    std::uint32_t sectionAlignment_ = 0;
    std::uint32_t fileAlignment_ = 0;
    std::uint32_t sizeOfHeaders_ = 0;
    std::vector<SectionHeader> sections_;
    ResourceTree resources_;
};

} // namespace platform::pe
