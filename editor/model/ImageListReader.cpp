/*
 * Turns a ".TXT" list file into show entries. read clears the list and starts readFile at depth 0,
 * with the list's own folder as the prefix for relative names. readFile reads at most
 * kMaxListBytes, walks the CRLF lines and either follows a "[LIST]=" include or adds one entry
 * built by splitLine. open_ holds the canonical paths of the lists being read, which stops include
 * cycles, and reportedOversize_ lets one reader warn only once about a cut list.
 */
#include "editor/model/ImageListReader.h"

#include "editor/model/ShowFileCodec.h"
#include "editor/res/Strings.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace quillet {
namespace {

constexpr std::string_view kInfoMarker = ";[INFO]=";
constexpr std::string_view kSoundMarker = ";[SOUND]=";
constexpr std::string_view kSoundTypeMarker = ";[SOUNDTYPE]=";
constexpr std::string_view kListMarker = "[LIST]=";
constexpr std::string_view kCrcMarker = "[CRC]=";

// When the path cannot be made canonical, the path as given becomes the key, so two spellings of
// one file then count as two lists.
std::string canonicalKey(const std::string& path) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(platform::toFsPath(path), ec);
    return ec ? path : canonical.string();
}

} // namespace

// Only a single final ".TXT" passes: "a.txt.txt" finds its first ".TXT" at 1, and 1 + 4 is not 9.
bool isImageListName(std::string_view name) {
    const std::string upper = platform::toUpperForCompare(name);
    const auto first = upper.find(".TXT");
    return first != std::string::npos && first + 4 == upper.size();
}

ImageListReader::Line ImageListReader::splitLine(std::string_view line) {
    // The regular form has the markers in this order; other lines take the markers in the
    // order they appear, each value running to the next marker.
    struct Marker {
        std::string_view text;
        int kind;
    };
    static constexpr std::array<Marker, 3> kMarkers = {
        Marker{kInfoMarker, 0}, Marker{kSoundMarker, 1}, Marker{kSoundTypeMarker, 2}};
    struct Found {
        std::size_t at;
        const Marker* marker;
    };
    std::vector<Found> found;
    // Every occurrence of each marker is collected, so a repeated marker keeps the last value:
    // "p;[INFO]=a;[INFO]=b" gives info "b".
    for (const Marker& marker : kMarkers)
        for (auto at = line.find(marker.text); at != std::string_view::npos;
             at = line.find(marker.text, at + 1))
            found.push_back({at, &marker});
    // Sorting by position lets each value end at the next marker of any kind.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.at < b.at; });

    Line result;
    result.image = std::string(line.substr(0, found.empty() ? line.size() : found.front().at));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::size_t begin = found[i].at + found[i].marker->text.size();
        const std::size_t end = i + 1 < found.size() ? found[i + 1].at : line.size();
        const std::string_view value = line.substr(begin, end > begin ? end - begin : 0);
        switch (found[i].marker->kind) {
        case 0:
            result.info = std::string(value);
            break;
        case 1:
            result.sound = std::string(value);
            break;
        case 2:
            // An empty sound type keeps the default 'A'.
            if (!value.empty()) result.soundClass = soundClassFromText(value);
            break;
        }
    }
    return result;
}

void ImageListReader::read(std::string_view listPath, CShowList& list) {
    list.clear();
    open_.clear();
    const std::string path(listPath);
    // A misnamed or missing file returns after the list was already cleared, leaving it empty.
    if (!isImageListName(platform::fileNamePart(path)) || !platform::isExistingFile(path)) return;
    readFile(path, platform::folderPart(path), 0, list);
}

std::string ImageListReader::resolveInclude(std::string_view name,
                                            const std::string& includingListPath) const {
    // A relative name is relative to the folder of the list that names it: the working folder
    // of the process has nothing to do with the list.
    if (platform::isAbsolutePath(name)) return platform::resolveCaseInsensitively(name);
    return platform::fullPathForReading(name, platform::folderPart(includingListPath));
}

void ImageListReader::readFile(const std::string& path, const std::string& imagePrefix, int depth,
                               CShowList& list) {
    const std::string key = canonicalKey(path);
    if (open_.contains(key)) return; // an include cycle ends here
    // One byte more than the limit tells whether the list goes on beyond it.
    auto bytes = platform::readRegularFilePrefix(platform::toFsPath(path), kMaxListBytes + 1);
    if (!bytes) return;
    if (bytes->size() > kMaxListBytes) {
        bytes->resize(kMaxListBytes);
        if (report_ && !reportedOversize_) {
            reportedOversize_ = true;
            report_->showMessage(textWith(kImageListTooLarge, path),
                                 platform::MessageKind::Warning);
        }
    }
    // The key is held only while this file is read and released at the end, so one list may be
    // included again from a separate branch; only a list that reaches itself is skipped.
    open_.insert(key);

    std::string_view rest = *bytes;
    // A last line without a trailing CRLF is never read, and so neither is a line cut at the byte
    // limit.
    for (auto end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
        const std::string_view raw = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        if (raw.size() < 5) continue; // counted in the bytes of the file, as the earlier editor did
        // Ends only this file; an including list goes on after its "[LIST]=" line.
        if (raw.find(kCrcMarker) != std::string_view::npos) break;
        const std::string line = platform::decodeFileText(raw);
        Line parts = splitLine(line);
        if (parts.image.starts_with(kListMarker)) {
            const std::string name = parts.image.substr(kListMarker.size());
            // The main list is depth 0, so includes are followed down to depth kMaxNesting (16); a
            // deeper one is skipped without a report.
            if (depth + 1 > kMaxNesting || !isImageListName(platform::fileNamePart(name))) continue;
            const std::string included = resolveInclude(name, path);
            if (!platform::isExistingFile(included)) continue;
            // The included entries go in at the place of the "[LIST]=" line, with their relative
            // names resolved against the included list's folder.
            readFile(included, platform::folderPart(included), depth + 1, list);
            continue;
        }
        // Relative names are relative to the list's own folder.
        std::string image = platform::plainJoinForReading(parts.image, imagePrefix);
        std::string sound = platform::plainJoinForReading(parts.sound, imagePrefix);
        list.add(std::move(image), parts.info, std::move(sound), parts.soundClass, 0, 0);
    }
    open_.erase(key);
}

} // namespace quillet
