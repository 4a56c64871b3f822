// The copy run of the web show assistant: the show's images into the web project's image
// folder, with names fit for the internet, asking before an existing file is replaced; or, when
// the images are already there, only finding them.
#pragma once

#include "editor/publish/WebImageList.h"
#include "platform/ui/Progress.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Prompter;
}

namespace quillet {

// A file name for the internet: lower case, only "0"-"9", "a"-"z", "-" and "_" in the base
// (a blank becomes "_", everything else is dropped), the extension lower-cased. A base that
// ends up empty becomes "image%03d" of the running index. Empty for a name without a "."
// after its first character.
std::string internetFileName(std::string_view name, int runningIndex);

enum class WebCopyMode {
    Copy,           // copy the images into the image folder
    AlreadyLocated, // the images are there already; only find them
};

struct WebCopyRunResult {
    std::vector<WebCopy> copies; // the web copy list
    int handled = 0;             // the running index at the end
    bool cancelled = false;
    bool stopped = false; // ended early on request
};

// How many files the copy run would leave in destinationFolder, before it runs: the entries
// whose image is there and that get a name (in the run's order and naming), each destination
// once; in AlreadyLocated mode only those already in the folder. Answers to the run's
// questions can only lower it.
std::size_t plannedWebCopyCount(const std::vector<WebImageEntry>& webImageList,
                                const std::string& destinationFolder, WebCopyMode mode,
                                bool correctNames);

// The copy run over the web image list into destinationFolder (the image folder). In copy
// mode an existing destination is replaced only after Yes to string 107; Cancel ends the run
// after that file; at the end string 258 reports the count. Progress counts the lines of the
// list; a stop ends the run before the next line (the count is still reported).
WebCopyRunResult runWebCopy(const std::vector<WebImageEntry>& webImageList,
                            const std::string& destinationFolder, WebCopyMode mode,
                            bool correctNames, platform::Prompter& prompter,
                            const platform::WorkControl& work = {});

} // namespace quillet
