/*
 * Builds the list of entries a presentation plays. A show file is read through the editor's
 * project model into ShowContents. ShowReader then flattens it, expanding each sub-show in place
 * recursively and giving each entry its password, owning show and depth. Sub-shows are cached by
 * canonical path and refused when too deep, when they contain themselves, or when they cannot be
 * read, and the build stops at the entry or insertion limit. A folder presentation lists the
 * folder's image files instead, and small helpers prepare names and info texts for display.
 */
#include "player/Playlist.h"

#include "editor/files/FolderScanner.h"
#include "editor/model/CShowProject.h"
#include "editor/model/ShowConstants.h"
#include "editor/model/ShowFileLayout.h"
#include "platform/ini/IniDocument.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"
#include "player/res/Strings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace orvane {
namespace {

// The player reads shows of the previous major version as they are: the editor's import
// question does not apply to it, and nothing is ever written.
class ReadAsIsPrompter : public platform::Prompter {
public:
    // Every question is answered yes or ok and messages are dropped, so opening a show never waits
    // for the user.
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

// A sub-show is any entry whose extension is .ini, compared without case; the same test finds show
// files beside the player.
bool isSubShow(std::string_view path) {
    return platform::toUpperForCompare(platform::extensionPart(path)) == ".INI";
}

bool isClip(std::string_view path) {
    return platform::toUpperForCompare(platform::extensionPart(path)) == ".AVI";
}

// One show file as read: its entries in file order, sub-shows not yet in place.
struct ShowContents {
    // Stays false when a sub-show fails to open or load, so a cached failure is recognised when
    // the file is named again.
    bool readable = false;
    std::string showPath;
    std::string password; // the show's own image password
    struct Item {
        enum class Kind { Entry, Missing, SubShow } kind = Kind::Entry;
        PlaylistEntry entry; // kind, paths and texts; password, show and depth come later
    };
    std::vector<Item> items;
};

// Merges the project's shown list with the entries the editor skipped, in file order. Each skipped
// entry records the index it came before, and takeSkippedBefore drains them up to i before item i
// is added; the rest are drained after the last item. The drain walks skipped entries in order, so
// it relies on their before values not decreasing.
ShowContents contentsOf(quillet::CShowProject& project) {
    ShowContents contents;
    contents.readable = true;
    contents.showPath = project.showFilePath();
    contents.password = project.settings().imagePassword;
    const quillet::CShowList& list = project.showList();
    const auto& skipped = project.skippedEntries();
    std::size_t nextSkipped = 0;
    const auto takeSkippedBefore = [&](std::size_t index) {
        for (; nextSkipped < skipped.size() && skipped[nextSkipped].before <= index;
             ++nextSkipped) {
            const std::string& image = skipped[nextSkipped].image;
            // A file of a type the player does not show is left out as the editor leaves it.
            if (platform::isExistingFile(image)) continue;
            ShowContents::Item item;
            item.kind = ShowContents::Item::Kind::Missing;
            item.entry.kind = EntryKind::Missing;
            item.entry.path = image;
            contents.items.push_back(std::move(item));
        }
    };
    for (std::size_t i = 0; i < list.count(); ++i) {
        takeSkippedBefore(i);
        const quillet::CShowItem& shown = *list.at(i);
        ShowContents::Item item;
        item.entry.path = shown.image;
        // A sub-show item carries only its path, because put replaces it with the sub-show's own
        // entries.
        if (isSubShow(shown.image)) {
            item.kind = ShowContents::Item::Kind::SubShow;
        } else {
            item.entry.kind = isClip(shown.image) ? EntryKind::Clip : EntryKind::Image;
            item.entry.info = shown.info;
            item.entry.sound = shown.sound;
            item.entry.soundClass = shown.soundClass;
            item.entry.fadeIn = shown.fadeIn;
            item.entry.fadeOut = shown.fadeOut;
        }
        contents.items.push_back(std::move(item));
    }
    takeSkippedBefore(list.count());
    return contents;
}

// State of one flattening. open is the chain of shows being expanded, used to detect cycles;
// subShows caches contents by identity; insertions counts sub-show expansions across the whole
// build; truncated makes the too-many-entries note appear once.
struct ShowReader {
    Playlist& playlist;
    bool keepMissing = false;
    std::vector<std::string> open; // the shows being put in place, top first
    // Each sub-show file is read once per presentation, however often it is named.
    std::map<std::string, ShowContents> subShows;
    std::map<std::string, std::string> identities;
    std::size_t insertions = 0;
    bool truncated = false;

    bool full() const { return playlist.entries.size() >= kMaxPlaylistEntries; }
    // Once the playlist is full or an error is set, put stops adding; every level of recursion
    // checks this before each item.
    bool stopped() const { return full() || !playlist.error.empty(); }

    void note(std::string text) {
        // Notes beyond 1000 are dropped.
        if (playlist.problems.size() < 1000) playlist.problems.push_back(std::move(text));
    }

    // The same file reached under two spellings counts once.
    const std::string& identity(const std::string& path) {
        // Each spelling is made canonical once and cached. If weakly_canonical fails, the path is
        // kept as given.
        auto [it, added] = identities.try_emplace(path);
        if (added) {
            std::error_code ec;
            const auto canonical = std::filesystem::weakly_canonical(platform::toFsPath(path), ec);
            it->second = ec ? path : canonical.string();
        }
        return it->second;
    }

    // The problem is always noted, but a placeholder entry carrying its page text is added only
    // when keepMissing is set.
    void addMissing(const std::string& path, std::string problem, std::string page,
                    const std::string& showPath, int depth) {
        note(std::move(problem));
        if (!keepMissing) return;
        PlaylistEntry entry;
        entry.kind = EntryKind::Missing;
        entry.path = path;
        entry.problem = std::move(page);
        entry.showPath = showPath;
        entry.depth = depth;
        playlist.entries.push_back(std::move(entry));
    }

    void put(const ShowContents& show, int depth) {
        // A sub-show without its own password uses the top show's password; the top show at depth
        // 0 keeps its own, even when empty.
        const std::string& password =
            show.password.empty() && depth > 0 ? playlist.settings.imagePassword : show.password;
        for (const ShowContents::Item& item : show.items) {
            if (stopped()) break;
            switch (item.kind) {
            case ShowContents::Item::Kind::Missing:
                // Keeps the first missing path for the final error when nothing can be presented.
                if (playlist.firstMissing.empty()) playlist.firstMissing = item.entry.path;
                addMissing(item.entry.path, textWith(kFileNotFound, {item.entry.path}),
                           textWith(kFileNotFoundPage, {item.entry.path}), show.showPath, depth);
                break;
            case ShowContents::Item::Kind::SubShow:
                putSubShow(item.entry.path, show.showPath, depth + 1);
                break;
            case ShowContents::Item::Kind::Entry: {
                PlaylistEntry entry = item.entry;
                entry.password = password;
                entry.showPath = show.showPath;
                entry.depth = depth;
                playlist.entries.push_back(std::move(entry));
                break;
            }
            }
        }
        // Checked after each show's items at every level, but truncated lets the note be written
        // only once.
        if (full() && !truncated) {
            truncated = true;
            note(textWith(kTooManyEntries, {std::to_string(kMaxPlaylistEntries)}));
        }
    }

    void refuseSubShow(const std::string& path, std::string problem, const std::string& parent,
                       int depth) {
        // The placeholder goes at the parent's depth, since it stands in the parent's list where
        // the sub-show entry was.
        std::string page = textWith(kSubShowRefusedPage, {problem});
        addMissing(path, std::move(problem), std::move(page), parent, depth - 1);
    }

    void putSubShow(const std::string& path, const std::string& parent, int depth) {
        // The order is depth, then cycle, then work limit, so a refused sub-show never counts as
        // an insertion. The top show is depth 0 and its direct sub-shows are depth 1.
        if (depth > kMaxSubShowDepth) {
            refuseSubShow(path, textWith(kSubShowTooDeep, {std::to_string(kMaxSubShowDepth), path}),
                          parent, depth);
            return;
        }
        const std::string id = identity(path);
        // A show named while it is already being expanded above would recurse forever. The
        // identity makes spellings like shows/a.ini and shows/./a.ini match.
        if (std::find(open.begin(), open.end(), id) != open.end()) {
            refuseSubShow(path, textWith(kSubShowContainsItself, {path}), parent, depth);
            return;
        }
        // Passing the limit is an error for the whole playlist, not a skipped entry. Cached
        // sub-shows are still expanded each time they are named, so this bounds repeated
        // expansion.
        if (++insertions > kMaxSubShowInsertions) {
            playlist.error = textWith(kSubShowsTooMuchWork,
                                      {open.front(), std::to_string(kMaxSubShowInsertions)});
            return;
        }
        // Each file is read once. A failed open or load leaves unreadable contents in the cache,
        // so later mentions are refused without reopening the file.
        auto [it, added] = subShows.try_emplace(id);
        if (added) {
            quillet::CShowProject sub;
            ReadAsIsPrompter prompter;
            if (sub.openFile(path, prompter) && sub.load()) it->second = contentsOf(sub);
        }
        const ShowContents& contents = it->second;
        if (!contents.readable) {
            refuseSubShow(path, textWith(kSubShowNotAShow, {path}), parent, depth);
            return;
        }
        // Pushing before put and popping after keeps open limited to the current chain of
        // ancestors.
        open.push_back(id);
        put(contents, depth);
        open.pop_back();
    }
};

// Why a path given as the show cannot be read as one, before it is opened: a missing file, a
// folder, a pipe or device (opening one could block), or a file too large for a show.
std::string refusalOfShowPath(const std::string& showPath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A failed status call gives type none or not_found, and both are reported as a missing file.
    // A failed file_size lets the file through for opening to decide.
    const fs::file_status status = fs::status(platform::toFsPath(showPath), ec);
    switch (status.type()) {
    case fs::file_type::regular: {
        const std::uintmax_t size = fs::file_size(platform::toFsPath(showPath), ec);
        if (!ec && size > platform::IniDocument::kMaxFileBytes)
            return textWith(kShowTooLarge, {showPath, std::to_string(size),
                                            std::to_string(platform::IniDocument::kMaxFileBytes)});
        return {};
    }
    case fs::file_type::directory:
        return textWith(kShowIsFolder, {showPath});
    case fs::file_type::fifo:
        return textWith(kShowIsPipe, {showPath});
    case fs::file_type::block:
    case fs::file_type::character:
        return textWith(kShowIsDevice, {showPath});
    case fs::file_type::not_found:
    case fs::file_type::none:
        return textWith(kShowFileMissing, {showPath});
    default:
        return textWith(kShowIsNoRegularFile, {showPath});
    }
}

} // namespace

Playlist buildShowPlaylist(const std::string& showPath) {
    Playlist playlist;
    if (std::string refusal = refusalOfShowPath(showPath); !refusal.empty()) {
        playlist.error = std::move(refusal);
        return playlist;
    }
    quillet::CShowProject project;
    ReadAsIsPrompter prompter;
    if (!project.openFile(showPath, prompter) || !project.load()) {
        playlist.error = textWith(kNotAShowFile, {showPath});
        return playlist;
    }
    playlist.settings = project.settings();
    playlist.showFolder = project.showFolder();
    // keepMissing comes from the show's showError setting. The top show's identity is pushed
    // first, so a sub-show that names it is refused as containing itself.
    ShowReader reader{playlist, project.settings().showError != 0, {}, {}, {}, 0, false};
    reader.open.push_back(reader.identity(showPath));
    reader.put(contentsOf(project), 0);
    // Missing placeholders do not count. A show made only of missing files fails with the first
    // missing path, or with nothing-to-present when nothing was missing.
    const bool presentable =
        std::any_of(playlist.entries.begin(), playlist.entries.end(),
                    [](const PlaylistEntry& e) { return e.kind != EntryKind::Missing; });
    if (playlist.error.empty() && !presentable)
        playlist.error = playlist.firstMissing.empty()
                             ? textWith(kNothingToPresent, {showPath})
                             : textWith(kNoPictureFound, {playlist.firstMissing});
    // On any error the entries are cleared, so a caller gets either entries or an error, never
    // both.
    if (!playlist.error.empty()) playlist.entries.clear();
    return playlist;
}

Playlist buildFolderPlaylist(const std::string& folder, const quillet::ShowSettings& settings) {
    Playlist playlist;
    playlist.settings = settings;
    playlist.showFolder = folder;
    if (!platform::isExistingFolder(folder)) {
        playlist.error = textWith(kFolderMissing, {folder});
        return playlist;
    }
    // Image files come from scanImageFiles, which goes into subfolders when recursiv is set; the
    // list is cut at kMaxPlaylistEntries without a note.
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
    // Starts from a fresh project's new-show values and reads the user's settings file over them
    // only when it exists.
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
    // Returns the first .ini file, in listFolder's order, that opens as a show; only openFile is
    // tried, not load. Returns empty when none opens.
    for (const quillet::FolderEntry& entry : quillet::listFolder(playerFolder)) {
        if (entry.kind != quillet::FolderEntryKind::File || !isSubShow(entry.name)) continue;
        quillet::CShowProject probe;
        if (probe.openFile(entry.path, prompter)) return entry.path;
    }
    return {};
}

// showFileType 2 or more shows the whole path, 1 the file name, and anything else the file name
// without its last extension. Example: C:\pics\beach.jpg gives beach at 0 and beach.jpg at 1. A
// name like .hidden stays whole because the dot must come after position 0.
std::string displayName(std::string_view path, int showFileType) {
    if (showFileType >= 2) return std::string(path);
    std::string name = platform::fileNamePart(path);
    if (showFileType == 1) return name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// Each <br> in any letter case becomes a newline, and all other text, other tags included, is
// copied unchanged. Example: a<BR>b gives a, a newline, then b.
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
