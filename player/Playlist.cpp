#include "player/Playlist.h"

#include "editor/files/FolderScanner.h"
#include "editor/model/CShowProject.h"
#include "editor/model/ShowConstants.h"
#include "editor/model/ShowFileLayout.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace orvane {
namespace {

// The player reads shows of the previous major version as they are: the editor's import
// question does not apply to it, and nothing is ever written.
class ReadAsIsPrompter : public platform::Prompter {
public:
    platform::Answer askYesNo(std::string_view, std::string_view) override {
        return platform::Answer::Yes;
    }
    platform::Answer askYesNoCancel(std::string_view, std::string_view) override {
        return platform::Answer::Yes;
    }
    platform::Answer askOkCancel(std::string_view, std::string_view) override {
        return platform::Answer::Ok;
    }
    void showMessage(std::string_view, platform::MessageKind, std::string_view) override {}
};

bool isSubShow(std::string_view path) {
    return platform::toUpperForCompare(platform::extensionPart(path)) == ".INI";
}

bool isClip(std::string_view path) {
    return platform::toUpperForCompare(platform::extensionPart(path)) == ".AVI";
}

// The same file reached under two spellings counts once.
std::string identity(const std::string& path) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(platform::toFsPath(path), ec);
    return ec ? path : canonical.string();
}

struct ShowReader {
    Playlist& playlist;
    bool keepMissing = false;
    std::vector<std::string> open; // the shows being read, top first

    bool full() const { return playlist.entries.size() >= kMaxPlaylistEntries; }

    void note(std::string text) {
        if (playlist.problems.size() < 1000) playlist.problems.push_back(std::move(text));
    }

    void addMissing(const std::string& path, const std::string& showPath, int depth) {
        note("File not found: " + path);
        if (!keepMissing) return;
        PlaylistEntry entry;
        entry.kind = EntryKind::Missing;
        entry.path = path;
        entry.showPath = showPath;
        entry.depth = depth;
        playlist.entries.push_back(std::move(entry));
    }

    // The show's entries in place. The reader keeps only existing files of a show entry type;
    // the raw sections tell which names it left out and why.
    void read(quillet::CShowProject& project, int depth) {
        const std::string& showPath = project.showFilePath();
        const std::string password = project.settings().imagePassword;
        const quillet::CShowList& list = project.showList();
        std::size_t next = 0;
        for (int n = 0; n < quillet::kMaxShowEntries && !full(); ++n) {
            char section[16];
            std::snprintf(section, sizeof section, "IMG%04d", n);
            const std::string value = project.ini().readText(section, "IMAGE", "");
            if (value.empty()) break;
            const std::string image = platform::fullPathForReading(value, project.showFolder());
            const quillet::CShowItem* item = list.at(next);
            if (!item || item->image != image) {
                if (!platform::isExistingFile(image)) addMissing(image, showPath, depth);
                continue; // a type the player does not show: left out like the editor does
            }
            ++next;
            if (isSubShow(item->image)) {
                readSubShow(item->image, depth + 1);
                continue;
            }
            PlaylistEntry entry;
            entry.kind = isClip(item->image) ? EntryKind::Clip : EntryKind::Image;
            entry.path = item->image;
            entry.info = item->info;
            entry.sound = item->sound;
            entry.soundClass = item->soundClass;
            entry.fadeIn = item->fadeIn;
            entry.fadeOut = item->fadeOut;
            entry.password = password;
            entry.showPath = showPath;
            entry.depth = depth;
            playlist.entries.push_back(std::move(entry));
        }
        if (full())
            note("The show has more than " + std::to_string(kMaxPlaylistEntries) +
                 " entries with its sub-shows; the rest is left out");
    }

    void readSubShow(const std::string& path, int depth) {
        if (depth > kMaxSubShowDepth) {
            note("Sub-show nested deeper than " + std::to_string(kMaxSubShowDepth) +
                 " levels: " + path);
            return;
        }
        const std::string id = identity(path);
        if (std::find(open.begin(), open.end(), id) != open.end()) {
            note("Sub-show refused, it contains itself: " + path);
            return;
        }
        quillet::CShowProject sub;
        ReadAsIsPrompter prompter;
        if (!sub.openFile(path, prompter) || !sub.load()) {
            note("Not a show file: " + path);
            return;
        }
        // A sub-show without its own password opens its images with the top show's.
        if (sub.settings().imagePassword.empty())
            sub.editSettings([&](quillet::ShowSettings& s) {
                s.imagePassword = playlist.settings.imagePassword;
            });
        open.push_back(id);
        read(sub, depth);
        open.pop_back();
    }
};

} // namespace

Playlist buildShowPlaylist(const std::string& showPath) {
    Playlist playlist;
    quillet::CShowProject project;
    ReadAsIsPrompter prompter;
    if (!platform::isExistingFile(showPath)) {
        playlist.error = "The show file " + showPath + " does not exist";
        return playlist;
    }
    if (!project.openFile(showPath, prompter) || !project.load()) {
        playlist.error = showPath + " is not a show file";
        return playlist;
    }
    playlist.settings = project.settings();
    playlist.showFolder = project.showFolder();
    ShowReader reader{playlist, project.settings().showError != 0, {identity(showPath)}};
    reader.read(project, 0);
    return playlist;
}

Playlist buildFolderPlaylist(const std::string& folder, const quillet::ShowSettings& settings) {
    Playlist playlist;
    playlist.settings = settings;
    playlist.showFolder = folder;
    if (!platform::isExistingFolder(folder)) {
        playlist.error = "The folder " + folder + " does not exist";
        return playlist;
    }
    for (std::string& path : quillet::scanImageFiles(folder, settings.recursiv != 0)) {
        if (playlist.entries.size() >= kMaxPlaylistEntries) break;
        PlaylistEntry entry;
        entry.path = std::move(path);
        entry.password = settings.imagePassword;
        playlist.entries.push_back(std::move(entry));
    }
    return playlist;
}

quillet::ShowSettings folderPresentationSettings(const std::string& userSettingsFile,
                                                 bool autoExit) {
    quillet::CShowProject presets;
    if (platform::isExistingFile(userSettingsFile)) {
        presets.bindToFile(userSettingsFile);
        // A user settings file that cannot be read leaves the new-show values.
        (void)presets.load();
    }
    quillet::ShowSettings settings = presets.settings();
    if (autoExit) settings.autoExit = 1;
    return settings;
}

std::string showFileBesidePlayer(const std::string& playerFolder) {
    ReadAsIsPrompter prompter;
    for (const quillet::FolderEntry& entry : quillet::listFolder(playerFolder)) {
        if (entry.kind != quillet::FolderEntryKind::File || !isSubShow(entry.name)) continue;
        quillet::CShowProject probe;
        if (probe.openFile(entry.path, prompter)) return entry.path;
    }
    return {};
}

std::string displayName(std::string_view path, int showFileType) {
    if (showFileType >= 2) return std::string(path);
    std::string name = platform::fileNamePart(path);
    if (showFileType == 1) return name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

std::string infoTextForDisplay(std::string_view info) {
    std::string text;
    text.reserve(info.size());
    for (std::size_t i = 0; i < info.size();) {
        if (info.size() - i >= 4 && info[i] == '<' && (info[i + 1] == 'B' || info[i + 1] == 'b') &&
            (info[i + 2] == 'R' || info[i + 2] == 'r') && info[i + 3] == '>') {
            text += '\n';
            i += 4;
        } else {
            text += info[i++];
        }
    }
    return text;
}

} // namespace orvane
