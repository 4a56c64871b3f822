// Saving and loading a show of 10,000 entries, next to the same file written the way the
// profile functions do it: the whole file re-read and rewritten for every key.
#include "editor/model/CShowProject.h"
#include "platform/file/AtomicFile.h"
#include "platform/ini/IniDocument.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillet-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        for (int i = 0; i < 10000; ++i)
            std::ofstream(path / ("img" + std::to_string(i) + ".jpg")) << 'x';
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

void fill(quillet::CShowProject& project, const std::string& folder, int entries) {
    std::vector<quillet::CShowItem> list;
    for (int i = 0; i < entries; ++i)
        list.emplace_back(folder + "/img" + std::to_string(i) + ".jpg",
                          "Info text of image " + std::to_string(i), "", 'A', 0, 0);
    if (!project.appendEntries(std::move(list)))
        std::abort(); // the benchmark stays within the limit
}

void BM_SaveShow(benchmark::State& state) {
    Folder folder;
    quillet::CShowProject project;
    project.bindToFile((folder.path / "show.ini").string());
    fill(project, folder.path.string(), static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!project.save("032000")) state.SkipWithError("cannot write the show");
}

void BM_LoadShow(benchmark::State& state) {
    Folder folder;
    quillet::CShowProject writer;
    writer.bindToFile((folder.path / "show.ini").string());
    fill(writer, folder.path.string(), static_cast<int>(state.range(0)));
    if (!writer.save("032000")) state.SkipWithError("cannot write the show");
    for (auto _ : state) {
        quillet::CShowProject project;
        project.bindToFile((folder.path / "show.ini").string());
        if (!project.load()) state.SkipWithError("cannot read the show");
        if (project.showList().count() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("lost entries");
    }
}

// One parse and one rewrite per key written, as the profile functions' write strategy has it.
void BM_SaveShowKeyByKey(benchmark::State& state) {
    Folder folder;
    const auto path = folder.path / "show.ini";
    const int entries = static_cast<int>(state.range(0));
    for (auto _ : state) {
        platform::writeFileAtomically(path, "; IMPORTANT: Do not manually edit this file !");
        const auto writeKey = [&](const std::string& section, const std::string& key,
                                  const std::string& value) {
            auto doc = platform::IniDocument::loadFile(path);
            doc->writeString(section, key, value);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << doc->toBytes();
        };
        for (int i = 0; i < entries; ++i) {
            char section[16];
            std::snprintf(section, sizeof section, "IMG%04d", i);
            writeKey(section, "IMAGE", "img" + std::to_string(i) + ".jpg");
            writeKey(section, "SOUND", "");
            writeKey(section, "SOUNDCLASS", "A");
            writeKey(section, "INFO", "Info text of image " + std::to_string(i));
            writeKey(section, "FADEIN", "0");
            writeKey(section, "FADEOUT", "0");
        }
    }
}

} // namespace

BENCHMARK(BM_SaveShow)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadShow)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The key-by-key strategy is quadratic: the full 10,000 entries take minutes, so they run
    // only when QUILLET_BENCH_FULL is set; a tenth of the show shows the trend by default.
    auto* keyByKey = benchmark::RegisterBenchmark("BM_SaveShowKeyByKey", BM_SaveShowKeyByKey);
    keyByKey->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
    if (std::getenv("QUILLET_BENCH_FULL")) keyByKey->Arg(10000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
