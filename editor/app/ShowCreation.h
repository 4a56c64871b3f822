// "-C" and "-N": a show made of every image in the show file's folder.
#pragma once

#include "platform/ui/Progress.h"
#include "platform/ui/Result.h"

#include <string>

namespace quillet {

// Writes the show file at showPath with the new-show settings and one entry per accepted image
// of its folder (not of subfolders), in name order, each with sound class 'A' and no sound,
// info or fades. An existing file is replaced. A failure, with the text to show, when the file
// cannot be written, or when the folder holds more images than a show takes (the show is
// written with the first ones and the text says how many were left out). The folder scan
// reports progress; a stop ends it and writes nothing (cancelled).
platform::Result createShowFromFolder(const std::string& showPath, const std::string& fileVersion,
                                      const platform::WorkControl& work = {});

} // namespace quillet
