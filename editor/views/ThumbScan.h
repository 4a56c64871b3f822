// The structural changes of a thumbnail list, computed apart from the list so that the
// production run can work them out on its thread and the list's owner can apply them.
#pragma once

#include <string>
#include <vector>

namespace quillet {

// What one scan of a folder does to a list.
struct ScanOutcome {
    bool clearFirst = false;           // a first scan, or a folder without images any more
    std::vector<std::string> removed;  // paths whose files are no longer listed
    std::vector<std::string> appended; // new files, in the scanner's order
    std::vector<std::string> scanned;  // the scanner's whole list
};

// First scan (list not filled): clear and append every image found. Later scan: synchronise:
// with no image left, clear; otherwise remove the items whose files are gone and append the
// new files (POSIX paths compared exactly, Windows-style ones without regard to case).
ScanOutcome planScan(const std::vector<std::string>& currentPaths, bool filled,
                     std::vector<std::string> scannedImages);

// The paths of a list after the outcome, in display order.
std::vector<std::string> applyScanToPaths(std::vector<std::string> paths,
                                          const ScanOutcome& outcome);

} // namespace quillet
