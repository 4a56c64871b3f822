// Shows of the first major version: recognised, then imported into the current show model.
// Quillet never writes this form; the next save writes the show in the current format.
#pragma once

#include "platform/ui/Progress.h"

#include <string>
#include <string_view>

namespace platform {
class Prompter;
}

namespace quillet {

class CShowProject;

// The recognition test: at least seven lines, among them one starting "===", one starting
// "Internet=" with the system's web address (up to the dot before its top-level domain) and a
// "Fileversion=0..." line whose number is 12000 to 19999.
bool isEarlierShowFile(const std::string& path);
bool isEarlierShowText(std::string_view bytes);

// The question the document asks before an import (messages 247 and 248): true on Yes.
bool askToImportEarlierShow(platform::Prompter& prompter);

// Imports the file into the project: settings, the show list built from the file's image
// source, the modified flag, and a backup copy "<name>_ini.bak" beside the file. The caller has
// reset and bound the project to the path. False when the file cannot be read (nothing is
// changed then). oversizeReport, when given, hears about image lists cut at their limit. A
// folder source's scan reports progress; a stop ends it and returns false, changing nothing.
bool importEarlierShowFile(const std::string& path, CShowProject& project,
                           platform::Prompter* oversizeReport = nullptr,
                           const platform::WorkControl& work = {});

// The backup name: the path without its last four characters, then "_ini.bak".
std::string earlierShowBackupPath(std::string_view path);

} // namespace quillet
