// The image scrambler on a folder of 200 MB of images: scrambling and descrambling in MB/s,
// next to "cp" copying the same folder on the same run (bytes_per_second in the output).
#include "editor/scrambler/CScrambler.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileCount = 100;
constexpr std::size_t kFileSize = 2 * 1024 * 1024; // 100 files of 2 MiB: 200 MiB
constexpr std::int64_t kTotalBytes = static_cast<std::int64_t>(kFileCount * kFileSize);
constexpr char kKey[] = "bench-key-12345";
constexpr char kPassword[] = "bench-password";

// One folder of images and one of their scrambled copies, made once for all benchmarks.
struct Folders {
    fs::path root;
    fs::path images;
    fs::path scrambled;

    Folders() {
        const char* tmp = std::getenv("TMPDIR");
        root = fs::path(tmp && *tmp ? tmp : "/tmp") /
               ("quillet-scrambler-bench-" + std::to_string(::getpid()));
        images = root / "images";
        scrambled = root / "scrambled";
        fs::create_directories(images);
        fs::create_directories(scrambled);
        std::mt19937_64 random(42);
        std::string bytes(kFileSize, '\0');
        for (std::size_t i = 0; i < kFileCount; ++i) {
            for (std::size_t j = 0; j < bytes.size(); j += 8) {
                const std::uint64_t value = random();
                std::memcpy(bytes.data() + j, &value, std::min<std::size_t>(8, bytes.size() - j));
            }
            bytes[0] = static_cast<char>(0xFF); // a JPEG starts so, never with "XG"
            bytes[1] = static_cast<char>(0xD8);
            std::ofstream(images / ("img" + std::to_string(1000 + i) + ".jpg"), std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        quillet::CScrambler scrambler(quillet::defaultScramblerSecrets());
        scrambler.scrambleFolder(images.string(), kPassword, kKey);
        for (const auto& entry : fs::directory_iterator(images))
            if (entry.path().extension() == ".XGP")
                fs::rename(entry.path(), scrambled / entry.path().filename());
    }
    ~Folders() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Folders& folders() {
    static Folders instance;
    return instance;
}

void removeWithExtension(const fs::path& folder, const std::string& extension) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) fs::remove(entry.path());
}

void BM_ScrambleFolder(benchmark::State& state) {
    Folders& f = folders();
    quillet::CScrambler scrambler(quillet::defaultScramblerSecrets());
    for (auto _ : state) {
        const auto run = scrambler.scrambleFolder(f.images.string(), kPassword, kKey);
        if (run.count != static_cast<int>(kFileCount))
            state.SkipWithError("not every file was scrambled");
        state.PauseTiming();
        removeWithExtension(f.images, ".XGP");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

void BM_DescrambleFolder(benchmark::State& state) {
    Folders& f = folders();
    quillet::CScrambler scrambler(quillet::defaultScramblerSecrets());
    for (auto _ : state) {
        const auto run = scrambler.descrambleFolder(f.scrambled.string(), kPassword, kKey);
        if (run.count != static_cast<int>(kFileCount))
            state.SkipWithError("not every file was descrambled");
        state.PauseTiming();
        removeWithExtension(f.scrambled, ".JPG");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

// The yardstick: the system's cp copying the same images.
void BM_CpFolder(benchmark::State& state) {
    Folders& f = folders();
    const std::string target = (f.root / "copy").string();
    const std::string source = f.images.string();
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>("cp"), const_cast<char*>("-r"),
                        const_cast<char*>(source.c_str()), const_cast<char*>(target.c_str()),
                        nullptr};
        pid_t pid = 0;
        int status = 0;
        if (::posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 ||
            ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("cp failed");
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kTotalBytes);
}

BENCHMARK(BM_ScrambleFolder)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DescrambleFolder)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpFolder)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
