// Files that a show references stay inside the show's folder: a file from elsewhere is copied
// in after a question, or dropped.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class Prompter;
}

namespace quillet {

// Inside means below the folder: the path begins with the folder followed by a separator,
// compared without regard to case. A folder /show does not hold /shows/a.jpg. An empty folder
// holds everything.
bool isInsideProjectFolder(std::string_view path, std::string_view projectFolder);

// Checks a referenced file and may change the path: a missing file is reported and the path
// emptied; a file outside the folder is copied in (the path then names the copy) or, on No,
// the path is emptied. An empty path is left alone.
void checkProjectFile(std::string_view projectFolder, std::string& path,
                      platform::Prompter& prompter);

} // namespace quillet
