// The tip of the day: one line of "tips.txt" after the other, continuing across runs where the
// last one stopped and starting over when the file changed.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Prompter;
class SettingsStore;
} // namespace platform

namespace quillet {

class CTipOfTheDay {
public:
    CTipOfTheDay(platform::SettingsStore& settings, std::string tipsFile);

    // Whether the tip is offered at start: the user left "Show Tips on StartUp" on and the
    // program was started by the user rather than by another program.
    static bool showsAtStart(const platform::SettingsStore& settings, bool showSplash);

    // Opening the dialog: reads the settings and the file and finds the read position. A
    // missing file shows message 173 and gives false; a position that cannot be used shows
    // message 174 and reading starts at the beginning.
    bool open(platform::Prompter& prompter);

    // The next line that does not begin with a tab, a blank or ";" and is not empty; at the end
    // of the file reading wraps to the beginning. Empty when the file holds no tip at all.
    std::string nextTip();

    // The dialog's "Show Tips on StartUp" box.
    bool showAtStartup() const { return showAtStartup_; }
    void setShowAtStartup(bool on) { showAtStartup_ = on; }

    // Closing stores the read position; with OK also the box.
    void close(bool ok);

    std::int64_t position() const { return static_cast<std::int64_t>(position_); }

private:
    platform::SettingsStore& settings_;
    std::string tipsFile_;
    std::string content_;
    std::size_t position_ = 0;
    bool showAtStartup_ = true;
    bool opened_ = false;
};

// The modification time of a file as the text stored in TimeStamp; empty when it has none.
std::string modificationTimeText(const std::string& path);

} // namespace quillet
