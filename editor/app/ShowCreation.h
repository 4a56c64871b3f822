// "-C" and "-N": a show made of every image in the show file's folder.
#pragma once

#include "platform/ui/Progress.h"

#include <string>

namespace quillet {

// Writes the show file at showPath with the new-show settings and one entry per accepted image
// of its folder (not of subfolders), in name order, each with sound class 'A' and no sound,
// info or fades. An existing file is replaced. A show holds at most 10,000 entries: a larger
// folder gives its first 10,000 images. False, with the reason in error, when the file cannot
// be written. The folder scan reports progress; a stop ends it and writes nothing (false with
// an empty error).
bool createShowFromFolder(const std::string& showPath, const std::string& fileVersion,
                          std::string* error, const platform::WorkControl& work = {});

} // namespace quillet
