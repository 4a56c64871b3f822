#include "platform/pe/ResourceOnlyDll.h"

#include "platform/pe/ByteIo.h"
#include "platform/pe/PeImage.h"

#include <string_view>

namespace platform::pe {
namespace {

constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kImageBase = 0x10000000;
constexpr std::size_t kPeOffset = 0x80;
constexpr std::size_t kOptionalHeaderSize = 224; // PE32 with 16 data directories
constexpr std::size_t kHeadersSize = kFileAlignment;

// DOS program: print the message and exit with code 1.
constexpr unsigned char kDosCode[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                                      0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
constexpr std::string_view kDosMessage = "This file is a Windows resource library.\r\n$";

// DllMain(hinst, reason, reserved): mov eax, 1; ret 12.
constexpr unsigned char kEntryCode[] = {0xB8, 0x01, 0x00, 0x00, 0x00, 0xC2, 0x0C, 0x00};

void putName(std::string& out, std::size_t at, std::string_view name) {
    out.replace(at, name.size(), name);
}

} // namespace

std::string buildResourceOnlyDll(const ResourceTree& resources) {
    const std::uint32_t codeRva = kSectionAlignment;
    const std::uint32_t resourceRva = 2 * kSectionAlignment;
    const std::string directory = resources.serialize(resourceRva);
    const auto codeRaw = static_cast<std::uint32_t>(alignUp(sizeof kEntryCode, kFileAlignment));
    const auto resourceRaw = static_cast<std::uint32_t>(alignUp(directory.size(), kFileAlignment));
    const auto imageSize =
        static_cast<std::uint32_t>(alignUp(resourceRva + directory.size(), kSectionAlignment));

    std::string out(kHeadersSize + codeRaw + resourceRaw, '\0');
    // DOS header and stub.
    put16(out, 0, 0x5A4D);
    put16(out, 2, 0x90); // bytes on the last page
    put16(out, 4, 3);    // pages
    put16(out, 8, 4);    // header paragraphs
    put16(out, 0x0C, 0xFFFF);
    put16(out, 0x10, 0xB8); // initial SP
    put16(out, 0x18, 0x40); // relocation table offset
    put32(out, 0x3C, kPeOffset);
    out.replace(0x40, sizeof kDosCode, reinterpret_cast<const char*>(kDosCode), sizeof kDosCode);
    out.replace(0x4E, kDosMessage.size(), kDosMessage);

    // PE signature and COFF header.
    put32(out, kPeOffset, 0x00004550);
    const std::size_t coff = kPeOffset + 4;
    put16(out, coff, kMachineI386);
    put16(out, coff + 2, 2); // sections
    put16(out, coff + 16, kOptionalHeaderSize);
    put16(out, coff + 18, 0x2102); // executable, 32-bit machine, DLL

    const std::size_t opt = coff + 20;
    put16(out, opt, 0x10B);
    out[opt + 2] = 2;                  // linker version 2.0 (our own writer)
    put32(out, opt + 4, codeRaw);      // size of code
    put32(out, opt + 8, resourceRaw);  // size of initialized data
    put32(out, opt + 16, codeRva);     // entry point
    put32(out, opt + 20, codeRva);     // base of code
    put32(out, opt + 24, resourceRva); // base of data
    put32(out, opt + 28, kImageBase);
    put32(out, opt + 32, kSectionAlignment);
    put32(out, opt + 36, kFileAlignment);
    put16(out, opt + 40, 4); // operating system 4.0
    put16(out, opt + 48, 4); // subsystem 4.0
    put32(out, opt + 56, imageSize);
    put32(out, opt + 60, kHeadersSize);
    put16(out, opt + 68, 2);        // Windows GUI
    put32(out, opt + 72, 0x100000); // stack reserve
    put32(out, opt + 76, 0x1000);   // stack commit
    put32(out, opt + 80, 0x100000); // heap reserve
    put32(out, opt + 84, 0x1000);   // heap commit
    put32(out, opt + 92, 16);       // data directories
    const std::size_t directories = opt + 96;
    put32(out, directories + kResourceDirectory * 8, resourceRva);
    put32(out, directories + kResourceDirectory * 8 + 4,
          static_cast<std::uint32_t>(directory.size()));

    const std::size_t table = opt + kOptionalHeaderSize;
    putName(out, table, ".text");
    put32(out, table + 8, sizeof kEntryCode);
    put32(out, table + 12, codeRva);
    put32(out, table + 16, codeRaw);
    put32(out, table + 20, kHeadersSize);
    put32(out, table + 36, kSectionCode | kSectionExecute | kSectionRead);
    putName(out, table + 40, ".rsrc");
    put32(out, table + 48, static_cast<std::uint32_t>(directory.size()));
    put32(out, table + 52, resourceRva);
    put32(out, table + 56, resourceRaw);
    put32(out, table + 60, kHeadersSize + codeRaw);
    put32(out, table + 76, kSectionInitializedData | kSectionRead);

    out.replace(kHeadersSize, sizeof kEntryCode, reinterpret_cast<const char*>(kEntryCode),
                sizeof kEntryCode);
    out.replace(kHeadersSize + codeRaw, directory.size(), directory);
    put32(out, opt + 64, PeImage::computeChecksum(out, opt + 64));
    return out;
}

} // namespace platform::pe
