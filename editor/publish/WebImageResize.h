// The picture size page's "Resize copies to the optimal size": the web show's copies of the
// pictures (never the show's own files) scaled down to the size the page measures, each under
// its own name, so that the generated pages find them as before.
#pragma once

#include "editor/publish/WebImageMeasure.h"
#include "platform/ui/Progress.h"

#include <string>
#include <vector>

namespace quillet {

enum class WebResizeOutcome {
    Resized,     // written again at the optimal size
    SmallEnough, // already within the limits: the file is not touched
    Kept,        // a format the programs cannot write (GIF): the file is not touched
    Failed,      // not readable as a picture, or the new file could not be written: kept as it was
};

struct WebResizeResult {
    std::string path;
    WebResizeOutcome outcome = WebResizeOutcome::Failed;
    WebImageSize before; // the size found (0 x 0 when the picture could not be read)
    WebImageSize after;  // the size the file has now
    std::string error;   // why it failed
};

// Resizes each copy whose size is above the optimal one: JPEG copies are written again as JPEG,
// PNG copies as PNG, in the format their bytes have, whatever their extension says. A new file
// replaces the old one only once it is written whole. Progress counts the files; a stop ends
// the run before the next file (the results so far are returned).
std::vector<WebResizeResult> resizeWebCopies(const std::vector<std::string>& paths,
                                             const platform::WorkControl& work = {});

// The message after a run: how many copies were resized, then a line for each copy that keeps
// its size for its format and each that could not be resized, named as names says (the list's
// lines, in the order of the results). failed is set when a copy could not be resized.
std::string webResizeReport(const std::vector<std::string>& names,
                            const std::vector<WebResizeResult>& results, bool* failed = nullptr);

} // namespace quillet
