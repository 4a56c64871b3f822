// libs: orvane_core quillet_model platform
// The player's playlist over a show of any content with its sub-shows in place. The input is
// the top show, input.ini, in a private folder that also holds pictures, a clip, shows written
// by the editor's own writer (sub.ini names input.ini back, inner/deep.ini names copy.ini) and
// copy.ini, a second copy of the input: so cycles, nesting, relative names and missing files
// are all within reach of a few bytes. The shows written here are the corpus's seeds too.
#include "editor/model/CShowProject.h"
#include "player/Playlist.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void writeShow(const fs::path& path, const std::vector<fs::path>& entries, int showError,
               const std::string& password) {
    quillet::CShowProject project;
    project.bindToFile(path.string());
    project.editSettings([&](quillet::ShowSettings& s) {
        s.showError = showError;
        s.imagePassword = password;
    });
    for (const fs::path& entry : entries)
        if (!project.appendEntry(quillet::CShowItem(entry.string(), "info<BR>line", "", 'A', 0, 0)))
            std::abort();
    if (!project.save("032000")) std::abort();
}

// Removed when the run ends.
struct PrivateFolder {
    fs::path path;
    ~PrivateFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& folder() {
    static const PrivateFolder made{[] {
        std::string pattern = "/tmp/quillet-playlist-fuzz-XXXXXX";
        const fs::path f(::mkdtemp(pattern.data()));
        for (const char* name : {"a.jpg", "b.png", "c.gif", "clip.avi", "inner/d.jpg"})
            writeBytes(f / name, "x");
        // The editor's writer keeps only what is there: the shows a show names exist first.
        writeBytes(f / "input.ini", "");
        writeBytes(f / "copy.ini", "");
        writeShow(f / "inner/deep.ini", {f / "inner/d.jpg", f / "copy.ini", f / "b.png"}, 0, "");
        writeShow(f / "sub.ini",
                  {f / "a.jpg", f / "input.ini", f / "inner/deep.ini", f / "clip.avi"}, 0,
                  "secret");
        // One with SHOWERROR on whose picture then goes: a missing entry.
        writeBytes(f / "gone.jpg", "x");
        writeShow(f / "errors.ini",
                  {f / "c.gif", f / "gone.jpg", f / "sub.ini", f / "errors.ini", f / "copy.ini",
                   f / "inner/deep.ini"},
                  1, "");
        fs::remove(f / "gone.jpg");
        return f;
    }()};
    return made.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& f = folder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    writeBytes(f / "input.ini", bytes);
    writeBytes(f / "copy.ini", bytes);

    const orvane::Playlist playlist = orvane::buildShowPlaylist((f / "input.ini").string());
    if (!playlist.ok()) {
        if (!playlist.entries.empty()) std::abort();
        return 0;
    }
    if (playlist.entries.size() > orvane::kMaxPlaylistEntries || playlist.problems.size() > 1000)
        std::abort();
    for (const orvane::PlaylistEntry& entry : playlist.entries) {
        if (entry.path.empty() || entry.depth < 0 || entry.depth > orvane::kMaxSubShowDepth)
            std::abort();
        if (entry.kind == orvane::EntryKind::Missing && playlist.settings.showError == 0)
            std::abort();
        (void)orvane::displayName(entry.path, static_cast<int>(size % 3));
        (void)orvane::infoTextForDisplay(entry.info);
    }
    return 0;
}
