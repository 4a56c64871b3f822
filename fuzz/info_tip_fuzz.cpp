// libs: quillet_core
// The info tip's text parser and its timing state machine under arbitrary input: the first half
// of the bytes is a tip text, the second drives mouse moves and timer ticks.
#include "editor/views/tips/CInfoTipManager.h"
#include "editor/views/tips/InfoTipText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view text = bytes.substr(0, size / 2);
    const quillet::TipText tip = quillet::parseTipText(text);
    std::size_t total = tip.picturePath.size();
    for (const std::string& line : tip.lines)
        total += line.size();
    if (total > text.size()) std::abort(); // the parts come out of the text

    std::vector<int> widths;
    for (const std::string& line : tip.lines)
        widths.push_back(static_cast<int>(line.size()) * 6);
    const quillet::Size tipSize = quillet::tipSize(widths, 14, std::nullopt);
    const quillet::Rect placed = quillet::tipRect(
        {static_cast<int>(size % 900), static_cast<int>(size % 700)}, tipSize, {800, 600});
    if (placed.width() != tipSize.width) std::abort();

    quillet::CInfoTipManager tips;
    tips.create();
    tips.addRegion({0, 0, 100, 100}, std::string(text));
    tips.addRegion({50, 50, 300, 200}, "second");
    std::int64_t now = 0;
    bool shown = false;
    const std::string_view script = bytes.substr(size / 2);
    for (std::size_t i = 0; i + 2 < script.size(); i += 3) {
        const auto op = static_cast<std::uint8_t>(script[i]);
        now += static_cast<std::uint8_t>(script[i + 1]) * 40;
        quillet::CInfoTipManager::Action action;
        if (op % 4 == 0) {
            action = tips.tick(now);
        } else if (op % 4 == 3 && op > 250) {
            action = tips.reset();
            tips.create();
            tips.addRegion({0, 0, 100, 100}, "again");
        } else {
            action = tips.mouse({static_cast<std::uint8_t>(script[i + 1]) * 2 - 100,
                                 static_cast<std::uint8_t>(script[i + 2]) - 30},
                                now);
        }
        using Kind = quillet::CInfoTipManager::Action::Kind;
        if (action.kind == Kind::Show && shown) std::abort();  // never shown twice
        if (action.kind == Kind::Hide && !shown) std::abort(); // never hidden when not shown
        if (action.kind == Kind::Show) shown = true;
        if (action.kind == Kind::Hide) shown = false;
        if (shown != tips.shown()) std::abort();
    }
    return 0;
}
