// The one file unit: owning file descriptors, complete writes, whole-file reads, and atomic
// replacement of a file (the settings and show files, copies, scrambled files, web pages, the
// skin build's outputs all go through it).
//
// Atomic replacement writes a temporary file beside the target, flushes it to disk and renames
// it over the target, so a reader sees either the old or the new file, never a half-written
// one. The rules, the same for every caller:
// - The temporary file is ".<name>.<process>.<n>.part" in the target's folder, created with
//   open(O_CREAT | O_EXCL, 0666): the kernel applies the process's umask, nothing changes it.
// - A file that is replaced keeps its permission bits.
// - A target that is a symbolic link is written through the link: the file it points to is
//   replaced (created when the link dangles), the link stays.
// - On failure the target is untouched and no temporary file is left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class PlatformText : int; // platform/text/PlatformTexts.h

// Owns a file descriptor and closes it when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    void reset();
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool close();

private:
    int fd_ = -1;
};

// Writes every byte, continuing after short writes and interruptions.
bool writeAll(int fd, std::string_view bytes);

// The file's bytes; nullopt when it does not exist or cannot be read (error says which).
std::optional<std::string> readWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr);

// The bytes of a regular file (a link counts as what it points to). nullopt, with error saying
// why, when it cannot be read, is no regular file (a pipe, a device or a folder: opening or
// reading one could block or never end), or holds more than maxBytes.
std::optional<std::string> readRegularFile(const std::filesystem::path& path,
                                           std::uintmax_t maxBytes, std::string* error = nullptr);

// At most the first maxBytes bytes of a regular file, for formats that never look further.
std::optional<std::string> readRegularFilePrefix(const std::filesystem::path& path,
                                                 std::size_t maxBytes,
                                                 std::string* error = nullptr);

// One atomic replacement in steps, for writers that stream: open, write through fd() or
// write(), then commit(). Without a commit (or when it fails) the temporary file is removed
// and the target stays as it was.
class AtomicReplace {
public:
    explicit AtomicReplace(const std::filesystem::path& target);
    ~AtomicReplace();
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;

    // False when the temporary file could not be created (error() says why).
    bool opened() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }
    bool write(std::string_view bytes);
    // The permission bits a new target gets (a file that is replaced keeps its own); without
    // this call a new target gets what open() gave it under the umask.
    void setNewFileMode(unsigned mode) { newFileMode_ = mode; }
    // The commit then never replaces an existing target: it fails with targetExists() set when
    // one is there by then (also one that appeared while the bytes were written).
    void refuseReplacing() { refuseReplacing_ = true; }
    bool targetExists() const { return targetExists_; }
    // Permissions, flush to disk, rename over the target.
    bool commit();
    // The file that is replaced: the target, or the file its link points to.
    const std::filesystem::path& destination() const { return destination_; }
    const std::string& error() const { return error_; }

private:
    void fail(PlatformText what);

    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    UniqueFd fd_;
    std::string error_;
    std::optional<unsigned> newFileMode_;
    bool committed_ = false;
    bool refuseReplacing_ = false;
    bool targetExists_ = false;
};

// The whole file in one atomic replacement (see above).
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Copies source over target by atomic replacement, reading in blocks: a copy that fails part-way
// leaves the old target (or none) behind, never a truncated one. An empty file copies fine. Only
// a regular file is copied (a pipe could block forever); a new target gets the source's
// permission bits, so a copied program stays executable.
bool copyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::string* error = nullptr);

} // namespace platform
