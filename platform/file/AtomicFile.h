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
#include <vector>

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
    // A new file (one that replaces nothing) is then not flushed to disk before its rename but
    // left to the kernel's write-back, as a plain copy is: for a copy whose original stays, so
    // that nothing is lost when the machine stops before the bytes reach the disk. A file that
    // replaces another is always flushed first.
    void flushOnlyWhenReplacing() { flushNewFile_ = false; }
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
    bool flushNewFile_ = true;
};

// Many atomic replacements that share one flush to disk, for a command that writes a folder's
// worth of files beside their originals. Each file follows the rules above; what changes is
// when the flush happens. The order:
//   1. add(): every file is written to its temporary name beside its target, and the kernel is
//      asked to start writing it out (without waiting), so the disk works while the next file
//      is prepared. No target is touched yet.
//   2. commit(), first pass: fsync on every temporary file. The data of all of them reached the
//      disk together, so one journal commit covers most of them instead of one each.
//   3. Only then every temporary file is renamed over its target, in the order added: a target
//      name never holds a file whose bytes are not on disk yet.
//   4. Each folder that received a file is synced once, so the renames themselves survive a
//      power cut before commit() reports them.
// A crash or a stop before step 3 leaves every target as it was (the hidden ".part" files of a
// crash are the only trace); a batch dropped without commit() removes its temporary files.
// The caller keeps its originals until commit() has answered. Each pending file holds a file
// descriptor, so callers commit after a bounded number of files.
class AtomicBatch {
public:
    AtomicBatch() = default;
    ~AtomicBatch();
    AtomicBatch(const AtomicBatch&) = delete;
    AtomicBatch& operator=(const AtomicBatch&) = delete;

    // Writes the bytes to a temporary file for target; false (with error) when that fails, and
    // then nothing of this file is pending.
    bool add(const std::filesystem::path& target, std::string_view bytes,
             std::string* error = nullptr);
    std::size_t pending() const { return entries_.size(); }
    // Flushes, renames and syncs the folders as above; one answer per file in the order added
    // (true: the file is on disk under its target name). The batch is empty afterwards.
    std::vector<bool> commit();

private:
    struct Entry {
        std::filesystem::path destination;
        std::filesystem::path temporary;
        UniqueFd fd;
    };
    std::vector<Entry> entries_;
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
