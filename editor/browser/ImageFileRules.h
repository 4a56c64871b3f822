// The rules of the browser's image file commands that need no file and no window: the new name
// of a renamed or prefixed file, the delete question, the free name in the recycle folder and
// the recycle folder setting's check.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Whether the text can be one file name in a folder: not empty, no separator ("/" or a
// backslash), not "." or "..", no NUL byte.
bool isPlainFileName(std::string_view name);

// Rename: the folder, the new bare name and the old extension ("IMG_1.JPG" to "Beach" gives
// "Beach.JPG" in the same folder); nullopt when the bare name did not change.
std::optional<std::string> renamedPath(std::string_view path, std::string_view newBareName);

// The prefix dialog's current prefix: the first file's name without its extension, cut before
// its first "_" when it has one.
std::string currentPrefix(std::string_view firstPath);

// A file's name after the prefix command: with `replace` and a name that begins with the
// current prefix (compared in upper case), the prefix and then one "_" go; a new prefix that is
// not empty comes in front with "_".
std::string prefixedName(std::string_view name, std::string_view current, bool replace,
                         std::string_view newPrefix);

// The delete question for the selected files: with fewer than 26 files each path is listed;
// with 26 or more the short question.
std::string deleteQuestion(const std::vector<std::string>& paths);

// A name in a folder that no file takes yet: the name itself, else "stem (2).ext",
// "stem (3).ext", ... `taken` tells whether a name is in use.
std::string freeNameFor(std::string_view name,
                        const std::function<bool(const std::string&)>& taken);

// The recycle bin dialog's check on OK.
enum class RecycleFolderCheck { Accepted, TooShort, NotWritable };
RecycleFolderCheck checkRecycleFolder(std::string_view folder,
                                      const std::function<bool(const std::string&)>& writable);

} // namespace quillet
