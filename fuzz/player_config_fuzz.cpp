// libs: orvane_core platform
// A Tessel skin's PlayerConfig.ini of any content, read as the player reads a skin folder
// (the file beside the resource library) and placed in windows of several sizes, with pictures
// of several sizes. The resource form of the file (blanks up to a multiple of 16) must lay the
// skin out the same way (for a text in single bytes, as Tessel writes it).
#include "platform/pe/ResourceOnlyDll.h"
#include "player/SkinLayout.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Removed when the run ends.
struct PrivateFolder {
    std::filesystem::path path;
    ~PrivateFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& skinFolder() {
    static const PrivateFolder folder{[] {
        std::string pattern = "/tmp/quillet-skin-fuzz-XXXXXX";
        const std::filesystem::path made(::mkdtemp(pattern.data()));
        platform::pe::ResourceTree tree;
        tree.set({platform::pe::ResourceName::fromText("IMAGE"),
                  platform::pe::ResourceName::fromText("BACKGROUND_1_1"), 0},
                 std::string(64, 'b'));
        std::ofstream(made / "OrvaneRes.dll", std::ios::binary)
            << platform::pe::buildResourceOnlyDll(tree);
        return made;
    }()};
    return folder.path;
}

void checkPlaced(const orvane::SkinPlacement& place) {
    if (place.canvas.width < 1 || place.canvas.height < 1) std::abort();
    for (const orvane::LayoutRect* rect : {&place.info, &place.status})
        if (rect->width < 0 || rect->height < 0) std::abort();
}

bool sameLayout(const orvane::SkinConfig& a, const orvane::SkinConfig& b) {
    auto sameArea = [](const orvane::SkinArea& x, const orvane::SkinArea& y) {
        return x.enabled == y.enabled && x.left == y.left && x.top == y.top && x.right == y.right &&
               x.bottom == y.bottom && x.color == y.color;
    };
    if (!sameArea(a.canvas, b.canvas) || !sameArea(a.info, b.info) || !sameArea(a.status, b.status))
        return false;
    for (std::size_t i = 0; i < a.buttons.size(); ++i)
        if (a.buttons[i].left != b.buttons[i].left || a.buttons[i].top != b.buttons[i].top)
            return false;
    return a.sliderLeft == b.sliderLeft && a.sliderTop == b.sliderTop && a.logoType == b.logoType &&
           a.logoLeft == b.logoLeft && a.logoTop == b.logoTop && a.logoCentered == b.logoCentered;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(skinFolder() / "PlayerConfig.ini", std::ios::binary | std::ios::trunc) << text;
    const orvane::SkinFiles files = orvane::readSkinFolder(skinFolder());
    if (files.configText != text || files.error.empty() != !text.empty()) std::abort();

    const orvane::SkinConfig config = orvane::parsePlayerConfig(files.configText);
    // Tessel writes the file in single bytes; a UTF-16 text would not survive byte blanks.
    const bool utf16 = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
    const std::string padded = text + std::string(16 - text.size() % 16, ' ');
    if (!utf16 && !sameLayout(config, orvane::parsePlayerConfig(padded))) std::abort();

    orvane::SkinPictureSizes sizes;
    const orvane::SkinPictureSizes none;
    sizes["BUT_NEXT_1_I"] = {40, 30};
    sizes["SLIDER_BG_1"] = {120, 12};
    sizes["LOGO"] = {2000, 900};
    for (const auto& [width, height] : {std::pair{640, 480}, {1, 1}, {3840, 2160}}) {
        checkPlaced(orvane::placeSkin(config, width, height, sizes));
        checkPlaced(orvane::placeSkin(config, width, height, none));
    }
    for (const orvane::SkinButtonPlace& button : config.buttons)
        (void)orvane::skinButtonAction(button.section);
    return 0;
}
