// The desktop's installed applications (freedesktop.org desktop entries), so that the user can
// choose one as a program (the graphics editor) and the program can start it with a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DesktopApplication {
    std::string name;         // Name= (the untranslated one)
    std::string file;         // the .desktop file
    std::string exec;         // Exec=
    bool opensImages = false; // MimeType= names an image/ type
    bool listed = true;       // not NoDisplay=true
};

// The entry of an application that can be started: Type=Application with an Exec line, not
// Hidden; nullopt otherwise.
std::optional<DesktopApplication> readDesktopEntry(const std::string& path);

// The applications of $XDG_DATA_HOME/applications and of each $XDG_DATA_DIRS folder's
// applications (an entry of the same name in an earlier folder hides a later one), without those
// marked NoDisplay, sorted by name.
std::vector<DesktopApplication> installedApplications();

// The argument vector of an Exec line for the files: its quoting undone, %f and %u the first
// file, %F and %U every file, %% a percent sign, the other field codes left out. When the line
// has no file code, the files come last.
std::vector<std::string> desktopExecCommand(std::string_view exec,
                                            const std::vector<std::string>& files);

} // namespace platform
