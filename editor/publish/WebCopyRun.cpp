/*
 * Puts the show's images into the web image folder. internetFileName gives each copy its name,
 * webCopyDestination picks the target of one list entry, and plannedWebCopyCount and runWebCopy
 * both go through it with the same running index, so the planned count and the run agree on names.
 * The run replaces existing files only after asking and records every destination that exists
 * afterwards.
 */
#include "editor/publish/WebCopyRun.h"

#include "editor/files/FileRoutines.h"
#include "editor/publish/PublishFiles.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <cstdio>
#include <set>

namespace quillet {

// Example: "My Beach!.JPG" gives "my_beach.jpg": M and B are lowered, the blank becomes "_" and
// "!" is dropped.
std::string internetFileName(std::string_view name, int runningIndex) {
    const auto dot = name.rfind('.');
    // A name like ".jpg" has no base and one like "readme" has no extension; either gives empty,
    // and the entry is skipped.
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string base;
    for (const char c : name.substr(0, dot)) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if ((lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'z') || lower == '-' ||
            lower == '_')
            base += lower;
        else if (lower == ' ')
            base += '_';
    }
    // Example: "%%%.JPG" at running index 4 keeps no character and becomes "image004.jpg".
    if (base.empty()) {
        char numbered[32];
        std::snprintf(numbered, sizeof numbered, "image%03d", runningIndex);
        base = numbered;
    }
    std::string extension(name.substr(dot));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return base + extension;
}

namespace {

// The file an entry of the list goes to, or empty when the run skips it (no image there, or a
// name that gives no file name). runningIndex is the count of entries handled before it.
std::string webCopyDestination(const std::string& source, const std::string& destinationFolder,
                               WebCopyMode mode, bool correctNames, int runningIndex) {
    if (source.empty() || !isExistingFile(source)) return {};
    std::string name = platform::fileNamePart(source);
    if (mode == WebCopyMode::Copy && correctNames) name = internetFileName(name, runningIndex);
    if (name.empty()) return {};
    return platform::joinPath(destinationFolder, name);
}

} // namespace

std::size_t plannedWebCopyCount(const std::vector<WebImageEntry>& webImageList,
                                const std::string& destinationFolder, WebCopyMode mode,
                                bool correctNames) {
    std::set<std::string> destinations;
    // Counts only entries that got a destination, as runWebCopy's result.handled does, so the
    // numbered names match those of the run.
    int handled = 0;
    for (const WebImageEntry& entry : webImageList) {
        const std::string destination =
            webCopyDestination(entry.path, destinationFolder, mode, correctNames, handled);
        if (destination.empty()) continue;
        ++handled;
        // A missing file in AlreadyLocated mode still advanced the index above, as the run does,
        // but is not counted.
        if (mode == WebCopyMode::AlreadyLocated && !isExistingFile(destination)) continue;
        // The set counts two sources that map to the same name once.
        destinations.insert(destination);
    }
    return destinations.size();
}

WebCopyRunResult runWebCopy(const std::vector<WebImageEntry>& webImageList,
                            const std::string& destinationFolder, WebCopyMode mode,
                            bool correctNames, platform::Prompter& prompter,
                            const platform::WorkControl& work) {
    WebCopyRunResult result;
    const std::size_t total = webImageList.size();
    for (std::size_t i = 0; i < total; ++i) {
        const std::string source = webImageList[i].path;
        // The stop is checked before each line, so a line already started is finished.
        if (!work.next(i, total, source)) {
            result.stopped = true;
            break;
        }
        const std::string destination =
            webCopyDestination(source, destinationFolder, mode, correctNames, result.handled);
        if (destination.empty()) continue;

        // In AlreadyLocated mode nothing is copied; the entry is only taken when its file is
        // there.
        if (mode == WebCopyMode::Copy) {
            platform::Answer answer = platform::Answer::Yes;
            if (isExistingFile(destination))
                answer = prompter.askYesNoCancel(textWith(kWebCopyOverwriteQuestion, destination));
            if (answer == platform::Answer::Yes) copyReplacing(source, destination);
            // No leaves the existing file and goes on; Cancel ends the run after this line.
            result.cancelled = answer == platform::Answer::Cancel;
        }
        // A destination kept after No, or reached just before Cancel, still exists and so still
        // enters the copy list.
        if (isExistingFile(destination)) result.copies.push_back({source, destination});
        if (result.cancelled) break;
        // The line answered with Cancel is not counted in handled, so the reported number leaves
        // it out.
        ++result.handled;
    }
    if (!result.stopped) work.report(total, total);
    // The number counts the lines that got a destination, including those answered No.
    if (mode == WebCopyMode::Copy)
        prompter.showMessage(textWith(kWebFilesCopied, std::to_string(result.handled)));
    return result;
}

} // namespace quillet
