/*
 * Computes the names and texts of the image file commands as plain string work; questions about
 * the file system come in as callbacks, so nothing here touches a file.
 */
#include "editor/browser/ImageFileRules.h"

#include "editor/res/Strings.h"
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

namespace quillet {

bool isPlainFileName(std::string_view name) {
    // The three-character view keeps the NUL byte in the set; a plain literal would end before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> renamedPath(std::string_view path, std::string_view newBareName) {
    if (newBareName == platform::bareName(path)) return std::nullopt;
    const std::string extension = platform::extensionPart(path);
    return platform::joinPath(platform::folderPart(path), std::string(newBareName) + extension);
}

std::string currentPrefix(std::string_view firstPath) {
    const std::string bare = platform::bareName(firstPath);
    // Without a "_", npos makes substr take the whole bare name: "Beach.jpg" gives "Beach",
    // "IMG_0042.jpg" gives "IMG".
    return bare.substr(0, bare.find('_'));
}

std::string prefixedName(std::string_view name, std::string_view current, bool replace,
                         std::string_view newPrefix) {
    std::string result(name);
    if (replace && platform::startsWithNoCase(result, current)) {
        result.erase(0, current.size());
        // Only one underscore goes. With current "IMG", new prefix "Trip" and replace, "img_1.jpg"
        // becomes "1.jpg" and then "Trip_1.jpg".
        if (!result.empty() && result.front() == '_') result.erase(0, 1);
    }
    if (!newPrefix.empty()) result = std::string(newPrefix) + "_" + result;
    return result;
}

std::string deleteQuestion(const std::vector<std::string>& paths) {
    if (paths.size() >= 26) return std::string(text(kDeleteAllSelectedQuestion));
    std::string question(text(kDeleteFilesQuestionStart));
    for (const std::string& path : paths)
        question += path + "     \n";
    question += text(kDeleteFilesQuestionEnd);
    return question;
}

std::string freeNameFor(std::string_view name,
                        const std::function<bool(const std::string&)>& taken) {
    std::string candidate(name);
    const auto dot = name.rfind('.');
    // dot > 0 keeps a leading dot in the stem, so ".hidden" gives ".hidden (2)".
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    const std::string stem(hasExtension ? name.substr(0, dot) : name);
    const std::string extension(hasExtension ? name.substr(dot) : std::string_view{});
    // The loop has no limit; it ends only when taken reports a candidate as free.
    for (int n = 2; taken(candidate); ++n)
        candidate = stem + " (" + std::to_string(n) + ")" + extension;
    return candidate;
}

RecycleFolderCheck checkRecycleFolder(std::string_view folder,
                                      const std::function<bool(const std::string&)>& writable) {
    // Any folder of three characters or fewer is refused before writable is called, which rules
    // out roots like "/" or "C:\".
    if (folder.size() <= 3) return RecycleFolderCheck::TooShort;
    if (!writable(std::string(folder))) return RecycleFolderCheck::NotWritable;
    return RecycleFolderCheck::Accepted;
}

} // namespace quillet
