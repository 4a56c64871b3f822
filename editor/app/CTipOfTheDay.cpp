/*
 * Serves the tips one line at a time and remembers across runs where reading stopped. open reads
 * the settings and the whole file and sets the position. nextTip walks the lines from there, and
 * close writes the position and the start-up box back. nextTip returns empty until open has
 * succeeded.
 */
#include "editor/app/CTipOfTheDay.h"

#include "editor/files/AppSettingsNames.h"
#include "editor/res/Strings.h"
#include "platform/file/AtomicFile.h"
#include "platform/ini/SettingsStore.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"

#include <climits>
#include <cstdio>
#include <sys/stat.h>

namespace quillet {

std::string modificationTimeText(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    char text[64];
    // Seconds and nanoseconds are both kept, so a change within the same second still gives a new
    // text: 12 s and 5 ns read "12.000000005".
    std::snprintf(text, sizeof text, "%lld.%09ld", static_cast<long long>(info.st_mtim.tv_sec),
                  static_cast<long>(info.st_mtim.tv_nsec));
    return text;
}

CTipOfTheDay::CTipOfTheDay(platform::SettingsStore& settings, std::string tipsFile)
    : settings_(settings), tipsFile_(std::move(tipsFile)) {}

bool CTipOfTheDay::showsAtStart(const platform::SettingsStore& settings, bool showSplash) {
    // StartUp 0 means the box is on, and a missing key reads as 0.
    return showSplash && settings.readInt(kTipSection, "StartUp", 0) == 0;
}

bool CTipOfTheDay::open(platform::Prompter& prompter) {
    showAtStartup_ = settings_.readInt(kTipSection, "StartUp", 0) == 0;
    const std::int32_t storedPosition = settings_.readInt(kTipSection, "FilePos", 0);

    auto content = platform::readWholeFile(tipsFile_);
    if (!content) {
        prompter.showMessage(text(kTipsFileMissing), platform::MessageKind::Error);
        return false;
    }
    content_ = std::move(*content);
    opened_ = true;
    position_ = 0;

    const std::string stamp = modificationTimeText(tipsFile_);
    // A changed or first-seen file records its new stamp at once and keeps position 0, so reading
    // starts over from the first tip.
    if (stamp != settings_.readString(kTipSection, "TimeStamp", "")) {
        settings_.writeString(kTipSection, "TimeStamp", stamp);
        return true;
    }
    if (storedPosition < 0) {
        prompter.showMessage(text(kTipsFileUnreadable), platform::MessageKind::Error);
        return true;
    }
    // A position past the end reads as the end, and reading wraps from there.
    position_ = std::min(static_cast<std::size_t>(storedPosition), content_.size());
    return true;
}

std::string CTipOfTheDay::nextTip() {
    if (!opened_ || content_.empty()) return {};
    bool wrapped = false;
    for (;;) {
        if (position_ >= content_.size()) {
            // The flag allows one wrap: from the stored position to the end, then once through the
            // whole file from the start. A file of only comments and blank lines gives empty after
            // that pass.
            if (wrapped) return {}; // a whole pass without a tip
            wrapped = true;
            position_ = 0;
        }
        const std::size_t lineEnd = content_.find('\n', position_);
        std::string_view line = std::string_view(content_).substr(
            position_, lineEnd == std::string::npos ? std::string::npos : lineEnd - position_);
        position_ = lineEnd == std::string::npos ? content_.size() : lineEnd + 1;
        // A CRLF line loses its carriage return before the checks, so a blank CRLF line is skipped
        // as well.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '\t' || line.front() == ' ' || line.front() == ';')
            continue;
        return platform::decodeFileText(line);
    }
}

void CTipOfTheDay::close(bool ok) {
    settings_.update([&](platform::IniDocument& ini) {
        if (opened_) {
            // The position is stored as a 32-bit number. A larger one is clamped to INT32_MAX,
            // which open then clamps to the file size.
            const auto stored = std::min<std::size_t>(position_, INT32_MAX);
            ini.writeInt(kTipSection, "FilePos", static_cast<std::int32_t>(stored));
        }
        // The box is stored only on OK, as 0 for on and 1 for off, which is what showsAtStart
        // reads.
        if (ok) ini.writeInt(kTipSection, "StartUp", showAtStartup_ ? 0 : 1);
    });
}

} // namespace quillet
