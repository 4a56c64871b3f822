/*
 * Test helpers for files. TempDir makes a folder, points the XDG variables into it and restores
 * them and removes the folder on destruction. writeFile and readFile report problems as non-fatal
 * gtest failures and keep going. waitForFile watches the file's parent folder with inotify and
 * checks for the file after every wake-up until the limit runs out.
 */
#include "tests/support/TestFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <sys/inotify.h>
#include <system_error>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so the pattern is kept in a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::create_directories(path_ / ".config");
    std::filesystem::create_directories(path_ / ".local-share");
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const char* value = std::getenv(name);
        // An unset variable is saved as nullopt, so the destructor can unset it instead of setting
        // it empty.
        saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    ::setenv("XDG_CONFIG_HOME", (path_ / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (path_ / ".local-share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (path_ / ".cache").c_str(), 1); // made when first written
}

TempDir::~TempDir() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->value)
            ::setenv(it->name, it->value->c_str(), 1);
        else
            ::unsetenv(it->name);
    }
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::str(std::string_view name) const {
    // With no name, the folder itself is returned.
    return name.empty() ? path_.string() : (path_ / std::string(name)).string();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    // trunc replaces any earlier content; binary keeps the bytes unchanged.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string after the failure is recorded.
    if (!in) ADD_FAILURE() << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool waitForFile(const std::filesystem::path& path, std::chrono::milliseconds limit) {
    // Non-blocking, so the draining loop below stops once no events are left.
    const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) return false;
    // Closes the descriptor on every return path.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const std::filesystem::path folder = path.parent_path();
    // The parent folder is watched because the file may not exist yet; a missing folder makes this
    // fail.
    if (::inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Looked at after the watch is in place, so a file that comes meanwhile is not missed.
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) return true;
        // Recomputed each round: with the default two minutes and 30 seconds already spent, 90000
        // ms are left.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        pollfd watch{fd, POLLIN, 0};
        // An interrupted poll just starts another round, and a timeout returns 0, so the next
        // round finds no time left.
        if (::poll(&watch, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
        // The events are read only to clear them; the check for the file decides.
        char events[4096];
        while (::read(fd, events, sizeof events) > 0) {
        }
    }
}

} // namespace testing_support
