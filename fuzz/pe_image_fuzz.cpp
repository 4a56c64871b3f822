// libs: platform
// Reads arbitrary bytes as a PE file, and also a valid resource library with the bytes written
// over part of it (the first two bytes choose where), so that the deep structures get exercised
// too. Whatever parses must survive a resource update: the written file parses again and holds
// the same resources plus the new one.
#include "platform/pe/PeImage.h"
#include "platform/pe/ResourceOnlyDll.h"
#include "platform/pe/VersionInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace platform::pe;

const std::string& validLibrary() {
    static const std::string bytes = [] {
        ResourceTree tree;
        tree.set({ResourceName::fromText("IMAGE"), ResourceName::fromText("BACKGROUND_1_1"), 0},
                 std::string(300, 'b'));
        tree.set({ResourceName::fromText("TEXT"), ResourceName::fromText("PLAYER_CONFIG_1"), 0},
                 "[Orvane]");
        tree.set({ResourceName::fromId(16), ResourceName::fromId(1), 0}, std::string(64, 'v'));
        return buildResourceOnlyDll(tree);
    }();
    return bytes;
}

void exercise(std::string bytes) {
    auto image = PeImage::parse(std::move(bytes));
    if (!image) return;
    (void)readVersionInfo(*image);
    const std::size_t before = image->resources().entries().size();
    const ResourceKey added{ResourceName::fromText("IMAGE"), ResourceName::fromText("FUZZ"), 0};
    const bool existed = image->resources().find(added) != nullptr;
    image->resources().set(added, "fuzz");
    const auto written = image->write();
    if (!written) return;
    const auto again = PeImage::parse(*written);
    if (!again) std::abort();
    if (again->resources().entries().size() != before + (existed ? 0 : 1)) std::abort();
    const ResourceData* data = again->resources().find(added);
    if (!data || data->bytes != "fuzz") std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    exercise(std::string(input));
    if (size >= 2) {
        std::string patched = validLibrary();
        const std::size_t at = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % patched.size();
        const std::string_view rest = input.substr(2, patched.size() - at);
        patched.replace(at, rest.size(), rest);
        exercise(std::move(patched));
    }
    return 0;
}
