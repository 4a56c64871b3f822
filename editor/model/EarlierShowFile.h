// Shows of the first major version: recognised, then imported into the current show model.
// Quillet never writes this form; the next save writes the show in the current format.
#pragma once

#include "platform/ui/Progress.h"
#include "platform/ui/Result.h"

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

// Imports the file into the project: settings, the show list built from the file's image source
// and the modified flag, after a backup copy "<name>_ini.bak" beside the file was made and read
// back intact. The caller has reset and bound the project to the path. A failure, with nothing
// changed, when the file cannot be read or its backup cannot be made (the caller must then not
// save over the file); a failure also when the image source holds more entries than a show does
// (the show then holds the first ones and the text says how many were left out). oversizeReport,
// when given, hears about image lists cut at their limit. A folder source's scan reports
// progress; a stop ends it, changing nothing (cancelled).
platform::Result importEarlierShowFile(const std::string& path, CShowProject& project,
                                       platform::Prompter* oversizeReport = nullptr,
                                       const platform::WorkControl& work = {});

// The backup name: the path without the extension of its file name, then "_ini.bak".
std::string earlierShowBackupPath(std::string_view path);

} // namespace quillet
