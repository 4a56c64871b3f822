/*
 * planScan compares the list's paths with the scanner's list through platform comparison keys and
 * records what goes and what comes. applyScanToPaths replays such an outcome on a path list:
 * clear, drop the removed, append the new. Example: current a, b and scanned b, c give removed a,
 * appended c and the list b, c.
 */
#include "editor/views/ThumbScan.h"

#include "platform/text/Paths.h"

#include <algorithm>
#include <unordered_set>

namespace quillet {
namespace {

std::unordered_set<std::string> comparisonKeys(const std::vector<std::string>& paths) {
    std::unordered_set<std::string> set;
    set.reserve(paths.size());
    for (const std::string& path : paths)
        set.insert(platform::pathComparisonKey(path));
    return set;
}

} // namespace

ScanOutcome planScan(const std::vector<std::string>& currentPaths, bool filled,
                     std::vector<std::string> scannedImages) {
    ScanOutcome outcome;
    outcome.scanned = std::move(scannedImages);
    // Only an unfilled list gets the scan appended, so a folder that lost all its images leaves
    // the list empty.
    if (!filled || outcome.scanned.empty()) {
        outcome.clearFirst = true;
        if (!filled) outcome.appended = outcome.scanned;
        return outcome;
    }
    const auto listed = comparisonKeys(outcome.scanned);
    const auto present = comparisonKeys(currentPaths);
    for (const std::string& path : currentPaths)
        if (!listed.contains(platform::pathComparisonKey(path))) outcome.removed.push_back(path);
    for (const std::string& path : outcome.scanned)
        if (!present.contains(platform::pathComparisonKey(path))) outcome.appended.push_back(path);
    return outcome;
}

std::vector<std::string> applyScanToPaths(std::vector<std::string> paths,
                                          const ScanOutcome& outcome) {
    if (outcome.clearFirst) paths.clear();
    if (!outcome.removed.empty()) {
        // Exact matching suffices here because removed holds the spellings taken from
        // currentPaths.
        const std::unordered_set<std::string> gone(outcome.removed.begin(), outcome.removed.end());
        std::erase_if(paths, [&](const std::string& path) { return gone.contains(path); });
    }
    paths.insert(paths.end(), outcome.appended.begin(), outcome.appended.end());
    return paths;
}

} // namespace quillet
