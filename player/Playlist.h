// What the player presents, in order: the entries of a show with its sub-shows played in place,
// or the images of a folder. Built once before the window opens; the window only walks it.
#pragma once

#include "editor/model/ShowSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class EntryKind {
    Image,
    Clip,    // an AVI clip: played by the sound and clip layer; the window shows its place
    Missing, // a file the show names but that cannot be presented: not there, or a refused
             // sub-show (kept only with SHOWERROR, as an error page)
};

struct PlaylistEntry {
    EntryKind kind = EntryKind::Image;
    std::string path;      // full path of the image or clip
    std::string info;      // info text, line breaks as "<BR>"
    std::string sound;     // sound of this entry; empty = none
    char soundClass = 'A'; // 'A', 'B' or '\0'
    int fadeIn = 0;        // 0 = the show's effect
    int fadeOut = 0;
    std::string password; // image password of the show this entry came from
    std::string showPath; // the show (or sub-show) file that holds the entry
    int depth = 0;        // 0 for the top show, 1 for its sub-shows, ...
    std::string problem;  // the error page of a Missing entry
};

struct Playlist {
    quillet::ShowSettings settings; // the top show's (sub-shows bring only their entries)
    std::vector<PlaylistEntry> entries;
    std::vector<std::string>
        problems;             // refused sub-shows, missing files: for SHOWERROR and the trace
    std::string showFolder;   // folder of the top show, or the presented folder
    std::string firstMissing; // the first file the show names that is not there
    std::string error;        // why nothing could be read; empty on success
    bool ok() const { return error.empty(); }
};

// Sub-shows nest at most this deep below the top show.
inline constexpr int kMaxSubShowDepth = 16;
// All sub-shows together bring at most this many entries, so that a show that names the same
// sub-show many times over cannot exhaust the memory.
inline constexpr std::size_t kMaxPlaylistEntries = 100000;
// Sub-shows are put in place at most this many times in all: sub-shows that name each other
// many times over fan out exponentially long before their entries reach the limit above.
inline constexpr std::size_t kMaxSubShowInsertions = 20000;

// The show file with its sub-shows in place, each file read once. The entries and their paths
// come from the editor's show reader. A sub-show that is already being read (a cycle) or lies
// deeper than kMaxSubShowDepth is refused and noted in problems. Missing files and refused
// sub-shows become Missing entries when the top show's SHOWERROR is on, else they are left
// out. A show whose sub-shows are put in place more than kMaxSubShowInsertions times is
// refused as a whole, and so is a show with nothing to present (every picture missing): the
// error names the first missing file.
Playlist buildShowPlaylist(const std::string& showPath);

// The accepted images of a folder (with its subfolders when settings.recursiv is on), in name
// order, presented with the given settings.
Playlist buildFolderPlaylist(const std::string& folder, const quillet::ShowSettings& settings);

// The settings of a folder presentation: the editor's user settings file when there is one,
// else the values of a new show; the command line's /AUTOEXIT turns auto-exit on.
quillet::ShowSettings folderPresentationSettings(const std::string& userSettingsFile,
                                                 bool autoExit);

// The show file a start without arguments presents: the first show file (in name order) in
// the player's folder; empty when there is none.
std::string showFileBesidePlayer(const std::string& playerFolder);

// The name the status line shows for a file: 0 name, 1 name and extension, 2 the whole path.
std::string displayName(std::string_view path, int showFileType);

// An info text for display: "<BR>" and "<br>" become line breaks; the rest stays as it is.
std::string infoTextForDisplay(std::string_view info);

} // namespace orvane
