// The browser's Copy and Move on a folder of photos: copying N photos into another folder on the
// same disk next to "cp -r" of the same folder, in alternating rounds so that both meet the same
// disk and cache, and moving them within one file system (there and back).
//
//   build/release/bin/file_ops_bench            1,000 photos of 1 MiB, 3 rounds
//   QUILLET_BENCH_COUNT=20 QUILLET_BENCH_PHOTO_KB=64 QUILLET_BENCH_ROUNDS=1 ...   a quick run
//   TMPDIR=/some/disk ...                       where the folders are made
//   QUILLET_BENCH_PHOTOS=/tmp/me/photos ...     the first COUNT photographs of a folder instead
//                                               of made ones (bench/link-photos.sh makes one);
//                                               linked into the bench's own folder, so the
//                                               moves never touch the folder given
#include "editor/files/FileTransfer.h"
#include "platform/ui/Prompter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::size_t setting(const char* name, std::size_t fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    return static_cast<std::size_t>(std::strtoull(value, nullptr, 10));
}

double seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool runCp(const fs::path& source, const fs::path& target) {
    const std::string from = source.string();
    const std::string to = target.string();
    char* argv[] = {const_cast<char*>("cp"), const_cast<char*>("-r"),
                    const_cast<char*>(from.c_str()), const_cast<char*>(to.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    return ::posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) == 0 &&
           ::waitpid(pid, &status, 0) >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> photosIn(const fs::path& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(folder))
        paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    std::size_t count = setting("QUILLET_BENCH_COUNT", 1000);
    std::size_t photoBytes = setting("QUILLET_BENCH_PHOTO_KB", 1024) * 1024;
    const std::size_t rounds = std::max<std::size_t>(1, setting("QUILLET_BENCH_ROUNDS", 3));
    const char* tmp = std::getenv("TMPDIR");
    const fs::path root = fs::path(tmp && *tmp ? tmp : "/tmp") /
                          ("quillet-file-ops-bench-" + std::to_string(::getpid()));
    const fs::path photos = root / "photos";
    fs::create_directories(photos);
    std::mt19937_64 random(7);
    std::string bytes(photoBytes, '\0');
    const char* given = std::getenv("QUILLET_BENCH_PHOTOS");
    std::vector<std::string> real;
    if (given && *given) {
        real = photosIn(given);
        if (real.size() > count) real.resize(count);
    }
    for (const std::string& path : real) {
        const fs::path link = photos / fs::path(path).filename();
        std::error_code ec;
        fs::create_hard_link(path, link, ec);
        if (ec) fs::copy_file(path, link);
    }
    for (std::size_t i = 0; i < count && real.empty(); ++i) {
        for (std::size_t j = 0; j + 8 <= bytes.size(); j += 8) {
            const std::uint64_t value = random();
            std::memcpy(bytes.data() + j, &value, 8);
        }
        std::ofstream(photos / ("IMG_" + std::to_string(10000 + i) + ".jpg"), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (!real.empty()) {
        photoBytes = 0;
        for (const std::string& path : real)
            photoBytes += static_cast<std::size_t>(fs::file_size(path));
        photoBytes /= real.size();
        count = real.size();
    }
    std::printf("%zu photos of %zu KiB in %s, %zu rounds\n", count, photoBytes / 1024, root.c_str(),
                rounds);

    platform::ScriptedPrompter prompter; // nothing is asked: the targets are new
    const std::vector<std::string> sources = photosIn(photos);
    std::vector<double> ours;
    std::vector<double> cp;
    std::vector<double> moves;
    bool ok = true;
    for (std::size_t round = 0; round < rounds && ok; ++round) {
        // Ours first in even rounds, cp first in odd ones.
        for (int turn = 0; turn < 2; ++turn) {
            const bool oursNow = (turn == 0) == (round % 2 == 0);
            const fs::path target = root / "copy";
            fs::remove_all(target);
            // Untimed: the last round's writes go to disk first, so that neither copy meets
            // the kernel's write-back of the other's files.
            ::sync();
            if (oursNow) {
                fs::create_directories(target);
                const auto start = Clock::now();
                const quillet::TransferOutcome outcome =
                    quillet::transferFiles({sources, target.string(), false}, prompter);
                ours.push_back(seconds(start));
                ok = ok && outcome.done.size() == count;
            } else {
                const auto start = Clock::now();
                ok = ok && runCp(photos, target);
                cp.push_back(seconds(start));
            }
        }
        // Moving within the file system: there and back.
        const fs::path moved = root / "moved";
        fs::create_directories(moved);
        auto start = Clock::now();
        const quillet::TransferOutcome there =
            quillet::transferFiles({sources, moved.string(), true}, prompter);
        moves.push_back(seconds(start));
        const quillet::TransferOutcome back =
            quillet::transferFiles({photosIn(moved), photos.string(), true}, prompter);
        ok = ok && there.done.size() == count && back.done.size() == count;
    }
    fs::remove_all(root);
    if (!ok) {
        std::fprintf(stderr, "file_ops_bench: a copy or move did not complete\n");
        return 1;
    }
    const double mib = static_cast<double>(count * photoBytes) / (1024.0 * 1024.0);
    std::printf("copy (Copy Image)     median %8.3f s  %8.1f MiB/s\n", median(ours),
                mib / median(ours));
    std::printf("cp -r                 median %8.3f s  %8.1f MiB/s\n", median(cp),
                mib / median(cp));
    std::printf("copy / cp -r          %8.2f\n", median(ours) / median(cp));
    std::printf("move (same fs)        median %8.3f s  %8.0f files/s\n", median(moves),
                static_cast<double>(count) / median(moves));
    return 0;
}
