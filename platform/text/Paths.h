// Path text helpers. Paths are native in memory, but shows and skins made on Windows store
// them with backslashes and drive letters, so every helper accepts both separators.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

bool isPathSeparator(char c);

// The name after the last separator (the whole text when there is none).
std::string fileNamePart(std::string_view path);
// The folder before the last separator, without it ("" when there is no separator).
std::string folderPart(std::string_view path);
// The name without its extension (from the last dot of the name).
std::string bareName(std::string_view path);
// The extension of the name from its last dot, dot included; "" when the name has no dot.
std::string extensionPart(std::string_view path);

// Absolute: a drive letter, a colon and a separator ("C:\..."), or a leading "/".
bool isAbsolutePath(std::string_view path);

// Joins a folder and a relative name with the separator that the folder already uses, so
// that "C:\Shows" + "img\a.jpg" stays Windows-style and "/home/u" + "img\a.jpg" becomes POSIX.
std::string joinPath(std::string_view folder, std::string_view relative);

// The form in which a path is written into a show or skin file: without the folder and its
// separator when the path lies below the folder (liesBelowFolder), with "\" as the separator;
// otherwise unchanged. Empty stays empty.
std::string relativeFormForWriting(std::string_view path, std::string_view folder);

// Windows-style: a drive letter ("C:\..."), or backslashes as the only separators.
bool isWindowsStylePath(std::string_view path);

// True when the path lies below the folder: it begins with the folder followed by a separator.
// Windows-style folders compare without regard to case. POSIX ones exactly, as the file system
// does, or as another spelling of the same folder on disk (a link, a case-insensitive mount).
bool liesBelowFolder(std::string_view path, std::string_view folder);

// The form in which two paths are compared for being the same file: Windows-style paths in
// upper case, POSIX paths as they stand (A.JPG and a.jpg are two files).
std::string pathComparisonKey(std::string_view path);

// A path that does not exist as written is looked up again, component by component below the
// longest existing prefix, without regard to case. Returns the path that exists, or the
// input unchanged when no such path exists.
std::string resolveCaseInsensitively(std::string_view path);

// The folders listed during one read, each once: their names by the upper-case form that
// equalsNoCase compares. A reader of many names (a show's entries) resolves them through one
// index, so its cost grows with the number of names and not with their product with the size
// of the folder. The listings are taken when first needed and kept for the index's life: make
// one per read.
class CaseFoldedFolders {
public:
    CaseFoldedFolders();
    ~CaseFoldedFolders();
    CaseFoldedFolders(const CaseFoldedFolders&) = delete;
    CaseFoldedFolders& operator=(const CaseFoldedFolders&) = delete;

    // As resolveCaseInsensitively.
    std::string resolve(std::string_view path);

private:
    struct Listing;
    const Listing& listing(const std::filesystem::path& folder);
    struct Listings;
    std::unique_ptr<Listings> listings_;
};

// Reading a path stored relative to a folder (IMAGE, SOUND): empty stays empty; an absolute
// value stays unchanged; otherwise a leading ".\" and then one leading separator are removed
// and the value is joined to the folder. With caseFallback, a joined path that does not exist
// is resolved without regard to case (through `folders` when given).
std::string fullPathForReading(std::string_view value, std::string_view folder,
                               bool caseFallback = true, CaseFoldedFolders* folders = nullptr);

// As fullPathForReading, but without the ".\" and leading-separator rules (BGS_FILE).
std::string plainJoinForReading(std::string_view value, std::string_view folder,
                                bool caseFallback = true, CaseFoldedFolders* folders = nullptr);

// The two reading forms above.
enum class PathReading { Full, PlainJoin };

// A path read from a file whose stored bytes differ from its decoded text (a Windows-1252 line,
// or a name in another encoding): the stored bytes name the file when such a file exists, as
// the name on disk may be exactly those bytes; otherwise the text does.
std::string storedPathForReading(std::string_view text, std::string_view storedBytes,
                                 std::string_view folder, PathReading reading,
                                 CaseFoldedFolders* folders = nullptr);

// True for an existing regular file (a link counts as what it points to); false for empty text.
bool isExistingFile(std::string_view path);
// True for an existing folder; false for empty text.
bool isExistingFolder(std::string_view path);

// A path given by the user made absolute (against the working folder) and normal, the form in
// which the programs hold paths; unchanged when that fails.
std::string absoluteNormalPath(std::string_view path);

// Conversions between path text and std::filesystem::path (bytes as they stand).
inline std::filesystem::path toFsPath(std::string_view text) {
    return std::filesystem::path(std::string(text));
}
inline std::string fromFsPath(const std::filesystem::path& p) {
    return p.string();
}

} // namespace platform
